#include "Panel.h"

#include "Canvas.h"
#include "Handles.h"
#include "Text.h"

Panel::Panel(Form& parent, Bevel outer, Bevel inner)
    : ChildForm(parent, FormClass{"VontaPanel"}), outer_(outer), inner_(inner) {
    Realize();
}

void Panel::SetCaption(const std::string& text) {
    SurfaceForm().SetCaption(text);
    Invalidate();
}

void Panel::SetBevelWidth(int pixels) {
    bevelWidth_ = pixels;
    Invalidate();
}

int Panel::BevelWidth() const {
    return ((outer_ != Bevel::None ? 1 : 0) + (inner_ != Bevel::None ? 1 : 0)) * bevelWidth_;
}

Rect Panel::ContentRect() const {
    const int b = BevelWidth();
    Form& f = const_cast<Panel*>(this)->SurfaceForm();
    return {b, b, f.ClientWidth() - b, f.ClientHeight() - b};
}

bool Panel::OnMessage(WindowMessage& m) {
    switch (m.msg) {
    case WM_PAINT:
        Paint();
        return true;
    case WM_SIZE:
        Invalidate();
        if (onResize)
            onResize();
        return true;
    default:
        return false;
    }
}

void Panel::Paint() {
    const HWND hwnd = Handle();
    PaintGuard paint(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    for (const Bevel b : {outer_, inner_}) {
        for (int i = 0; i < bevelWidth_; ++i) {
            if (b == Bevel::Raised)
                Frame3D(paint.dc(), r, light, dark);
            else if (b == Bevel::Lowered)
                Frame3D(paint.dc(), r, dark, light);
        }
    }
    const std::wstring caption = Utf8ToWide(SurfaceForm().Caption());
    if (caption.empty())
        return;
    HFONT font = SurfaceForm().Font();
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SelectGuard select(paint.dc(), font);
    SetBkMode(paint.dc(), TRANSPARENT);
    SetTextColor(paint.dc(), GetSysColor(COLOR_BTNTEXT));
    DrawTextW(paint.dc(), caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
