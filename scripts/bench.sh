#!/usr/bin/env bash
# Sets up, builds the release build and prints the benchmark tables:
# bench/run.py with the given arguments (e.g. --sizes 10000,100000). The
# instruction counts run under valgrind, which this installs when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
if ! command -v valgrind >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq valgrind
fi
exec python3 "$root/bench/run.py" --build "$root/build" "$@"
