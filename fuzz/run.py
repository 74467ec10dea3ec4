#!/usr/bin/env python3
"""Runs the kavra libFuzzer harnesses.

Seeds each harness's corpus from the lit tests (every split chunk as text; the
bytecode, current and version 5, of every chunk that kavra-opt reads), then
runs the harnesses for the given time. Reports how many inputs each ran and
what it found; exits non-zero when any harness left a crash, a sanitizer
report, a leak, an out-of-memory or a hang (an input slower than --timeout
seconds) behind.

The build must be configured with -DKAVRA_FUZZ=ON (and clang); see
scripts/fuzz.sh, which builds one and runs this script.

  fuzz/run.py --build build-san --seconds 60            # both, one core each
  fuzz/run.py --build build-san --seconds 3600 --jobs 3 # three cores each
"""

import argparse
import concurrent.futures
import glob
import hashlib
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
HARNESSES = {"text": "kavra-fuzz-text", "bytecode": "kavra-fuzz-bytecode"}
SPLIT_MARKER = re.compile(r"^// -----\s*$", re.M)


def chunks(test_dir):
    for path in sorted(glob.glob(os.path.join(test_dir, "**", "*.mlir"),
                                 recursive=True)):
        if os.sep + "consumer" + os.sep in path:
            continue
        with open(path, encoding="utf-8") as f:
            for piece in SPLIT_MARKER.split(f.read()):
                if piece.strip():
                    yield piece


def put(directory, data):
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def bytecode_of(kavra_opt, text):
    out = []
    for extra in ([], ["--emit-bytecode-version=5"]):
        proc = subprocess.run([kavra_opt, "--emit-bytecode", "-", "-o", "-"] +
                              extra, input=text.encode(), capture_output=True,
                              timeout=60)
        if proc.returncode == 0:
            out.append(proc.stdout)
    return out


def seed(kavra_opt, test_dir, work, jobs, with_bytecode):
    text_dir = os.path.join(work, "seeds-text")
    bc_dir = os.path.join(work, "seeds-bytecode")
    os.makedirs(text_dir, exist_ok=True)
    os.makedirs(bc_dir, exist_ok=True)
    pieces = list(chunks(test_dir))
    for piece in pieces:
        put(text_dir, piece.encode())
    if not with_bytecode:
        return {"text": text_dir}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for blobs in pool.map(lambda p: bytecode_of(kavra_opt, p), pieces):
            for blob in blobs:
                put(bc_dir, blob)
    return {"text": text_dir, "bytecode": bc_dir}


def run_harness(binary, corpus, seeds, artifacts, seconds, jobs, timeout,
                log, keep_going):
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(artifacts, exist_ok=True)
    cmd = [binary, corpus, seeds,
           "-max_total_time=%d" % seconds,
           "-timeout=%d" % timeout,
           "-rss_limit_mb=2048",
           # Longer inputs let a few thousand nested unary minus signs
           # overflow the framework's recursive affine expression parser
           # (its own mlir-opt does the same, without kavra IR).
           "-max_len=2048",
           "-print_final_stats=1",
           "-artifact_prefix=%s/" % artifacts]
    fork = jobs > 1 or keep_going
    if fork:
        # Fork mode: keep going after a finding, so a long run reports
        # everything it found rather than stopping at the first.
        cmd += ["-fork=%d" % jobs, "-ignore_crashes=1", "-ignore_timeouts=1",
                "-ignore_ooms=1"]
    with open(log, "wb") as f:
        proc = subprocess.run(cmd, stdout=f, stderr=subprocess.STDOUT)
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if fork:
        # Fork mode prints the running total as "#<units>: cov: ...".
        counts = [int(n) for n in re.findall(r"^#(\d+): cov", text, re.M)]
    else:
        counts = [int(n) for n in re.findall(
            r"stat::number_of_executed_units:\s*(\d+)", text)]
        if not counts:
            counts = [int(n) for n in re.findall(r"^#(\d+)\s", text, re.M)]
    execs = max(counts) if counts else 0
    found = sorted(os.path.basename(p)
                   for p in glob.glob(os.path.join(artifacts, "*"))
                   if re.match(r"(crash|leak|timeout|oom|slow-unit)-",
                               os.path.basename(p)))
    return proc.returncode, execs, found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True,
                    help="build directory configured with KAVRA_FUZZ=ON")
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--jobs", type=int, default=1,
                    help="processes per harness")
    ap.add_argument("--timeout", type=int, default=1,
                    help="seconds after which one input counts as a hang")
    ap.add_argument("--harness", choices=["text", "bytecode", "both"],
                    default="both")
    ap.add_argument("--work", help="corpus and artifact directory "
                    "(default: BUILD/fuzz-work)")
    ap.add_argument("--keep-going", action="store_true",
                    help="go on after a finding (libFuzzer's fork mode)")
    ap.add_argument("--jobs-text", type=int,
                    help="processes for the text harness (default --jobs)")
    ap.add_argument("--tests", default=os.path.join(ROOT, "test"))
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    work = os.path.abspath(args.work or os.path.join(build, "fuzz-work"))
    os.makedirs(work, exist_ok=True)
    names = list(HARNESSES) if args.harness == "both" else [args.harness]
    seeds = seed(os.path.join(build, "bin", "kavra-opt"), args.tests, work,
                 max(args.jobs, 4), "bytecode" in names)

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(names)) as pool:
        futures = {}
        for name in names:
            binary = os.path.join(build, "bin", HARNESSES[name])
            futures[name] = pool.submit(
                run_harness, binary, os.path.join(work, "corpus-" + name),
                seeds[name], os.path.join(work, "artifacts-" + name),
                args.seconds,
                args.jobs_text if name == "text" and args.jobs_text
                else args.jobs, args.timeout,
                os.path.join(work, name + ".log"), args.keep_going)
        for name in names:
            results[name] = futures[name].result()

    bad = False
    total = 0
    print("%-10s %14s %8s  %s" % ("harness", "executions", "exit", "findings"))
    for name in names:
        rc, execs, found = results[name]
        total += execs
        print("%-10s %14d %8d  %s" % (name, execs, rc,
                                      ", ".join(found) if found else "none"))
        # Without fork mode libFuzzer exits non-zero on its first finding.
        if found or rc != 0 or execs == 0:
            bad = True
            print("  log: %s" % os.path.join(work, name + ".log"))
    print("total executions: %d" % total)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
