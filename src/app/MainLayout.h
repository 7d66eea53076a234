#pragma once
// The main window's inner layout and its grip bar, chosen by the edge the
// docking window reports (during a drag: the edge it would take). The grip bar
// is 13 pixels wide, along the top of a bar docked left or right and down the
// left side otherwise; its first 26 pixels hold the imgMenu and imgHelp buttons.
// Sizes are design pixels at 96 DPI; each function takes the window's DPI and
// scales them (at 96 DPI nothing changes).

#include "DpiScale.h"
#include "Geometry.h"
#include "ScreenEdge.h"

#include <optional>

// Edge numbers as the docking window reports them; the layout takes any
// number and lays out only for these.
namespace LayoutEdge {
inline constexpr int Left = abeLeft;
inline constexpr int Top = abeTop;
inline constexpr int Right = abeRight;
inline constexpr int Bottom = abeBottom;
inline constexpr int Unknown = abeUnknown;
inline constexpr int Float = abeFloat;
} // namespace LayoutEdge

inline constexpr int GripBarSize = 13;
// The image buttons are GripBarSize square.
inline constexpr int ImageButtonSize = 13;

// Inside p: the list, the splitter along its bottom and the advertisement
// panel along the bottom of p.
inline constexpr int SplitterHeight = 3;
inline constexpr int AdverPanelHeight = 98;

// System colour numbers the grip is drawn with.
inline constexpr int SysColorBtnFace = 15;
inline constexpr int SysColorBtnShadow = 16;
inline constexpr int SysColorBtnHighlight = 20;

struct MainLayout {
    Rect panel; // p: left, top, right, bottom in client coordinates
    Point menuImage;
    Point helpImage;
    friend bool operator==(const MainLayout&, const MainLayout&) = default;
};

// The layout for the edge and client size; nullopt for abeUnknown or any
// value that is no edge (the controls then stay where they are).
std::optional<MainLayout> LayoutFor(int edge, int clientWidth, int clientHeight,
                                    int dpi = kDesignDpi);

// Inside p's content rectangle: the list above, the splitter, the
// advertisement panel (adverHeight pixels, less when p is too low) along the
// bottom.
struct PanelLayout {
    Rect list;
    Rect splitter;
    Rect adver;
    friend bool operator==(const PanelLayout&, const PanelLayout&) = default;
};
PanelLayout PanelLayoutFor(const Rect& content, int adverHeight, int dpi = kDesignDpi);

// Where imgMenuClick opens the window menu, in client pixels: one pixel left
// of the client area, just below imgMenu.
Point WindowMenuPoint(int dpi = kDesignDpi);

class IMainLayoutTarget {
public:
    virtual ~IMainLayoutTarget() = default;
    virtual void InvalidateWindow() = 0;
    virtual void SetPanelLeft(int value) = 0;
    virtual void SetPanelTop(int value) = 0;
    virtual void SetPanelWidth(int value) = 0;
    virtual void SetPanelHeight(int value) = 0;
    virtual void SetMenuImageLeft(int value) = 0;
    virtual void SetMenuImageTop(int value) = 0;
    virtual void SetHelpImageLeft(int value) = 0;
    virtual void SetHelpImageTop(int value) = 0;
};

// FormResize: invalidates the whole window (the grip is painted anew at the
// new size), then sets p's left, top, width, height, imgMenu's left, top and
// imgHelp's left, top, in that order.
void FormResize(int edge, int clientWidth, int clientHeight, IMainLayoutTarget& target,
                int dpi = kDesignDpi);

class IGripCanvas {
public:
    virtual ~IGripCanvas() = default;
    // A solid pen, one pixel wide, of the given system colour.
    virtual void SetPenColor(int sysColor) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position up to, not including, (x, y).
    virtual void LineTo(int x, int y) = 0;
};

struct GripPaint {
    bool vertical;
    Rect rect;
    friend bool operator==(const GripPaint&, const GripPaint&) = default;
};

// What FormPaint hands to PaintGrip; nullopt when it paints nothing.
std::optional<GripPaint> GripPaintFor(int edge, int clientWidth, int clientHeight,
                                      int dpi = kDesignDpi);

// Thirteen one-pixel lines i = 0..12 coloured by i mod 3 (face, highlight,
// shadow): horizontal from (Left + 2, Top + i) to (Right - 1, Top + i), or
// vertical from (Left + i, Top + 2) to (Left + i, Bottom - 1). Above 96 DPI
// line i covers the device lines from S(i) to S(i + 1) (S scales a design
// size), and the offsets 2 and 1 are S(2) and S(1).
void PaintGrip(IGripCanvas& canvas, bool vertical, const Rect& rect, int dpi = kDesignDpi);

// FormPaint: the grip behind the two image buttons, for the edge.
void FormPaint(int edge, int clientWidth, int clientHeight, IGripCanvas& canvas,
               int dpi = kDesignDpi);
