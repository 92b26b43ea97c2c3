#!/usr/bin/env bash
# The Audio CD format's rate change (48 kHz to 44.1 kHz) on a sweep: passband level and aliasing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_resampling >/dev/null
"$root/build/bin/bench_resampling"
