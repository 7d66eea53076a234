"""The screen's pixels read straight from the X server through libX11 (about
0.1 ms for a small rectangle, where a screenshot program takes tens), for the
Wine benchmarks, and a command that times how soon a key changes a place.

    screen.py key KEY LEFT TOP WIDTH HEIGHT   sends KEY with xdotool and
        prints the milliseconds until the rectangle's pixels change"""

import ctypes
import hashlib
import subprocess
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.c_void_p)]


class Screen:
    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixels(self, left, top, width, height):
        """The rectangle's pixels, 4 bytes each (blue, green, red, unused),
        and the bytes from one line to the next."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height,
                                 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("the X server gave no image")
        try:
            i = image.contents
            if i.bits_per_pixel != 32:
                raise RuntimeError("the screen is not 32 bits a pixel")
            return ctypes.string_at(i.data, i.bytes_per_line * height), i.bytes_per_line
        finally:
            ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(image.contents.destroy_image)(image)

    def digest(self, left, top, width, height):
        return hashlib.md5(self.pixels(left, top, width, height)[0]).digest()


def key_until_change(key, rect, timeout_s=300):
    """Sends the key and returns the seconds until the rectangle changes, or
    None when it does not within the time."""
    s = Screen()
    before = s.digest(*rect)
    t0 = time.monotonic()
    subprocess.run(["xdotool", "key", key], check=True)
    while s.digest(*rect) == before:
        if time.monotonic() - t0 > timeout_s:
            return None
        time.sleep(0.001)
    return time.monotonic() - t0


if __name__ == "__main__":
    if len(sys.argv) != 7 or sys.argv[1] != "key":
        sys.exit(__doc__)
    shown = key_until_change(sys.argv[2], tuple(int(v) for v in sys.argv[3:7]))
    print("none" if shown is None else f"{shown * 1000:.0f}")
