#!/usr/bin/python3
"""Acts on the X display named by $DISPLAY as a person would, for screenshots under Xvfb where
neither a person nor a window manager is there. Needs only libX11 and libXtst.

    xtest.py key Return            one key
    xtest.py key Control_L+Tab     keys held together
    xtest.py click X Y             a left click at a point of the screen
"""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


def press_keys(display, combination: str) -> bool:
    keycodes = []
    for key in combination.split("+"):
        keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))
        if keycode == 0:
            print(f"xtest: no key named {key}", file=sys.stderr)
            return False
        keycodes.append(keycode)
    for keycode in keycodes:
        xtest.XTestFakeKeyEvent(display, keycode, 1, 0)
    for keycode in reversed(keycodes):
        xtest.XTestFakeKeyEvent(display, keycode, 0, 0)
    return True


def click(display, x: int, y: int) -> bool:
    xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
    xtest.XTestFakeButtonEvent(display, 1, 1, 50)
    xtest.XTestFakeButtonEvent(display, 1, 0, 50)
    return True


def main() -> int:
    if len(sys.argv) < 3 or sys.argv[1] not in ("key", "click"):
        print(__doc__, file=sys.stderr)
        return 2
    display = x11.XOpenDisplay(None)
    if not display:
        print("xtest: cannot open the display", file=sys.stderr)
        return 1
    if sys.argv[1] == "key":
        done = press_keys(display, sys.argv[2])
    else:
        done = click(display, int(sys.argv[2]), int(sys.argv[3]))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    return 0 if done else 1


if __name__ == "__main__":
    sys.exit(main())
