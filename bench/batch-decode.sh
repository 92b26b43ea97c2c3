#!/usr/bin/env bash
# The main window's batch (offscreen, "Decode Files" on the whole corpus) beside tunmill-decode and `mpg123 -w`
# on the same files, in paired rounds; prints median times, the ratios, and the longest time the event loop did
# not turn during a batch. WAV files go to a RAM disk when there is one. Usage: bench/batch-decode.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/samples.sh"
rounds=${1:-5}
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target bench_batch_decode tunmill-decode xaudio >/dev/null
corpus=$(corpus_folder)
mapfile -t songs < <(ls "$corpus"/*.mp3 "$corpus"/*.mp2)
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)/tunmill-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
decode() { "$root/build/bin/tunmill-decode" -o "$scratch" "${songs[@]}"; }
mpg123_each() { local f; for f in "${songs[@]}"; do mpg123 -q -w "$scratch/$(basename "${f%.*}").wav" "$f"; done; }

echo "${#songs[@]} files of $corpus, $rounds paired rounds"
mkdir -p "$scratch/ours"
"$root/build/bin/bench_batch_decode" "$scratch/ours" "${songs[@]}" >/dev/null 2>&1
compare_with_mpg123 "$scratch/ours" "${songs[@]}"
rm -rf "$scratch/ours"
declare -a b g t m
for ((i = 0; i < rounds; i++)); do
  line=$("$root/build/bin/bench_batch_decode" "$scratch" "${songs[@]}" 2>/dev/null)
  b+=("$(sed -E 's/.*batch ([0-9.]+) s.*/\1/' <<<"$line")")
  g+=("$(sed -E 's/.* ([0-9.]+) ms$/\1/' <<<"$line")")
  rm -f "$scratch"/*
  t+=("$(seconds decode)"); rm -f "$scratch"/*
  m+=("$(seconds mpg123_each)"); rm -f "$scratch"/*
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mb=$(median "${b[@]}"); mt=$(median "${t[@]}"); mm=$(median "${m[@]}")
longest=$(printf '%s\n' "${g[@]}" | sort -g | tail -1)
printf 'batch (window)  %6.2f s  ratio to tunmill-decode %.2f, to mpg123 -w %.2f\n' "$mb" "$(echo "$mb / $mt" | bc -l)" "$(echo "$mb / $mm" | bc -l)"
printf 'tunmill-decode  %6.2f s\n' "$mt"
printf 'mpg123 -w       %6.2f s\n' "$mm"
printf 'longest gap between event-loop turns: median %s ms, worst %s ms (of %d batches)\n' "$(median "${g[@]}")" "$longest" "$rounds"
