#!/usr/bin/env bash
# Decoding the corpus into WAV files, one file after another: tunmill-decode (one process for all files) beside
# `mpg123 -w` and ffmpeg (one process per file), in paired rounds; prints median times and the ratios to
# mpg123. WAV files go to a RAM disk when there is one. Usage: bench/decode.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/decoding.sh"
rounds=${1:-5}
prepare_decoding tunmill-decode xaudio

ffmpeg_each() { local f; for f in "${songs[@]}"; do ffmpeg -v error -y -i "$f" "$scratch/$(basename "${f%.*}").wav"; done; }

echo "${#songs[@]} files of $corpus, $rounds paired rounds"

mkdir -p "$scratch/ours"
tunmill_decode_all "$scratch/ours" 2>/dev/null || true
compare_with_mpg123 "$scratch/ours" "${songs[@]}"
rm -rf "$scratch/ours"

declare -a t m f
for ((i = 0; i < rounds; i++)); do
  t+=("$(seconds tunmill_decode_all)"); rm -f "$scratch"/*
  m+=("$(seconds mpg123_each)"); rm -f "$scratch"/*
  f+=("$(seconds ffmpeg_each)"); rm -f "$scratch"/*
done
mt=$(median "${t[@]}"); mm=$(median "${m[@]}"); mf=$(median "${f[@]}")
printf 'tunmill-decode %6.2f s  ratio to mpg123 -w %.2f\n' "$mt" "$(echo "$mt / $mm" | bc -l)"
printf 'mpg123 -w      %6.2f s  ratio 1.00\n' "$mm"
printf 'ffmpeg         %6.2f s  ratio to mpg123 -w %.2f\n' "$mf" "$(echo "$mf / $mm" | bc -l)"
