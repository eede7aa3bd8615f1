#!/usr/bin/env python3
"""Writes wigley.csv: a point list (X, Y, Z in millimetres) as photographs of
a Wigley hull would give it.

The Wigley hull has the half-breadth y = B/2 * (1 - (2x/L)^2) * (1 - (z/T)^2)
at x from amidships and depth z below the waterline. The points lie on the
transverse sections at every half station from 0.5 to 9.5 (the end stations
are a bare stem and stern), from the keel up to the waterline; X runs from
the aft end, Y is the height above the keel, Z the half-breadth. Each point
carries a little measuring noise, the list is shuffled, and a few points were
recorded twice. The seed is fixed, so the file is the same on every run.

    python3 examples/make_wigley.py            # writes examples/wigley.csv
"""
import os
import random

L, B, T = 4000.0, 400.0, 250.0  # length, breadth, draught in mm
STATIONS = [k / 2 for k in range(1, 20)]  # 0.5, 1.0, ..., 9.5
PER_STATION = 41  # points on each section, keel to waterline
NOISE = 0.3  # standard deviation of the measuring noise, mm
REPEATS = 12  # points recorded twice

rng = random.Random(20250101)
points = []
for station in STATIONS:
    x = L * station / 10
    xi = 2 * x / L - 1
    for i in range(PER_STATION):
        zeta = i / (PER_STATION - 1)  # 0 at the waterline, 1 at the keel
        height = T * (1 - zeta)
        half_breadth = B / 2 * (1 - xi * xi) * (1 - zeta * zeta)
        points.append([x + rng.gauss(0, NOISE), height + rng.gauss(0, NOISE),
                       max(0.0, half_breadth + rng.gauss(0, NOISE))])
rng.shuffle(points)
for _ in range(REPEATS):
    points.insert(rng.randrange(len(points) + 1), list(rng.choice(points)))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wigley.csv")
with open(out, "w", newline="") as f:
    for p in points:
        f.write("%.3f,%.3f,%.3f\n" % tuple(p))
print("%d points written to %s" % (len(points), out))
