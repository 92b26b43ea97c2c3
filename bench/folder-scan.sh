#!/usr/bin/env bash
# The folder scan of the main window with 500 to 4,000 songs (links to the short corpus copies), on the offscreen
# platform: songs per second and the share of time spent outside the MPEG reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_folder_scan >/dev/null
"$root/build/bin/bench_folder_scan" "$(small_corpus_folder)"
