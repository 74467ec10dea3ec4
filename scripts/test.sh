#!/usr/bin/env bash
# Sets up, builds, and runs every test through ctest: first the release build
# (build/) and the lint (scripts/lint.sh), then the AddressSanitizer and
# UndefinedBehaviorSanitizer build (build-san/, clang-22, with the libFuzzer
# harnesses and their smoke runs), then the ThreadSanitizer build
# (build-tsan/, clang-22: the library, kavra-opt and the benchmark driver, no
# unit tests), whose one test runs a benchmark module on several threads.
# KAVRA_SKIP_SANITIZE=1 leaves both sanitizer builds out, KAVRA_SKIP_TSAN=1
# only the ThreadSanitizer build.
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
    -DKAVRA_SANITIZE=ON -DKAVRA_FUZZ=ON -DKAVRA_ASSERTIONS=ON
  # Any sanitizer report fails the process that made it, and so its test
  # (lit makes reports abort, so that `not` cannot hide them).
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    ctest --test-dir "$root/build-san" --output-on-failure -j "$jobs" || status=1
  echo "sanitizer build and tests: $((SECONDS - start)) s"
fi

if [ "${KAVRA_SKIP_SANITIZE:-0}" != 1 ] && [ "${KAVRA_SKIP_TSAN:-0}" != 1 ]; then
  start=$SECONDS
  KAVRA_BUILD_DIR="$root/build-tsan" "$root/scripts/build.sh" \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DKAVRA_TSAN=ON -DKAVRA_BUILD_TESTS=OFF
  # The test fails on any ThreadSanitizer report (halt_on_error).
  ctest --test-dir "$root/build-tsan" --output-on-failure || status=1
  echo "thread sanitizer build and test: $((SECONDS - start)) s"
fi
exit $status
