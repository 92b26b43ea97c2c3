#!/usr/bin/env bash
# The folder scan of the main window (links to the short corpus copies), on the offscreen platform: 500 to 4,000
# songs on the local disk, then 20,000 songs on a slow file system (each open delayed by 1 ms). Prints the scan's
# songs per second beside a plain read of the same files, the longest time the window did not answer during the
# scan, and how long its Cancel takes to stop it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_folder_scan slow_open >/dev/null
corpus=$(small_corpus_folder)
"$root/build/bin/bench_folder_scan" "$corpus"
TUNMILL_OPEN_DELAY_US=1000 LD_PRELOAD="$root/build/bin/libslow_open.so" "$root/build/bin/bench_folder_scan" "$corpus" 20000
