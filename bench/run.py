#!/usr/bin/env python3
"""Runs the kavra benchmark and prints its tables.

Modules (bench/generate.py): the kavra module and its two references of
the same operations and regions, `dict` (each encoding a builtin dictionary
of its parameters on the same tensor types) and `plain` (builtin tensors
without encoding), in the realistic case at each size and in the cases
many-distinct, one-shared and nested at one size.

Phases (`kavra-bench-opt --phases`, each in a fresh context, one thread):
parse+verify, parse alone, verify alone, print (the printer's set-up
included), bytecode write, bytecode read. Measured as
  instructions  callgrind, counting each phase's function alone (valgrind
                must be installed); the primary figures, which the
                machine's load does not move;
  wall time     the best of --rounds rounds, each round running every
                module once in turn, so that a slow spell of the machine
                hits all of them;
  peak memory   the largest resident set of the driver reading, verifying
                and printing the module (kavra-bench-opt FILE -o /dev/null),
                also less that of an empty module.
Ratios: kavra over each reference per operation, and per byte of the text
or bytecode that the phase reads or writes (parse: the input text; print:
the printed text; bytecode: its size); each tenfold step in size.

Targets (recorded, not enforced), instructions against `dict`:
parse+verify <= 1.20x and print <= 1.05x per operation; many-distinct
parse+verify <= 1.20x and print <= 1.30x; one-shared <= 1.10x; the encoding
parser >= 0.6x the rate of the affine map parser on maps of the same size;
ten times the input <= 10.2x the instructions and the memory.

Usage:
  bench/run.py [--build DIR] [--no-build] [--sizes 10000,100000,1000000]
               [--instructions 10000,100000] [--rounds 3]
               [--cases many-distinct,one-shared,nested] [--case-size 100000]
               [--case-instructions 10000] [--out DIR]
--instructions '' or --case-instructions 0 leave callgrind out; 1000000 in
--instructions counts the 1M modules too (about an hour under callgrind).
Raw results go to DIR/results.json (default: BUILD/bench).
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
KINDS = ("kavra", "dict", "plain")
REFERENCES = ("dict", "plain")
PHASES = ("parse+verify", "parse", "verify", "print", "bcwrite", "bcread")
# The bytes that a phase reads or writes, for the per-byte ratios.
PHASE_BYTES = {"parse+verify": "input_bytes", "parse": "input_bytes",
               "verify": None, "print": "printed_bytes",
               "bcwrite": "bytecode_bytes", "bcread": "bytecode_bytes"}
# The driver's function of each phase, as callgrind names it.
PHASE_FUNCTIONS = {
    "parse+verify": "kavra_bench::phaseParseVerify(",
    "parse": "kavra_bench::phaseParse(",
    "verify": "kavra_bench::phaseVerify(",
    "print": "kavra_bench::phasePrint(",
    "bcwrite": "kavra_bench::phaseBytecodeWrite(",
    "bcread": "kavra_bench::phaseBytecodeRead(",
}
CASES = ("realistic", "many-distinct", "one-shared", "nested")


def generate(kind, ops, case, path):
    """Writes the module; returns the generator's counts."""
    return json.loads(subprocess.run(
        [sys.executable, os.path.join(HERE, "generate.py"), "--kind", kind,
         "--ops", str(ops), "--case", case, "-o", path],
        check=True, capture_output=True, text=True).stdout)


def run_phases(driver, src):
    """One `--phases` run: the phases' wall times and the module's sizes."""
    proc = subprocess.run([driver, "--phases", src], capture_output=True,
                          text=True)
    if proc.returncode != 0:
        sys.exit("failed: %s --phases %s\n%s" % (driver, src,
                                                 proc.stderr[-3000:]))
    return json.loads(proc.stdout)


def peak_rss(driver, src):
    """Peak resident set in MB of the driver reading, verifying and printing
    src on one thread."""
    proc = subprocess.Popen([driver, src, "-o", os.devnull,
                             "--mlir-disable-threading"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s %s\n%s" % (driver, src, err.decode()[-3000:]))
    return usage.ru_maxrss / 1024.0


def count_instructions(driver, src, work):
    """Instructions of each phase, one callgrind run: collection is on only
    inside the phase functions, and each phase's exit dumps its count."""
    prefix = os.path.join(work, "callgrind.out")
    for old in glob.glob(prefix + "*"):
        os.remove(old)
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + prefix,
           "--collect-atstart=no", "--toggle-collect=kavra_bench::phase*"]
    cmd += ["--dump-after=%s*" % fn for fn in PHASE_FUNCTIONS.values()]
    proc = subprocess.run(cmd + [driver, "--phases", src],
                          capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit("failed under callgrind: %s\n%s" % (src, proc.stderr[-3000:]))
    counts = {}
    for path in glob.glob(prefix + ".*"):
        trigger = total = None
        with open(path) as f:
            for line in f:
                if line.startswith("desc: Trigger:"):
                    trigger = line
                elif line.startswith("totals:"):
                    total = int(line.split()[1])
        for phase, fn in PHASE_FUNCTIONS.items():
            if trigger and "--dump-after=" + fn in trigger:
                counts[phase] = total
        os.remove(path)
    os.remove(prefix)
    missing = [p for p in PHASES if p not in counts]
    if missing:
        sys.exit("callgrind counted no %s for %s" % (", ".join(missing), src))
    return counts


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.driver = os.path.join(self.build, "bin", "kavra-bench-opt")
        self.work = os.path.abspath(args.out or
                                    os.path.join(self.build, "bench"))
        os.makedirs(self.work, exist_ok=True)
        # results[(case, ops)][kind]: generator counts, "wall" (phase ->
        # best seconds), "instr" (phase -> instructions), "peak" (MB), sizes.
        self.results = {}

    def modules(self, case, ops):
        """Generates the three modules of a case and size."""
        entry = self.results.setdefault((case, ops), {})
        paths = {}
        for kind in KINDS:
            path = os.path.join(self.work, "%s-%s-%d.mlir" % (case, kind, ops))
            info = generate(kind, ops, case, path)
            entry.setdefault(kind, {}).update(info)
            paths[kind] = path
        return entry, paths

    def measure(self, case, ops, wall, instructions):
        entry, paths = self.modules(case, ops)
        if wall:
            for _ in range(self.args.rounds):
                for kind in KINDS:
                    r = entry[kind]
                    got = run_phases(self.driver, paths[kind])
                    best = r.setdefault("wall", {})
                    for phase in PHASES:
                        best[phase] = min(best.get(phase, 1e30), got[phase])
                    r.update({k: v for k, v in got.items()
                              if k not in PHASES})
                    r["peak"] = max(r.get("peak", 0.0),
                                    peak_rss(self.driver, paths[kind]))
        if instructions:
            for kind in KINDS:
                r = entry[kind]
                r["instr"] = count_instructions(self.driver, paths[kind],
                                                self.work)
                if "operations" not in r or "printed_bytes" not in r:
                    r.update({k: v for k, v in
                              run_phases(self.driver, paths[kind]).items()
                              if k not in PHASES})
        self.check_shape(case, ops, entry)
        for path in paths.values():
            os.remove(path)

    @staticmethod
    def check_shape(case, ops, entry):
        """The references must have the kavra module's operations and
        regions; a benchmark against another shape measures nothing."""
        k = entry["kavra"]
        for ref in REFERENCES:
            for key in ("operations", "regions", "blocks"):
                if entry[ref].get(key) != k.get(key):
                    sys.exit("%s %d: %s has %s %s, kavra %s" % (
                        case, ops, ref, entry[ref].get(key), key, k.get(key)))

    def empty_peak(self):
        path = os.path.join(self.work, "empty.mlir")
        with open(path, "w") as f:
            f.write("module {}\n")
        peak = min(peak_rss(self.driver, path) for _ in range(3))
        os.remove(path)
        return peak


# Printing. ------------------------------------------------------------------

def fmt_count(n):
    return "{:,}".format(int(n))


def ratio(k, r, metric, phase, per):
    """kavra over the reference r for one phase: per operation or per byte
    of what the phase reads or writes."""
    if per == "op":
        kd, rd = k["operations"], r["operations"]
    else:
        key = PHASE_BYTES[phase]
        if key is None:
            return None
        kd, rd = k[key], r[key]
    a, b = k[metric][phase] / kd, r[metric][phase] / rd
    return a / b if b else None


def show(x):
    return "-" if x is None else "%.2f" % x


def print_absolute(bench, metric, keys, title, unit):
    print()
    print(title)
    print("| case | ops | module | %s | text KB | printed KB | bytecode KB "
          "| peak MB |" % " | ".join(PHASES))
    print("|---|---|---|%s---|---|---|---|" % ("---|" * len(PHASES)))
    for case, ops in keys:
        entry = bench.results[(case, ops)]
        for kind in KINDS:
            r = entry[kind]
            if metric not in r:
                continue
            cells = [unit(r[metric][p]) for p in PHASES]
            print("| %s | %s | %s | %s | %.0f | %.0f | %.0f | %s |" % (
                case, fmt_count(ops), kind, " | ".join(cells),
                r["input_bytes"] / 1024, r["printed_bytes"] / 1024,
                r["bytecode_bytes"] / 1024,
                "%.1f" % r["peak"] if "peak" in r else "-"))


def print_ratios(bench, metric, keys, title):
    print()
    print(title)
    print("| case | ops | against | per | %s |" % " | ".join(PHASES))
    print("|---|---|---|---|%s" % ("---|" * len(PHASES)))
    for case, ops in keys:
        entry = bench.results[(case, ops)]
        k = entry["kavra"]
        if metric not in k:
            continue
        for ref in REFERENCES:
            for per in ("op", "byte"):
                print("| %s | %s | %s | %s | %s |" % (
                    case, fmt_count(ops), ref, per, " | ".join(
                        show(ratio(k, entry[ref], metric, p, per))
                        for p in PHASES)))


def print_scaling(bench, metric, sizes, title, empty):
    steps = [(lo, hi) for lo, hi in zip(sizes, sizes[1:])]
    if not steps:
        return
    print()
    print(title)
    extra = " | peak MB | peak MB above empty" if metric == "wall" else ""
    print("| step | module | ops | %s%s |" % (" | ".join(PHASES), extra))
    print("|---|---|---|%s%s" % ("---|" * len(PHASES),
                                 "---|---|" if extra else ""))
    for lo, hi in steps:
        a_entry = bench.results[("realistic", lo)]
        z_entry = bench.results[("realistic", hi)]
        for kind in KINDS:
            a, z = a_entry[kind], z_entry[kind]
            if metric not in a or metric not in z:
                continue
            cells = ["%.2f" % (z[metric][p] / a[metric][p]) for p in PHASES]
            if extra:
                cells.append("%.2f" % (z["peak"] / a["peak"]))
                cells.append("%.2f" % ((z["peak"] - empty) /
                                       max(a["peak"] - empty, 1e-9)))
            print("| %s -> %s | %s | %.2f | %s |" % (
                fmt_count(lo), fmt_count(hi), kind,
                z["operations"] / a["operations"], " | ".join(cells)))


def print_targets(bench, instr_sizes, case_ops, sizes, empty, micro):
    """The targets, read off the instruction counts against `dict` (the
    memory step off the timed runs)."""
    rows = []
    if instr_sizes:
        top = bench.results[("realistic", instr_sizes[-1])]
        k, d = top["kavra"], top["dict"]
        rows.append(("parse+verify per op, realistic %s" %
                     fmt_count(instr_sizes[-1]), 1.20,
                     ratio(k, d, "instr", "parse+verify", "op"), "<="))
        rows.append(("print per op, realistic", 1.05,
                     ratio(k, d, "instr", "print", "op"), "<="))
        rows.append(("print per printed byte, realistic", 1.05,
                     ratio(k, d, "instr", "print", "byte"), "<="))
    for case, phase, target in (("many-distinct", "parse+verify", 1.20),
                                ("many-distinct", "print", 1.30),
                                ("one-shared", "parse+verify", 1.10),
                                ("one-shared", "print", 1.10)):
        entry = bench.results.get((case, case_ops))
        if entry and "instr" in entry["kavra"]:
            rows.append(("%s %s per op, %s" % (case, phase, fmt_count(case_ops)),
                         target, ratio(entry["kavra"], entry["dict"], "instr",
                                       phase, "op"), "<="))
    for lo, hi in zip(instr_sizes, instr_sizes[1:]):
        a = bench.results[("realistic", lo)]["kavra"]
        z = bench.results[("realistic", hi)]["kavra"]
        worst = max(z["instr"][p] / a["instr"][p] for p in PHASES)
        rows.append(("kavra instructions %s -> %s, worst phase" % (
            fmt_count(lo), fmt_count(hi)), 10.2, worst, "<="))
    for lo, hi in zip(sizes, sizes[1:]):
        a = bench.results[("realistic", lo)]["kavra"]
        z = bench.results[("realistic", hi)]["kavra"]
        rows.append(("kavra peak memory above empty %s -> %s" % (
            fmt_count(lo), fmt_count(hi)), 10.2,
            (z["peak"] - empty) / max(a["peak"] - empty, 1e-9), "<="))
    if micro:
        bsr = micro["shapes"][0]
        rows.append(("encoding parser rate over affine maps (bsr)", 0.60,
                     bsr["encodings_per_s"] / bsr["affine_maps_per_s"], ">="))
    if not rows:
        return
    print()
    print("Targets (instructions, kavra over dict; recorded, not enforced):")
    print("| figure | target | measured | met |")
    print("|---|---|---|---|")
    for name, target, got, how in rows:
        met = got is not None and (got <= target if how == "<=" else
                                   got >= target)
        print("| %s | %s %.2f | %s | %s |" % (name, how, target, show(got),
                                               "yes" if met else "no"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--no-build", action="store_true",
                    help="use the build as it is")
    ap.add_argument("--sizes", default="10000,100000,1000000",
                    help="operation counts of the realistic case, timed")
    ap.add_argument("--instructions", default="10000,100000",
                    help="operation counts of the realistic case counted "
                    "under callgrind ('' for none)")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--cases", default="many-distinct,one-shared,nested")
    ap.add_argument("--case-size", type=int, default=100000,
                    help="operations of the cases' modules, timed")
    ap.add_argument("--case-instructions", type=int, default=10000,
                    help="operations of the cases' modules under callgrind "
                    "(0 for none)")
    ap.add_argument("--micro", type=int, default=20000,
                    help="attributes per set of the parser micro-benchmark "
                    "(0 leaves it out)")
    ap.add_argument("--out", help="directory for the modules and results")
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    if not args.no_build:
        env = dict(os.environ, KAVRA_BUILD_DIR=build)
        subprocess.run([os.path.join(ROOT, "scripts", "build.sh")], env=env,
                       check=True, stdout=subprocess.DEVNULL)
    sizes = [int(s) for s in args.sizes.split(",") if s]
    instr_sizes = [int(s) for s in args.instructions.split(",") if s]
    cases = [c for c in args.cases.split(",") if c]
    if (instr_sizes or args.case_instructions) and not shutil.which("valgrind"):
        sys.exit("instruction counts need valgrind (apt-get install valgrind);"
                 " --instructions '' --case-instructions 0 leave them out")

    bench = Bench(args)
    for ops in sorted(set(sizes) | set(instr_sizes)):
        bench.measure("realistic", ops, ops in sizes, ops in instr_sizes)
    for case in cases:
        if args.case_size:
            bench.measure(case, args.case_size, True,
                          args.case_size == args.case_instructions)
        if args.case_instructions and args.case_instructions != args.case_size:
            bench.measure(case, args.case_instructions, False, True)
    empty = bench.empty_peak()

    keys = sorted(bench.results, key=lambda k: (CASES.index(k[0]), k[1]))
    print("Modules: kavra and its references of the same operations and "
          "regions (dict: encodings as builtin dictionaries; plain: no "
          "encodings).")
    print("| case | ops | module | functions | encodings | regions | blocks | "
          "block args |")
    print("|---|---|---|---|---|---|---|---|")
    for case, ops in keys:
        for kind in KINDS:
            r = bench.results[(case, ops)][kind]
            print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
                case, fmt_count(ops), kind, fmt_count(r["functions"]),
                fmt_count(r["encodings"]) if kind != "plain" else "-",
                fmt_count(r["regions"]), fmt_count(r["blocks"]),
                fmt_count(r["block_arguments"])))

    print_absolute(bench, "instr", keys,
                   "Instructions per phase (callgrind, one thread):",
                   fmt_count)
    print_ratios(bench, "instr", keys,
                 "kavra over the references, instructions (per operation; "
                 "per byte of the text or bytecode read or written):")
    print_absolute(bench, "wall", keys,
                   "Wall time per phase in seconds (best of %d interleaved "
                   "rounds, one thread):" % args.rounds,
                   lambda s: "%.4f" % s)
    print_ratios(bench, "wall", keys, "kavra over the references, wall time:")
    print_scaling(bench, "instr", instr_sizes,
                  "Tenfold steps, instructions (larger over smaller):", empty)
    print_scaling(bench, "wall", sizes,
                  "Tenfold steps, wall time and peak memory (an empty module "
                  "peaks at %.1f MB):" % empty, empty)

    micro = None
    if args.micro:
        micro = json.loads(subprocess.run(
            [os.path.join(build, "bin", "kavra-bench-parser"),
             str(args.micro)], check=True, capture_output=True).stdout)
        print()
        print("Encoding parser against the framework's affine map parser on "
              "maps of the same size (%d attributes per set, best of 3):"
              % micro["count"])
        print("| map | attributes | encodings/s | affine maps/s | ratio |")
        print("|---|---|---|---|---|")
        for s in micro["shapes"]:
            print("| %s | %s | %.0f | %.0f | %.2f |" % (
                s["name"], "distinct" if s["distinct"] else "one text, "
                "repeated", s["encodings_per_s"], s["affine_maps_per_s"],
                s["encodings_per_s"] / s["affine_maps_per_s"]))
        bsr = micro["shapes"][0]
        print("example encoding: %s" % bsr["example_encoding"])
        print("example map:      %s" % bsr["example_map"])

    print_targets(bench, instr_sizes, args.case_instructions, sizes, empty,
                  micro)

    out = os.path.join(bench.work, "results.json")
    with open(out, "w") as f:
        json.dump({"args": vars(args), "empty_peak_mb": empty,
                   "micro": micro,
                   "results": [{"case": c, "ops": o, **bench.results[(c, o)]}
                               for c, o in keys]}, f, indent=1)
    print()
    print("raw results: %s" % out)


if __name__ == "__main__":
    main()
