#include "Graphics.h"

#include <cwchar>

#include "Handles.h"
#include "Text.h"

UniqueFont CreateUiFont(const FontSpec& spec) {
    LOGFONTW lf{};
    lf.lfHeight = spec.height;
    lf.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = spec.underline ? TRUE : FALSE;
    lf.lfCharSet = spec.charset;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring name = Utf8ToWide(spec.name);
    std::wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&lf));
}

UniqueBitmap LoadBitmapResource(int id) {
    return UniqueBitmap(static_cast<HBITMAP>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

UniqueIcon LoadIconResource(int id, int size) {
    return UniqueIcon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}

Point TextExtent(HFONT font, const std::string& text) {
    const std::wstring wide = Utf8ToWide(text);
    HDC screen = GetDC(nullptr);
    SIZE size{};
    {
        SelectGuard select(screen, font);
        GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
    }
    ReleaseDC(nullptr, screen);
    return {size.cx, size.cy};
}

Point BitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

void DrawPicture(HDC dc, HBITMAP bitmap, const RECT& dest, BYTE opacity) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm))
        return;
    const int w = bm.bmWidth;
    const int h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    SelectGuard select(source.get(), bitmap);
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    if (bm.bmBitsPixel == 32 || opacity != 255) {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity,
                            static_cast<BYTE>(bm.bmBitsPixel == 32 ? AC_SRC_ALPHA : 0)};
        GdiAlphaBlend(dc, dest.left, dest.top, dw, dh, source.get(), 0, 0, w, h, blend);
    } else if (dw == w && dh == h) {
        BitBlt(dc, dest.left, dest.top, w, h, source.get(), 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, dest.left, dest.top, dw, dh, source.get(), 0, 0, w, h, SRCCOPY);
    }
}
