#!/usr/bin/env python3
"""Takes a screenshot of a running kwin_wayland session through its ScreenShot2
D-Bus interface: the whole workspace, native Wayland windows and XWayland's
alike. kwin answers only programs whose desktop entry lists that interface
(X-KDE-DBUS-Restricted-Interfaces), unless it runs with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1, as the tests' sessions do.

    kwin_screenshot.py OUT.png        (on the session's bus)

Needs PyGObject (python3-gi); prints the image's size on success.
"""

import json
import os
import subprocess
import sys
import threading

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

CONVERT = "/usr/bin/convert"  # not a stand-in on PATH
# QImage formats kwin may hand back, as ImageMagick reads their bytes on a little-endian machine.
FORMATS = {4: "bgra", 5: "bgra", 6: "bgra"}  # RGB32, ARGB32, ARGB32_Premultiplied


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: kwin_screenshot.py OUT.png")
    out = sys.argv[1]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    read_fd, write_fd = os.pipe()
    data = bytearray()

    def drain():  # kwin writes the pixels into the pipe while the call is pending
        with os.fdopen(read_fd, "rb") as f:
            data.extend(f.read())

    reader = threading.Thread(target=drain)
    reader.start()
    fds = Gio.UnixFDList.new()
    handle = fds.append(write_fd)
    os.close(write_fd)
    try:
        reply, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureWorkspace",
            GLib.Variant("(a{sv}h)", ({}, handle)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE,
            10000, fds, None)
    except GLib.Error as e:
        sys.exit(f"kwin refused the screenshot: {e.message}")
    finally:
        del fds  # closes kwin's end here, so the reader sees the end of the data
    reader.join(10)
    meta = reply.unpack()[0]
    w, h, stride, fmt = meta["width"], meta["height"], meta["stride"], meta["format"]
    if fmt not in FORMATS or meta.get("type", "raw") != "raw":
        sys.exit(f"kwin sent an image in a form this does not read: {meta}")
    if len(data) < stride * h:
        sys.exit(f"kwin sent {len(data)} bytes for a {w}x{h} image of stride {stride}")
    rows = b"".join(bytes(data[r * stride:r * stride + 4 * w]) for r in range(h))
    subprocess.run([CONVERT, "-size", f"{w}x{h}", "-depth", "8", f"{FORMATS[fmt]}:-", "-alpha", "off", out],
                   input=rows, check=True, timeout=30)
    print(json.dumps({"width": w, "height": h}))


if __name__ == "__main__":
    main()
