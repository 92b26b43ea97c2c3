#!/usr/bin/env bash
# A list of 1,000, 10,000 and 50,000 songs (links to the short corpus copies) in the main window, offscreen: the
# folder scan's rate, memory per song, the time a row takes to leave the list during a batch, and the longest
# time the event loop did not turn while the list filled and while a batch emptied it. Usage:
# bench/big-list.sh [SONGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_big_list >/dev/null
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)/tunmill-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$root/build/bin/bench_big_list" "$(small_corpus_folder)" "$scratch" "$@"
