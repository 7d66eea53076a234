#pragma once
// Fonts and pictures the windows use, each with its owner.

#include <windows.h>

#include <string>

#include "Geometry.h"
#include "Handles.h"

struct FontSpec {
    std::string name = "Arial"; // UTF-8
    int height = -12;           // negative: character height in pixels
    BYTE charset = DEFAULT_CHARSET;
    bool bold = false;
    bool underline = false;
};

UniqueFont CreateUiFont(const FontSpec& spec);
// A bitmap of the program's resources, by number.
UniqueBitmap LoadBitmapResource(int id);
// An icon of the program's resources at the given size.
UniqueIcon LoadIconResource(int id, int size);
// Width and height of a line of UTF-8 text in the font.
Point TextExtent(HFONT font, const std::string& text);
// Width and height of a bitmap; zero for none.
Point BitmapSize(HBITMAP bitmap);
// Draws the bitmap into the rectangle (stretched to it) over what the device
// context already shows: a 32-bit picture by its premultiplied alpha, so its
// transparent pixels keep the background; others are copied. An opacity below
// 255 fades the whole picture into the background (a disabled item's).
void DrawPicture(HDC dc, HBITMAP bitmap, const RECT& dest, BYTE opacity = 255);
