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

namespace {

void Fill(HDC dc, const RECT& r, COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &r, brush.get());
}

} // namespace

void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    Fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    InflateRect(&r, -1, -1);
}
