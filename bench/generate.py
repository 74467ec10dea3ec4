#!/usr/bin/env python3
"""Generates the modules of the kavra benchmark.

One generator writes three modules of the same operations, operation for
operation and region for region; they differ in the dialect that states the
sparse storage:

  kavra  functions over sparse tensors of nine formats (CSR, CSC, DCSR, COO,
         COO with struct-of-arrays coordinates, BSR, 2:4, batched, 3-d) that
         use every family of kavra operations: buffer accessors, level and
         entry queries, storage specifiers, assemble/disassemble and convert,
         iteration spaces with iterate and coiterate loops and extract_value,
         and the unary/binary/reduce semiring regions, so that the module has
         every kavra type (encodings, storage specifiers, iteration spaces,
         iterators).
  dict   the reference: the same functions in func, arith, scf and tensor,
         with every encoding written as a builtin dictionary of its
         parameters (level formats, map, widths, slices) on the same tensor
         types; a storage specifier becomes a tensor of index that carries
         the dictionary.
  plain  the same reference with builtin tensors without encoding.

Each kavra operation has one reference operation of the same operand,
result and region shape:
  lvl                        tensor.dim
  number_of_entries          tensor.rank
  positions, coordinates,    tensor.collapse_shape (one tensor in, one
  values                     shaped result, one attribute, the result type
                             checked against the operand type)
  storage_specifier.init     tensor.empty
  storage_specifier.get/set  tensor.extract / tensor.insert
  convert                    tensor.cast
  assemble, disassemble      builtin.unrealized_conversion_cast (the only
                             framework operation of many operands and
                             results of any type)
  extract_iteration_space    tensor.dim (the loop bound)
  iterate                    scf.for (carried values, one block)
  extract_value              tensor.extract
  coiterate with 3 cases     scf.index_switch with 2 cases and a default
  unary (2 regions)          scf.if with an else region
  binary (3 regions)         scf.index_switch with 2 cases and a default
  reduce (1 region)          scf.execute_region
  yield                      scf.yield
The semiring regions of kavra take block arguments where the reference
regions use the values of the enclosing block; every other operation,
constant and return is the same in all three modules.

Cases (--case):
  realistic      (default) a handful of shared encodings, one per format,
                 used by half of the functions; the other half cycles through
                 --distinct encodings of their own (default: one per eight
                 functions): block sizes, n:m ratios, widths and slices;
  many-distinct  every function has an encoding of its own;
  one-shared     one CSR encoding on tensor types of many distinct shapes,
                 so that each function's tensor type is a new type;
  nested         each function nests iterate loops --depth deep (default
                 50) over one iteration space.

Usage: generate.py --kind kavra|dict|plain --ops N [--case CASE]
                   [--distinct K] [--depth D] -o FILE
Writes functions until the module has at least N operations and prints a
JSON line with the counts (functions, operations, encodings, lines).
"""

import argparse
import io
import json
import sys

# The level-type words of the formats and properties, as the builtin
# dictionary of the reference writes them.
FORMAT_WORDS = {"dense": 0x10000, "batch": 0x20000, "compressed": 0x40000,
                "singleton": 0x80000, "loose_compressed": 0x100000}
PROPERTY_WORDS = {"nonunique": 0x1, "nonordered": 0x2, "soa": 0x4}
WIDTHS = [0, 8, 16, 32, 64]

# The storage of each format: dimension names, levels (expression, level
# type; the block and n:m formats build theirs from their variant), the
# shape its tensors get, and the storage fields in order, each (kind, level)
# with kind pos, crd or aos (the shared coordinates of an array-of-structs
# COO run, a buffer of rank 2). pos_lvl and crd_lvl name the levels whose
# positions and coordinates the buffer accessors read (pos_lvl None: the
# format has no positions buffer); batch counts the leading batch levels,
# whose sizes lead every buffer's shape; aos marks the coordinates that the
# accessor gives as a strided view of the shared buffer.
FORMATS = {
    "csr": dict(dims=["i", "j"], lvls=[("i", "dense"), ("j", "compressed")],
                shape=[64, 64], fields=[("pos", 1), ("crd", 1)],
                pos_lvl=1, crd_lvl=1),
    "csc": dict(dims=["i", "j"], lvls=[("j", "dense"), ("i", "compressed")],
                shape=[64, 64], fields=[("pos", 1), ("crd", 1)],
                pos_lvl=1, crd_lvl=1),
    "dcsr": dict(dims=["i", "j"],
                 lvls=[("i", "compressed"), ("j", "compressed")],
                 shape=[64, 64],
                 fields=[("pos", 0), ("crd", 0), ("pos", 1), ("crd", 1)],
                 pos_lvl=1, crd_lvl=0),
    "coo": dict(dims=["i", "j"],
                lvls=[("i", "compressed(nonunique)"), ("j", "singleton")],
                shape=[64, 64], fields=[("pos", 0), ("aos", 0)],
                pos_lvl=0, crd_lvl=1, aos=True),
    "coo_soa": dict(dims=["i", "j"],
                    lvls=[("i", "compressed(nonunique)"),
                          ("j", "singleton(soa)")],
                    shape=[64, 64],
                    fields=[("pos", 0), ("crd", 0), ("crd", 1)],
                    pos_lvl=0, crd_lvl=1),
    "bsr": dict(dims=["i", "j"], block=True, shape=[64, 64],
                fields=[("pos", 1), ("crd", 1)], pos_lvl=1, crd_lvl=1),
    "nm": dict(dims=["i", "j"], nm=True, shape=[64, 64],
               fields=[("crd", 2)], pos_lvl=None, crd_lvl=2),
    "batched": dict(dims=["b", "i", "j"],
                    lvls=[("b", "batch"), ("i", "dense"), ("j", "compressed")],
                    shape=[4, 16, 16], fields=[("pos", 2), ("crd", 2)],
                    pos_lvl=2, crd_lvl=2, batch=1),
    "3d": dict(dims=["i", "j", "k"],
               lvls=[("i", "dense"), ("j", "compressed"),
                     ("k", "compressed")],
               shape=[16, 16, 16],
               fields=[("pos", 1), ("crd", 1), ("pos", 2), ("crd", 2)],
               pos_lvl=2, crd_lvl=1),
}
FORMAT_ORDER = list(FORMATS)


class Encoding:
    """One encoding: a format with its variant parameters (block sizes or
    n:m ratio, widths, a slice offset), rendered as kavra text or as the
    builtin dictionary of its parameters."""

    def __init__(self, name, fmt, pw=0, cw=0, blocks=(2, 3), nm=(2, 4),
                 slice_offset=None):
        self.name, self.fmt = name, fmt
        f = FORMATS[fmt]
        self.dims = f["dims"]
        self.pw, self.cw, self.slice_offset = pw, cw, slice_offset
        if f.get("block"):
            b1, b2 = blocks
            self.lvls = [("i floordiv %d" % b1, "dense"),
                         ("j floordiv %d" % b2, "compressed"),
                         ("i mod %d" % b1, "dense"),
                         ("j mod %d" % b2, "dense")]
        elif f.get("nm"):
            n, m = nm
            self.lvls = [("i", "dense"), ("j floordiv %d" % m, "dense"),
                         ("j mod %d" % m, "structured[%d, %d]" % (n, m))]
        else:
            self.lvls = f["lvls"]
        self.shape = f["shape"]
        self.fields = f["fields"]
        self.pos_lvl, self.crd_lvl = f["pos_lvl"], f["crd_lvl"]
        self.aos = f.get("aos", False)
        self.batch = f.get("batch", 0)

    @property
    def rank(self):
        return len(self.dims)

    @property
    def lvl_rank(self):
        return len(self.lvls)

    def kavra_text(self):
        dims = list(self.dims)
        if self.slice_offset is not None:
            dims[0] += " : #kavra<slice(%d, ?, 1)>" % self.slice_offset
        text = "{ map = (%s) -> (%s)" % (
            ", ".join(dims), ", ".join("%s : %s" % l for l in self.lvls))
        if self.pw:
            text += ", posWidth = %d" % self.pw
        if self.cw:
            text += ", crdWidth = %d" % self.cw
        return "#kavra.encoding<%s }>" % text

    def dict_text(self):
        # The same parameters under sorted keys (the order in which a
        # dictionary is stored, so that parsing it sorts nothing).
        rename = {d: "d%d" % k for k, d in enumerate(self.dims)}

        def expr(e):
            return " ".join(rename.get(tok, tok) for tok in e.split(" "))

        entries = []
        if self.cw:
            entries.append("crdWidth = %d : i32" % self.cw)
        entries.append("lvls = array<i64: %s>" %
                       ", ".join(str(level_word(t)) for _, t in self.lvls))
        entries.append("map = affine_map<(%s) -> (%s)>" % (
            ", ".join(rename[d] for d in self.dims),
            ", ".join(expr(e) for e, _ in self.lvls)))
        if self.pw:
            entries.append("posWidth = %d : i32" % self.pw)
        if self.slice_offset is not None:
            entries.append("slice = array<i64: %d, -1, 1>" % self.slice_offset)
        return "{%s}" % ", ".join(entries)


def level_word(text):
    """The 64-bit level-type word of a level type's text."""
    name, _, rest = text.partition("(")
    if name.startswith("structured"):
        n, m = (int(x) for x in name[len("structured["):-1].split(","))
        return 0x200000 | (n << 32) | (m << 40)
    word = FORMAT_WORDS[name]
    for prop in filter(None, rest.rstrip(")").split(",")):
        word |= PROPERTY_WORDS[prop.strip()]
    return word


def shared_encodings():
    """One encoding per format, shared by many functions."""
    return [Encoding("s_" + fmt, fmt) for fmt in FORMAT_ORDER]


def distinct_encoding(k):
    """The k-th encoding of its own; different k give different encodings.
    The format cycles; the widths, then the block sizes, n:m ratio or slice
    offset of the format make the variant."""
    fmt = FORMAT_ORDER[k % len(FORMAT_ORDER)]
    # Variant 0 would be the shared encoding of the format.
    v = k // len(FORMAT_ORDER) + 1
    pw, cw = WIDTHS[v % 5], WIDTHS[(v // 5) % 5]
    extra = v // 25
    name = "e%d" % k
    if fmt == "bsr":
        return Encoding(name, fmt, pw, cw,
                        blocks=(2 + extra % 120, 2 + extra // 120 + (v % 25)))
    if fmt == "nm":
        m = 4 + extra % 60
        return Encoding(name, fmt, pw, cw, nm=(1 + (extra // 60) % (m - 1), m))
    # Other formats: a slice of the first dimension tells the variants apart
    # once the widths are used up.
    return Encoding(name, fmt, pw, cw,
                    slice_offset=extra - 1 if extra else None)


class Module:
    """Writes one module of the chosen kind and counts its operations."""

    def __init__(self, kind, out):
        self.kind, self.out = kind, out
        self.kavra = kind == "kavra"
        self.ops = 1  # the module
        self.lines = 0
        self.fn = []
        # The encodings that the functions name, in order of first use:
        # their aliases head the module.
        self.used = {}

    # Types. ---------------------------------------------------------------
    def tensor(self, shape, enc, elt="f64"):
        dims = "".join("%dx" % d for d in shape)
        if enc is not None:
            self.used[enc.name] = enc
        if enc is None or self.kind == "plain":
            return "tensor<%s%s>" % (dims, elt)
        return "tensor<%s%s, #%s>" % (dims, elt, enc.name)

    def spec(self, enc):
        self.used[enc.name] = enc
        if self.kavra:
            return "!kavra.storage_specifier<#%s>" % enc.name
        return self.tensor([6], enc, "index")

    def space(self, enc, lo, hi, kind="iter_space"):
        lvls = "%d" % lo if hi == lo + 1 else "%d to %d" % (lo, hi)
        return "!kavra.%s<#%s, lvls = %s>" % (kind, enc.name, lvls)

    # Text. ----------------------------------------------------------------
    def op(self, indent, kavra, ref):
        """One operation: its kavra text or its reference text."""
        self.ops += 1
        self.fn.append("  " * indent + (kavra if self.kavra else ref))

    def raw(self, indent, kavra, ref=None):
        """A line that is no operation (a block label, a case, a brace);
        ref None: the same text in the reference, "" for no line there."""
        text = kavra if self.kavra else (kavra if ref is None else ref)
        if text:
            self.fn.append("  " * indent + text)

    def flush(self):
        self.out.write("\n".join(self.fn) + "\n")
        self.lines += len(self.fn)
        self.fn = []

    def alias(self, enc):
        if self.kind != "plain":
            self.out.write("#%s = %s\n" % (
                enc.name, enc.kavra_text() if self.kavra else enc.dict_text()))
            self.lines += 1

    # Functions. -----------------------------------------------------------
    def buffer_type(self, enc, what, lvl):
        """The kavra type of a buffer accessor's result."""
        width = {"pos": enc.pw, "crd": enc.cw}.get(what)
        elt = "f64" if what == "val" else ("i%d" % width if width else "index")
        batch = "".join("%dx" % d for d in enc.shape[:enc.batch])
        layout = ""
        if what == "crd" and enc.aos:
            layout = ", strided<[?], offset: ?>"
        return "memref<%s?x%s%s>" % (batch, elt, layout)

    def collapse(self, enc, shape):
        """The reference's collapse of a tensor to its buffer shape: the
        batch dimensions kept, the others collapsed into one."""
        groups = [[d] for d in range(enc.batch)] + \
            [list(range(enc.batch, enc.rank))]
        size = 1
        for d in shape[enc.batch:]:
            size *= d
        return ("[%s]" % ", ".join("[%s]" % ", ".join(str(d) for d in g)
                                   for g in groups),
                self.tensor(shape[:enc.batch] + [size], None))

    def buffers_function(self, n, enc, shape):
        """Buffer accessors, level and entry queries, storage specifiers."""
        t, s = self.tensor(shape, enc), self.spec(enc)
        assoc, flat = self.collapse(enc, shape)
        results = []
        accessors = []
        if enc.pos_lvl is not None:
            accessors.append(("positions", "pos", enc.pos_lvl))
        accessors += [("coordinates", "crd", enc.crd_lvl),
                      ("values", "val", None)]
        for _, what, lvl in accessors:
            results.append(self.buffer_type(enc, what, lvl) if self.kavra
                           else flat)
        self.raw(0, "func.func @f%d(%%t: %s, %%s: %s, %%x: index) -> "
                 "(index, index, %s, %s) {" % (n, t, s, ", ".join(results), s))
        self.op(1, "%c0 = arith.constant 0 : index",
                "%c0 = arith.constant 0 : index")
        self.op(1, "%c1 = arith.constant 1 : index",
                "%c1 = arith.constant 1 : index")
        self.op(1, "%%n = kavra.lvl %%t, %%c1 : %s" % t,
                "%%n = tensor.dim %%t, %%c1 : %s" % t)
        names = []
        for k, (name, what, lvl) in enumerate(accessors):
            level = "" if lvl is None else " {level = %d : index}" % lvl
            self.op(1, "%%b%d = kavra.%s %%t%s : %s to %s" % (
                k, name, level, t, results[k]),
                "%%b%d = tensor.collapse_shape %%t %s : %s into %s" % (
                    k, assoc, t, flat))
            names.append("%%b%d" % k)
        self.op(1, "%%e = kavra.number_of_entries %%t : %s" % t,
                "%%e = tensor.rank %%t : %s" % t)
        self.op(1, "%%g = kavra.storage_specifier.get %%s lvl_sz at 0 : %s" % s,
                "%%g = tensor.extract %%s[%%c0] : %s" % s)
        self.op(1, "%sum = arith.addi %g, %e : index",
                "%sum = arith.addi %g, %e : index")
        self.op(1, "%%i = kavra.storage_specifier.init : %s" % s,
                "%%i = tensor.empty() : %s" % s)
        self.op(1, "%%u = kavra.storage_specifier.set %%i val_mem_sz with "
                "%%sum : %s" % s,
                "%%u = tensor.insert %%sum into %%i[%%c1] : %s" % s)
        self.op(1, "return %%n, %%sum, %s, %%u : index, index, %s, %s" % (
            ", ".join(names), ", ".join(results), s),
            "return %%n, %%sum, %s, %%u : index, index, %s, %s" % (
                ", ".join(names), ", ".join(results), s))
        self.raw(0, "}")

    def semiring(self, indent, v):
        """Unary, binary and reduce on the value %v and the carried %f
        inside a loop body; the result is %rd."""
        self.op(indent, "%%un = kavra.unary %s : f64 to f64" % v,
                "%un = scf.if %true -> (f64) {")
        self.raw(indent + 1, "present = {", "")
        self.raw(indent + 1, "^bb0(%p: f64):", "")
        self.op(indent + 2, "%q = arith.mulf %p, %p : f64",
                "%%q = arith.mulf %s, %s : f64" % (v, v))
        self.op(indent + 2, "kavra.yield %q : f64", "scf.yield %q : f64")
        self.raw(indent + 1, "}", "} else {")
        self.raw(indent + 1, "absent = {", "")
        self.op(indent + 2, "kavra.yield %one : f64", "scf.yield %one : f64")
        self.raw(indent + 1, "}", "")
        self.raw(indent, "", "}")
        self.op(indent, "%bi = kavra.binary %un, %f : f64, f64 to f64",
                "%bi = scf.index_switch %i -> f64")
        self.raw(indent + 1, "overlap = {", "case 0 {")
        self.raw(indent + 1, "^bb0(%ox: f64, %oy: f64):", "")
        self.op(indent + 2, "%s = arith.addf %ox, %oy : f64",
                "%s = arith.addf %un, %f : f64")
        self.op(indent + 2, "kavra.yield %s : f64", "scf.yield %s : f64")
        self.raw(indent + 1, "}")
        self.raw(indent + 1, "left = {", "case 1 {")
        self.raw(indent + 1, "^bb0(%ll: f64):", "")
        self.op(indent + 2, "kavra.yield %ll : f64", "scf.yield %un : f64")
        self.raw(indent + 1, "}")
        self.raw(indent + 1, "right = {", "default {")
        self.raw(indent + 1, "^bb0(%rr: f64):", "")
        self.op(indent + 2, "%m = arith.negf %rr : f64",
                "%m = arith.negf %f : f64")
        self.op(indent + 2, "kavra.yield %m : f64", "scf.yield %m : f64")
        self.raw(indent + 1, "}")
        self.op(indent, "%rd = kavra.reduce %bi, %un, %one : f64 {",
                "%rd = scf.execute_region -> f64 {")
        self.raw(indent, "^bb0(%ra: f64, %rb: f64):", "")
        self.op(indent + 1, "%w = arith.mulf %ra, %rb : f64",
                "%w = arith.mulf %bi, %un : f64")
        self.op(indent + 1, "kavra.yield %w : f64", "scf.yield %w : f64")
        self.raw(indent, "}")

    def constants(self):
        self.op(1, "%c0 = arith.constant 0 : index",
                "%c0 = arith.constant 0 : index")
        self.op(1, "%c1 = arith.constant 1 : index",
                "%c1 = arith.constant 1 : index")
        self.op(1, "%true = arith.constant true", "%true = arith.constant true")
        self.op(1, "%one = arith.constant 1.0 : f64",
                "%one = arith.constant 1.0 : f64")

    def at(self, crd, dims, used=1):
        """The coordinate list of a loop over dims levels that names the
        first `used` coordinates."""
        return "at(%s)" % ", ".join(
            [crd if k == 0 else "%s%d" % (crd, k) for k in range(used)] +
            ["_"] * (dims - used))

    def iterate_function(self, n, enc, shape):
        """An iterate loop over all levels with extract_value and the
        semiring regions in its body."""
        t = self.tensor(shape, enc)
        lo, hi = 0, enc.lvl_rank
        sp, it = self.space(enc, lo, hi), self.space(enc, lo, hi, "iterator")
        self.raw(0, "func.func @f%d(%%t: %s, %%x: index, %%a: f64) -> "
                 "(index, f64) {" % (n, t))
        self.constants()
        self.op(1, "%%sp = kavra.extract_iteration_space %%t lvls = %d to %d "
                ": %s -> %s" % (lo, hi, t, sp),
                "%%sp = tensor.dim %%t, %%c0 : %s" % t)
        self.op(1, "%%r:2 = kavra.iterate %%it in %%sp %s iter_args(%%acc = "
                "%%x, %%f = %%a) : %s -> (index, f64) {" % (
                    self.at("%i", hi - lo), sp),
                "%r:2 = scf.for %i = %c0 to %sp step %c1 iter_args(%acc = "
                "%x, %f = %a) -> (index, f64) {")
        self.op(2, "%n = arith.addi %acc, %i : index",
                "%n = arith.addi %acc, %i : index")
        self.op(2, "%%v = kavra.extract_value %%t at %%it : %s, %s" % (t, it),
                "%%v = tensor.extract %%t[%s] : %s" % (
                    ", ".join(["%i"] * enc.rank), t))
        self.semiring(2, "%v")
        self.op(2, "kavra.yield %n, %rd : index, f64",
                "scf.yield %n, %rd : index, f64")
        self.raw(1, "}")
        self.op(1, "return %r#0, %r#1 : index, f64",
                "return %r#0, %r#1 : index, f64")
        self.raw(0, "}")

    def coiterate_function(self, n, enc, shape):
        """A coiterate loop over the first level of two tensors; the case
        where both are present iterates the levels below."""
        t = self.tensor(shape, enc)
        sp = self.space(enc, 0, 1)
        inner = self.space(enc, 1, enc.lvl_rank)
        inner_it = self.space(enc, 1, enc.lvl_rank, "iterator")
        self.raw(0, "func.func @f%d(%%a: %s, %%b: %s, %%x: index) -> index {"
                 % (n, t, t))
        self.op(1, "%c0 = arith.constant 0 : index",
                "%c0 = arith.constant 0 : index")
        self.op(1, "%c1 = arith.constant 1 : index",
                "%c1 = arith.constant 1 : index")
        self.op(1, "%%s0 = kavra.extract_iteration_space %%a lvls = 0 : %s -> %s"
                % (t, sp), "%%s0 = tensor.dim %%a, %%c0 : %s" % t)
        self.op(1, "%%s1 = kavra.extract_iteration_space %%b lvls = 0 : %s -> %s"
                % (t, sp), "%%s1 = tensor.dim %%b, %%c0 : %s" % t)
        self.op(1, "%%r = kavra.coiterate (%%s0, %%s1) at(%%i) iter_args(%%u = "
                "%%x) : (%s, %s) -> index" % (sp, sp),
                "%r = scf.index_switch %s0 -> index")
        self.raw(1, "case %i0, %i1 {", "case 0 {")
        self.op(2, "%%si = kavra.extract_iteration_space %%a at %%i0 lvls = 1 "
                "to %d : %s, %s -> %s" % (enc.lvl_rank, t, sp.replace(
                    "iter_space", "iterator"), inner),
                "%%si = tensor.dim %%a, %%c1 : %s" % t)
        self.op(2, "%%w = kavra.iterate %%j in %%si %s iter_args(%%wa = %%u) "
                ": %s -> index {" % (self.at("%jc", enc.lvl_rank - 1), inner),
                "%w = scf.for %jc = %c0 to %si step %c1 iter_args(%wa = %x) "
                "-> index {")
        self.op(3, "%m = arith.addi %wa, %jc : index",
                "%m = arith.addi %wa, %jc : index")
        self.op(3, "%%v = kavra.extract_value %%a at %%j : %s, %s" % (
            t, inner_it), "%%v = tensor.extract %%a[%s] : %s" % (
                ", ".join(["%jc"] * enc.rank), t))
        self.op(3, "kavra.yield %m : index", "scf.yield %m : index")
        self.raw(2, "}")
        self.op(2, "kavra.yield %w : index", "scf.yield %w : index")
        self.raw(1, "}")
        self.raw(1, "case %i0, _ {", "case 1 {")
        self.op(2, "%n = arith.addi %u, %i : index",
                "%n = arith.addi %x, %s1 : index")
        self.op(2, "kavra.yield %n : index", "scf.yield %n : index")
        self.raw(1, "}")
        self.raw(1, "case _, %i1 {", "default {")
        self.op(2, "kavra.yield %u : index", "scf.yield %x : index")
        self.raw(1, "}")
        self.op(1, "return %r : index", "return %r : index")
        self.raw(0, "}")

    def assembly_function(self, n, enc, shape, target):
        """Assemble a tensor from its buffers, convert it to another
        encoding, and take it apart again."""
        t = self.tensor(shape, enc)
        u = self.tensor(shape, target)
        batch = "".join("%dx" % d for d in enc.shape[:enc.batch])
        bufs = []
        for kind, _ in enc.fields:
            if kind == "pos":
                elt = "i%d" % enc.pw if enc.pw else "index"
                bufs.append("tensor<%s65x%s>" % (batch, elt))
            else:
                elt = "i%d" % enc.cw if enc.cw else "index"
                bufs.append("tensor<%s256x%s%s>" % (
                    batch, "2x" if kind == "aos" else "", elt))
        vals = "tensor<%s256xf64>" % batch
        args = ["%%l%d: %s" % (k, b) for k, b in enumerate(bufs)]
        names = ["%%l%d" % k for k in range(len(bufs))]
        self.raw(0, "func.func @f%d(%s, %%v: %s) -> (%s, index) {" % (
            n, ", ".join(args), vals, u))
        self.op(1, "%%t = kavra.assemble (%s), %%v : (%s), %s to %s" % (
            ", ".join(names), ", ".join(bufs), vals, t),
            "%%t = builtin.unrealized_conversion_cast %s, %%v : %s, %s to %s" % (
                ", ".join(names), ", ".join(bufs), vals, t))
        self.op(1, "%%c = kavra.convert %%t : %s to %s" % (t, u),
                "%%c = tensor.cast %%t : %s to %s" % (t, u))
        k = len(bufs)
        self.op(1, "%%rl:%d, %%rv, %%ll:%d, %%vl = kavra.disassemble %%t : %s "
                "out_lvls(%s : %s) out_vals(%%v : %s) -> (%s), %s, (%s), index"
                % (k, k, t, ", ".join(names), ", ".join(bufs), vals,
                   ", ".join(bufs), vals, ", ".join(["index"] * k)),
                "%%d:%d = builtin.unrealized_conversion_cast %%t, %s, %%v : "
                "%s, %s, %s to %s, %s, %s, index" % (
                    2 * k + 2, ", ".join(names), t, ", ".join(bufs), vals,
                    ", ".join(bufs), vals, ", ".join(["index"] * k)))
        self.op(1, "return %%c, %%vl : %s, index" % u,
                "return %%c, %%d#%d : %s, index" % (2 * k + 1, u))
        self.raw(0, "}")

    def nested_function(self, n, enc, shape, depth):
        """Iterate loops nested `depth` deep over one space of all levels;
        the innermost reads the value."""
        t = self.tensor(shape, enc)
        sp = self.space(enc, 0, enc.lvl_rank)
        it = self.space(enc, 0, enc.lvl_rank, "iterator")
        self.raw(0, "func.func @f%d(%%t: %s, %%x: index, %%y: f64) -> "
                 "(index, f64) {" % (n, t))
        self.op(1, "%c0 = arith.constant 0 : index",
                "%c0 = arith.constant 0 : index")
        self.op(1, "%c1 = arith.constant 1 : index",
                "%c1 = arith.constant 1 : index")
        self.op(1, "%%sp = kavra.extract_iteration_space %%t lvls = 0 to %d : "
                "%s -> %s" % (enc.lvl_rank, t, sp),
                "%%sp = tensor.dim %%t, %%c0 : %s" % t)
        carried = ("%x", "%y")
        for d in range(depth):
            self.op(1 + d, "%%r%d:2 = kavra.iterate %%it%d in %%sp at(%%k%d%s) "
                    "iter_args(%%a%d = %s, %%f%d = %s) : %s -> (index, f64) {"
                    % (d, d, d, ", _" * (enc.lvl_rank - 1), d, carried[0], d,
                       carried[1], sp),
                    "%%r%d:2 = scf.for %%k%d = %%c0 to %%sp step %%c1 "
                    "iter_args(%%a%d = %s, %%f%d = %s) -> (index, f64) {" % (
                        d, d, d, carried[0], d, carried[1]))
            carried = ("%%a%d" % d, "%%f%d" % d)
        last = depth - 1
        self.op(1 + depth, "%%n = arith.addi %%a%d, %%k%d : index" % (
            last, last), "%%n = arith.addi %%a%d, %%k%d : index" % (last, last))
        self.op(1 + depth, "%%v = kavra.extract_value %%t at %%it%d : %s, %s" % (
            last, t, it), "%%v = tensor.extract %%t[%s] : %s" % (
                ", ".join(["%%k%d" % last] * enc.rank), t))
        self.op(1 + depth, "%%g = arith.addf %%f%d, %%v : f64" % last,
                "%%g = arith.addf %%f%d, %%v : f64" % last)
        self.op(1 + depth, "kavra.yield %n, %g : index, f64",
                "scf.yield %n, %g : index, f64")
        for d in range(depth - 1, 0, -1):
            self.raw(1 + d, "}")
            self.op(1 + d, "kavra.yield %%r%d#0, %%r%d#1 : index, f64" % (d, d),
                    "scf.yield %%r%d#0, %%r%d#1 : index, f64" % (d, d))
        self.raw(1, "}")
        self.op(1, "return %r0#0, %r0#1 : index, f64",
                "return %r0#0, %r0#1 : index, f64")
        self.raw(0, "}")

    def function(self, n, enc, shape, template, shared, depth):
        self.ops += 1  # func.func
        if template == "nested":
            self.nested_function(n, enc, shape, depth)
        elif template == "buffers":
            self.buffers_function(n, enc, shape)
        elif template == "iterate":
            self.iterate_function(n, enc, shape)
        elif template == "coiterate":
            self.coiterate_function(n, enc, shape)
        else:
            # Convert to the shared encoding of the same rank, or from that
            # encoding itself to a dense tensor.
            target = shared["csr" if enc.rank == 2 else "3d"]
            self.assembly_function(n, enc, shape,
                                   None if target is enc else target)
        self.flush()


TEMPLATES = ["buffers", "iterate", "coiterate", "assembly"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kind", choices=["kavra", "dict", "plain"],
                    required=True)
    ap.add_argument("--ops", type=int, required=True,
                    help="write functions until the module has this many "
                    "operations")
    ap.add_argument("--case", default="realistic",
                    choices=["realistic", "many-distinct", "one-shared",
                             "nested"])
    ap.add_argument("--distinct", type=int, default=None,
                    help="encodings of their own in the realistic case "
                    "(default: --ops / 200, about one per eight functions)")
    ap.add_argument("--depth", type=int, default=50,
                    help="loop depth of the nested case")
    ap.add_argument("-o", "--output", required=True)
    args = ap.parse_args()

    shared = {e.fmt: e for e in shared_encodings()}
    # About 25 operations make a function: one encoding of its own per
    # eight functions by default.
    distinct = args.distinct if args.distinct is not None else \
        max(1, args.ops // 200)
    own = {}

    def own_encoding(k):
        if k not in own:
            own[k] = distinct_encoding(k)
        return own[k]

    def plan(n):
        """The encoding, shape and template of function n."""
        if args.case == "one-shared":
            # Every function its own shape: a new tensor type each time.
            return shared["csr"], [2 + n % 997, 2 + n // 997], TEMPLATES[n % 4]
        if args.case == "nested":
            enc = shared[FORMAT_ORDER[n % len(FORMAT_ORDER)]]
            return enc, enc.shape, "nested"
        if args.case == "many-distinct":
            enc = own_encoding(n)
        elif n % 2 == 0:
            enc = shared[FORMAT_ORDER[(n // 2) % len(FORMAT_ORDER)]]
        else:
            enc = own_encoding((n // 2) % distinct)
        return enc, enc.shape, TEMPLATES[n % 4]

    # The functions go to memory first: the aliases of the encodings they
    # use come before them in the file.
    body = io.StringIO()
    module = Module(args.kind, body)
    n = 0
    while module.ops < args.ops:
        enc, shape, template = plan(n)
        module.function(n, enc, shape, template, shared, args.depth)
        n += 1
    with open(args.output, "w") as out:
        module.out = out
        for enc in module.used.values():
            module.alias(enc)
        out.write(body.getvalue())
    json.dump({"kind": args.kind, "case": args.case, "functions": n,
               "operations": module.ops, "encodings": len(module.used),
               "lines": module.lines}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
