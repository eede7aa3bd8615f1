#!/usr/bin/python3
"""Checks hullplot's DXF with an independent reader (ezdxf): the file reads
and audits without error, is in millimetres, has its layers, and its
entities hold what the offsets file and the table of offsets say; then
with the CAD programs a user opens it in: LibreCAD draws it to a PDF
(its dxf2pdf) in fonts that hold every character of its texts, and
FreeCAD, headless, imports each measured section as one curve and lofts a
surface through them.

usage: lines_dxf_check.py HULLPLOT HULLSECT TOP OUT

Runs the built programs on the sample point list, on the published hulls
and on a hand-made hull with a hard chine, a section crossed twice, a bare
transom of one point, a section without points and a Japanese name; leaves
the files, a picture of each DXF (matplotlib) and LibreCAD's drawing of it
(PDF and PNG) in OUT to look at. Where LibreCAD or FreeCAD is missing, its
part is skipped, except under CI=true, where that is a failure.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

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


def joined_pieces(what, e):
    """A SPLINE of Bezier pieces joined end to end: clamped, each inner knot
    `degree` times, so that it passes through every degree-th control
    point. Gives those points, the ones it passes through, or None."""
    degree = e.dxf.degree
    control = [tuple(p) for p in e.control_points]
    pieces = (len(control) - 1) // degree
    want = [0.0] * (degree + 1) + [float(k) for k in range(1, pieces) for _ in range(degree)] + [float(pieces)] * (degree + 1)
    if not check(len(control) == pieces * degree + 1 and list(e.knots) == want and not e.fit_points,
                 f"{what}: spline of degree {degree}, {len(control)} control points, knots {list(e.knots)[:12]}"):
        return None
    tool = e.construction_tool()
    for k in range(pieces + 1):
        at = tool.point(float(k))
        check(all(abs(a - b) < 1e-6 for a, b in zip(at, control[k * degree])),
              f"{what}: spline at {k} is {tuple(at)}, not its point {control[k * degree]}")
    return control[::degree]


def curve_crossings(what, e):
    """The crossings a curve of the waterlines or buttocks goes through: a
    lone crossing is a POINT, a run a cubic spline, Steffen's monotone
    curve, that rises in x and stays between the heights of each two
    crossings next to each other (no bulge past a crossing), or goes
    straight square across to a transom's closure."""
    if e.dxftype() == "POINT":
        return [(e.dxf.location.x, e.dxf.location.y)]
    if not check(e.dxftype() == "SPLINE" and e.dxf.degree == 3, f"{what}: {e.dxftype()} among the curves"):
        return []
    through = joined_pieces(what, e)
    if through is None:
        return []
    tool = e.construction_tool()
    for k in range(len(through) - 1):
        (x0, y0, _), (x1, y1, _) = through[k], through[k + 1]
        piece = e.control_points[3 * k:3 * k + 4]
        square = x1 == x0 and all(abs(p[0] - x0) < 1e-6 for p in piece)
        check(x1 > x0 or square, f"{what}: curve goes back in x from {x0} to {x1}")
        for p in tool.points([k + i / 16 for i in range(17)]):
            check(x0 - 1e-6 <= p[0] <= x1 + 1e-6 and min(y0, y1) - 1e-6 <= p[1] <= max(y0, y1) + 1e-6,
                  f"{what}: curve at {tuple(p)} outside its crossings {through[k]}, {through[k + 1]}")
    return [(x, y) for x, y, _ in through]


def check_curves(what, entities, rows, kind):
    """Every crossing of the table is a crossing of a curve of its family, at
    its x and its offset from one line of the view (the plan's centreline or
    the profile's base line), and the curves go through no other."""
    got = sorted((round(x, 2), y) for e in entities for x, y in curve_crossings(what, e))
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
    check(len(audit.errors) == 0, f"{what}: audit errors {[e.message for e in audit.errors[:5]]}")
    check(len(audit.fixes) == 0, f"{what}: audit fixes {[e.message for e in audit.fixes[:5]]}")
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

    # The sections in space: one curve a section with points, in file
    # order, through exactly its points: a spline of degree 1, or a point
    # for a section of one.
    sections = [s for s in off["sections"] if s[1]]
    base = min(y for _, yz in sections for y, _ in yz) if sections else 0
    curves = by_layer.get("SECTIONS_3D", [])
    if check(len(curves) == len(sections), f"{what}: {len(curves)} 3-D curves for {len(sections)} sections"):
        for (station, yz), p in zip(sections, curves):
            if len(yz) == 1:
                check(p.dxftype() == "POINT", f"{what}: {p.dxftype()} for a section of one point")
                got = [tuple(p.dxf.location)]
            elif check(p.dxftype() == "SPLINE" and p.dxf.degree == 1, f"{what}: {p.dxftype()} on SECTIONS_3D"):
                got = joined_pieces(f"{what}: station {station}", p) or []
            else:
                continue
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

    # LibreCAD draws a text in the stroke font its style is named after:
    # every character of every text must be in that font.
    styles = {t.dxf.style.lower() for t in by_layer.get("TEXT", [])}
    check(len(styles) == 1, f"{what}: text styles {styles}")
    style = doc.styles.get(next(iter(styles))) if styles else None
    check(style is not None and style.dxf.font == "msgothic.ttc",
          f"{what}: the texts' style names no Japanese font file of Windows")
    fonts = "/usr/share/librecad/fonts"
    font = os.path.join(fonts, next(iter(styles), "") + ".lff")
    if not os.path.isdir(fonts):
        tool_missing(f"no LibreCAD fonts in {fonts} (Debian's librecad)")
    elif check(os.path.exists(font), f"{what}: no LibreCAD font {font} for the texts' style"):
        with open(font, encoding="utf-8", errors="replace") as f:
            glyphs = {int(h, 16) for h in re.findall(r"^\[#?([0-9A-Fa-f]{4,6})\]", f.read(), re.M)}
        lacking = sorted({c for t in texts for c in t if c != " " and ord(c) not in glyphs})
        check(not lacking, f"{what}: LibreCAD's {os.path.basename(font)} lacks {''.join(lacking)}")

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


def tool_missing(what):
    """A CAD program of the check is not there: its part is skipped, except
    under CI=true, where every part must run."""
    if os.environ.get("CI") == "true":
        check(False, what + ", and under CI=true every part must run")
    else:
        print("SKIPPED:", what)


def librecad_drawing(what, dxf_path, out):
    """LibreCAD's drawing of the DXF: a PDF on A3 by its dxf2pdf, and that
    as a PNG to look at."""
    if not shutil.which("librecad") or not shutil.which("pdftoppm"):
        tool_missing("no librecad or pdftoppm (Debian's librecad, poppler-utils)")
        return
    stem = os.path.splitext(os.path.basename(dxf_path))[0]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tempfile.mkdtemp())
    done = subprocess.run(["librecad", "dxf2pdf", "-a", "-p", "420x297", "-t", out, dxf_path], env=env,
                          capture_output=True, timeout=120)
    pdf = os.path.join(out, stem + ".pdf")
    if not check(done.returncode == 0 and os.path.exists(pdf), f"{what}: librecad dxf2pdf: {done.returncode} {done.stderr[-300:]}"):
        return
    check(os.path.getsize(pdf) > 10000, f"{what}: LibreCAD's PDF of {os.path.getsize(pdf)} bytes")
    subprocess.run(["pdftoppm", "-r", "150", "-png", "-singlefile", pdf, os.path.join(out, stem + "-librecad")], check=False)


FREECAD_SCRIPT = """
import json, os
import FreeCAD, Part, importDXF
doc = FreeCAD.newDocument("check")
importDXF.insert(os.environ["CHECK_DXF"], "check")
found = []
for o in doc.Objects:
    shape = getattr(o, "Shape", None)
    if shape is None or shape.isNull() or shape.BoundBox.ZLength <= 0:
        continue  # the views lie in the plane z = 0; the sections stand above it
    box = shape.BoundBox
    found.append({"x": box.XMin, "x_span": box.XLength, "edges": len(shape.Edges), "vertices": len(shape.Vertexes)})
loft = {}
try:
    ordered = sorted((o for o in doc.Objects if getattr(o, "Shape", None) is not None and not o.Shape.isNull()
                      and o.Shape.BoundBox.ZLength > 0 and len(o.Shape.Edges) == 1), key=lambda o: o.Shape.BoundBox.XMin)
    surface = Part.makeLoft([Part.Wire(o.Shape.Edges) for o in ordered], False, False)
    loft = {"valid": surface.isValid(), "faces": len(surface.Faces), "area": surface.Area}
except Exception as e:
    loft = {"error": str(e)}
with open(os.environ["CHECK_OUT"], "w") as f:
    json.dump({"sections": found, "loft": loft}, f)
"""


def freecad_import(what, dxf_path, off, out, loft):
    """FreeCAD's own import of the DXF, headless: each section of two or
    more points in space one object of one edge (so one wire) at its
    station, and, where `loft`, a loft through them in station order."""
    if not shutil.which("freecadcmd"):
        tool_missing("no freecadcmd (Debian's freecad)")
        return
    import json

    script = os.path.join(out, "freecad_import.py")
    with open(script, "w") as f:
        f.write(FREECAD_SCRIPT)
    result = os.path.join(out, os.path.splitext(os.path.basename(dxf_path))[0] + "-freecad.json")
    env = dict(os.environ, CHECK_DXF=dxf_path, CHECK_OUT=result, HOME=tempfile.mkdtemp())
    done = subprocess.run(["freecadcmd", script], env=env, capture_output=True, timeout=300)
    if not check(os.path.exists(result), f"{what}: FreeCAD gave nothing: {done.returncode} {done.stderr[-300:]}"):
        return
    with open(result) as f:
        got = json.load(f)
    want = sorted(station / 10 * off["LPP"] * 1000 for station, yz in off["sections"] if len(yz) > 1)
    pieces = sorted(got["sections"], key=lambda s: s["x"])
    if check(len(pieces) == len(want), f"{what}: FreeCAD has {len(pieces)} pieces in space for {len(want)} sections"):
        for p, x in zip(pieces, want):
            check(p["edges"] == 1 and abs(p["x"] - x) < 0.01 and p["x_span"] < 0.01,
                  f"{what}: FreeCAD's section at {x}: {p}")
    if loft:
        check(got["loft"].get("valid") and got["loft"].get("area", 0) > 0, f"{what}: FreeCAD's loft: {got['loft']}")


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


HAND_MADE = """"試作艇.OFF"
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


# Boxes whose bottom steps up 0.9 m over a station's half at the end: the
# waterlines under the step end square across at the transom.
TRANSOM = """"transom.OFF"
4,4,2,1,1
3
2
3,"Q"
0 0
0 1
1 1
4
3,"M"
0 0
0 1
1 1
4.5
3,"Q"
0.9 0
0.9 1
1 1
"""


def square_pieces(dxf_path):
    """The straight pieces of the waterline curves square across (x fixed)."""
    count = 0
    for e in ezdxf.readfile(dxf_path).modelspace().query('SPLINE[layer=="WATERLINES"]'):
        c = e.control_points
        count += sum(1 for k in range((len(c) - 1) // 3) if all(abs(p[0] - c[3 * k][0]) < 1e-6 for p in c[3 * k:3 * k + 4]))
    return count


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

    folder = os.path.join(out, "transom")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "transom.OFF"), "w") as f:
        f.write(TRANSOM)
    hulls.append(("transom", folder, "transom.OFF", ["--waterline-spacing", "100"]))

    for what, folder, name, options in hulls:
        if not run([hullplot] + options + [name], folder):
            continue
        stem = name.rsplit(".", 1)[0]
        off = read_offsets(os.path.join(folder, name))
        rows = read_table(os.path.join(folder, stem + "-offsets.csv"))
        dxf_path = os.path.join(folder, stem + "-lines.dxf")
        check_dxf(what, dxf_path, off, rows, os.path.join(out, stem + "-lines.png"))
        librecad_drawing(what, dxf_path, out)
        # The hand-made hull's odd sections make no surface; the others do.
        freecad_import(what, dxf_path, off, folder, what not in ("hand-made", "transom"))
        if what == "transom":
            check(square_pieces(dxf_path) > 0, "transom: no waterline ends square across at the transom")

    for f in failures:
        print("FAILED:", f)
    print(f"{len(hulls)} hulls checked, {len(failures)} faults")
    return 1 if failures or len(hulls) < 5 else 0


if __name__ == "__main__":
    sys.exit(main())
