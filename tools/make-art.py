#!/usr/bin/env python3
"""Draws Vonta's pictures into src/app/res.

Small pictures (icons, 13x13 buttons, 16x16 menu pictures) are pixel art drawn
here and written as BMP/ICO without any library. The three 200x70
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

ADVERTS = [
    # (file, top colour, bottom colour, headline, second line)
    ("Adver1.bmp", "#1d4f9c", "#3f86de", "Vonta 1.4", "\u2014 drag your details"),
    ("Adver2.bmp", "#1f6e43", "#3fae6e", "Copy. Drag. Done.", "your entries one drag away"),
    ("Adver3.bmp", "#7a3b12", "#d2782e", "Any screen edge", "dock it, float it, hide it"),
]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def advert(path, top, bottom, headline, line2):
    convert = shutil.which("convert")
    if convert is None:
        sys.exit("ImageMagick's convert is needed for the advertisement pictures")
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "a.png")
        subprocess.run([
            convert, "-size", "200x70", f"gradient:{top}-{bottom}",
            # A small bar with list lines, echoing the program icon.
            "-fill", "#ffffff", "-draw", "rectangle 10,10 37,59",
            "-fill", top, "-draw", "rectangle 10,10 16,59",
            "-fill", "#9a9a9a", "-draw", "rectangle 20,17 34,19",
            "-draw", "rectangle 20,27 34,29", "-draw", "rectangle 20,37 31,39",
            "-draw", "rectangle 20,47 34,49",
            "-fill", "#ffffff",
            "-font", os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"), "-pointsize", "15",
            "-annotate", "+46+31", headline,
            "-font", os.path.join(FONT_DIR, "DejaVuSans.ttf"), "-pointsize", "10",
            "-annotate", "+46+50", line2,
            "-alpha", "off", png,
        ], check=True)
        subprocess.run([convert, png, "-alpha", "off", "-type", "TrueColor",
                        "BMP3:" + path], check=True)
    with open(path, "rb") as f:
        head = f.read(30)
    w, h, _, bpp = struct.unpack("<iiHH", head[18:30])
    assert (w, h, bpp) == (200, 70, 24), (path, w, h, bpp)


def main():
    os.makedirs(OUT, exist_ok=True)
    icons = [program_icon(16), program_icon(32)]
    write_ico(os.path.join(OUT, "Vonta.ico"),
              [(c, icon_image_32(c), 32, 0) for c in icons])
    about = program_icon(32)
    write_ico(os.path.join(OUT, "About.ico"), [(about, icon_image_8(about), 8, 0)])
    write_bmp(os.path.join(OUT, "Menu.bmp"), menu_button(), 32)
    write_bmp(os.path.join(OUT, "Help.bmp"), help_picture(13), 32)
    for name, canvas in MENU_PICTURES.items():
        assert (canvas.w, canvas.h) == (16, 16), name
        write_bmp(os.path.join(OUT, name + ".bmp"), canvas, 32)
    for args in ADVERTS:
        advert(os.path.join(OUT, args[0]), *args[1:])


if __name__ == "__main__":
    main()
