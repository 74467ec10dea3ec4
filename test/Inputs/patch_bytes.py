"""Replaces the one occurrence of OLD in a file by NEW padded with blanks.

Keeping the length lets a test edit the text of an attribute inside a
bytecode file, whose sections record their sizes, without re-encoding it.
Usage: patch_bytes.py INPUT OUTPUT OLD NEW
"""

import sys


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    _, source, target, old, new = argv
    old, new = old.encode(), new.encode()
    if len(new) > len(old):
        sys.exit("replacement is longer than the text it replaces")
    with open(source, "rb") as f:
        data = f.read()
    if data.count(old) != 1:
        sys.exit("expected exactly one occurrence, found %d" % data.count(old))
    with open(target, "wb") as f:
        f.write(data.replace(old, new.ljust(len(old))))


if __name__ == "__main__":
    main(sys.argv)
