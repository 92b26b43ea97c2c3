#!/usr/bin/env bash
# The edit-build-test loop: builds into build/ and runs every test once, without the sanitizer build, the fuzzers
# or the Debian package. Expects the packages of deps/debian-packages.txt (the full test command installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" "$@"
