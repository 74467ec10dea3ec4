#!/usr/bin/env bash
# Configures and builds into build/ (or $KAVRA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KAVRA_BUILD_DIR:-$root/build}
prefix=$(llvm-config-22 --prefix 2>/dev/null || echo /usr/lib/llvm-22)
cmake -S "$root" -B "$build" -G Ninja \
  -DMLIR_DIR="$prefix/lib/cmake/mlir" -DLLVM_EXTERNAL_LIT="$prefix/bin/lit" \
  "$@"
cmake --build "$build" ${KAVRA_JOBS:+-j "$KAVRA_JOBS"}
