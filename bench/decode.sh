#!/usr/bin/env bash
# Decoding the corpus into WAV files, one file after another: tunmill-decode (one process for all files) beside
# `mpg123 -w` and ffmpeg (one process per file), in paired rounds; prints median times and the ratios to
# mpg123. WAV files go to a RAM disk when there is one. Usage: bench/decode.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/samples.sh"
rounds=${1:-5}
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target tunmill-decode xaudio >/dev/null
corpus=$(corpus_folder)
mapfile -t songs < <(ls "$corpus"/*.mp3 "$corpus"/*.mp2)
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)/tunmill-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
tunmill() { "$root/build/bin/tunmill-decode" -o "$scratch" "${songs[@]}"; }
mpg123_each() { local f; for f in "${songs[@]}"; do mpg123 -q -w "$scratch/$(basename "${f%.*}").wav" "$f"; done; }
ffmpeg_each() { local f; for f in "${songs[@]}"; do ffmpeg -v error -y -i "$f" "$scratch/$(basename "${f%.*}").wav"; done; }

echo "${#songs[@]} files of $corpus, $rounds paired rounds"

mkdir -p "$scratch/ours"
"$root/build/bin/tunmill-decode" -o "$scratch/ours" "${songs[@]}" 2>/dev/null || true
compare_with_mpg123 "$scratch/ours" "${songs[@]}"
rm -rf "$scratch/ours"

declare -a t m f
for ((i = 0; i < rounds; i++)); do
  t+=("$(seconds tunmill)"); rm -f "$scratch"/*
  m+=("$(seconds mpg123_each)"); rm -f "$scratch"/*
  f+=("$(seconds ffmpeg_each)"); rm -f "$scratch"/*
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mt=$(median "${t[@]}"); mm=$(median "${m[@]}"); mf=$(median "${f[@]}")
printf 'tunmill-decode %6.2f s  ratio to mpg123 -w %.2f\n' "$mt" "$(echo "$mt / $mm" | bc -l)"
printf 'mpg123 -w      %6.2f s  ratio 1.00\n' "$mm"
printf 'ffmpeg         %6.2f s  ratio to mpg123 -w %.2f\n' "$mf" "$(echo "$mf / $mm" | bc -l)"
