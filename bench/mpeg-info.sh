#!/usr/bin/env bash
# Files per second of MpegAudioFile beside TagLib on the shared corpus (made once into build/corpus).
# Usage: bench/mpeg-info.sh [ROUNDS] [PAIRS]; set SMALL=1 for the 2,016 short copies instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_mpeg_info >/dev/null
folder=$(corpus_folder)
if [ "${SMALL:-0}" = 1 ]; then folder=$(small_corpus_folder); fi
"$root/build/bin/bench_mpeg_info" "$folder" "${1:-20}" "${2:-5}"
