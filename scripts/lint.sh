#!/usr/bin/env bash
# Checks the sources against the project's style, without changing them:
#  - every C++ file of the repository starts with its banner line (the file's
#    name, a description, 80 columns) and is formatted as clang-format-22
#    formats it (.clang-format, the LLVM style);
#  - clang-tidy-22 (.clang-tidy, the framework's own set of checks) finds
#    nothing in the library's files and the headers they include.
# clang-tidy reads the compile commands of a configured build, build/ by
# default ($KAVRA_BUILD_DIR picks another); the generated declarations must
# be built there, as scripts/build.sh does. Exits 1 on any report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KAVRA_BUILD_DIR:-$root/build}
jobs=${KAVRA_JOBS:-$(nproc)}
cd "$root"
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

# Banners: `//===- Name.cpp - Description ---...===//`, exactly 80 columns. A
# header that C code includes too writes it as a C comment.
for f in "${sources[@]}"; do
  line=$(head -n 1 "$f")
  name=$(basename "$f")
  case "$line" in
  "//===- $name - "*"===//" | "/*===- $name - "*"===*") ;;
  *)
    echo "$f:1: the first line is not the file's banner (//===- $name - ...)"
    status=1
    continue
    ;;
  esac
  if [ "${#line}" -ne 80 ]; then
    echo "$f:1: the banner is ${#line} columns wide, not 80"
    status=1
  fi
done

if ! clang-format-22 --dry-run --Werror "${sources[@]}"; then
  echo "clang-format-22: files above differ from their formatted text" \
    "(clang-format-22 -i FILE formats them)"
  status=1
fi

if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first" \
    "(scripts/build.sh)"
  exit 1
fi
mapfile -t library < <(git ls-files 'lib/*.cpp')
# The build may be a g++ one: clang need not know each of its warning flags.
if ! run-clang-tidy-22 -quiet -p "$build" -j "$jobs" \
  -extra-arg=-Wno-unknown-warning-option "${library[@]/#/$root/}" \
  >"$build/clang-tidy.log" 2>&1; then
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u || \
    cat "$build/clang-tidy.log"
  echo "clang-tidy-22 reported the above (full output: $build/clang-tidy.log)"
  status=1
fi
exit $status
