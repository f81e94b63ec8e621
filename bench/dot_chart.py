#!/usr/bin/env python3
"""Lays a database's families out with Graphviz's dot, or draws its chart.

  dot_chart.py layout DIR      place every family where dot puts it (writes
                               FamRectX/FamRectY), then `tarwell chart-stats
                               DIR` measures dot's layout like ours
  dot_chart.py render DIR PNG  draw the chart as stored: rectangles and the
                               parent-to-child lines (needs Graphviz)

Graphviz is a measuring stick here, not a dependency of the program:
install it on your own machine (apt-get install graphviz).
"""
import sqlite3
import subprocess
import sys
import time


def read_chart(folder):
    db = sqlite3.connect(f"{folder}/Tarwell.db")
    families = {}
    for code, x, y, name in db.execute("SELECT Code, FamRectX, FamRectY, FamRectName FROM Families"):
        families[code] = [x or 0, y or 0, name or ""]
    children = {}
    for family, person in db.execute("SELECT PersFam, ChildMarr FROM Links WHERE RecType = 'F' ORDER BY _RecNo"):
        children.setdefault(family, []).append(person)
    marriages = {}
    for person, family in db.execute("SELECT PersFam, ChildMarr FROM Links WHERE RecType = 'P'"):
        marriages.setdefault(person, []).append(family)
    lines = []
    for parents, kids in children.items():
        for person in kids:
            for own in marriages.get(person, []):
                if own != parents and parents in families and own in families:
                    lines.append((parents, own))
    # Sizes as the command-line import estimates them: 8 units a character.
    for code, f in families.items():
        sides = f[2].split("!!")[0].split("==")
        text = " = ".join(side.split("##")[-1] for side in sides)
        f.append(max(70, 8 * len(text), 13 * len(children.get(code, [])) + 8))
    return db, families, lines


def layout(folder):
    db, families, lines = read_chart(folder)
    graph = ["digraph G {", "node [shape=box fixedsize=true height=0.667];", "ranksep=1; nodesep=0.28;"]
    for code, f in families.items():
        graph.append(f"f{code} [width={f[3] / 72:.3f}];")
    for a, b in lines:
        graph.append(f"f{a} -> f{b};")
    graph.append("}")
    started = time.time()
    plain = subprocess.run(["dot", "-Tplain"], input="\n".join(graph), capture_output=True, text=True, check=True)
    seconds = time.time() - started
    height = None
    for line in plain.stdout.splitlines():
        parts = line.split()
        if parts[0] == "graph":
            height = float(parts[3])
        elif parts[0] == "node":
            code = int(parts[1][1:])
            x, y, w = float(parts[2]), float(parts[3]), float(parts[4])
            left = round((x - w / 2) * 72) + 1_070_000_000
            top = round((height - y - 0.333) * 72) + 1_070_000_000
            db.execute("UPDATE Families SET FamRectX = ?, FamRectY = ? WHERE Code = ?", (left, top, code))
    db.commit()
    print(f"dot\t{seconds:.2f} s\t{len(families)} families\t{len(lines)} lines")


def render(folder, png):
    db, families, lines = read_chart(folder)
    xs = [f[0] for f in families.values()]
    ys = [f[1] for f in families.values()]
    x0, y0 = min(xs), min(ys)
    scale = 1 / 4
    out = ["digraph G {", "node [shape=box label=\"\" fixedsize=true style=filled fillcolor=lightyellow];",
           "edge [arrowhead=none penwidth=0.5];"]
    for code, f in families.items():
        w = f[3] * scale
        cx, cy = (f[0] - x0) * scale + w / 2, -(f[1] - y0) * scale - 24 * scale
        out.append(f"f{code} [pos=\"{cx:.1f},{cy:.1f}\" width={w / 72:.3f} height={48 * scale / 72:.3f}];")
    for a, b in lines:
        out.append(f"f{a} -> f{b};")
    out.append("}")
    subprocess.run(["neato", "-n2", "-Tpng", "-o", png], input="\n".join(out), text=True, check=True)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "layout":
        layout(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "render":
        render(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
