#pragma once
// A panel: a child window on the button-face colour with a bevelled border
// and a centred caption, holding controls of its own.

#include <functional>
#include <string>

#include "ChildForm.h"

enum class Bevel { None, Raised, Lowered };

class Panel : public ChildForm {
public:
    // Each bevel is one pixel wide; the outer one is drawn first.
    Panel(Form& parent, Bevel outer = Bevel::Raised, Bevel inner = Bevel::None);

    void SetCaption(const std::string& text); // UTF-8
    // Each bevel's width in pixels (1 by design; more on a display of a larger scale).
    void SetBevelWidth(int pixels);
    // The client area inside the bevels, in the panel's client pixels.
    Rect ContentRect() const;

    // The panel's size changed: lay out its controls.
    std::function<void()> onResize;

protected:
    bool OnMessage(WindowMessage& m) override;

private:
    void Paint();
    int BevelWidth() const;

    Bevel outer_;
    Bevel inner_;
    int bevelWidth_ = 1;
};
