#!/usr/bin/env bash
# Sets up, builds, and runs kavra-opt on the shipped example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/build/bin/kavra-opt" "$root/examples/encodings.mlir"
