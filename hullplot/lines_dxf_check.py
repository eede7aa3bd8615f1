#!/usr/bin/python3
"""Checks hullplot's DXF with an independent reader (ezdxf): the file reads
and audits without error, is in millimetres, has its layers, and its
entities hold what the offsets file and the table of offsets say.

usage: lines_dxf_check.py HULLPLOT HULLSECT TOP OUT

Runs the built programs on the sample point list, on the published hulls
and on a hand-made hull with a hard chine, a section crossed twice, a bare
transom of one point and a section without points; leaves the files and a
picture of each DXF (matplotlib) in OUT to look at.
"""

import math
import os
import subprocess
import sys

import ezdxf

LAYERS = {"STATIONS", "WATERLINES", "BUTTOCKS", "GRID", "OUTLINE", "TEXT", "SECTIONS_3D"}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def near(a, b, scale=1.0):
    return abs(a - b) <= 1e-3 + 1e-6 * scale


def read_offsets(path):
    """The offsets file as plain records: name, dimensions, then per section
    its station and its (height, half-breadth) points."""
    with open(path, encoding="utf-8") as f:
        records = [line.strip() for line in f if line.strip()]
    dims = [float(v) for v in records[1].split(",")]
    count = int(float(records[2]))
    sections, at = [], 3
    for _ in range(count):
        station = float(records[at])
        points = int(float(records[at + 1].split(",")[0]))
        yz = [tuple(float(v) for v in records[at + 2 + j].split()) for j in range(points)]
        sections.append((station, yz))
        at += 2 + points
    return {"LPP": dims[1], "sections": sections}


def read_table(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    check(lines[0] == "section,station,x_m,line,level_m,offset_m", path + ": header " + lines[0])
    rows = []
    for line in lines[1:]:
        s, st, x, kind, level, offset = line.split(",")
        # A closure's row has no section: where a line closes between sections.
        rows.append((int(s) if s else None, float(st), float(x), kind, float(level), float(offset)))
    return rows


def vertices(entity):
    if entity.dxftype() == "POINT":
        return [(entity.dxf.location.x, entity.dxf.location.y)]
    return [(p[0], p[1]) for p in entity.get_points("xy")]


def check_curves(what, entities, rows, kind):
    """Every crossing of the table is a vertex of a curve of its family, at
    its x and its offset from one line of the view (the plan's centreline or
    the profile's base line), and the curves have no other vertex."""
    got = sorted((round(x, 2), y) for e in entities for x, y in vertices(e))
    want = sorted((round(x * 1000, 2), offset * 1000) for _, _, x, k, _, offset in rows if k == kind)
    if not check(len(got) == len(want), f"{what}: {len(got)} vertices of {kind}s for {len(want)} crossings"):
        return
    shifts = set()
    # Sorted by x, then by the offset: one shift for all, so pair them up.
    for (gx, gy), (wx, wy) in zip(sorted(got, key=lambda p: (p[0], p[1])), sorted(want, key=lambda p: (p[0], p[1]))):
        check(abs(gx - wx) <= 0.02, f"{what}: {kind} vertex at x {gx} for {wx}")
        shifts.add(round(gy - wy, 2))
    check(len(shifts) <= 1, f"{what}: {kind} vertices not on one view: shifts {sorted(shifts)[:5]}")


def check_dxf(what, dxf_path, off, rows, picture):
    doc = ezdxf.readfile(dxf_path)
    audit = doc.audit()
    check(len(audit.errors) == 0, f"{what}: audit errors {[str(e) for e in audit.errors[:5]]}")
    check(len(audit.fixes) == 0, f"{what}: audit fixes {[str(e) for e in audit.fixes[:5]]}")
    check(doc.dxfversion >= "AC1015", f"{what}: version {doc.dxfversion}")
    check(doc.header.get("$INSUNITS") == 4, f"{what}: $INSUNITS {doc.header.get('$INSUNITS')}")
    names = {layer.dxf.name for layer in doc.layers}
    check(LAYERS <= names, f"{what}: layers {sorted(names)}")

    msp = doc.modelspace()
    by_layer = {}
    for e in msp:
        by_layer.setdefault(e.dxf.layer, []).append(e)
    check(set(by_layer) <= LAYERS, f"{what}: entities on {sorted(set(by_layer) - LAYERS)}")
    check(all(e.dxftype() == "TEXT" for e in by_layer.get("TEXT", [])), f"{what}: not only texts on TEXT")
    check(not any(e.dxftype() == "TEXT" for n, es in by_layer.items() if n != "TEXT" for e in es),
          f"{what}: texts off the TEXT layer")

    # The sections in space: one 3-D polyline a section with points, in
    # file order, through exactly its points.
    sections = [s for s in off["sections"] if s[1]]
    base = min(y for _, yz in sections for y, _ in yz) if sections else 0
    polylines = by_layer.get("SECTIONS_3D", [])
    if check(len(polylines) == len(sections), f"{what}: {len(polylines)} 3-D polylines for {len(sections)} sections"):
        for (station, yz), p in zip(sections, polylines):
            check(p.dxftype() == "POLYLINE" and p.is_3d_polyline, f"{what}: {p.dxftype()} on SECTIONS_3D")
            got = [tuple(v.dxf.location) for v in p.vertices]
            x = station / 10 * off["LPP"] * 1000
            want = [(x, z * 1000, (y - base) * 1000) for y, z in yz]
            if check(len(got) == len(want), f"{what}: station {station}: {len(got)} vertices for {len(want)} points"):
                for g, w in zip(got, want):
                    check(all(near(a, b, abs(b)) for a, b in zip(g, w)), f"{what}: station {station}: vertex {g} for {w}")

    # The body plan: each section with its points as a curve of as many.
    stations = by_layer.get("STATIONS", [])
    if check(len(stations) == len(sections), f"{what}: {len(stations)} stations for {len(sections)} sections"):
        for (station, yz), e in zip(sections, stations):
            check(len(vertices(e)) == len(yz), f"{what}: body plan station {station}")

    check_curves(what, by_layer.get("WATERLINES", []), rows, "waterline")
    check_curves(what, by_layer.get("BUTTOCKS", []), rows, "buttock")
    texts = [e.dxf.text for e in by_layer.get("TEXT", [])]
    check(any("縮尺 1:1" in t and "単位 mm" in t for t in texts), f"{what}: no title among {texts[:3]}")
    for name in ("側面線図", "半幅線図", "正面線図"):
        check(name in texts, f"{what}: no {name}")

    try:
        import logging

        import matplotlib

        # The drawing asks for the Japanese face the file names, which Linux
        # lacks: said for every text.
        logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
        # and the picture falls back to a face with kana and kanji where there is one.
        matplotlib.rcParams["font.sans-serif"] = ["DejaVu Sans", "Noto Sans CJK JP"]

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        from ezdxf.addons.drawing import Frontend, RenderContext
        from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    except ImportError as missing:
        check(False, f"no picture: {missing}")
        return
    fig = plt.figure(figsize=(16, 9))
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(msp, finalize=True)
    fig.savefig(picture, dpi=100)
    plt.close(fig)
    check(os.path.getsize(picture) > 10000, f"{what}: picture of {os.path.getsize(picture)} bytes")


def run(args, cwd, answers=""):
    done = subprocess.run(args, cwd=cwd, input=answers.encode(), capture_output=True)
    check(done.returncode == 0, f"{' '.join(args)}: status {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.returncode == 0


def grid_points(top, prefix, first, last, scale):
    """A published hull's grid as a point list in millimetres (x along, then
    the height, then the half-breadth), as the converter's tests take it."""
    m = []
    for axis in "xyz":
        with open(os.path.join(top, "testdata/reference", prefix + axis + ".dat")) as f:
            m.append([[float(v) for v in line.split()] for line in f if line.split()])
    out = []
    for r in range(first, last + 1):
        for c in range(len(m[0][r])):
            out.append("%.3f,%.3f,%.3f" % (m[0][r][c] * scale * 1000, m[2][r][c] * scale * 1000, m[1][r][c] * scale * 1000))
    return "\n".join(out) + "\n"


HAND_MADE = """"hand.OFF"
3,3,0.8,0.6,0.6
5
0
1,"Q"
0.23 0.07
2
5,"Q"
0 0
0 0.2
0.1 0.2
0.3 0.2
0.5 0.25
5
6,"M"
0 0
0.15 0.12
0.3 0.15
0.2 0.05
0.45 0.1
0.6 0.2
8
0,"Q"
10
4,"Q"
0.02 0
0.12 0.3
0.5 0.4
0.55 0.38
"""


def main():
    hullplot, hullsect, top, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    hulls = []  # (what, folder, offsets name, hullplot options)

    folder = os.path.join(out, "wigley")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(top, "examples/wigley.csv"), "rb") as f, open(os.path.join(folder, "wigley.csv"), "wb") as g:
        g.write(f.read())
    if run([hullsect], folder, "wigley.csv\n2\ny\nwigley.OFF\n"):
        hulls.append(("sample", folder, "wigley.OFF", []))

    for what, prefix, first, last, scale, bow in (("series60", "series60/offsets_", 7, 19, 0.2, "1"),
                                                  ("dtmb5415", "dtmb5415/main_offsets_", 0, 20, 1.0, "2")):
        folder = os.path.join(out, what)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "points.csv"), "w") as f:
            f.write(grid_points(top, prefix, first, last, scale))
        if run([hullsect], folder, f"points.csv\n{bow}\ny\n{what}.OFF\n"):
            hulls.append((what, folder, what + ".OFF", []))

    folder = os.path.join(out, "hand")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "hand.OFF"), "w") as f:
        f.write(HAND_MADE)
    hulls.append(("hand-made", folder, "hand.OFF", ["--draught", "0.33", "--waterline-spacing", "100"]))

    for what, folder, name, options in hulls:
        if not run([hullplot] + options + [name], folder):
            continue
        stem = name.rsplit(".", 1)[0]
        off = read_offsets(os.path.join(folder, name))
        rows = read_table(os.path.join(folder, stem + "-offsets.csv"))
        check_dxf(what, os.path.join(folder, stem + "-lines.dxf"), off, rows, os.path.join(out, stem + "-lines.png"))

    for f in failures:
        print("FAILED:", f)
    print(f"{len(hulls)} hulls checked, {len(failures)} faults")
    return 1 if failures or len(hulls) < 4 else 0


if __name__ == "__main__":
    sys.exit(main())
