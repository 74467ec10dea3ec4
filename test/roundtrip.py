#!/usr/bin/env python3
"""Round-trip check over every lit test input.

For every chunk of every .mlir file under the test directory that is meant to
verify, checks that
  * the printed form reads back to the same IR: compared in the generic form
    without aliases, which writes everything an operation holds, so that a
    printer that leaves something out is caught;
  * printing is a fixed point: print(parse(print(parse(x)))) == print(parse(x));
  * the generic form (--mlir-print-op-generic) reads back to the same IR, and
    is itself a fixed point;
  * the form without aliases (--mlir-print-local-scope) reads back to the same
    IR;
  * bytecode, at the current and at version 5, reads back to the same text
    and the same IR;
  * the framework's own --verify-roundtrip accepts the chunk.

Which chunks should verify:
  * files whose RUN lines do not invoke kavra-opt are skipped;
  * a file with any RUN line of the form `not kavra-opt` that does not use
    --verify-diagnostics is expected to fail as a whole and is skipped;
  * a file read without the verifier (--mlir-very-unsafe-disable-verifier-
    on-parsing) holds IR that is not meant to verify and is skipped;
  * with --split-input-file, the file is cut at `// -----` lines, otherwise it
    is one chunk;
  * a chunk that holds an `expected-error` annotation is skipped; every other
    chunk must parse and verify, and failing to is reported as an error.
Options in the RUN lines that change what parses (--allow-unregistered-dialect)
are passed on; passes are not run: the check is about the input as written.

Files under a directory given with --inputs (such as examples/) have no RUN
lines: each is one chunk that must verify.

Usage: roundtrip.py KAVRA_OPT TEST_DIR [--inputs DIR]... [-j N] [-v]
"""

import argparse
import concurrent.futures
import difflib
import os
import re
import subprocess
import sys
import tempfile

SPLIT_MARKER = re.compile(r"^// -----\s*$", re.M)
PARSE_FLAGS = ("--allow-unregistered-dialect", "-allow-unregistered-dialect")
UNVERIFIED_FLAG = "--mlir-very-unsafe-disable-verifier-on-parsing"


def run_lines(text):
    lines = []
    for line in text.splitlines():
        m = re.match(r"^\s*//\s*RUN:(.*)$", line)
        if m:
            lines.append(m.group(1).strip())
    # Join continuation lines ending in a backslash.
    joined, cur = [], ""
    for line in lines:
        if line.endswith("\\"):
            cur += line[:-1] + " "
        else:
            joined.append(cur + line)
            cur = ""
    if cur:
        joined.append(cur)
    return joined


def chunks_to_check(path):
    """Returns (extra flags, [(chunk index, text)]) or None to skip the file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    runs = [r for r in run_lines(text) if "kavra-opt" in r]
    if not runs:
        return None
    for r in runs:
        if re.search(r"(^|\|)\s*not\s+(--crash\s+)?kavra-opt\b", r) and \
                "verify-diagnostics" not in r:
            return None
        if UNVERIFIED_FLAG in r.split():
            return None
    split = any("split-input-file" in r for r in runs)
    flags = sorted({f for r in runs for f in PARSE_FLAGS if f in r.split()})
    flags = ["--allow-unregistered-dialect"] if flags else []
    pieces = SPLIT_MARKER.split(text) if split else [text]
    out = []
    for i, piece in enumerate(pieces):
        if "expected-error" in piece:
            continue
        out.append((i, piece))
    return flags, out


class Failure(Exception):
    pass


def opt(kavra_opt, args, data, what):
    proc = subprocess.run([kavra_opt] + args, input=data, capture_output=True,
                          timeout=120)
    if proc.returncode != 0:
        raise Failure("%s: kavra-opt %s exited with %d:\n%s" %
                      (what, " ".join(args), proc.returncode,
                       proc.stderr.decode(errors="replace")))
    return proc.stdout


def same(a, b, what_a, what_b):
    if a == b:
        return
    diff = difflib.unified_diff(
        a.decode(errors="replace").splitlines(),
        b.decode(errors="replace").splitlines(), what_a, what_b, lineterm="")
    raise Failure("%s differs from %s:\n%s" % (what_b, what_a, "\n".join(diff)))


def check_chunk(kavra_opt, flags, text):
    src = text.encode()
    base = flags + ["-", "-o", "-"]
    # ir(y) is y in the generic form without aliases, which writes everything
    # an operation holds: what a custom printer leaves out shows up as a
    # difference from ir(x) even when printing is a fixed point.
    ir = base + ["--mlir-print-op-generic", "--mlir-print-local-scope"]
    x_ir = opt(kavra_opt, ir, src, "generic local-scope print")

    def same_ir(data, what):
        same(x_ir, opt(kavra_opt, ir, data, "generic local-scope print of " +
                       what), "ir(x)", "ir(%s)" % what)

    p1 = opt(kavra_opt, base, src, "parse and print")
    same_ir(p1, "print(x)")
    p2 = opt(kavra_opt, base, p1, "re-parse of the printed form")
    same(p1, p2, "print(x)", "print(print(x))")

    g1 = opt(kavra_opt, base + ["--mlir-print-op-generic"], src, "generic print")
    same(p1, opt(kavra_opt, base, g1, "parse of the generic form"),
         "print(x)", "print(generic(x))")
    same(g1, opt(kavra_opt, base + ["--mlir-print-op-generic"], g1,
                 "generic re-print"), "generic(x)", "generic(generic(x))")
    same_ir(g1, "generic(x)")

    l1 = opt(kavra_opt, base + ["--mlir-print-local-scope"], src,
             "local-scope print")
    same(p1, opt(kavra_opt, base, l1, "parse of the local-scope form"),
         "print(x)", "print(local_scope(x))")
    same_ir(l1, "local_scope(x)")

    for version in (None, 5):
        extra = ["--emit-bytecode"]
        name = "bytecode"
        if version is not None:
            extra.append("--emit-bytecode-version=%d" % version)
            name += " v%d" % version
        bc = opt(kavra_opt, base + extra, src, "%s write" % name)
        same(p1, opt(kavra_opt, base, bc, "%s read" % name),
             "print(x)", "print(%s(x))" % name)
        same_ir(bc, "%s(x)" % name)

    opt(kavra_opt, base + ["--verify-roundtrip"], src, "--verify-roundtrip")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("kavra_opt")
    ap.add_argument("test_dir")
    ap.add_argument("--inputs", action="append", default=[],
                    help="directory of plain inputs that must all verify")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 1)
    ap.add_argument("-v", action="store_true", help="list every chunk checked")
    args = ap.parse_args()

    jobs = []
    for root, dirs, files in os.walk(args.test_dir):
        dirs[:] = sorted(d for d in dirs if d not in ("consumer",))
        for name in sorted(files):
            if not name.endswith(".mlir"):
                continue
            path = os.path.join(root, name)
            found = chunks_to_check(path)
            if found is None:
                continue
            flags, chunks = found
            for index, text in chunks:
                rel = os.path.relpath(path, args.test_dir)
                jobs.append(("%s#%d" % (rel, index), flags, text))

    for directory in args.inputs:
        for root, dirs, files in os.walk(directory):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".mlir"):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8") as f:
                        jobs.append((os.path.relpath(path, directory), [],
                                     f.read()))

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        futures = {pool.submit(check_chunk, args.kavra_opt, flags, text): name
                   for name, flags, text in jobs}
        for fut in concurrent.futures.as_completed(futures):
            name = futures[fut]
            try:
                fut.result()
                if args.v:
                    print("ok: %s" % name)
            except Failure as e:
                failed.append(name)
                print("FAIL: %s\n%s\n" % (name, e))
            except subprocess.TimeoutExpired as e:
                failed.append(name)
                print("FAIL: %s\ntimed out: %s\n" % (name, e))
    print("round-trip: %d chunks checked" % len(jobs))
    print("%d passed, %d failed" % (len(jobs) - len(failed), len(failed)))
    if not jobs:
        print("no chunk to check under %s" % args.test_dir)
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
