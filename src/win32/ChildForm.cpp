#include "ChildForm.h"

ChildForm::ChildForm(Form& parent, FormClass windowClass)
    : parent_(&parent), form_(parent.Errors(), std::move(windowClass)) {
    form_.SetStyle(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    form_.SetTarget(this);
    parent.AddChild(this);
}

ChildForm::~ChildForm() {
    if (parent_)
        parent_->RemoveChild(this);
    form_.SetTarget(nullptr);
}

void ChildForm::Realize() {
    if (parent_ && parent_->HandleAllocated())
        CreateWindowIn(parent_->HandleIfAllocated());
}

void ChildForm::CreateWindowIn(HWND parent) {
    if (form_.HandleAllocated())
        return;
    form_.SetParentWindow(parent);
    form_.Handle();
}

void ChildForm::SetVisible(bool visible) {
    if (form_.HandleAllocated()) {
        form_.SetVisible(visible);
        return;
    }
    // Until the parent makes the window, only what it is made with.
    const DWORD style = form_.Style();
    form_.SetStyle(visible ? style | WS_VISIBLE : style & ~static_cast<DWORD>(WS_VISIBLE));
}

void ChildForm::BringToFront() {
    if (const HWND hwnd = form_.HandleIfAllocated())
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
