#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; fuzzes the readers for a minute each; then makes the Debian
# package, installs it, checks the installed programs and removes the package again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

echo "== tests =="
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTUNMILL_SANITIZE=ON -DTUNMILL_BENCH=OFF
echo "== fuzzing the MPEG reader and the playlist readers =="
"$root/scripts/fuzz.sh" 60
echo "== Debian package =="
"$root/scripts/check-package.sh" "$root/build"
