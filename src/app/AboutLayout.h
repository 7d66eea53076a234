#pragma once
// The About box's design: its client size, the places of its controls and
// its fonts, in design pixels at 96 DPI, scaled for the box's DPI. Texts
// show whole: a label keeps its place and grows to its text.

#include <string_view>

#include "DpiScale.h"
#include "Geometry.h"

enum class AboutControl { bOK, Panel1, p2, p1, lWeb, Image1, lEMail, Label4 };

// The box's client size at the DPI, as a rectangle from (0, 0).
Rect AboutClientFor(int dpi);
// The control's place and size in its parent at the DPI.
Rect AboutBoundsFor(AboutControl control, int dpi);

// A label's bounds that show its whole text: the place stays, the size grows
// to the text's extent where the design size is smaller.
Rect WholeTextBounds(const Rect& place, Point textExtent);

struct AboutFont {
    std::string_view name;
    int height; // pixels, negative: character height
    bool bold, underline;
};
enum class AboutFontRole { Box, EnglishName, ChineseName, Link, Version };
AboutFont AboutFontFor(AboutFontRole role, int dpi);

// Enter and Escape close the box, as its button does.
bool ClosesAboutBox(int virtualKey);
