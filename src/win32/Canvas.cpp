#include "Canvas.h"

#include "Handles.h"

void DrawLine(HDC dc, COLORREF color, Point from, Point to) {
    UniquePen pen(CreatePen(PS_SOLID, 1, color));
    SelectGuard select(dc, pen.get());
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

void DrawSystemColorLine(HDC dc, int systemColor, Point from, Point to) {
    DrawLine(dc, GetSysColor(systemColor), from, to);
}
