#!/usr/bin/env bash
# Sets up, builds the sanitizer build with the libFuzzer harnesses
# (build-san/, clang-22) and runs them: fuzz/run.py with the given arguments,
# by default one minute of each harness.
#   scripts/fuzz.sh --seconds 3600 --jobs 2 --keep-going
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
KAVRA_BUILD_DIR="$root/build-san" "$root/scripts/build.sh" \
  -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
  -DKAVRA_SANITIZE=ON -DKAVRA_FUZZ=ON -DKAVRA_ASSERTIONS=ON
exec python3 "$root/fuzz/run.py" --build "$root/build-san" "$@"
