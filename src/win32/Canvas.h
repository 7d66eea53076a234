#pragma once
// Drawing on a device context with owned pens and brushes.

#include <windows.h>

#include "Geometry.h"

// A solid line one pixel wide; the end point is not drawn.
void DrawLine(HDC dc, COLORREF color, Point from, Point to);
// The same in a system colour (COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, ...).
void DrawSystemColorLine(HDC dc, int systemColor, Point from, Point to);

// A one-pixel bevel along the inside of r, then r shrunk by one on each side:
// the top and left in one colour, the bottom and right (with both far
// corners) in the other. Raised: highlight over shadow; lowered: the reverse.
void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight);
