// The main window's layout, its grip, its first-run values, the choice of
// art and the About box at the common display scales. At 96 DPI every value
// is the design's own.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "AboutLayout.h"
#include "DesignArt.h"
#include "MainDefaults.h"
#include "MainLayout.h"

namespace {

TEST(ScaledLayout, GripBarAndPanelByEdgeAtEachScale) {
    const struct {
        int dpi, edge, w, h;
        MainLayout layout;
        GripPaint grip;
    } cases[] = {
        {96,
         LayoutEdge::Float,
         300,
         260,
         {{13, 0, 300, 260}, {0, 0}, {0, 13}},
         {true, {0, 26, 13, 260}}},
        {120,
         LayoutEdge::Float,
         375,
         325,
         {{16, 0, 375, 325}, {0, 0}, {0, 16}},
         {true, {0, 32, 16, 325}}},
        {144,
         LayoutEdge::Float,
         450,
         390,
         {{20, 0, 450, 390}, {0, 0}, {0, 20}},
         {true, {0, 40, 20, 390}}},
        {192,
         LayoutEdge::Float,
         600,
         520,
         {{26, 0, 600, 520}, {0, 0}, {0, 26}},
         {true, {0, 52, 26, 520}}},
        {96,
         LayoutEdge::Left,
         40,
         700,
         {{0, 13, 40, 700}, {0, 0}, {13, 0}},
         {false, {26, 0, 40, 13}}},
        {144,
         LayoutEdge::Left,
         60,
         768,
         {{0, 20, 60, 768}, {0, 0}, {20, 0}},
         {false, {40, 0, 60, 20}}},
        {192,
         LayoutEdge::Right,
         80,
         768,
         {{0, 26, 80, 768}, {0, 0}, {26, 0}},
         {false, {52, 0, 80, 26}}},
        {192,
         LayoutEdge::Bottom,
         1024,
         88,
         {{26, 0, 1024, 88}, {0, 0}, {0, 26}},
         {true, {0, 52, 26, 88}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, edge " << c.edge);
        EXPECT_EQ(LayoutFor(c.edge, c.w, c.h, c.dpi), c.layout);
        EXPECT_EQ(GripPaintFor(c.edge, c.w, c.h, c.dpi), c.grip);
    }
    EXPECT_EQ(LayoutFor(LayoutEdge::Unknown, 300, 260, 192), std::nullopt);
}

// The grip's device lines across the bar: the colour of each and where
// along the bar they run.
struct LineCanvas : IGripCanvas {
    struct Line {
        int colour, across, from, to;
        friend bool operator==(const Line&, const Line&) = default;
    };
    std::vector<Line> lines;
    bool vertical = true;
    int pen = -1, x = 0, y = 0;
    void SetPenColor(int c) override { pen = c; }
    void MoveTo(int nx, int ny) override { x = nx, y = ny; }
    void LineTo(int nx, int ny) override {
        lines.push_back(vertical ? Line{pen, x, y, ny} : Line{pen, y, x, nx});
        x = nx, y = ny;
    }
};

TEST(ScaledLayout, GripLinesKeepTheirColoursAndGrowWithTheScale) {
    constexpr int F = SysColorBtnFace, L = SysColorBtnHighlight, S = SysColorBtnShadow;
    const struct {
        int dpi;
        std::vector<int> colours; // of each device line across the bar
        int from, to;             // along a 300-pixel bar
    } cases[] = {
        {96, {F, L, S, F, L, S, F, L, S, F, L, S, F}, 2, 299},
        // Line i covers the device lines S(i) .. S(i + 1) - 1.
        {120, {F, L, L, S, F, L, S, S, F, L, S, F, F, L, S, F}, 3, 299},
        {144, {F, F, L, S, S, F, L, L, S, F, F, L, S, S, F, L, L, S, F, F}, 3, 298},
        {192,
         {F, F, L, L, S, S, F, F, L, L, S, S, F, F, L, L, S, S, F, F, L, L, S, S, F, F},
         4,
         298},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        LineCanvas canvas;
        PaintGrip(canvas, true, Rect{0, 0, 40, 300}, c.dpi);
        ASSERT_EQ(canvas.lines.size(), c.colours.size());
        for (std::size_t i = 0; i < canvas.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(canvas.lines[i],
                      (LineCanvas::Line{c.colours[i], static_cast<int>(i), c.from, c.to}));
        }
    }
}

TEST(ScaledLayout, ListSplitterAndAdvertisementPanelInsideP) {
    const struct {
        int dpi;
        Rect content;
        int adver;
        PanelLayout expected;
    } cases[] = {
        {96, {1, 1, 288, 259}, 98, {{1, 1, 288, 158}, {1, 158, 288, 161}, {1, 161, 288, 259}}},
        {144, {2, 2, 430, 388}, 147, {{2, 2, 430, 236}, {2, 236, 430, 241}, {2, 241, 430, 388}}},
        {192, {2, 2, 574, 518}, 196, {{2, 2, 574, 316}, {2, 316, 574, 322}, {2, 322, 574, 518}}},
        // Too low for the panel: the list and the panel give way, the splitter stays.
        {192, {0, 0, 100, 4}, 196, {{0, 0, 100, 0}, {0, 0, 100, 6}, {0, 6, 100, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(PanelLayoutFor(c.content, c.adver, c.dpi), c.expected);
    }
    EXPECT_EQ(WindowMenuPoint(96), (Point{-1, 13}));
    EXPECT_EQ(WindowMenuPoint(192), (Point{-1, 26}));
}

TEST(ScaledDefaults, FirstRunValuesScaleWithTheStartMonitor) {
    const struct {
        int dpi, fw, fh;
        Rect design;
        FrameLimits limits;
        FirstRunPlacement firstRun;
    } cases[] = {
        {96,
         10,
         34,
         {297, 126, 647, 424},
         {62, 72, 47, 46, 47, 46, 39, 38},
         {{200, 200, 500, 500}, 100, 200}},
        {120,
         12,
         40,
         {371, 158, 809, 530},
         {77, 88, 58, 57, 58, 57, 49, 48},
         {{250, 250, 625, 625}, 125, 250}},
        {144,
         14,
         48,
         {446, 189, 971, 636},
         {92, 105, 70, 68, 70, 68, 59, 57},
         {{300, 300, 750, 750}, 150, 300}},
        {192,
         18,
         62,
         {594, 252, 1294, 848},
         {122, 138, 92, 90, 92, 90, 78, 76},
         {{400, 400, 1000, 1000}, 200, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(DesignBoundsFor(c.dpi), c.design);
        EXPECT_EQ(FrameLimitsFor(c.dpi, c.fw, c.fh), c.limits);
        EXPECT_EQ(FirstRunPlacementFor(c.dpi), c.firstRun);
    }
}

TEST(ScaledDefaults, FirstRunRectangleStaysInsideTheWorkArea) {
    const struct {
        const char* what;
        int dpi;
        Rect workArea, floatRect;
    } cases[] = {
        {"200 % on a large monitor: as designed", 192, {0, 0, 2048, 1536}, {400, 400, 1000, 1000}},
        {"300 % on 1920 x 1080 with a taskbar", 288, {0, 0, 1920, 1040}, {600, 140, 1500, 1040}},
        {"200 % on a short monitor", 192, {0, 0, 1280, 680}, {400, 80, 1000, 680}},
        {"larger than the work area: as large as it", 288, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"a monitor left of the primary", 288, {-1920, 0, 0, 1040}, {-900, 140, 0, 1040}},
        {"a work area behind a top bar", 96, {0, 250, 1024, 768}, {200, 250, 500, 550}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FirstRunPlacement p = FirstRunPlacementFor(c.dpi, c.workArea);
        EXPECT_EQ(p.floatRect, c.floatRect);
        EXPECT_EQ(p.horzDockSize, FirstRunPlacementFor(c.dpi).horzDockSize);
    }
}

TEST(DesignArt, TheLargestSetNotLargerThanTheScale) {
    const struct {
        int dpi, set, button, menu, adverWidth, adverHeight;
    } cases[] = {
        {72, 0, 13, 16, 200, 70},   {96, 0, 13, 16, 200, 70},   {110, 0, 13, 16, 200, 70},
        {120, 1, 16, 20, 250, 88},  {144, 2, 20, 24, 300, 105}, {168, 2, 20, 24, 300, 105},
        {192, 3, 26, 32, 400, 140}, {288, 3, 26, 32, 400, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(ArtSetFor(c.dpi), c.set);
        EXPECT_EQ(ArtResourceId(101, c.dpi), 101 + 1000 * c.set);
        EXPECT_EQ(ArtSize(13, c.dpi), c.button);
        EXPECT_EQ(ArtSize(16, c.dpi), c.menu);
        EXPECT_EQ(ArtSize(200, c.dpi), c.adverWidth);
        EXPECT_EQ(ArtSize(70, c.dpi), c.adverHeight);
        // Never larger than the place it is shown in (below 96 DPI there is
        // no smaller art than the design's).
        if (c.dpi >= kDesignDpi) {
            EXPECT_LE(ArtSize(13, c.dpi), ScaleToDpi(13, c.dpi));
        }
    }
}

TEST(AboutLayout, PlacesAndFontsAtEachScale) {
    const struct {
        int dpi;
        Rect client, button, panel, name, mail, version;
        int nameFont, linkFont;
    } cases[] = {
        {96,
         {0, 0, 241, 150},
         {20, 120, 221, 145},
         {7, 8, 235, 113},
         {59, 24, 178, 54},
         {47, 81, 183, 96},
         {185, 38, 205, 55},
         -25,
         -12},
        {120,
         {0, 0, 301, 188},
         {25, 150, 276, 181},
         {9, 10, 294, 141},
         {74, 30, 223, 68},
         {59, 101, 229, 120},
         {231, 48, 256, 69},
         -31,
         -15},
        {144,
         {0, 0, 362, 225},
         {30, 180, 332, 218},
         {11, 12, 353, 170},
         {89, 36, 268, 81},
         {71, 122, 275, 145},
         {278, 57, 308, 83},
         -38,
         -18},
        {192,
         {0, 0, 482, 300},
         {40, 240, 442, 290},
         {14, 16, 470, 226},
         {118, 48, 356, 108},
         {94, 162, 366, 192},
         {370, 76, 410, 110},
         -50,
         -24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(AboutClientFor(c.dpi), c.client);
        EXPECT_EQ(AboutBoundsFor(AboutControl::bOK, c.dpi), c.button);
        EXPECT_EQ(AboutBoundsFor(AboutControl::Panel1, c.dpi), c.panel);
        EXPECT_EQ(AboutBoundsFor(AboutControl::p2, c.dpi), c.name);
        EXPECT_EQ(AboutBoundsFor(AboutControl::lEMail, c.dpi), c.mail);
        EXPECT_EQ(AboutBoundsFor(AboutControl::Label4, c.dpi), c.version);
        EXPECT_EQ(AboutFontFor(AboutFontRole::EnglishName, c.dpi).height, c.nameFont);
        EXPECT_EQ(AboutFontFor(AboutFontRole::Link, c.dpi).height, c.linkFont);
        EXPECT_TRUE(AboutFontFor(AboutFontRole::Link, c.dpi).underline);
    }
}

TEST(AboutLayout, LabelsKeepTheirPlaceAndGrowToShowTheWholeText) {
    const struct {
        const char* name;
        Rect place;
        Point text;
        Rect expected;
    } cases[] = {
        {"text fits", {59, 24, 178, 54}, {100, 28}, {59, 24, 178, 54}},
        {"wider name", {59, 24, 178, 54}, {131, 29}, {59, 24, 190, 54}},
        {"taller too", {47, 81, 183, 96}, {150, 17}, {47, 81, 197, 98}},
        {"no text", {17, 65, 212, 80}, {0, 0}, {17, 65, 212, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeTextBounds(c.place, c.text), c.expected);
    }
}

TEST(AboutLayout, EnterAndEscapeCloseTheBox) {
    const struct {
        int key;
        bool closes;
    } cases[] = {{0x0D, true}, {0x1B, true}, {0x20, false}, {0x09, false}, {0x70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ClosesAboutBox(c.key), c.closes);
    }
}

} // namespace
