#!/usr/bin/env python3
"""Writes wigley.obj: the Wigley hull of wigley.csv as a closed triangle mesh,
as a CAD program would export it (Wavefront OBJ, millimetres, x along the
length from the aft end, y across, z up).

The hull surface y = +-B/2 * (1 - (2x/L - 1)^2) * (1 - (1 - z/T)^2) from the
keel (z = 0) up to the waterline (z = T), both sides, closed by a flat deck
at the waterline. The grid has 40 parts along the length and 10 down the
girth, each part cut into two triangles; the keel and the two ends, where
the breadth is nil, are shared by both sides, so the mesh is closed.

    python3 examples/make_wigley_mesh.py       # writes examples/wigley.obj
"""
import os

L, B, T = 4000.0, 400.0, 250.0  # length, breadth, draught in mm
NX, NZ = 40, 10

vertices = []
index = {}


def vertex(key, point):
    if key not in index:
        vertices.append(point)
        index[key] = len(vertices)  # OBJ counts from 1
    return index[key]


def corner(i, j, side):
    """Grid point i along the length, j up the girth (0 keel, NZ waterline)."""
    x = L * i / NX
    z = T * j / NZ
    xi = 2 * x / L - 1
    zeta = 1 - z / T
    y = B / 2 * (1 - xi * xi) * (1 - zeta * zeta)
    if y == 0:
        side = 0  # on the centre plane: one vertex for both sides
    return vertex((i, j, side), (x, side * y, z))


faces = []
for side in (1, -1):
    for i in range(NX):
        for j in range(NZ):
            a, b = corner(i, j, side), corner(i + 1, j, side)
            c, d = corner(i + 1, j + 1, side), corner(i, j + 1, side)
            for tri in ([a, b, c], [a, c, d]) if side > 0 else ([a, d, c], [a, c, b]):
                # At the ends and the keel both sides share their corners:
                # a triangle there may lie on the centre plane, or have no
                # area; neither is the hull's surface.
                if len(set(tri)) == 3 and any(vertices[v - 1][1] != 0 for v in tri):
                    faces.append(tri)
# The deck: between the two waterlines, fore and aft of each part.
for i in range(NX):
    a, b = corner(i, NZ, 1), corner(i + 1, NZ, 1)
    c, d = corner(i + 1, NZ, -1), corner(i, NZ, -1)
    for tri in ([a, d, c], [a, c, b]):
        if len(set(tri)) == 3:
            faces.append(tri)

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wigley.obj")
with open(out, "w", newline="") as f:
    f.write("# Wigley hull, L 4000 B 400 T 250 mm (examples/make_wigley_mesh.py)\n")
    f.write("o wigley\n")
    for p in vertices:
        f.write("v %.3f %.3f %.3f\n" % p)
    for q in faces:
        f.write("f " + " ".join(str(v) for v in q) + "\n")
print("%d vertices, %d faces written to %s" % (len(vertices), len(faces), out))
