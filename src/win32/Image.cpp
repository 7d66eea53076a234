#include "Image.h"

#include "Graphics.h"

Image::Image(Form& parent) : Control(parent, L"STATIC", WS_VISIBLE | SS_OWNERDRAW | SS_NOTIFY) {
    Realize();
}

void Image::SetBitmap(UniqueBitmap bitmap) {
    bitmap_ = std::move(bitmap);
    Invalidate();
}

void Image::SetIcon(UniqueIcon icon, int size) {
    icon_ = std::move(icon);
    iconSize_ = size;
    Invalidate();
}

void Image::SetBackground(COLORREF color) {
    background_ = color;
    Invalidate();
}

void Image::SetFit(ImageFit fit) {
    fit_ = fit;
    Invalidate();
}

bool Image::HandleReflected(WindowMessage& m) {
    if (m.msg == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam));
        m.result = TRUE;
        return true;
    }
    return false;
}

bool Image::OnMessage(WindowMessage& m) {
    switch (m.msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
        TrackClick(m);
        return m.msg != WM_CAPTURECHANGED;
    case WM_LBUTTONUP:
        if (TrackClick(m) && onClick)
            onClick();
        return true;
    default:
        return false;
    }
}

void Image::Draw(const DRAWITEMSTRUCT& d) const {
    const RECT& r = d.rcItem;
    if (background_ == CLR_INVALID) {
        FillRect(d.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        UniqueBrush brush(CreateSolidBrush(background_));
        FillRect(d.hDC, &r, brush.get());
    }
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (icon_) {
        DrawIconEx(d.hDC, r.left + (w - iconSize_) / 2, r.top + (h - iconSize_) / 2, icon_.get(),
                   iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
        return;
    }
    if (!bitmap_)
        return;
    if (fit_ == ImageFit::Stretch) {
        DrawPicture(d.hDC, bitmap_.get(), r);
        return;
    }
    const Point size = BitmapSize(bitmap_.get());
    const int x = r.left + (w - size.x) / 2;
    const int y = r.top + (h - size.y) / 2;
    DrawPicture(d.hDC, bitmap_.get(), RECT{x, y, x + size.x, y + size.y});
}
