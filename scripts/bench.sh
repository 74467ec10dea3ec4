#!/usr/bin/env bash
# Sets up, builds the release build and prints the benchmark table:
# bench/run.py with the given arguments (e.g. --sizes 10000,100000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
exec python3 "$root/bench/run.py" --build "$root/build" "$@"
