#include "Image.h"

#include "Graphics.h"

Image::Image(Form& parent) : Control(parent, L"STATIC", WS_VISIBLE | SS_OWNERDRAW | SS_NOTIFY) {
    Realize();
}

void Image::SetBitmap(UniqueBitmap bitmap) {
    bitmap_ = std::move(bitmap);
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
    FillRect(d.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (!bitmap_)
        return;
    const Point size = BitmapSize(bitmap_.get());
    UniqueMemoryDc source(CreateCompatibleDC(d.hDC));
    SelectGuard select(source.get(), bitmap_.get());
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (fit_ == ImageFit::Stretch) {
        SetStretchBltMode(d.hDC, COLORONCOLOR);
        StretchBlt(d.hDC, r.left, r.top, w, h, source.get(), 0, 0, size.x, size.y, SRCCOPY);
    } else {
        BitBlt(d.hDC, r.left + (w - size.x) / 2, r.top + (h - size.y) / 2, size.x, size.y,
               source.get(), 0, 0, SRCCOPY);
    }
}
