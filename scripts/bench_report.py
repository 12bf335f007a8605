#!/usr/bin/env python3
"""Runs the GDI benchmarks and the whole-process tick, and writes docs/benchmarks.md.

Every ratio is taken inside one benchmark process (the figure and its reference run
interleaved in the same process); the process is run several times and each table shows the
median ratio with its range over the runs, since the machine may be shared and noisy.
"""
import argparse
import datetime
import json
import os
import platform
import statistics
import subprocess
import tempfile
import time

SIZES = [("640/480", "640 x 480"), ("1920/1080", "1920 x 1080"), ("3840/2160", "3840 x 2160"),
         ("7680/4320", "7680 x 4320")]


def run_benchmarks(binary, runs):
    """One dict per process: benchmark name -> median real time in ns over its repetitions."""
    results = []
    for i in range(runs):
        print(f"bench: benchmark run {i + 1} of {runs}", flush=True)
        out = subprocess.run(
            [binary, "--benchmark_format=json", "--benchmark_repetitions=3",
             "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1"],
            check=True, capture_output=True, text=True).stdout
        times = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") == "iteration":
                times.setdefault(b["run_name"], []).append(b["real_time"] * unit_ns(b["time_unit"]))
        results.append({name: statistics.median(v) for name, v in times.items()})
    return results


def unit_ns(unit):
    return {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


def whole_process_ticks(program, runs, ticks=200000, speed=100):
    """Per size: the seconds a tick costs the whole program (headless, virtual clock, no intro),
    from N ticks less the start-up measured by a run of one tick; one figure per run."""
    per_size = {}
    with tempfile.TemporaryDirectory() as windir:
        with open(os.path.join(windir, "control.ini"), "w") as f:
            f.write("[Screen Saver.Korvane]\nintroType=-3\n\n"
                    f"[Screen Saver.Korvane Tsrg]\nSpeed={speed}\n")

        def seconds(size, n):
            start = time.perf_counter()
            status = subprocess.run([program, "--display", "headless", "--screen", size, "--windir", windir,
                                     "--clock", "0", "--stop-at", str(n * speed + speed // 2), "/s"]).returncode
            if status != 3:   # 3: the run reached --stop-at
                raise SystemExit(f"bench: {program} at {size} ended with status {status}")
            return time.perf_counter() - start

        for key, _ in SIZES:
            size = key.replace("/", "x")
            figures = []
            for _ in range(runs):
                figures.append((seconds(size, ticks) - seconds(size, 1)) / (ticks - 1))
            per_size[key] = figures
    return per_size


def fmt_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.0f} ns"


def ratio_cell(results, name, ref):
    """The median over runs of name/ref, with its range."""
    ratios = sorted(r[name] / r[ref] for r in results if name in r and ref in r)
    if not ratios:
        return "n/a"
    return f"{statistics.median(ratios):.2f}x ({ratios[0]:.2f}–{ratios[-1]:.2f})"


def time_cell(results, name):
    values = [r[name] for r in results if name in r]
    return fmt_time(statistics.median(values)) if values else "n/a"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def sized_rows(results, pairs):
    """Rows per screen size: for each (name, reference) pair, time, reference time, ratio."""
    rows = []
    for key, label in SIZES:
        row = [label]
        for name, ref in pairs:
            n, r = f"{name}/{key}", f"{ref}/{key}"
            row += [time_cell(results, n), time_cell(results, r), ratio_cell(results, n, r)]
        rows.append(row)
    return rows


def machine():
    model = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return model


def report(results, whole, runs, load_before, load_after):
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    out = []
    out.append("# GDI benchmarks\n")
    out.append("Written by `scripts/bench.sh` (Release build, `bench/gdi_bench`, Google Benchmark); "
               "do not edit by hand.\n")
    out.append(f"Measured {now} on {machine()}, {os.cpu_count()} CPUs as the system reports them, "
               f"{platform.system()} {platform.release()}; load average {load_before:.1f} before and "
               f"{load_after:.1f} after (the machine may be shared).\n")
    out.append(f"Each figure is the median of its repetitions within one benchmark process, the figure "
               f"and its reference interleaved in that process; the process ran {runs} times. Times are "
               f"the median over the runs; a ratio is the median of the {runs} ratios, with their range in "
               f"brackets.\n")

    out.append("## Kaleidoscope tick\n")
    out.append("One tick of the module's own `AnimateStep` on a full-screen window of a headless "
               "screen: the centre walks (steps 3 and 5, bouncing), the radius pulses 32, 31 .. 1 .. 31, "
               "five circles stay on screen; `GetDC`, two pens and a hollow brush created and selected, "
               "the oldest circle's four mirror images erased in black, the new circle's four drawn, "
               "everything selected back, deleted and released. The reference is a bare midpoint loop "
               "writing the same eight circles straight into a pixel buffer. Target: at most 3x at every "
               "size.\n")
    out.append(table(["screen", "tick", "bare loop", "tick / bare"],
                     sized_rows(results, [("BM_KaleidoscopeTick", "BM_BareCircleLoop")])))
    out.append("")
    out.append("The same tick with `yPosition=32768` and `yVelocity=0` (a hand-edited `control.ini`): "
               "circles centred at -32768 in 16-bit arithmetic, whose boxes are 65,472 rows tall, so two "
               "of each circle's four images cross the whole screen top to bottom. Only their visible "
               "rows are traced and drawn; what is left grows with the screen's height. Against the "
               "normal tick, and against a bare loop that only stores the two outermost pixels of each "
               "visible row of the same boxes (one cache line a row: the floor of this work).\n")
    out.append(table(["screen", "huge tick", "normal tick", "huge / normal", "bare rows", "huge / bare rows"],
                     [[r[0], r[1], r[2], r[3], r[5], r[6]] for r in
                      sized_rows(results, [("BM_KaleidoscopeTickHuge", "BM_KaleidoscopeTick"),
                                           ("BM_KaleidoscopeTickHuge", "BM_BareHugeLoop")])]))
    out.append("")
    if whole:
        out.append("The whole program: a headless virtual-clock run of `tessaring /s` with `introType=-3` "
                   "(no intro) and `Speed=100`, 200,000 ticks, less the start-up (a run of one tick), "
                   "divided by the ticks; the message loop, the timer and the display's present "
                   f"included. Median over {runs} runs, range in brackets.\n")
        rows = []
        for key, label in SIZES:
            v = sorted(whole[key])
            rows.append([label, f"{fmt_time(statistics.median(v) * 1e9)} "
                                f"({fmt_time(v[0] * 1e9)}–{fmt_time(v[-1] * 1e9)})"])
        out.append(table(["screen", "per tick, whole process"], rows))
        out.append("")

    out.append("## Shrinking picture (StretchBlt)\n")
    out.append("The shrinking-picture intro's first step: the screen less a 32-pixel ring shrunk by 64 "
               "pixels each way in the default mode (`BLACKONWHITE`, which ANDs the pixels it drops), "
               "in place as the intro does it and from one surface to another; the reference is pixman's "
               "nearest-neighbour scale (`PIXMAN_OP_SRC`, `PIXMAN_FILTER_NEAREST`) of the same rectangles "
               "between two images, which drops pixels without merging them. Target: at most 1.5x.\n")
    out.append(table(["screen", "in place", "pixman nearest", "in place / pixman",
                      "between surfaces", "pixman nearest", "between / pixman"],
                     sized_rows(results, [("BM_ShrinkInPlace", "BM_ShrinkPixmanNearest"),
                                          ("BM_ShrinkBetweenSurfaces", "BM_ShrinkPixmanNearest")])))
    out.append("")

    out.append("## Square copies (BitBlt)\n")
    out.append("The square-copy intros: `BitBlt` of a 128 x 128 square to another place on a "
               "1920 x 1080 screen with each of their raster operations; the reference is `pixman_blt` "
               "of the same square between the same places. Target: at most 1.5x.\n")
    rows = []
    for label, name in [("SRCCOPY", "BM_SquareSrcCopy"), ("SRCAND", "BM_SquareSrcAnd"),
                        ("SRCINVERT", "BM_SquareSrcInvert"), ("MERGECOPY", "BM_SquareMergeCopy")]:
        rows.append([label, time_cell(results, name), time_cell(results, "BM_SquarePixmanBlt"),
                     ratio_cell(results, name, "BM_SquarePixmanBlt")])
    out.append(table(["raster op", "BitBlt", "pixman_blt", "BitBlt / pixman"], rows))
    out.append("")

    out.append("## Sideways scrolls\n")
    out.append("One step of the scroll-right and scroll-left intros with the band halfway across: "
               "`BitBlt` of the picture 8 pixels sideways within the screen, then the black band drawn "
               "with `Rectangle` (black pen and brush created, selected and deleted). References: the "
               "same memmoves in a C loop, and the same memmoves followed by the band's fills, as the "
               "two calls do them. Target: at most 1.2x at every size.\n")
    for side in ("Right", "Left"):
        step = f"BM_Scroll{side}Step"
        pairs = [(step, f"BM_Scroll{side}Memmove"), (step, f"BM_Scroll{side}MemmoveBand")]
        out.append(table(["screen", f"{side.lower()} step", "memmoves", "step / memmoves",
                          "memmoves + band", "step / memmoves + band"],
                         [[r[0], r[1], r[2], r[3], r[5], r[6]] for r in sized_rows(results, pairs)]))
        out.append("")
    out.append("## Full-screen fills and vertical scrolls\n")
    out.append("`FillRect` over the whole screen in black (whole rows lie end to end: one block) against "
               "`memset` of the block, in white (bytes that differ: no `memset`) against `wmemset` of the "
               "block, and in black one pixel short of the width on each side (one fill per row) against "
               "one `memset` per row of the same width; the scroll-down intro's `BitBlt` of the screen 4 "
               "rows down within itself, whole rows against one `memmove` and one pixel short against one "
               "`memmove` per row, and the scroll-up intro's 4 rows up against one `memmove`. pixman for "
               "comparison: `pixman_fill` against `memset`, and `pixman_blt` between two buffers against `memcpy` between two "
               "buffers (pixman does not promise overlapping copies, so it is compared like with like). "
               "Target: at most 1.2x.\n")
    rows = []
    for label, name, ref in [("FillRect, black", "BM_FillRect", "BM_Memset"),
                             ("FillRect, white", "BM_FillRectWhite", "BM_Wmemset"),
                             ("FillRect, rows", "BM_FillRectRows", "BM_MemsetRows"),
                             ("pixman fill", "BM_PixmanFill", "BM_Memset"),
                             ("BitBlt scroll down", "BM_BitBltScroll", "BM_Memmove"),
                             ("BitBlt scroll down, rows", "BM_BitBltScrollRows", "BM_MemmoveRows"),
                             ("BitBlt scroll up", "BM_BitBltScrollUp", "BM_MemmoveUp"),
                             ("pixman blt (two buffers)", "BM_PixmanBlt", "BM_Memcpy")]:
        row = [label]
        for key, _ in SIZES:
            row.append(f"{time_cell(results, f'{name}/{key}')}, {ratio_cell(results, f'{name}/{key}', f'{ref}/{key}')}")
        rows.append(row)
    for label, name in [("memset", "BM_Memset"), ("wmemset", "BM_Wmemset"), ("memset per row", "BM_MemsetRows"),
                        ("memmove down (overlapping)", "BM_Memmove"), ("memmove up (overlapping)", "BM_MemmoveUp"),
                        ("memmove per row, down", "BM_MemmoveRows"),
                        ("memcpy (two buffers)", "BM_Memcpy")]:
        rows.append([label] + [time_cell(results, f"{name}/{key}") for key, _ in SIZES])
    out.append(table(["operation"] + [label for _, label in SIZES], rows))
    out.append("")
    per_pixel = [r["BM_PerPixelGetSet/640/480"] for r in results if "BM_PerPixelGetSet/640/480" in r]
    if per_pixel:
        out.append(f"For contrast, the 640 x 480 screen one pixel at a time (`GetPixel` and `SetPixel` per "
                   f"pixel): {fmt_time(statistics.median(per_pixel))}, "
                   f"{ratio_cell(results, 'BM_PerPixelGetSet/640/480', 'BM_FillRect/640/480')} the "
                   f"`FillRect` of the same screen.\n")
    out.append("Rerun: `scripts/bench.sh [RUNS]` (builds Release into `build-bench/`, runs everything "
               "and rewrites this file).\n")
    return "\n".join(out)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--bench", required=True)
    p.add_argument("--program")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    load_before = os.getloadavg()[0]
    results = run_benchmarks(a.bench, a.runs)
    whole = whole_process_ticks(a.program, a.runs) if a.program else {}
    text = report(results, whole, a.runs, load_before, os.getloadavg()[0])
    with open(a.out, "w") as f:
        f.write(text)
    print(f"bench: wrote {a.out}")


if __name__ == "__main__":
    main()
