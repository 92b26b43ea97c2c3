#!/usr/bin/env bash
# How soon the preview is heard, on a private PulseAudio server with a null sink (no sound card needed): from
# asking for a preview to the first sound, and from letting go of the seek bar in a 60-minute song to sound from
# the new point, beside mpg123 through PulseAudio. Usage: bench/preview-latency.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target bench_preview_latency >/dev/null
"$root/build/bin/bench_preview_latency" "${1:-5}"
