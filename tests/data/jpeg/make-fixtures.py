#!/usr/bin/env python3
"""Makes the hand-made JPEG fixtures in this folder. The files are kept in the repository; run
this only to make them again.

one-component-four-times.jpg (494 bytes): a progressive 208 x 136 colour picture whose luma is
sampled 4 x 4. Its first scan, the luma's DC, is whole and valid; its second scan names the
luma four times, 64 blocks a unit, which libjpeg refuses (more than ten blocks a unit, and a
component named twice). The Huffman table has one code, a 0 bit for a difference of 0, so every
block of both scans is a 0 bit and the scans' data is exactly as long as their blocks need.
"""
import math
import pathlib
import struct

WIDTH, HEIGHT = 208, 136


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def scan(components, ss, se, ah_al):
    body = bytes([len(components)]) + b"".join(bytes([c, 0x00]) for c in components)
    return segment(0xDA, body + bytes([ss, se, ah_al]))


def data(blocks):
    """Entropy-coded data of `blocks` zero differences, padded with 1 bits."""
    whole, left = divmod(blocks, 8)
    return bytes(whole) + (bytes([0xFF >> left]) if left else b"")


def one_component_four_times():
    jfif = segment(0xE0, b"JFIF\0" + bytes([1, 1, 0, 0, 1, 0, 1, 0, 0]))
    quantisation = segment(0xDB, bytes([0]) + bytes([16] * 64))
    frame = segment(0xC2, struct.pack(">BHHB", 8, HEIGHT, WIDTH, 3)
                    + bytes([1, 0x44, 0, 2, 0x11, 0, 3, 0x11, 0]))
    huffman = segment(0xC4, bytes([0x00, 1] + [0] * 15 + [0]))
    luma_blocks = math.ceil(WIDTH / 8) * math.ceil(HEIGHT / 8)
    units = math.ceil(WIDTH / 32) * math.ceil(HEIGHT / 32)
    return (b"\xFF\xD8" + jfif + quantisation + frame + huffman
            + scan([1], 0, 0, 0x01) + data(luma_blocks)
            + scan([1, 1, 1, 1], 0, 0, 0x01) + data(units * 64)
            + b"\xFF\xD9")


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    picture = one_component_four_times()
    assert len(picture) == 494, len(picture)
    (here / "one-component-four-times.jpg").write_bytes(picture)
