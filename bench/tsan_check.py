#!/usr/bin/env python3
"""Runs a benchmark module on several threads under ThreadSanitizer.

The framework verifies and rewrites the functions of a module on several
threads at once, so kavra's hooks (verifiers, folders, the canonicalization,
type and attribute construction) run concurrently. This check generates the
realistic kavra benchmark module (bench/generate.py) and runs the
ThreadSanitizer build of kavra-bench-opt over it with threading on: parsing,
verification, a per-function pipeline of canonicalize, cse and sccp (each
function on its own thread, verified after each pass), and printing, --runs
times (a race shows only when two threads meet at the wrong moment). Any
ThreadSanitizer report fails the check: the runtime stops at the first one
(halt_on_error) with its own exit code, and the text of a report is looked
for as well.

The framework's libraries are not instrumented: a race between two of its
own accesses goes unseen, but every access from kavra's code (and from the
framework's header code compiled into it) is checked, so state that kavra
computes once and shares is covered. Their synchronisation through atomics
is unseen too; bench/tsan.supp names the one false report that follows.

Usage: tsan_check.py DRIVER [--ops N] [--work DIR]
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT_EXIT = 66
PIPELINE = "builtin.module(func.func(canonicalize,cse,sccp))"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("driver")
    ap.add_argument("--ops", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--work", default=".")
    args = ap.parse_args()

    # A driver without the runtime would pass without checking anything.
    with open(args.driver, "rb") as f:
        if b"__tsan_init" not in f.read():
            sys.exit("%s is not built with ThreadSanitizer" % args.driver)

    os.makedirs(args.work, exist_ok=True)
    src = os.path.join(args.work, "tsan-module.mlir")
    info = subprocess.run(
        [sys.executable, os.path.join(HERE, "generate.py"), "--kind", "kavra",
         "--ops", str(args.ops), "-o", src],
        check=True, capture_output=True, text=True).stdout.strip()
    print("module: %s" % info)

    env = dict(os.environ)
    env["TSAN_OPTIONS"] = " ".join(filter(None, [
        env.get("TSAN_OPTIONS", ""), "halt_on_error=1",
        "exitcode=%d" % REPORT_EXIT,
        "suppressions=" + os.path.join(HERE, "tsan.supp")]))
    cmd = [args.driver, src, "--pass-pipeline=" + PIPELINE,
           "-o", os.devnull]
    for run in range(args.runs):
        start = time.time()
        proc = subprocess.run(cmd, env=env, capture_output=True, text=True)
        took = time.time() - start
        print("run %d: %s (%.1f s, exit %d)" % (
            run + 1, " ".join(cmd), took, proc.returncode))
        if ("WARNING: ThreadSanitizer" in proc.stderr or
                proc.returncode == REPORT_EXIT):
            sys.stderr.write(proc.stderr[-20000:])
            sys.exit("ThreadSanitizer reported a race")
        if proc.returncode != 0:
            sys.stderr.write(proc.stderr[-5000:])
            sys.exit("the driver failed")
    os.remove(src)
    print("no ThreadSanitizer report in %d runs" % args.runs)


if __name__ == "__main__":
    main()
