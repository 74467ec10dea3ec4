#!/usr/bin/env bash
# Installs what the build needs, once: the framework's Debian packages, the
# compiler runtime for the sanitizer build, clang-format and clang-tidy (for
# scripts/lint.sh), CMake, Ninja, GoogleTest and psutil (per-test time limits
# in lit).
set -euo pipefail
packages=(llvm-22-dev libmlir-22-dev mlir-22-tools llvm-22-tools
          clang-22 libclang-rt-22-dev clang-format-22 clang-tidy-22 cmake
          ninja-build g++ libgtest-dev python3-psutil)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
