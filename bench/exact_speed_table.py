#!/usr/bin/python3
"""The tables of docs/exact-speed.md from runs of exact_distributions_bench.

    exact_speed_table.py RUN.json [RUN.json ...]

Each RUN.json is one run's --benchmark_out (JSON). A call's time is the least CPU time per call
over the runs (the machine is shared: the least is the one least disturbed); the spread between
the runs is given too. Prints Markdown: per function, the ns per call of ours, Boost's and R's
at each argument, and ours / min(Boost, R). A Boost or R value that differs from ours by more
than 1e-6 relative is flagged, with its value, under the table.
"""

import json
import math
import sys
from collections import OrderedDict

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
IMPLEMENTATIONS = ("ours", "boost", "r")


def load(paths):
    times = OrderedDict()  # name -> [ns per run]
    labels = {}
    context = None
    for path in paths:
        with open(path, encoding="utf-8") as f:
            run = json.load(f)
        context = context or run.get("context", {})
        for b in run["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration":
                continue
            ns = b["cpu_time"] * UNIT_NS[b.get("time_unit", "ns")]
            times.setdefault(b["name"], []).append(ns)
            labels[b["name"]] = b.get("label", "")
    return times, labels, context


def split(name):
    # BM_<function>/<implementation>[/<df>]/<p>
    parts = name.split("/")
    function = parts[0][len("BM_"):]
    implementation = parts[1]
    df = parts[2] if len(parts) == 4 else ""
    return function, implementation, df, parts[-1]


def fmt_ns(ns):
    if ns is None:
        return "–"
    if ns >= 1e5:
        return f"{ns / 1e3:,.0f} µs"
    if ns >= 100:
        return f"{ns:,.0f}"
    return f"{ns:.1f}"


def value(label):
    try:
        return float(label)
    except ValueError:
        return math.nan


def main(paths):
    times, labels, context = load(paths)
    functions = OrderedDict()
    spreads = []
    for name, ns in times.items():
        function, implementation, df, p = split(name)
        row = functions.setdefault(function, OrderedDict()).setdefault((df, p), {})
        row[implementation] = (min(ns), labels[name])
        if len(ns) > 1:
            spreads.append(max(ns) / min(ns))
    slower = []
    compared = []
    out = []
    for function, rows in functions.items():
        has_df = any(df for df, _ in rows)
        out.append(f"### {function}\n")
        probability = "α" if function.startswith("global_test") else "p"
        head = ("| df " if has_df else "") + f"| {probability} | ours | Boost | R | ours / min |"
        out.append(head)
        out.append("|" + "---|" * (head.count("|") - 1))
        notes = []
        for (df, p), row in rows.items():
            ours = row.get("ours", (None, ""))[0]
            others = [row[i][0] for i in ("boost", "r") if i in row]
            best = min(others) if others else None
            ratio = ours / best if ours and best else None
            mark = ""
            if ratio is not None:
                compared.append(ratio)
                if ratio > 1.0:
                    slower.append((ratio, function, df, p))
                else:
                    mark = " (not slower)"
            cells = ([df] if has_df else []) + [
                p,
                fmt_ns(ours),
                fmt_ns(row.get("boost", (None,))[0]),
                fmt_ns(row.get("r", (None,))[0]),
                (f"{ratio:.2f}" if ratio is not None else "–") + mark,
            ]
            out.append("| " + " | ".join(cells) + " |")
            reference = value(row.get("ours", (None, ""))[1])
            for i in ("boost", "r"):
                if i not in row:
                    continue
                v = value(row[i][1])
                same = v == reference or (
                    math.isfinite(v) and math.isfinite(reference) and abs(v - reference) <= 1e-6 * abs(reference))
                if not same:
                    where = f"df {df}, p {p}" if has_df else f"p {p}"
                    notes.append(f"{where}: {'Boost' if i == 'boost' else 'R'} gives {row[i][1]}, ours {row['ours'][1]}")
        out.append("")
        if notes:
            out.append("Values that differ by more than 1e-6 relative: " + "; ".join(notes) + ".\n")
    spreads.sort()
    print(f"{len(paths)} run(s) on {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz; "
          "ns per call (least CPU time over the runs)"
          + (f"; the runs differ by a median {100 * (spreads[len(spreads) // 2] - 1):.0f}%, "
             f"at most {100 * (spreads[-1] - 1):.0f}%." if spreads else ".") + "\n")
    print("\n".join(out))
    slower.sort(reverse=True)
    compared.sort()
    if compared:
        print(f"Ours is slower than the faster of Boost and R at {len(slower)} of {len(compared)} points; "
              f"ours / min is {compared[len(compared) // 2]:.1f} at the median, {compared[0]:.2f} at best. "
              "The worst: " + "; ".join(f"{f} {('df ' + d + ' ') if d else ''}p {p} ×{r:.0f}"
                                         for r, f, d, p in slower[:10]) + ".")

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
