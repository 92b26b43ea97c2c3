#!/usr/bin/env bash
# Decoding the corpus into WAV files, one file after another: tunmill-decode (one process for all files) beside
# `mpg123 -w` and ffmpeg (one process per file), in paired rounds; prints median times and the ratios to
# mpg123. WAV files go to a RAM disk when there is one. Usage: bench/decode.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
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

# The WAV files must hold the same samples as mpg123's (the header may differ): compare the data chunks.
data_chunk() { python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
i = 12
while i + 8 <= len(d):
    n = int.from_bytes(d[i + 4:i + 8], "little")
    if d[i:i + 4] == b"data":
        sys.stdout.buffer.write(d[i + 8:i + 8 + n])
    i += 8 + n + (n & 1)' "$1" | md5sum; }
mkdir -p "$scratch/ours" "$scratch/theirs"
"$root/build/bin/tunmill-decode" -o "$scratch/ours" "${songs[@]}" 2>/dev/null || true
different=0
for f in "${songs[@]}"; do
  name=$(basename "${f%.*}").wav
  mpg123 -q -w "$scratch/theirs/$name" "$f"
  [ "$(data_chunk "$scratch/ours/$name")" = "$(data_chunk "$scratch/theirs/$name")" ] || { echo "samples differ: $name"; different=$((different + 1)); }
done
echo "samples equal to mpg123 -w: $((${#songs[@]} - different)) of ${#songs[@]} files"
rm -rf "$scratch/ours" "$scratch/theirs"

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
