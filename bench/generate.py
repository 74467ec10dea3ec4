#!/usr/bin/env python3
"""Generates large modules for the kavra benchmarks.

Three shapes of the same size:
  kavra     many functions whose signatures carry sparse tensors and storage
            specifiers; half of the functions use an encoding of their own
            (block-sparse maps with distinct block sizes and widths, slices),
            the others one of a few shared encodings; the bodies mix arith
            with kavra operations (storage specifier get/set, convert,
            number_of_entries).
  baseline  the same module in builtin, func and arith IR only, with the same
            number of operations, types and attributes: every encoding becomes
            a builtin dictionary of its parameters (the map as an affine map,
            the level formats, the widths, the slice), carried by the tensor
            types in the same places, distinct and shared alike; a storage
            specifier becomes a tensor of index with the same attribute, and
            each kavra operation an arith operation that names as many of
            those types.
  plain     the same functions with plain tensors (no encoding) and index
            values: as many operations, but no attributes in the types.

Usage: generate.py --kind kavra|baseline|plain --lines N -o FILE
Prints a JSON line with the counts (functions, operations, lines).
"""

import argparse
import json
import sys

# An encoding: (dimension variables with their slices, level expressions
# with their formats, widths). Rendered as kavra text or as a builtin
# dictionary of the same parameters.
SHARED = [
    (["i", "j"], [("i", "dense"), ("j", "compressed")], 32, 32),
    (["i", "j"], [("i", "compressed"), ("j", "compressed")], 0, 0),
    (["i", "j"], [("i", "compressed(nonunique)"), ("j", "singleton")], 0, 0),
    (["i", "j"], [("j", "dense"), ("i", "compressed")], 0, 16),
]
WIDTHS = [0, 8, 16, 32, 64]
SHAPE = "64x64xf64"
# The level-type words of the formats used here.
FORMAT_WORDS = {"dense": 0x10000, "compressed": 0x20000,
                "compressed(nonunique)": 0x20001, "singleton": 0x80000}


def distinct_encoding(k):
    """The k-th encoding of its own; different k give different encodings."""
    if k % 8 == 7:
        return (["i : #kavra<slice(%d, ?, 1)>" % (k // 8), "j"],
                [("i", "dense"), ("j", "compressed")], 0, 0)
    b1 = 2 + k % 64
    b2 = 2 + (k // 64) % 64
    pw = WIDTHS[(k // 4096) % 5]
    cw = WIDTHS[(k // 20480) % 5]
    return (["i", "j"],
            [("i floordiv %d" % b1, "dense"), ("j floordiv %d" % b2, "compressed"),
             ("i mod %d" % b1, "dense"), ("j mod %d" % b2, "dense")], pw, cw)


def kavra_encoding(enc):
    dims, lvls, pw, cw = enc
    text = "{ map = (%s) -> (%s)" % (
        ", ".join(dims), ", ".join("%s : %s" % lvl for lvl in lvls))
    if pw:
        text += ", posWidth = %d" % pw
    if cw:
        text += ", crdWidth = %d" % cw
    return "#kavra.encoding<%s }>" % text


def builtin_encoding(enc):
    """The encoding's parameters as a builtin dictionary attribute."""
    dims, lvls, pw, cw = enc
    names = [d.split(" ")[0] for d in dims]
    entries = []
    if pw or cw:
        entries.append("crdWidth = %d : i32" % cw)
    entries.append("lvls = array<i64: %s>" %
                   ", ".join(str(FORMAT_WORDS[f]) for _, f in lvls))
    entries.append("map = affine_map<(%s) -> (%s)>" % (
        ", ".join(names), ", ".join(e for e, _ in lvls)))
    if pw or cw:
        entries.append("posWidth = %d : i32" % pw)
    slices = [d.split("slice")[1].rstrip(">") for d in dims if "slice" in d]
    if slices:
        entries.append("slice = array<i64: %s>" %
                       slices[0].strip("()").replace("?", "-1"))
    return "{%s}" % ", ".join(entries)


FUNC_LINES = 11   # lines of one function below
FUNC_OPS = 8      # operations in its body besides the return


def function(n, t, s, result, body):
    """Function n: arguments of types t, s and index, results index and
    result; its constant, the seven operations of body, and the return of %5
    and %4."""
    return "\n".join(
        ["func.func @f%d(%%t: %s, %%s: %s, %%x: index) -> (index, %s) {" %
         (n, t, s, result),
         "  %%c = arith.constant %d : index" % n] +
        ["  " + line for line in body] +
        ["  return %%5, %%4 : index, %s" % result, "}"])


def kavra_function(n, enc):
    t = "tensor<%s, #%s>" % (SHAPE, enc)
    s = "!kavra.storage_specifier<#%s>" % enc
    csr = "tensor<%s, #shared0>" % SHAPE
    return function(n, t, s, csr, [
        "%%0 = kavra.storage_specifier.get %%s lvl_sz at 1 : %s" % s,
        "%1 = arith.addi %0, %c : index",
        "%%2 = kavra.storage_specifier.set %%s val_mem_sz with %%1 : %s" % s,
        "%%3 = kavra.storage_specifier.get %%2 lvl_sz at 0 : %s" % s,
        "%%4 = kavra.convert %%t : %s to %s" % (t, csr),
        "%%6 = kavra.number_of_entries %%t : %s" % t,
        "%5 = arith.muli %3, %6 : index"])


def baseline_function(n, enc):
    # Each kavra operation becomes an arith operation that names the same
    # types: the specifier's for get and set, the two tensors' for convert.
    t = "tensor<%s, #%s>" % (SHAPE, enc)
    s = "tensor<4xindex, #%s>" % enc
    r = "tensor<%s, #%s>" % (SHAPE.replace("f64", "i64"), enc)
    return function(n, t, s, r, [
        "%%0 = arith.addi %%s, %%s : %s" % s,
        "%1 = arith.addi %x, %c : index",
        "%%2 = arith.subi %%0, %%s : %s" % s,
        "%%3 = arith.muli %%2, %%s : %s" % s,
        "%%4 = arith.bitcast %%t : %s to %s" % (t, r),
        "%%6 = arith.negf %%t : %s" % t,
        "%5 = arith.muli %1, %x : index"])


def plain_function(n):
    t = "tensor<%s>" % SHAPE
    return function(n, t, "index", t, [
        "%0 = arith.addi %s, %c : index",
        "%1 = arith.addi %0, %c : index",
        "%2 = arith.subi %s, %1 : index",
        "%3 = arith.addi %2, %c : index",
        "%%4 = arith.addf %%t, %%t : %s" % t,
        "%6 = arith.subi %x, %c : index",
        "%5 = arith.muli %3, %6 : index"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kind", choices=["kavra", "baseline", "plain"],
                    required=True)
    ap.add_argument("--lines", type=int, required=True)
    ap.add_argument("-o", "--output", required=True)
    args = ap.parse_args()

    # Each function takes FUNC_LINES lines; in the kavra module and its
    # baseline every other function also has an alias line for its own
    # encoding.
    with_encodings = args.kind != "plain"
    per_function = FUNC_LINES + (0.5 if with_encodings else 0)
    functions = max(1, int(args.lines / per_function))
    render = kavra_encoding if args.kind == "kavra" else builtin_encoding
    lines = 0
    with open(args.output, "w") as out:
        if with_encodings:
            for i, enc in enumerate(SHARED):
                out.write("#shared%d = %s\n" % (i, render(enc)))
                lines += 1
            for k in range(0, functions, 2):
                out.write("#own%d = %s\n" %
                          (k // 2, render(distinct_encoding(k // 2))))
                lines += 1
        for n in range(functions):
            enc = ("own%d" % (n // 2)) if n % 2 == 0 else \
                "shared%d" % (n % len(SHARED))
            if args.kind == "kavra":
                out.write(kavra_function(n, enc) + "\n")
            elif args.kind == "baseline":
                out.write(baseline_function(n, enc) + "\n")
            else:
                out.write(plain_function(n) + "\n")
            lines += FUNC_LINES
    json.dump({"kind": args.kind, "functions": functions,
               "operations": functions * (FUNC_OPS + 2) + 1,
               "lines": lines}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
