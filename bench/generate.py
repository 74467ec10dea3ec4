#!/usr/bin/env python3
"""Generates large modules for the kavra benchmarks.

Two shapes of the same size:
  kavra     many functions whose signatures carry sparse tensors and storage
            specifiers; half of the functions use an encoding of their own
            (block-sparse maps with distinct block sizes and widths, slices),
            the others one of a few shared encodings; the bodies mix arith
            with kavra operations (storage specifier get/set, convert,
            number_of_entries).
  baseline  the same functions with plain tensors and index values, and an
            arith operation in place of each kavra operation: only builtin,
            func and arith IR, the same number of operations per function.

Usage: generate.py --kind kavra|baseline --lines N -o FILE
Prints a JSON line with the counts (functions, operations, lines).
"""

import argparse
import json
import sys

SHARED = [
    "{ map = (i, j) -> (i : dense, j : compressed), posWidth = 32, crdWidth = 32 }",
    "{ map = (i, j) -> (i : compressed, j : compressed) }",
    "{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }",
    "{ map = (i, j) -> (j : dense, i : compressed), crdWidth = 16 }",
]
WIDTHS = [0, 8, 16, 32, 64]
SHAPE = "64x64xf64"


def distinct_encoding(k):
    """The k-th encoding of its own; different k give different encodings."""
    if k % 8 == 7:
        return ("{ map = (i : #kavra<slice(%d, ?, 1)>, j) -> "
                "(i : dense, j : compressed) }" % (k // 8))
    b1 = 2 + k % 64
    b2 = 2 + (k // 64) % 64
    pw = WIDTHS[(k // 4096) % 5]
    cw = WIDTHS[(k // 20480) % 5]
    text = ("{ map = (i, j) -> (i floordiv %d : dense, j floordiv %d : "
            "compressed, i mod %d : dense, j mod %d : dense)" % (b1, b2, b1, b2))
    if pw:
        text += ", posWidth = %d" % pw
    if cw:
        text += ", crdWidth = %d" % cw
    return text + " }"


FUNC_LINES = 11   # lines of one function below
FUNC_OPS = 8      # operations in its body besides the return


def kavra_function(n, enc):
    t = "tensor<%s, #%s>" % (SHAPE, enc)
    s = "!kavra.storage_specifier<#%s>" % enc
    csr = "tensor<%s, #shared0>" % SHAPE
    return "\n".join([
        "func.func @f%d(%%t: %s, %%s: %s, %%x: index) -> (index, %s) {" % (n, t, s, csr),
        "  %%c = arith.constant %d : index" % n,
        "  %%0 = kavra.storage_specifier.get %%s lvl_sz at 1 : %s" % s,
        "  %1 = arith.addi %0, %c : index",
        "  %%2 = kavra.storage_specifier.set %%s val_mem_sz with %%1 : %s" % s,
        "  %%3 = kavra.storage_specifier.get %%2 lvl_sz at 0 : %s" % s,
        "  %%4 = kavra.convert %%t : %s to %s" % (t, csr),
        "  %%6 = kavra.number_of_entries %%t : %s" % t,
        "  %5 = arith.muli %3, %6 : index",
        "  return %%5, %%4 : index, %s" % csr,
        "}"])


def baseline_function(n):
    t = "tensor<%s>" % SHAPE
    return "\n".join([
        "func.func @f%d(%%t: %s, %%s: index, %%x: index) -> (index, %s) {" % (n, t, t),
        "  %%c = arith.constant %d : index" % n,
        "  %0 = arith.addi %s, %c : index",
        "  %1 = arith.addi %0, %c : index",
        "  %2 = arith.subi %s, %1 : index",
        "  %3 = arith.addi %2, %c : index",
        "  %%4 = arith.addf %%t, %%t : %s" % t,
        "  %6 = arith.subi %x, %c : index",
        "  %5 = arith.muli %3, %6 : index",
        "  return %%5, %%4 : index, %s" % t,
        "}"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kind", choices=["kavra", "baseline"], required=True)
    ap.add_argument("--lines", type=int, required=True)
    ap.add_argument("-o", "--output", required=True)
    args = ap.parse_args()

    # Each function takes FUNC_LINES lines; in the kavra module every other
    # function also has an alias line for its own encoding.
    per_function = FUNC_LINES + (0.5 if args.kind == "kavra" else 0)
    functions = max(1, int(args.lines / per_function))
    lines = 0
    with open(args.output, "w") as out:
        if args.kind == "kavra":
            for i, text in enumerate(SHARED):
                out.write("#shared%d = #kavra.encoding<%s>\n" % (i, text))
                lines += 1
            for k in range(0, functions, 2):
                out.write("#own%d = #kavra.encoding<%s>\n" %
                          (k // 2, distinct_encoding(k // 2)))
                lines += 1
        for n in range(functions):
            if args.kind == "kavra":
                enc = ("own%d" % (n // 2)) if n % 2 == 0 else \
                    "shared%d" % (n % len(SHARED))
                out.write(kavra_function(n, enc) + "\n")
            else:
                out.write(baseline_function(n) + "\n")
            lines += FUNC_LINES
    json.dump({"kind": args.kind, "functions": functions,
               "operations": functions * (FUNC_OPS + 2) + 1,
               "lines": lines}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
