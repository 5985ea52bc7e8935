#!/usr/bin/env python3
"""The benchmarks' figures, from hyperfine's JSON.

  report.py merge FILE IN...  hyperfine's JSON files IN, each of one run of the
                           same commands, merged into FILE as one of all the runs
  report.py line FILE      one shape's line of the script's output
  report.py places FILE    the line of a shape's times through a pipe and into
                           a file
  report.py gather PROGRAM bench/out/PROGRAM/ (run.tsv, shapes.tsv and a
                           hyperfine JSON a shape) into bench/out/PROGRAM.json
  report.py --update       bench/out/PROGRAM.json of each program that has one
                           kept as bench/runs/PROGRAM.json, then bench/RESULTS.md's
                           tables, between its marker lines, and bench/chart.svg
                           drawn from bench/runs/PROGRAM.json

The benchmark scripts write only in bench/out/, which git ignores; --update
is the one step that changes tracked files, so that the tables, the chart and
the runs they were made from change together.

Every time is the median of hyperfine's runs. A ratio "this / REV" is this
tree's build over the same build of the release before, on the same files:
the median of the ratios of the two builds' runs in the same round, so that
a slow spell of the machine, which falls on both, cancels out."""

import html
import json
import math
import os
import shutil
import statistics
import sys

OUT = "bench/out"
RUNS = "bench/runs"
RESULTS = "bench/RESULTS.md"
CHART = "bench/chart.svg"
PROGRAMS = ("namecode", "revsum")
BUILDS = ("AVX2", "portable")


def medians(results):
    """{command name: median seconds} of a hyperfine export's results."""
    return {r["command"]: r["median"] for r in results}


def against(results):
    """The name the release before goes by in these results ("02bacc6")."""
    return next(r["command"] for r in results if r["command"].endswith(" AVX2") and
                not r["command"].startswith("this ")).removesuffix(" AVX2")


def ratio(a, b):
    return f"{a / b:.2f}x"


def paired(results, build, rev):
    """this tree's BUILD over REV's, round by round (the runs are in rounds)."""
    times = {r["command"]: r["times"] for r in results}
    ours, theirs = times[f"this {build}"], times[f"{rev} {build}"]
    return f"{statistics.median(a / b for a, b in zip(ours, theirs)):.2f}x"


def line(path):
    results = json.load(open(path))["results"]
    t = medians(results)
    name = os.path.basename(path).removesuffix(".json")
    if "scanf/printf" in t:
        return (f"{name}: scanf/printf {t['scanf/printf']:.3f} s, "
                f"{t['scanf/printf'] / t['this AVX2']:.1f}x the AVX2 build's time")
    rev = against(results)
    return (f"{name}: this / {rev}: {paired(results, 'AVX2', rev)} AVX2, "
            f"{paired(results, 'portable', rev)} portable;  "
            f"AVX2 {t['this AVX2']:.4f} s ({rev} {t[rev + ' AVX2']:.4f} s), "
            f"portable {t['this portable']:.4f} s ({rev} {t[rev + ' portable']:.4f} s), "
            f"floor {t['floor']:.4f} s: {ratio(t['this AVX2'], t['floor'])} and "
            f"{ratio(t['this portable'], t['floor'])} of it")


def places_line(path):
    results = json.load(open(path))["results"]
    t = medians(results)
    name = os.path.basename(path).removesuffix("-places.json")
    rev = next(r["command"] for r in results if not r["command"].startswith("this ")).rsplit(" ", 1)[0]
    return (f"{name}: this / {rev}: through a pipe {paired(results, 'pipe', rev)} "
            f"({t['this pipe']:.4f} s against {t[rev + ' pipe']:.4f} s), into a new file "
            f"{paired(results, 'file', rev)} ({t['this file']:.4f} s against {t[rev + ' file']:.4f} s)")


def merge(path, parts):
    results = {}
    for part in parts:
        for r in json.load(open(part))["results"]:
            results.setdefault(r["command"], []).append(r)
    merged = []
    for name, runs in results.items():
        times = [t for r in runs for t in r["times"]]
        merged.append({
            "command": name, "mean": statistics.mean(times),
            "stddev": statistics.stdev(times) if len(times) > 1 else None,
            "median": statistics.median(times),
            "user": statistics.mean(r["user"] for r in runs),
            "system": statistics.mean(r["system"] for r in runs),
            "min": min(times), "max": max(times), "times": times,
            "exit_codes": [c for r in runs for c in r["exit_codes"]]})
    with open(path, "w") as f:
        json.dump({"results": merged}, f, indent=1)
        f.write("\n")


def gather(program):
    folder = f"{OUT}/{program}"
    run = {"program": program, "peak": [], "shapes": []}
    for row in open(f"{folder}/run.tsv"):
        key, value = row.rstrip("\n").split("\t", 1)
        if key == "peak":
            what, avx2, portable = value.split("\t")
            run["peak"].append({"input": what, "AVX2": int(avx2), "portable": int(portable)})
        else:
            run[key] = value
    for row in open(f"{folder}/shapes.tsv"):
        group, name, label, size_in, size_out, target, target_portable = row.rstrip("\n").split("\t")
        shape = {"group": group, "name": name, "label": label, "in": int(size_in),
                 "out": int(size_out), "target": {"AVX2": target, "portable": target_portable},
                 "results": json.load(open(f"{folder}/{name}.json"))["results"]}
        if os.path.exists(f"{folder}/{name}-plain.json"):
            shape["plain"] = json.load(open(f"{folder}/{name}-plain.json"))["results"]
        if os.path.exists(f"{folder}/{name}-places.json"):
            shape["places"] = json.load(open(f"{folder}/{name}-places.json"))["results"]
        run["shapes"].append(shape)
    with open(f"{OUT}/{program}.json", "w") as f:
        json.dump(run, f, indent=1)
        f.write("\n")


def size(n):
    return f"{n / 1e9:.2f} GB" if n >= 1e9 else f"{n / 1e6:.0f} MB"


def tables(run):
    """The Markdown of one program's run."""
    shapes = run["shapes"]
    rev = against(shapes[0]["results"])
    kept, copies = int(run["scratch"]), max(s["in"] + s["out"] for s in shapes)
    commit = "" if run["against"].startswith(rev) else f" ({rev} is {run['against'][:12]})"
    lines = [
        f"`{run['command']}`{commit}, {run['date']}, on {run['cpu']} "
        f"({run['cores']} cores, shared), timed on core {run['core']}; load average "
        f"{run['load_start'].split()[0]} at the start, {run['load_end'].split()[0]} at the end; it took "
        f"{int(run['seconds']) // 60} min {int(run['seconds']) % 60} s. Its inputs and their "
        f"expected outputs take {size(kept)} in `bench/out/`, and the floor's copies up to "
        f"{size(copies)} more while a shape is timed. The floor is `cat` of `cp` copies of "
        f"the input and the expected output, made just before, to `/dev/null`.",
        "",
        f"| input | in, out | AVX2: this / {rev} | portable: this / {rev} | AVX2 build "
        f"| portable build | floor | AVX2 / floor (target) | portable / floor (target) |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        t = medians(s["results"])
        over = {}
        for b in BUILDS:
            target = s["target"][b]
            over[b] = ratio(t[f"this {b}"], t["floor"]) + (f" ({target})" if target else "")
        lines.append(
            f"| {s['label']} | {size(s['in'])}, {size(s['out'])} "
            f"| **{paired(s['results'], 'AVX2', rev)}** | **{paired(s['results'], 'portable', rev)}** "
            f"| {t['this AVX2']:.4f} s | {t['this portable']:.4f} s | {t['floor']:.4f} s "
            f"| {over['AVX2']} | {over['portable']} |")
    lines.append("")
    groups = [g for g in dict.fromkeys(s["group"] for s in shapes)
              if sum(s["group"] == g for s in shapes) > 1]
    if groups:
        lines += ["| the time's growth (target at most 4.6x for 4x the input) | AVX2 build | portable build |",
                  "|---|---|---|"]
        for g in groups:
            sized = [s for s in shapes if s["group"] == g]
            first, last = sized[0], sized[-1]
            a, b = medians(first["results"]), medians(last["results"])
            lines.append(f"| {g}, {size(first['in'])} to {size(last['in'])} ({last['in'] / first['in']:.1f}x) "
                         f"| {ratio(b['this AVX2'], a['this AVX2'])} "
                         f"| {ratio(b['this portable'], a['this portable'])} |")
        lines.append("")
    placed = [s for s in shapes if "places" in s]
    if placed:
        fs = run.get("file_system", "a local file system")
        lines += [f"Where the output goes: to `/dev/null` as above, through a pipe to `dd bs=1M` "
                  f"on core {run.get('reader_core', '?')}, and into a new file ({fs}), "
                  f"the AVX2 builds:", "",
                  f"| input | /dev/null: this / {rev} | pipe: this / {rev} | new file: this / {rev} "
                  f"| /dev/null | pipe | new file | {rev}: pipe | {rev}: new file |",
                  "|---|---|---|---|---|---|---|---|---|"]
        for s in placed:
            t, p = medians(s["results"]), medians(s["places"])
            lines.append(
                f"| {s['label']} | **{paired(s['results'], 'AVX2', rev)}** "
                f"| **{paired(s['places'], 'pipe', rev)}** | **{paired(s['places'], 'file', rev)}** "
                f"| {t['this AVX2']:.4f} s | {p['this pipe']:.4f} s | {p['this file']:.4f} s "
                f"| {p[rev + ' pipe']:.4f} s | {p[rev + ' file']:.4f} s |")
        lines.append("")
    plain = [(medians(s["plain"]), s["label"]) for s in shapes if "plain" in s]
    notes = []
    if plain:
        notes.append("The straightforward scanf/printf version took " + " and ".join(
            f"{t['scanf/printf'] / t['this AVX2']:.1f}x the AVX2 build's time on {label}"
            for t, label in plain) + ".")
    if run["peak"]:
        notes.append("Peak memory, AVX2 and portable builds: " + "; ".join(
            f"{p['AVX2'] / 1024:.1f} and {p['portable'] / 1024:.1f} MiB on {p['input']}"
            for p in run["peak"]) + ".")
    lines.append(" ".join(notes))
    return "\n".join(lines)


def results(runs):
    """bench/RESULTS.md with each program's tables put between its marker lines."""
    text = open(RESULTS).read()
    for program, run in runs.items():
        begin = f"<!-- {program} figures: written by bench/report.py --update from {RUNS}/{program}.json -->"
        end = f"<!-- end of {program} figures -->"
        head, found, rest = text.partition(begin + "\n")
        if not found or end not in rest:
            sys.exit(f"report.py: {RESULTS} has no lines {begin} and {end}")
        text = head + begin + "\n" + tables(run) + "\n" + end + rest[rest.index(end) + len(end):]
    with open(RESULTS, "w") as f:
        f.write(text)


COLOURS = {"this AVX2": "#1f5fbf", "this portable": "#d9730d", "floor": "#777777"}


def ticks(top):
    """Round steps of 1, 2 or 5 times a power of ten, at most six, from 0 to top."""
    mag = 10 ** math.floor(math.log10(top / 5))
    step = next(m * mag for m in (1, 2, 5, 10) if top / (m * mag) <= 6)
    return [round(i * step, 10) for i in range(int(top / step) + 1)]


def chart(runs):
    """An SVG of time against input size: a panel for each shape timed at
    several sizes, with both builds of this tree and of the release before,
    and the floor."""
    panels = []
    for program, run in runs.items():
        for g in dict.fromkeys(s["group"] for s in run["shapes"]):
            shapes = [s for s in run["shapes"] if s["group"] == g]
            if len(shapes) > 1:
                panels.append((f"{program}: {g}", shapes))
    width, height, pad = 330, 250, 50
    cols = 3
    rows = (len(panels) + cols - 1) // cols
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * width}" '
           f'height="{rows * height + 40}" font-family="sans-serif" font-size="11">',
           f'<rect width="100%" height="100%" fill="white"/>']
    rev = against(panels[0][1][0]["results"]) if panels else ""
    legend = [("this AVX2", "this tree, AVX2 build", ""), ("this portable", "this tree, portable build", ""),
              ("this AVX2", f"{rev}, AVX2 build", "4 3"), ("this portable", f"{rev}, portable build", "4 3"),
              ("floor", "floor: cat of copies", "")]
    svg.append(f'<text x="20" y="{rows * height + 30}">Each point is the median of the runs, '
               f'its bar from the fastest run to the slowest.</text>')
    for i, (key, text, dash) in enumerate(legend):
        x = 20 + i * 190
        svg.append(f'<line x1="{x}" y1="20" x2="{x + 25}" y2="20" stroke="{COLOURS[key]}" '
                   f'stroke-width="2" stroke-dasharray="{dash}"/>')
        svg.append(f'<text x="{x + 30}" y="24">{html.escape(text)}</text>')
    for n, (title, shapes) in enumerate(panels):
        ox, oy = (n % cols) * width, 40 + (n // cols) * height
        w, h = width - pad - 15, height - pad - 25
        x0, y0 = ox + pad, oy + 20 + h
        xmax = max(s["in"] for s in shapes) / 1e6 * 1.05
        ymax = max(r["max"] for s in shapes for r in s["results"]) * 1.05

        def xy(mb, sec):
            return x0 + mb / xmax * w, y0 - sec / ymax * h

        svg.append(f'<text x="{ox + pad}" y="{oy + 12}" font-weight="bold">{html.escape(title)}</text>')
        svg.append(f'<rect x="{x0}" y="{y0 - h}" width="{w}" height="{h}" fill="none" stroke="#bbb"/>')
        for v in ticks(ymax):
            _, y = xy(0, v)
            svg.append(f'<line x1="{x0 - 4}" y1="{y:.1f}" x2="{x0 + w}" y2="{y:.1f}" stroke="#eee"/>')
            svg.append(f'<text x="{x0 - 6}" y="{y + 4:.1f}" text-anchor="end">{v:g}</text>')
        for v in ticks(xmax):
            x, _ = xy(v, 0)
            svg.append(f'<text x="{x:.1f}" y="{y0 + 14}" text-anchor="middle">{v:g}</text>')
        svg.append(f'<text x="{x0 + w / 2}" y="{y0 + 30}" text-anchor="middle">input, MB</text>')
        svg.append(f'<text transform="translate({ox + 12},{y0 - h / 2}) rotate(-90)" '
                   f'text-anchor="middle">seconds</text>')
        names = [r["command"] for r in shapes[0]["results"]]
        for name in names:
            key = name if name in COLOURS else "this " + name.rsplit(" ", 1)[1]
            dash = "" if name in COLOURS else "4 3"
            points = []
            for s in shapes:
                r = next(r for r in s["results"] if r["command"] == name)
                x, y = xy(s["in"] / 1e6, r["median"])
                _, lo = xy(0, r["min"])
                _, hi = xy(0, r["max"])
                points.append(f"{x:.1f},{y:.1f}")
                svg.append(f'<line x1="{x:.1f}" y1="{lo:.1f}" x2="{x:.1f}" y2="{hi:.1f}" '
                           f'stroke="{COLOURS[key]}"/>')
                svg.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="2.5" fill="{COLOURS[key]}"/>')
            svg.append(f'<polyline points="{" ".join(points)}" fill="none" stroke="{COLOURS[key]}" '
                       f'stroke-width="{2 if not dash else 1.5}" stroke-dasharray="{dash}"/>')
    svg.append("</svg>")
    with open(CHART, "w") as f:
        f.write("\n".join(svg) + "\n")


def main():
    args = sys.argv[1:]
    if args[:1] == ["merge"] and len(args) > 2:
        merge(args[1], args[2:])
    elif args[:1] == ["line"] and len(args) == 2:
        print(line(args[1]))
    elif args[:1] == ["places"] and len(args) == 2:
        print(places_line(args[1]))
    elif args[:1] == ["gather"] and len(args) == 2:
        gather(args[1])
    elif args == ["--update"]:
        for p in PROGRAMS:
            if os.path.exists(f"{OUT}/{p}.json"):
                shutil.copyfile(f"{OUT}/{p}.json", f"{RUNS}/{p}.json")
        runs = {p: json.load(open(f"{RUNS}/{p}.json")) for p in PROGRAMS
                if os.path.exists(f"{RUNS}/{p}.json")}
        results(runs)
        chart(runs)
    else:
        sys.exit(__doc__)


main()
