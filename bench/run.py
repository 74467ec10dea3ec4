#!/usr/bin/env python3
"""Runs the kavra benchmarks and prints them as a table.

Builds the release build (scripts/build.sh) and the parser micro-benchmark,
generates at each size a kavra module, a baseline module of the same shape
(builtin, func and arith only, with as many operations, types and
attributes) and a plain module (as many operations, no attributes in the
types), and measures them in turn with the same kavra-opt:
  parse+verify  the framework's "Parser" timer on the text (reading includes
                verification)
  print         the "Output" timer writing text
  bc write      the "Output" timer writing bytecode
  bc read       the "Parser" timer reading that bytecode (and verifying)
  peak MB       the largest resident set of the runs on that module
Each time is the best of --repeat rounds, each round running every module
once (so that a slow spell of the machine hits all of them). Then the ratios
kavra/baseline per operation (the targets) and kavra/plain (for reference), the cost of each tenfold step in size (time and memory per step),
and the encoding parser against the framework's affine map parser.

Targets (recorded, not enforced): parse+verify and print at most 1.25x the
baseline per operation; bytecode read at least twice as fast as text; ten
times the input at most eleven times the time and memory.

With --instructions SIZES, also the instructions that parse+verify and print
execute at those sizes, counted by callgrind: the same ratios and scaling,
free of the machine's noise (valgrind must be installed).

Usage: bench/run.py [--build DIR] [--sizes 10000,100000,1000000] [--repeat 3]
                    [--instructions 10000,100000]
"""

import argparse
import json
import os
import subprocess
import sys

KINDS = ("kavra", "baseline", "plain")
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run_timed(cmd):
    """Runs cmd; returns (timers by name, peak RSS in MB)."""
    proc = subprocess.Popen(cmd + ["--mlir-timing",
                                   "--mlir-output-format=json"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), err.decode()[-3000:]))
    text = err.decode()
    timers = {}
    for entry in json.loads(text[text.index("["):]):
        if "name" in entry and "wall" in entry:
            timers[entry["name"]] = entry["wall"]["duration"]
    return timers, usage.ru_maxrss / 1024.0


def generate(kind, size, path):
    """Writes the module of that kind and size; returns its counts."""
    return json.loads(subprocess.run(
        [sys.executable, os.path.join(HERE, "generate.py"), "--kind", kind,
         "--lines", str(size), "-o", path],
        check=True, capture_output=True).stdout)


def measure_once(opt, src, work, best):
    """Runs the four steps on src once, keeping the best times in best."""
    bc = os.path.join(work, os.path.basename(src) + "bc")
    out = os.path.join(work, os.path.basename(src) + ".out")
    steps = [([src, "-o", out], {"parse": "Parser", "print": "Output"}),
             ([src, "--emit-bytecode", "-o", bc], {"bcwrite": "Output"}),
             ([bc, "-o", os.devnull], {"bcread": "Parser"})]
    for args, timers in steps:
        t, rss = run_timed([opt] + args)
        for key, timer in timers.items():
            best[key] = min(best.get(key, 1e30), t[timer])
        best["peak"] = max(best.get("peak", 0.0), rss)
    os.remove(out)


# The callgrind toggles that count the instructions of one step.
INSTRUCTION_STEPS = (("parse", "mlir::parseSourceFileForTool*"),
                     ("print", "mlir::Operation::print*"))


def callgrind(opt, src, toggle):
    proc = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
         "--collect-atstart=no", "--toggle-collect=" + toggle, opt, src,
         "-o", os.devnull, "--mlir-disable-threading"],
        check=True, capture_output=True, text=True)
    collected = [l for l in proc.stderr.splitlines() if "Collected" in l]
    return int(collected[-1].split()[-1])


def count_instructions(opt, src):
    """Instructions executed by parse+verify and by print of src, and by
    reading its bytecode (one thread, under callgrind): a measure that the
    machine's load does not change."""
    counts = {step: callgrind(opt, src, toggle)
              for step, toggle in INSTRUCTION_STEPS}
    bc = src + "bc"
    subprocess.run([opt, src, "--emit-bytecode", "-o", bc], check=True)
    counts["bcread"] = callgrind(opt, bc, INSTRUCTION_STEPS[0][1])
    os.remove(bc)
    return counts


def report_instructions(opt, work, sizes):
    print()
    print("Instructions (callgrind, one thread; wall times above move with the "
          "machine's load, these do not):")
    print("| size | module | parse+verify | print | bc read | per op vs "
          "baseline (parse, print) | text parse / bc read |")
    print("|---|---|---|---|---|---|---|")
    counted = {}
    for size in sizes:
        for kind in KINDS:
            src = os.path.join(work, "ir-%s-%d.mlir" % (kind, size))
            info = generate(kind, size, src)
            counted[(kind, size)] = dict(count_instructions(opt, src), **info)
            os.remove(src)
        b = counted[("baseline", size)]
        for kind in KINDS:
            r = counted[(kind, size)]
            rel = [(r[c] / r["operations"]) / (b[c] / b["operations"])
                   for c in ("parse", "print")]
            print("| %d | %s | %d | %d | %d | %.2f, %.2f | %.2f |" % (
                size, kind, r["parse"], r["print"], r["bcread"], rel[0],
                rel[1], r["parse"] / r["bcread"]))
    for lo, hi in zip(sizes, sizes[1:]):
        print("%d -> %d lines, instructions: %s" % (lo, hi, "; ".join(
            "%s parse %.2fx print %.2fx" % (
                kind,
                counted[(kind, hi)]["parse"] / counted[(kind, lo)]["parse"],
                counted[(kind, hi)]["print"] / counted[(kind, lo)]["print"])
            for kind in KINDS)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--sizes", default="10000,100000,1000000")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--no-build", action="store_true",
                    help="use the build as it is")
    ap.add_argument("--instructions", default="",
                    help="also count instructions with callgrind at these "
                    "sizes (e.g. 10000,100000)")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    if not args.no_build:
        env = dict(os.environ, KAVRA_BUILD_DIR=build)
        subprocess.run([os.path.join(ROOT, "scripts", "build.sh")], env=env,
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "kavra-bench-parser"],
                   check=True, stdout=subprocess.DEVNULL)
    opt = os.path.join(build, "bin", "kavra-opt")
    work = os.path.join(build, "bench")
    os.makedirs(work, exist_ok=True)

    sizes = [int(s) for s in args.sizes.split(",")]
    results = {}
    for size in sizes:
        srcs = {}
        for kind in KINDS:
            srcs[kind] = os.path.join(work, "%s-%d.mlir" % (kind, size))
            results[(kind, size)] = generate(kind, size, srcs[kind])
        for _ in range(args.repeat):
            for kind in KINDS:
                measure_once(opt, srcs[kind], work, results[(kind, size)])
        for src in srcs.values():
            os.remove(src)
            os.remove(os.path.join(work, os.path.basename(src) + "bc"))

    cols = ["parse", "print", "bcwrite", "bcread"]
    print("| size | module | lines | ops | parse+verify s | print s | "
          "bc write s | bc read s | peak MB |")
    print("|---|---|---|---|---|---|---|---|---|")
    for size in sizes:
        for kind in KINDS:
            r = results[(kind, size)]
            print("| %d | %s | %d | %d | %s | %.1f |" % (
                size, kind, r["lines"], r["operations"],
                " | ".join("%.4f" % r[c] for c in cols), r["peak"]))

    per = lambda r, c: r[c] / r["operations"]
    for against, targets in (("baseline", True), ("plain", False)):
        print()
        print("kavra/%s per operation%s:" % (
            against, "" if targets else
            " (for reference: the plain module has no attributes in its types)"))
        print("| size | parse+verify%s | print%s | bc write | "
              "peak MB |" % ((" (<= 1.25)",) * 2 if targets else ("", "")))
        print("|---|---|---|---|---|")
        for size in sizes:
            k, b = results[("kavra", size)], results[(against, size)]
            print("| %d | %s |" % (size, " | ".join(
                "%.2f" % (per(k, c) / per(b, c))
                for c in ("parse", "print", "bcwrite", "peak"))))

    print()
    print("Text parse+verify over bytecode read of the same module (kavra: "
          ">= 2; the others show what the framework reaches on its own IR):")
    print("| size | %s |" % " | ".join(KINDS))
    print("|---|---|---|---|")
    for size in sizes:
        print("| %d | %s |" % (size, " | ".join(
            "%.2f" % (results[(kind, size)]["parse"] /
                      results[(kind, size)]["bcread"]) for kind in KINDS)))

    print()
    print("Scaling of the kavra module (cost of the larger size over the "
          "smaller; ten times the input should cost at most 11x):")
    print("| step | lines ratio | parse+verify | print | bc write | bc read "
          "| peak MB |")
    print("|---|---|---|---|---|---|---|")
    steps = list(zip(sizes, sizes[1:]))
    if len(sizes) > 2:
        steps.append((sizes[0], sizes[-1]))
    for lo, hi in steps:
        a, z = results[("kavra", lo)], results[("kavra", hi)]
        print("| %d -> %d | %.1f | %s | %.2f |" % (
            lo, hi, z["lines"] / a["lines"],
            " | ".join("%.2f" % (z[c] / a[c]) for c in cols),
            z["peak"] / a["peak"]))
    lo, hi = sizes[0], sizes[-1]
    a, z = results[("kavra", lo)], results[("kavra", hi)]
    print("\nper-line time, largest over smallest size: parse+verify %.2f, "
          "print %.2f" % ((z["parse"] / z["lines"]) / (a["parse"] / a["lines"]),
                          (z["print"] / z["lines"]) / (a["print"] / a["lines"])))
    print("(peak memory includes the process's fixed start-up footprint, "
          "which dominates the smallest size)")

    if args.instructions:
        report_instructions(opt, work,
                            [int(x) for x in args.instructions.split(",")])

    micro = json.loads(subprocess.run(
        [os.path.join(build, "bin", "kavra-bench-parser"), "20000"],
        check=True, capture_output=True).stdout)
    print()
    print("Encoding parser micro-benchmark (%d distinct attributes each, "
          "best of 3):" % micro["count"])
    print("| parser | attributes per second |")
    print("|---|---|")
    print("| kavra encoding | %.0f |" % micro["encodings_per_s"])
    print("| affine map (framework) | %.0f |" % micro["affine_maps_per_s"])
    print("| ratio encoding/affine map | %.2f |" %
          (micro["encodings_per_s"] / micro["affine_maps_per_s"]))
    print("example encoding: %s" % micro["example_encoding"])
    print("example map:      %s" % micro["example_map"])


if __name__ == "__main__":
    main()
