#pragma once
// Drawing on a device context with owned pens and brushes.

#include <windows.h>

#include "Geometry.h"

// A solid line one pixel wide; the end point is not drawn.
void DrawLine(HDC dc, COLORREF color, Point from, Point to);
// The same in a system colour (COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, ...).
void DrawSystemColorLine(HDC dc, int systemColor, Point from, Point to);
