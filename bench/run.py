#!/usr/bin/env python3
"""Runs the kavra benchmarks and prints them as a table.

Builds the release build (scripts/build.sh) and the parser micro-benchmark,
generates a kavra module and a baseline module of the same shape (builtin,
func and arith only) at each size, and measures with the same kavra-opt:
  parse+verify  the framework's "Parser" timer on the text (reading includes
                verification)
  print         the "Output" timer writing text
  bc write      the "Output" timer writing bytecode
  bc read       the "Parser" timer reading that bytecode (and verifying)
  peak MB       the largest resident set of the runs on that module
Each time is the best of --repeat runs. Then the ratios kavra/baseline per
operation, the cost of each tenfold step in size (time and memory per step),
and the encoding parser against the framework's affine map parser.

Targets (recorded, not enforced): parse+verify and print at most 1.25x the
baseline per operation; bytecode read at least twice as fast as text; ten
times the input at most eleven times the time and memory.

Usage: bench/run.py [--build DIR] [--sizes 10000,100000,1000000] [--repeat 3]
"""

import argparse
import json
import os
import subprocess
import sys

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


def measure(opt, src, work, repeat):
    bc = os.path.join(work, os.path.basename(src) + "bc")
    out = os.path.join(work, os.path.basename(src) + ".out")
    best = {"parse": 1e30, "print": 1e30, "bcwrite": 1e30, "bcread": 1e30}
    peak = 0.0
    for _ in range(repeat):
        t, rss = run_timed([opt, src, "-o", out])
        best["parse"] = min(best["parse"], t["Parser"])
        best["print"] = min(best["print"], t["Output"])
        peak = max(peak, rss)
        t, rss = run_timed([opt, src, "--emit-bytecode", "-o", bc])
        best["bcwrite"] = min(best["bcwrite"], t["Output"])
        peak = max(peak, rss)
        t, rss = run_timed([opt, bc, "-o", os.devnull])
        best["bcread"] = min(best["bcread"], t["Parser"])
        peak = max(peak, rss)
    best["peak"] = peak
    os.remove(out)
    return best


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--sizes", default="10000,100000,1000000")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--no-build", action="store_true",
                    help="use the build as it is")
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
        for kind in ("kavra", "baseline"):
            src = os.path.join(work, "%s-%d.mlir" % (kind, size))
            counts = json.loads(subprocess.run(
                [sys.executable, os.path.join(HERE, "generate.py"), "--kind",
                 kind, "--lines", str(size), "-o", src],
                check=True, capture_output=True).stdout)
            r = measure(opt, src, work, args.repeat)
            r.update(counts)
            results[(kind, size)] = r
            os.remove(src)
            os.remove(os.path.join(work, os.path.basename(src) + "bc"))

    cols = ["parse", "print", "bcwrite", "bcread"]
    print("| size | module | lines | ops | parse+verify s | print s | "
          "bc write s | bc read s | peak MB |")
    print("|---|---|---|---|---|---|---|---|---|")
    for size in sizes:
        for kind in ("kavra", "baseline"):
            r = results[(kind, size)]
            print("| %d | %s | %d | %d | %s | %.1f |" % (
                size, kind, r["lines"], r["operations"],
                " | ".join("%.4f" % r[c] for c in cols), r["peak"]))

    print()
    print("| size | parse+verify kavra/baseline per op (<= 1.25) | "
          "print per op (<= 1.25) | bc write per op | "
          "kavra text parse / bc read (>= 2) | peak MB per op |")
    print("|---|---|---|---|---|---|")
    for size in sizes:
        k, b = results[("kavra", size)], results[("baseline", size)]
        per = lambda r, c: r[c] / r["operations"]
        print("| %d | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
            size, per(k, "parse") / per(b, "parse"),
            per(k, "print") / per(b, "print"),
            per(k, "bcwrite") / per(b, "bcwrite"),
            k["parse"] / k["bcread"], per(k, "peak") / per(b, "peak")))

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
