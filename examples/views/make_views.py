#!/usr/bin/env python3
"""Writes two sample view files of one model hull for ptmerge.

The hull is 3.7 m long, 0.5 m broad and 0.3 m deep, measured in millimetres:
X along the length, Y up from the keel, Z across (the half-breadth of one
side). View A (camera set-up 1) sees stations 0 to 17, view B (set-up 2)
stations 8 to 20. Four targets stuck on the waterline at stations 10, 12, 14
and 17 are the first four points of both views, in the same order.

View B's camera frame is turned by +0.2 rad about the vertical (Y) axis and
shifted. Because all four targets lie at one height, the X and Z stages of
ptmerge see no turn and the Y stage measures the whole 0.2 rad: the merged
list puts view B back onto view A to within the 0.001 mm of the files.

view_b_tilted.csv is view B from a set-up that also stood tilted: turned by
0.05 rad about X, -0.03 about Z and 0.04 about Y (applied Y first, then Z,
then X) and shifted. The targets are not placed for that turn, so the
measured turns leave the views apart; the least-squares fit of the targets
(ptmerge --fit) puts them together.

Run it from anywhere; it rewrites the view files beside itself.
"""

import math
import os

LENGTH, HALF_BREADTH, DEPTH = 3700.0, 250.0, 300.0
WATERLINE = 0.55 * DEPTH
STATIONS = 20
GIRTH_POINTS = 12  # from the keel up to the deck

TURN_ABOUT_Y = 0.2                    # radians, right-handed
SHIFT = (-1480.0, 35.0, 2260.0)       # view B's origin offset, millimetres


def half_breadth(x, y):
    """Half-breadth of the hull at length x and height y above the keel."""
    xi = 2 * x / LENGTH - 1
    eta = 1 - y / DEPTH
    return HALF_BREADTH * (1 - xi * xi) * math.sqrt(max(0.0, 1 - eta ** 3))


def station_x(station):
    return LENGTH * station / STATIONS


def station_points(station):
    x = station_x(station)
    for j in range(GIRTH_POINTS):
        y = DEPTH * j / (GIRTH_POINTS - 1)
        yield (x, y, half_breadth(x, y))


TARGETS = [(station_x(s), WATERLINE, half_breadth(station_x(s), WATERLINE)) for s in (10, 12, 14, 17)]


TILT = (0.05, -0.03, 0.04)            # radians about X, Z and Y
TILT_SHIFT = (-1500.0, 20.0, 40.0)


def turn(p, axis, angle):
    """Right-handed turn of p about a coordinate axis (0 = X, 1 = Y, 2 = Z)."""
    c, s = math.cos(angle), math.sin(angle)
    v = list(p)
    i, j = (axis + 1) % 3, (axis + 2) % 3
    v[i], v[j] = c * p[i] - s * p[j], s * p[i] + c * p[j]
    return tuple(v)


def tilt_and_shift(p):
    """Tilted view B: about Y, then Z, then X, then the shift."""
    q = turn(turn(turn(p, 1, TILT[2]), 2, TILT[1]), 0, TILT[0])
    return tuple(a + b for a, b in zip(q, TILT_SHIFT))


def turn_and_shift(p):
    """View B's coordinates of a point: turned about the Y axis, then shifted."""
    c, s = math.cos(TURN_ABOUT_Y), math.sin(TURN_ABOUT_Y)
    x, y, z = p
    return (c * x + s * z + SHIFT[0], y + SHIFT[1], -s * x + c * z + SHIFT[2])


def write_view(path, title, setup, points):
    with open(path, "w", newline="\r\n") as f:
        f.write(f"{title}, camera set-up {setup}, millimetres\n")
        f.write("no,target,u,v,setup,X,Y,Z,sigma\n")
        for n, (x, y, z) in enumerate(points, start=1):
            target = 1 if n <= len(TARGETS) else 0
            # Fields other than X, Y and Z stand for the photogrammetry's own
            # columns: image position, set-up, precision estimate.
            u, v = round(x / 2.5) % 4000, round(2000 - y * 3)
            f.write(f"{n},{target},{u},{v},{setup},{x:.3f},{y:.3f},{z:.3f},0.02\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    view_a = TARGETS + [p for st in range(0, 18) for p in station_points(st)]
    view_b = TARGETS + [p for st in range(8, STATIONS + 1) for p in station_points(st)]
    write_view(os.path.join(here, "view_a.csv"), "sample hull, view A", 1, view_a)
    write_view(os.path.join(here, "view_b.csv"), "sample hull, view B", 2,
               [turn_and_shift(p) for p in view_b])
    write_view(os.path.join(here, "view_b_tilted.csv"), "sample hull, view B tilted", 2,
               [tilt_and_shift(p) for p in view_b])


if __name__ == "__main__":
    main()
