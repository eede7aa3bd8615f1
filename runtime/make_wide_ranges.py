#!/usr/bin/env python3
"""Writes wide_ranges.h beside this script: the code points a terminal shows
two columns wide, as the C library's wcwidth() gives them in the C.UTF-8
locale (the width tables that terminals and tmux use), merged into ranges.

    python3 runtime/make_wide_ranges.py
"""

import ctypes
import ctypes.util
import locale
import os

libc = ctypes.CDLL(ctypes.util.find_library("c"))
libc.setlocale.restype = ctypes.c_char_p
if not libc.setlocale(locale.LC_ALL, b"C.UTF-8"):
    raise SystemExit("no C.UTF-8 locale")
libc.wcwidth.argtypes = [ctypes.c_uint32]

ranges = []
for c in range(0x110000):
    if libc.wcwidth(c) != 2:
        continue
    if ranges and ranges[-1][1] == c - 1:
        ranges[-1][1] = c
    else:
        ranges.append([c, c])

lines = [
    "#pragma once",
    "// Written by runtime/make_wide_ranges.py: the code points a terminal shows",
    "// two columns wide, as ranges in rising order.",
    "",
    "#include <array>",
    "#include <utility>",
    "",
    "namespace rt {",
    "",
    f"inline constexpr std::array<std::pair<char32_t, char32_t>, {len(ranges)}> kWideRanges = {{{{",
]
lines += [f"    {{0x{a:04X}, 0x{b:04X}}}," for a, b in ranges]
lines += ["}};", "", "}  // namespace rt", ""]
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wide_ranges.h")
with open(out, "w", newline="\n") as f:
    f.write("\n".join(lines))
