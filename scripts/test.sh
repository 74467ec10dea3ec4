#!/usr/bin/env bash
# Sets up, builds, and runs every test through ctest: first the release build
# (build/) and the lint (scripts/lint.sh), then the AddressSanitizer and
# UndefinedBehaviorSanitizer build (build-san/, clang-22, with the libFuzzer
# harnesses and their smoke runs).
# KAVRA_SKIP_SANITIZE=1 leaves the second build out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KAVRA_JOBS:-$(nproc)}
"$root/scripts/setup.sh"

start=$SECONDS
"$root/scripts/build.sh"
status=0
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" || status=1
echo "release build and tests: $((SECONDS - start)) s"

# Format, banners and clang-tidy, from the release build's compile commands.
start=$SECONDS
KAVRA_JOBS=$jobs "$root/scripts/lint.sh" || status=1
echo "lint: $((SECONDS - start)) s"

if [ "${KAVRA_SKIP_SANITIZE:-0}" != 1 ]; then
  start=$SECONDS
  KAVRA_BUILD_DIR="$root/build-san" "$root/scripts/build.sh" \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DKAVRA_SANITIZE=ON -DKAVRA_FUZZ=ON
  # Any sanitizer report fails the process that made it, and so its test
  # (lit makes reports abort, so that `not` cannot hide them).
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    ctest --test-dir "$root/build-san" --output-on-failure -j "$jobs" || status=1
  echo "sanitizer build and tests: $((SECONDS - start)) s"
fi
exit $status
