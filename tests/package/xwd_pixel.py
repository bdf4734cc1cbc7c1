#!/usr/bin/env python3
"""Prints the colour of one pixel of an XWD window dump (as xwd writes it) as RRGGBB.

Usage: xwd_pixel.py FILE X Y
"""
import struct
import sys


def pixel(data, x, y):
    fields = struct.unpack_from(">25I", data, 0)
    header_size, _, _, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel != 32 or not (0 <= x < width and 0 <= y < height):
        raise ValueError(f"{bits_per_pixel} bits per pixel, {width}x{height}")
    start = header_size + 12 * ncolors + y * bytes_per_line + 4 * x
    value = struct.unpack_from("<I" if byte_order == 0 else ">I", data, start)[0]

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    return f"{channel(red_mask):02X}{channel(green_mask):02X}{channel(blue_mask):02X}"


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as file:
        print(pixel(file.read(), int(sys.argv[2]), int(sys.argv[3])))
