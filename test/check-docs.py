#!/usr/bin/env python3
"""Builds the dialect reference and checks what it holds.

  1. `cmake --build BUILD --target kavra-doc` succeeds (the generator and the
     post-processing of its output run, or are up to date);
  2. the reference has the dialect's title and the sections Operations,
     Attributes, Types and Enums;
  3. every operation that the generated operation declarations define has
     its section, headed with its name and C++ class, with at least one
     example; where the class is not the operation's name in CamelCase with
     "Op" (`ToPositionsOp` for kavra.positions), the section names the class
     in a "C++ class: `...`" line;
  4. every attribute, type and enumeration that the generated declarations
     define has its section; each attribute and type section shows its
     real textual form (`#kavra<kind ...`, `#kavra.encoding<`,
     `!kavra.iter_space<`, ...) and an example;
  5. no generated syntax block of the form `#kavra.kind<` + C++ parameter
     types is left;
  6. every ```mlir block parses and verifies with kavra-opt. The first block
     (in the dialect's description) defines the encodings that the other
     examples name, so it is put in front of each of them.

The lists of operations, attributes, types and enumerations come from the
generated C++ declarations, not from the reference: an operation that the
documentation generator misses is reported.

Usage: check-docs.py --cmake CMAKE --build-dir DIR [--config CFG]
                     --doc KavraDialect.md --include-dir DIR/include/kavra
                     --kavra-opt KAVRA_OPT
"""

import argparse
import os
import re
import subprocess
import sys

errors = []


def error(message):
    errors.append(message)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def declared(text, class_pattern, name_pattern):
    """Pairs (class, name) of the generated declarations: each name found by
    `name_pattern` belongs to the last class found by `class_pattern`."""
    pairs = []
    current = None
    combined = re.compile("(?P<cls>%s)|(?P<name>%s)"
                          % (class_pattern, name_pattern))
    for m in combined.finditer(text):
        if m.group("cls"):
            current = m.group("cls_name")
        elif current is not None:
            pairs.append((current, m.group("value")))
            current = None
    return pairs


def sections(doc, level):
    """Maps each heading of the given level to the text up to the next heading
    of that level or above."""
    result = {}
    pattern = re.compile(r"^(#{1,%d}) (.*)$" % level, re.M)
    heads = list(pattern.finditer(doc))
    for i, m in enumerate(heads):
        if len(m.group(1)) != level:
            continue
        end = heads[i + 1].start() if i + 1 < len(heads) else len(doc)
        result[m.group(2).strip()] = doc[m.end():end]
    return result


def camel_op_class(mnemonic):
    words = re.split(r"[._]", mnemonic)
    return "".join(w[:1].upper() + w[1:] for w in words) + "Op"


def mlir_blocks(doc):
    """(line number, heading, text) of every ```mlir block."""
    blocks = []
    heading = "(top)"
    lines = doc.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.match(r"^#+ (.*)$", line)
        if m:
            heading = m.group(1)
        if line.strip() == "```mlir":
            start = i + 1
            j = start
            while j < len(lines) and lines[j].strip() != "```":
                j += 1
            if j == len(lines):
                error("line %d: the ```mlir block does not end" % start)
                break
            text = "\n".join(lines[start:j]) + "\n"
            blocks.append((start + 1, heading, text))
            i = j
        i += 1
    return blocks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--config", default="")
    parser.add_argument("--doc", required=True)
    parser.add_argument("--include-dir", required=True)
    parser.add_argument("--kavra-opt", required=True)
    args = parser.parse_args()

    # 1. The build of the reference.
    build = [args.cmake, "--build", args.build_dir, "--target", "kavra-doc"]
    if args.config:
        build += ["--config", args.config]
    proc = subprocess.run(build, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, universal_newlines=True)
    if proc.returncode != 0:
        print(proc.stdout)
        print("error: building kavra-doc failed (%d)" % proc.returncode)
        return 1
    doc = read(args.doc)

    # 2. The sections.
    if not re.search(r"^# 'kavra' Dialect$", doc, re.M):
        error("no title \"# 'kavra' Dialect\"")
    top = sections(doc, 2)
    for name in ("Operations", "Attributes", "Types", "Enums"):
        if name not in top:
            error("no section \"## %s\"" % name)
    entries = sections(doc, 3)

    # 3. Operations.
    def generated(name):
        return read(os.path.join(args.include_dir, name))

    ops = declared(generated("KavraOps.h.inc"),
                   r"class (?P<cls_name>\w+) : public ::mlir::Op<",
                   r'StringLiteral\("(?P<value>kavra\.[\w.]+)"\);')
    if not ops:
        error("no operation found in KavraOps.h.inc")
    for cls, name in ops:
        heading = "`%s` (kavra::%s)" % (name, cls)
        if heading not in entries:
            error("no section \"### %s\"" % heading)
            continue
        text = entries[heading]
        if "```mlir" not in text:
            error("%s: no example" % name)
        if camel_op_class(name[len("kavra."):]) != cls and \
                ("C++ class: `%s`" % cls) not in text:
            error("%s: the description does not name its class "
                  "(C++ class: `%s`.)" % (name, cls))

    # 4. Attributes, types and enumerations.
    mnemonic = r'return \{"(?P<value>\w+)"\};'
    attrs = []
    for inc in ("KavraAttrDefs.h.inc", "KavraEnumAttrs.h.inc"):
        attrs += declared(generated(inc),
                          r"class (?P<cls_name>\w+) : "
                          r"public ::mlir::Attribute::AttrBase<", mnemonic)
    types = declared(generated("KavraTypeDefs.h.inc"),
                     r"class (?P<cls_name>\w+) : "
                     r"public ::mlir::Type::TypeBase<", mnemonic)
    if not attrs or not types:
        error("no attribute or no type found in the generated declarations")
    for kind, prefix, pairs in (("Attributes", "#", attrs),
                                ("Types", "!", types)):
        section = top.get(kind, "")
        for cls, mnem in pairs:
            if not re.search(r"^### %s$" % re.escape(cls), section, re.M):
                error("no section \"### %s\" under %s" % (cls, kind))
                continue
            text = entries.get(cls, "")
            forms = ("%skavra.%s<" % (prefix, mnem),
                     "%skavra<%s" % (prefix, mnem))
            if not any(form in text for form in forms):
                error("%s: its section does not show %s or %s"
                      % ((cls,) + forms))
            if "```mlir" not in text:
                error("%s: no example" % cls)
    enums = re.findall(r"^enum class (\w+) : ",
                       generated("KavraEnums.h.inc"), re.M)
    if not enums:
        error("no enumeration found in KavraEnums.h.inc")
    for enum in enums:
        if not re.search(r"^### %s$" % enum, top.get("Enums", ""), re.M):
            error("no section \"### %s\" under Enums" % enum)

    # 5. Generated syntax blocks.
    for m in re.finditer(r"^[#!]kavra\.[\w.]+<$", doc, re.M):
        error("line %d: a generated syntax block is left: %s"
              % (doc.count("\n", 0, m.start()) + 1, m.group(0)))

    # 6. The examples.
    blocks = mlir_blocks(doc)
    if not blocks:
        error("no ```mlir block")
    prelude = blocks[0][2] if blocks else ""
    for index, (line, heading, text) in enumerate(blocks):
        source = text if index == 0 else prelude + text
        proc = subprocess.run([args.kavra_opt, "-o", os.devnull], input=source,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True)
        if proc.returncode != 0 or proc.stderr:
            error("line %d (%s): the example does not verify%s:\n%s%s"
                  % (line, heading,
                     "" if index == 0 else " after the first example",
                     text, proc.stderr))

    for message in errors:
        print("error: " + message)
    if errors:
        return 1
    print("%d operations, %d attributes, %d types, %d enumerations, "
          "%d examples checked"
          % (len(ops), len(attrs), len(types), len(enums), len(blocks)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
