#!/usr/bin/env bash
# Decoding a corpus into WAV files: tunmill-decode (one process for all files, songs side by side on every
# processor, and with one job) beside `mpg123 -w` one file after another and two of them side by side, and
# ffmpeg (one process per file), in paired rounds; prints median times and the ratios to mpg123 one after another.
# WAV files go to a RAM disk when there is one.
# Usage: bench/decode.sh [ROUNDS] [full|small]   (small: the ~2,000 short copies of the corpus, without ffmpeg)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/decoding.sh"
rounds=${1:-5}
which=${2:-full}
[ "$which" = small ] && corpus=$(small_corpus_folder)
prepare_decoding tunmill-decode

ffmpeg_each() { local f; for f in "${songs[@]}"; do ffmpeg -v error -y -i "$f" "$scratch/$(basename "${f%.*}").wav"; done; }

echo "${#songs[@]} files of $corpus, $rounds paired rounds, $(nproc) processors"

mkdir -p "$scratch/ours"
tunmill_decode_all "$scratch/ours" 2>/dev/null || true
compare_with_mpg123 "$scratch/ours" "${songs[@]}"
rm -rf "$scratch/ours"

declare -a t o m p f
for ((i = 0; i < rounds; i++)); do
  t+=("$(seconds tunmill_decode_all)"); rm -f "$scratch"/*
  o+=("$(seconds tunmill_decode_one_job)"); rm -f "$scratch"/*
  m+=("$(seconds mpg123_each)"); rm -f "$scratch"/*
  p+=("$(seconds mpg123_two_side_by_side)"); rm -f "$scratch"/*
  [ "$which" = small ] || { f+=("$(seconds ffmpeg_each)"); rm -f "$scratch"/*; }
done
mm=$(median "${m[@]}")
line() { printf '%-28s %7.2f s  ratio to mpg123 -w %.2f\n' "$1" "$2" "$(echo "$2 / $mm" | bc -l)"; }
line "tunmill-decode" "$(median "${t[@]}")"
line "tunmill-decode -j 1" "$(median "${o[@]}")"
line "mpg123 -w" "$mm"
line "mpg123 -w, two side by side" "$(median "${p[@]}")"
[ "$which" = small ] || line "ffmpeg" "$(median "${f[@]}")"
