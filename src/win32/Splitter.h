#pragma once
// A horizontal bar between two siblings stacked one above the other:
// dragging it moves their common edge. Each keeps at least MinSize pixels,
// so neither can be dragged shut.

#include <functional>

#include "ChildForm.h"

class Splitter : public ChildForm {
public:
    // The design's thickness; SetThickness gives the one at the display's scale.
    static constexpr int kThickness = 3;

    Splitter(Form& parent, IChildWindow& above, IChildWindow& below);

    void SetMinSize(int pixels) { minSize_ = pixels; }
    int MinSize() const { return minSize_; }
    void SetThickness(int pixels) { thickness_ = pixels; }
    int Thickness() const { return thickness_; }
    // Moves the bar's top to the parent's client y, within the limits.
    void MoveTo(int top);

    // A drag has ended.
    std::function<void()> onMoved;

protected:
    bool OnMessage(WindowMessage& m) override;

private:
    IChildWindow& above_;
    IChildWindow& below_;
    int minSize_ = 30;
    int thickness_ = kThickness;
    int grab_ = 0;
    bool dragging_ = false;
};
