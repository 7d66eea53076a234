#pragma once
// A window of our own class that lives as a child of a form and holds
// controls of its own (panels, the splitter).

#include <windows.h>

#include "Form.h"

class ChildForm : public IChildWindow, private IMessageTarget {
public:
    ChildForm(Form& parent, FormClass windowClass);
    ~ChildForm() override;
    ChildForm(const ChildForm&) = delete;
    ChildForm& operator=(const ChildForm&) = delete;

    // The form that this window's own controls are placed on.
    Form& Surface() { return form_; }
    HWND Handle() const { return form_.HandleIfAllocated(); }
    HWND ChildHandle() const override { return form_.HandleIfAllocated(); }

    Rect BoundsRect() const override { return form_.BoundsRect(); }
    void SetBounds(int left, int top, int width, int height) override {
        form_.SetBounds(left, top, width, height);
    }
    // The window's own visibility, whatever its parent's.
    bool Visible() const { return (form_.Style() & WS_VISIBLE) != 0; }
    void SetVisible(bool visible);
    void Invalidate() { form_.Invalidate(); }
    // Puts the window in front of its siblings.
    void BringToFront();

protected:
    // Makes the window now when the parent's exists; concrete classes call it
    // at the end of their constructor.
    void Realize();
    // The window's own messages; true when handled.
    virtual bool OnMessage(WindowMessage&) { return false; }
    bool HandleReflected(WindowMessage&) override { return false; }
    Form& SurfaceForm() { return form_; }

private:
    void CreateWindowIn(HWND parent) override;
    void ParentGone() override { parent_ = nullptr; }
    bool HandleMessage(WindowMessage& m) override { return OnMessage(m); }

    Form* parent_;
    Form form_;
};
