#include "Splitter.h"

#include <windowsx.h>

#include <algorithm>

#include "Handles.h"

namespace {

FormClass SplitterClass() {
    FormClass c{"VontaSplitter"};
    c.cursor = LoadCursorW(nullptr, IDC_SIZENS);
    return c;
}

} // namespace

Splitter::Splitter(Form& parent, IChildWindow& above, IChildWindow& below)
    : ChildForm(parent, SplitterClass()), above_(above), below_(below) {
    Realize();
}

void Splitter::MoveTo(int top) {
    const Rect a = above_.BoundsRect();
    const Rect b = below_.BoundsRect();
    const int lowest = a.Top + minSize_;
    const int highest = b.Bottom - thickness_ - minSize_;
    if (highest < lowest)
        return; // no room to share
    top = std::max(lowest, std::min(top, highest));
    const Rect self = BoundsRect();
    above_.SetBounds(a.Left, a.Top, a.Width(), top - a.Top);
    SetBounds(self.Left, top, self.Width(), thickness_);
    below_.SetBounds(b.Left, top + thickness_, b.Width(), b.Bottom - (top + thickness_));
}

bool Splitter::OnMessage(WindowMessage& m) {
    const HWND hwnd = Handle();
    switch (m.msg) {
    case WM_LBUTTONDOWN:
        grab_ = GET_Y_LPARAM(m.lParam);
        dragging_ = true;
        SetCapture(hwnd);
        return true;
    case WM_MOUSEMOVE:
        if (dragging_ && GetCapture() == hwnd)
            MoveTo(BoundsRect().Top + GET_Y_LPARAM(m.lParam) - grab_);
        return true;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture(); // WM_CAPTURECHANGED ends the drag
        return true;
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            if (onMoved)
                onMoved();
        }
        return true;
    case WM_PAINT: {
        PaintGuard paint(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        DrawEdge(paint.dc(), &r, BDR_RAISEDINNER, BF_RECT);
        return true;
    }
    default:
        return false;
    }
}
