#!/usr/bin/env python3
"""Draws Vonta's pictures into src/app/res.

Small pictures (icons, 13x13 buttons, 16x16 menu pictures) are pixel art drawn
here and written as BMP/ICO without any library. For the display scales of
125 %, 150 % and 200 % each is drawn again from shapes at its own size
(files named -125, -150, -200), and the program icon carries 16 to 256 pixels
(the 256-pixel image as PNG, as Windows stores it). The three 200x70
advertisement pictures are rendered with ImageMagick's `convert` and a DejaVu
font (Debian package fonts-dejavu-core). The output is committed, so a build
needs neither this script nor ImageMagick.

    python3 tools/make-art.py [output-folder]
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "src", "app", "res")

# RGBA colours of the pixel art.
PALETTE = {
    ".": (0, 0, 0, 0),
    "k": (40, 40, 48, 255),
    "w": (255, 255, 255, 255),
    "b": (30, 100, 210, 255),
    "B": (10, 50, 130, 255),
    "l": (160, 200, 245, 255),
    "g": (128, 128, 128, 255),
    "G": (205, 205, 205, 255),
    "r": (215, 45, 40, 255),
    "R": (140, 10, 10, 255),
    "e": (35, 150, 60, 255),
    "y": (245, 205, 70, 255),
    "Y": (185, 135, 25, 255),
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[PALETTE["."]] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = PALETTE[c] if isinstance(c, str) else c

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0, c)
        self.rect(x0, y1, x1, y1, c)
        self.rect(x0, y0, x0, y1, c)
        self.rect(x1, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def art(self, rows, x0=0, y0=0):
        """Draws ASCII art; '.' leaves the pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != ".":
                    self.set(x0 + dx, y0 + dy, ch)


def from_art(rows):
    h, w = len(rows), len(rows[0])
    for row in rows:
        assert len(row) == w, (rows, row)
    c = Canvas(w, h)
    c.art(rows)
    return c


# --- file writers -----------------------------------------------------------

def dib_rows_bottom_up(canvas, bpp, premultiply):
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            if bpp == 32:
                if premultiply:
                    r, g, b = (r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255
                row += bytes((b, g, r, a))
            else:
                row += bytes((b, g, r))
        while len(row) % 4:
            row.append(0)
        data += row
    return bytes(data)


def info_header(w, h, bpp, image_size, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, image_size, 2835, 2835, colours, 0)


def write_bmp(path, canvas, bpp):
    """24-bit opaque, or 32-bit BI_RGB with premultiplied alpha."""
    pixels = dib_rows_bottom_up(canvas, bpp, premultiply=True)
    header = info_header(canvas.w, canvas.h, bpp, len(pixels))
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def and_mask(canvas):
    stride = ((canvas.w + 31) // 32) * 4
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(canvas.w):
            if canvas.px[y][x][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    return bytes(data)


def icon_image_32(canvas):
    # Icons take straight (not premultiplied) alpha.
    xor = dib_rows_bottom_up(canvas, 32, premultiply=False)
    mask = and_mask(canvas)
    return info_header(canvas.w, canvas.h * 2, 32, len(xor) + len(mask)) + xor + mask


def icon_image_8(canvas):
    colours = []
    for row in canvas.px:
        for r, g, b, a in row:
            if a >= 128 and (r, g, b) not in colours:
                colours.append((r, g, b))
    assert len(colours) <= 255
    table = [(0, 0, 0)] + colours  # index 0: the transparent pixels' colour
    stride = (canvas.w + 3) // 4 * 4
    xor = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            row[x] = table.index((r, g, b)) if a >= 128 else 0
        xor += row
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in table)
    palette += bytes(4 * (256 - len(table)))
    mask = and_mask(canvas)
    return info_header(canvas.w, canvas.h * 2, 8, len(xor) + len(mask), 256) + palette + bytes(xor) + mask


def icon_image_png(canvas):
    """A PNG image (straight alpha), as icons store their 256-pixel image:
    a fraction of the uncompressed bitmap's size."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in canvas.px)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(path, images):
    """images: list of (canvas, encoded image, bpp, colour count)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for canvas, blob, bpp, colours in images:
        entries += struct.pack("<BBBBHHII", canvas.w % 256, canvas.h % 256, colours % 256, 0,
                               1, bpp, len(blob), offset)
        offset += len(blob)
        blobs += blob
    with open(path, "wb") as f:
        f.write(header + entries + blobs)


# --- the pictures -----------------------------------------------------------

def program_icon(size):
    """A narrow bar window: a blue grip strip on the left and list lines."""
    c = Canvas(size, size)
    if size == 32:
        c.rect(4, 1, 27, 30, "w")
        c.rect(4, 1, 10, 30, "b")
        c.rect(6, 4, 8, 5, "w")
        c.rect(6, 8, 8, 9, "w")
        c.rect(11, 5, 26, 9, "l")  # the selected entry
        for y in (6, 13, 18, 23):
            c.rect(13, y, 24 if y != 18 else 21, y + 1, "B" if y == 6 else "g")
        c.frame(4, 1, 27, 30, "B")
    else:
        c.rect(2, 0, 13, 15, "w")
        c.rect(2, 0, 5, 15, "b")
        c.set(3, 2, "w")
        c.set(4, 2, "w")
        c.rect(6, 2, 12, 4, "l")
        for y in (3, 7, 10):
            c.rect(7, y, 11 if y != 10 else 10, y, "B" if y == 3 else "g")
        c.frame(2, 0, 13, 15, "B")
    return c


QUESTION = [
    ".www.",
    "w...w",
    "....w",
    "...w.",
    "..w..",
    ".....",
    "..w..",
]


def help_picture(size):
    c = Canvas(size, size)
    c.disc(size / 2, size / 2, size / 2 - 0.2, "B")
    c.disc(size / 2, size / 2, size / 2 - 1.2, "b")
    c.art(QUESTION, (size - 5) // 2, (size - 7) // 2)
    return c


def menu_button():
    return from_art([
        ".............",
        ".............",
        ".............",
        "..kkkkkkkkk..",
        "..kkkkkkkkk..",
        ".............",
        "..kkkkkkkkk..",
        "..kkkkkkkkk..",
        ".............",
        "..kkkkkkkkk..",
        "..kkkkkkkkk..",
        ".............",
        ".............",
    ])


def cross():
    c = Canvas(16, 16)
    for y in range(2, 14):
        for x in range(2, 14):
            if abs(x - y) <= 1 or abs(x + y - 15) <= 1:
                c.set(x, y, "r" if abs(x - y) == 0 or abs(x + y - 15) == 0 else "R")
    return c


def globe():
    c = Canvas(16, 16)
    c.disc(8, 8, 7.2, "B")
    c.disc(8, 8, 6.2, "l")
    for y in range(2, 14):
        c.set(7, y, "B")
        c.set(8, y, "B")
    for x in range(2, 14):
        c.set(x, 7, "B")
    for y in range(2, 14):
        dx = int(round(3.5 * math.sqrt(max(0.0, 1 - ((y + 0.5 - 8) / 6.2) ** 2))))
        c.set(7 - dx, y, "B")
        c.set(8 + dx, y, "B")
    return c


def power():
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8.5)
            angle = math.degrees(math.atan2(x + 0.5 - 8, 8.5 - (y + 0.5)))
            if 4.6 <= d <= 6.4 and abs(angle) > 40:
                c.set(x, y, "r")
    c.rect(7, 1, 8, 8, "r")
    return c


MENU_PICTURES = {
    "miCopy": from_art([
        "................",
        ".kkkkkkkk.......",
        ".kwwwwwwk.......",
        ".kwggggwk.......",
        ".kwwwwwwk.......",
        ".kwggkkkkkkkk...",
        ".kwwwkwwwwwwk...",
        ".kwggkwggggwk...",
        ".kwwwkwwwwwwk...",
        ".kkkkkwggggwk...",
        ".....kwwwwwwk...",
        ".....kwggggwk...",
        ".....kwwwwwwk...",
        ".....kkkkkkkk...",
        "................",
        "................",
    ]),
    "miEdit": from_art([
        "................",
        "............kk..",
        "...........krrk.",
        "..........kyykk.",
        ".........kyyyk..",
        "........kyyyk...",
        ".......kyyyk....",
        "......kyyyk.....",
        ".....kyyyk......",
        "....kyyyk.......",
        "...kGyyk........",
        "...kGGk.........",
        "..kkkk..........",
        "..kk............",
        "................",
        "................",
    ]),
    "miInsert": from_art([
        "................",
        "................",
        "......kkkk......",
        "......keek......",
        "......keek......",
        "......keek......",
        "..kkkkkeekkkkk..",
        "..keeeeeeeeeek..",
        "..keeeeeeeeeek..",
        "..kkkkkeekkkkk..",
        "......keek......",
        "......keek......",
        "......keek......",
        "......kkkk......",
        "................",
        "................",
    ]),
    "miDelete": cross(),
    "miSave": from_art([
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbbwwwwwwwwbbk.",
        ".kbbwggggggwbbk.",
        ".kbbwwwwwwwwbbk.",
        ".kbbwggggggwbbk.",
        ".kbbwwwwwwwwbbk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbbGGGGGGbbbk.",
        ".kbbbGGGGkGbbbk.",
        ".kbbbGGGGkGbbbk.",
        ".kbbbGGGGGGbbbk.",
        "..kkkkkkkkkkkkk.",
        "................",
        "................",
    ]),
    "miLoad": from_art([
        "................",
        "................",
        ".kkkkk..........",
        "kyyyyykkkkkkkk..",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyk.",
        "kYYYYYYYYYYYYYk.",
        "kkkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    ]),
    "miHelp": help_picture(16),
    "miOnTop": from_art([
        "................",
        ".kkkkkkkkk......",
        ".kGGGGGGGk......",
        ".kwwwwwwwk......",
        ".kwwwkkkkkkkkkk.",
        ".kwwwkbbbbbbbbk.",
        ".kwwwkbbbbbbbbk.",
        ".kwwwkwwwwwwwwk.",
        ".kkkkkwwwwwwwwk.",
        ".....kwwwwwwwwk.",
        ".....kwwwwwwwwk.",
        ".....kwwwwwwwwk.",
        ".....kkkkkkkkkk.",
        "................",
        "................",
        "................",
    ]),
    "miLanguage": globe(),
    "miQuit": power(),
    "miShow": from_art([
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbbbbbbbbwwbk.",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kwggggggggwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwggggggwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwgggggggggwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ]),
}


# --- vector art for the larger scales ------------------------------------------
#
# The design's pictures above are pixel art for 96 DPI. For 125 %, 150 % and
# 200 % each picture is drawn again from shapes given in design units, at the
# target size: straight edges snap to whole pixels (so they stay crisp), round
# and slanted edges are antialiased by 4 x 4 supersampling. Outlines are one
# design unit wide, which is round(scale) pixels.

SCALES = (125, 150, 200)


class Vector:
    def __init__(self, design, size):
        self.c = Canvas(size, size) if isinstance(size, int) else Canvas(*size)
        self.s = (size if isinstance(size, int) else size[0]) / design

    def px(self, v):
        return int(math.floor(v * self.s + 0.5))

    def unit(self, w=1.0):
        return max(1, self.px(w))

    def rect(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1) in design units, edges on whole pixels."""
        self.c.rect(self.px(x0), self.px(y0), self.px(x1) - 1, self.px(y1) - 1, colour)

    def frame(self, x0, y0, x1, y1, colour, fill=None, width=1.0):
        l, t, r, b = self.px(x0), self.px(y0), self.px(x1) - 1, self.px(y1) - 1
        w = self.unit(width)
        self.c.rect(l, t, r, b, colour)
        if fill is not None:
            self.c.rect(l + w, t + w, r - w, b - w, fill)

    def shape(self, inside, box, colour):
        """Antialiased: inside(x, y) in design units over the design box."""
        rgba = PALETTE[colour] if isinstance(colour, str) else colour
        x0, y0, x1, y1 = (max(0, int(math.floor(box[0] * self.s)) - 1),
                          max(0, int(math.floor(box[1] * self.s)) - 1),
                          min(self.c.w, int(math.ceil(box[2] * self.s)) + 1),
                          min(self.c.h, int(math.ceil(box[3] * self.s)) + 1))
        n = 4
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for i in range(n) for j in range(n)
                           if inside((x + (i + 0.5) / n) / self.s, (y + (j + 0.5) / n) / self.s))
                if hits:
                    self.blend(x, y, rgba, hits / (n * n))

    def blend(self, x, y, rgba, cover):
        r, g, b, a = rgba
        a = a / 255 * cover
        dr, dg, db, da = self.c.px[y][x]
        da = da / 255
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s_, d_: (s_ * a + d_ * da * (1 - a)) / oa
        self.c.px[y][x] = (int(round(mix(r, dr))), int(round(mix(g, dg))), int(round(mix(b, db))),
                           int(round(oa * 255)))

    def disc(self, cx, cy, radius, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
                   (cx - radius, cy - radius, cx + radius, cy + radius), colour)

    def ring(self, cx, cy, r0, r1, colour, gap_deg=0.0, upto_deg=180.0):
        """The ring between r0 and r1; angles from straight up, clockwise
        positive: open by gap_deg either side of up, and left out past upto_deg
        (so -90 .. 180 with gap 0 is a hook from the left over the top down)."""
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            ang = math.degrees(math.atan2(x - cx, cy - y))
            return r0 <= d <= r1 and abs(ang) >= gap_deg and ang <= upto_deg and (
                upto_deg >= 180 or ang >= -90)
        self.shape(inside, (cx - r1, cy - r1, cx + r1, cy + r1), colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke with round ends."""
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll)) if ll else 0.0
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        w = width / 2
        self.shape(inside, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w), colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def ellipse_outline(self, cx, cy, rx, ry, width, colour):
        def inside(x, y):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            return abs(d - 1) * min(rx, ry) <= width / 2
        self.shape(inside, (cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width), colour)


def question_mark(v, cx, cy, h, colour):
    """A "?" of height h centred on (cx, cy): a hook, a stem and a dot."""
    w = h * 0.17
    top = cy - h / 2
    r = h * 0.26
    hx, hy = cx, top + r + w / 2
    # The hook from its left end over the top down to below its centre.
    v.ring(hx, hy, r - w / 2, r + w / 2, colour, upto_deg=179.9)
    v.line(hx, hy + r, hx, top + h * 0.72, w, colour)
    v.disc(hx, top + h - w * 0.6, w * 0.62, colour)


def vector_help(size, design):
    v = Vector(design, size)
    m = design / 2
    v.disc(m, m, m - 0.2, "B")
    v.disc(m, m, m - 1.2, "b")
    question_mark(v, m, m, design * 0.62, "w")
    return v.c


def vector_menu_button(size):
    v = Vector(13, size)
    for y in (3, 6, 9):
        v.rect(2, y, 11, y + 2, "k")
    return v.c


def vector_program_icon(size):
    v = Vector(32, size)
    v.frame(4, 1, 28, 31, "B", "w")
    v.rect(5, 2, 11, 30, "b")
    v.rect(6, 4, 9, 6, "w")
    v.rect(6, 8, 9, 10, "w")
    v.rect(11, 5, 27, 10, "l")
    for y, right, colour in ((6, 25, "B"), (13, 25, "g"), (18, 22, "g"), (23, 25, "g")):
        v.rect(13, y, right, y + 2, colour)
    return v.c


def doc(v, x0, y0, x1, y1, lines):
    v.frame(x0, y0, x1, y1, "k", "w")
    for y in lines:
        v.rect(x0 + 2, y, x1 - 2, y + 1, "g")


def vector_menu(name, size):
    v = Vector(16, size)
    if name == "miCopy":
        doc(v, 1, 1, 9, 10, (3, 5, 7))
        doc(v, 5, 5, 13, 14, (7, 9, 11))
    elif name == "miEdit":
        v.line(4.2, 11.8, 12.6, 3.4, 3.6, "k")
        v.line(4.2, 11.8, 12.6, 3.4, 2.0, "y")
        v.line(11.6, 4.4, 12.9, 3.1, 2.0, "r")
        v.polygon([(2.0, 14.0), (2.9, 10.6), (5.4, 13.1)], "G")
        v.polygon([(2.0, 14.0), (2.4, 12.5), (3.5, 13.6)], "k")
    elif name == "miInsert":
        v.rect(6, 2, 10, 14, "k")
        v.rect(2, 6, 14, 10, "k")
        v.rect(7, 3, 9, 13, "e")
        v.rect(3, 7, 13, 9, "e")
    elif name == "miDelete":
        for a, b in (((3, 3), (13, 13)), ((13, 3), (3, 13))):
            v.line(*a, *b, 3.0, "R")
        for a, b in (((3, 3), (13, 13)), ((13, 3), (3, 13))):
            v.line(*a, *b, 1.3, "r")
    elif name == "miSave":
        v.frame(1, 1, 15, 14, "k", "b")
        v.rect(4, 2, 12, 7, "w")
        v.rect(5, 3, 11, 4, "g")
        v.rect(5, 5, 11, 6, "g")
        v.rect(5, 9, 11, 13, "G")
        v.rect(9, 10, 10, 12, "k")
    elif name == "miLoad":
        v.frame(0, 2, 6, 5, "k", "y")
        v.frame(0, 3, 15, 13, "k", "y")
        v.rect(1, 4, 5, 5, "y")
        v.rect(1, 11, 14, 12, "Y")
    elif name == "miHelp":
        return vector_help(size, 16)
    elif name == "miOnTop":
        v.frame(1, 1, 10, 9, "k", "w")
        v.rect(2, 2, 9, 3, "G")
        v.frame(5, 4, 15, 13, "k", "w")
        v.rect(6, 5, 14, 7, "b")
    elif name == "miLanguage":
        v.disc(8, 8, 7.2, "B")
        v.disc(8, 8, 6.2, "l")
        v.line(8, 2, 8, 14, 1.3, "B")
        v.line(2, 7.5, 14, 7.5, 1.0, "B")
        v.ellipse_outline(8, 8, 3.6, 6.2, 1.0, "B")
    elif name == "miQuit":
        v.ring(8, 8.5, 4.6, 6.4, "r", gap_deg=40)
        v.rect(7, 1, 9, 9, "r")
    elif name == "miShow":
        v.frame(1, 2, 15, 14, "k", "w")
        v.rect(2, 3, 14, 5, "b")
        v.rect(11, 4, 13, 5, "w")
        v.rect(1, 5, 15, 6, "k")
        for y, right in ((7, 11), (9, 9), (11, 12)):
            v.rect(3, y, right, y + 1, "g")
    else:
        raise KeyError(name)
    return v.c


def scaled_name(name, scale):
    base, ext = os.path.splitext(name)
    return f"{base}-{scale}{ext}"


def scaled(design, scale):
    return int(math.floor(design * scale / 100 + 0.5))


ADVERTS = [
    # (file, top colour, bottom colour, headline, second line)
    ("Adver1.bmp", "#1d4f9c", "#3f86de", "Vonta 1.4", "\u2014 drag your details"),
    ("Adver2.bmp", "#1f6e43", "#3fae6e", "Copy. Drag. Done.", "your entries one drag away"),
    ("Adver3.bmp", "#7a3b12", "#d2782e", "Any screen edge", "dock it, float it, hide it"),
]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def advert(path, top, bottom, headline, line2, scale=100):
    convert = shutil.which("convert")
    if convert is None:
        sys.exit("ImageMagick's convert is needed for the advertisement pictures")
    w, h = scaled(200, scale), scaled(70, scale)
    p = lambda v: scaled(v, scale)
    rect = lambda x0, y0, x1, y1: f"rectangle {p(x0)},{p(y0)} {p(x1 + 1) - 1},{p(y1 + 1) - 1}"
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "a.png")
        subprocess.run([
            convert, "-size", f"{w}x{h}", f"gradient:{top}-{bottom}",
            # A small bar with list lines, echoing the program icon.
            "-fill", "#ffffff", "-draw", rect(10, 10, 37, 59),
            "-fill", top, "-draw", rect(10, 10, 16, 59),
            "-fill", "#9a9a9a", "-draw", rect(20, 17, 34, 19),
            "-draw", rect(20, 27, 34, 29), "-draw", rect(20, 37, 31, 39),
            "-draw", rect(20, 47, 34, 49),
            "-fill", "#ffffff",
            "-font", os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"), "-pointsize", str(15 * scale / 100),
            "-annotate", f"+{p(46)}+{p(31)}", headline,
            "-font", os.path.join(FONT_DIR, "DejaVuSans.ttf"), "-pointsize", str(10 * scale / 100),
            "-annotate", f"+{p(46)}+{p(50)}", line2,
            "-alpha", "off", png,
        ], check=True)
        subprocess.run([convert, png, "-alpha", "off", "-type", "TrueColor",
                        "BMP3:" + path], check=True)
    with open(path, "rb") as f:
        head = f.read(30)
    bw, bh, _, bpp = struct.unpack("<iiHH", head[18:30])
    assert (bw, bh, bpp) == (w, h, 24), (path, bw, bh, bpp)


def main():
    os.makedirs(OUT, exist_ok=True)
    # The design's pixel art at 16 and 32; drawn from shapes at the sizes between and above.
    icons = {16: program_icon(16), 32: program_icon(32)}
    for size in (20, 24, 40, 48, 64, 256):
        icons[size] = vector_program_icon(size)
    write_ico(os.path.join(OUT, "Vonta.ico"),
              [(icons[n], icon_image_png(icons[n]) if n == 256 else icon_image_32(icons[n]), 32, 0)
               for n in sorted(icons)])
    about = program_icon(32)
    write_ico(os.path.join(OUT, "About.ico"), [(about, icon_image_8(about), 8, 0)])
    write_bmp(os.path.join(OUT, "Menu.bmp"), menu_button(), 32)
    write_bmp(os.path.join(OUT, "Help.bmp"), help_picture(13), 32)
    for name, canvas in MENU_PICTURES.items():
        assert (canvas.w, canvas.h) == (16, 16), name
        write_bmp(os.path.join(OUT, name + ".bmp"), canvas, 32)
    for args in ADVERTS:
        advert(os.path.join(OUT, args[0]), *args[1:])
    for scale in SCALES:
        button = scaled(13, scale)
        write_bmp(os.path.join(OUT, scaled_name("Menu.bmp", scale)), vector_menu_button(button), 32)
        write_bmp(os.path.join(OUT, scaled_name("Help.bmp", scale)), vector_help(button, 13), 32)
        for name in MENU_PICTURES:
            write_bmp(os.path.join(OUT, scaled_name(name + ".bmp", scale)),
                      vector_menu(name, scaled(16, scale)), 32)
        for args in ADVERTS:
            advert(os.path.join(OUT, scaled_name(args[0], scale)), *args[1:], scale=scale)


if __name__ == "__main__":
    main()
