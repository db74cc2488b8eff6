#!/usr/bin/env python3
"""Checks the exported sample files with ImageMagick, which shares no code
with ours: each must open with the expected size, layout and pixels.

usage: check_with_imagemagick.py <imageio_write_samples> <folder>"""
import os
import shutil
import struct
import subprocess
import sys

# file: (image format, bits per pixel in the file, whether alpha is compared)
EXPECTED = {
    "colour24.bmp": ("BMP", 24, False),
    "alpha24.bmp": ("BMP", 24, False),
    "nibbles32.bmp": ("BMP", 32, False),
    "indexed8.bmp": ("BMP", 8, False),
    "texture32.tga": ("TGA", 32, True),
    "palette32.tga": ("TGA", 32, True),
    "alpha.png": ("PNG", 32, True),
    "opaque.png": ("PNG", 32, True),
}


def identify(path, fmt):
    out = subprocess.run(["identify", "-format", fmt, path], check=True, capture_output=True, text=True)
    return out.stdout.strip()


def file_bits(path, kind):
    """Bits per pixel as the file's own header declares them."""
    with open(path, "rb") as f:
        head = f.read(33)
    if kind == "BMP":
        return struct.unpack_from("<H", head, 28)[0]
    if kind == "TGA":
        return head[16]
    # PNG: 8-bit colour type 6 carries 4 channels.
    assert head[24] == 8 and head[25] == 6, "PNG is not 8-bit RGBA"
    return 32


def main():
    writer, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([writer, folder], check=True)
    failures = 0
    for name, (kind, bits, with_alpha) in EXPECTED.items():
        path = os.path.join(folder, name)
        with open(path + ".rgba", "rb") as f:
            want = f.read()
        width, height = (int(v) for v in identify(path, "%w %h").split())
        magick = identify(path, "%m")
        pixels = subprocess.run(["convert", path, "-auto-orient", "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
        problems = []
        if not magick.startswith(kind):
            problems.append(f"read as {magick}")
        if file_bits(path, kind) != bits:
            problems.append(f"{file_bits(path, kind)} bits per pixel, expected {bits}")
        if width * height * 4 != len(want):
            problems.append(f"size {width} x {height}")
        elif len(pixels) != len(want):
            problems.append(f"{len(pixels)} pixel bytes")
        else:
            step = 4 if with_alpha else 3
            for i in range(0, len(want), 4):
                if pixels[i:i + step] != want[i:i + step]:
                    p = i // 4
                    problems.append(f"pixel ({p % width}, {p // width}) is {pixels[i:i + 4].hex()}, "
                                    f"expected {want[i:i + 4].hex()}")
                    break
        if kind == "TGA" and identify(path, "%[orientation]") != "BottomLeft":
            problems.append("not stored bottom row first")
        print(f"{name}: {'ok' if not problems else '; '.join(problems)}")
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
