#!/usr/bin/env bash
# The main window's batch (offscreen, "Decode Files" on the whole corpus) beside tunmill-decode and `mpg123 -w`
# on the same files, in paired rounds; prints median times, the ratios, and the longest time the event loop did
# not turn during a batch. WAV files go to a RAM disk when there is one. Usage: bench/batch-decode.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/decoding.sh"
rounds=${1:-5}
prepare_decoding bench_batch_decode tunmill-decode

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
  t+=("$(seconds tunmill_decode_all)"); rm -f "$scratch"/*
  m+=("$(seconds mpg123_each)"); rm -f "$scratch"/*
done
mb=$(median "${b[@]}"); mt=$(median "${t[@]}"); mm=$(median "${m[@]}")
longest=$(printf '%s\n' "${g[@]}" | sort -g | tail -1)
printf 'batch (window)  %6.2f s  ratio to tunmill-decode %.2f, to mpg123 -w %.2f\n' "$mb" "$(echo "$mb / $mt" | bc -l)" "$(echo "$mb / $mm" | bc -l)"
printf 'tunmill-decode  %6.2f s\n' "$mt"
printf 'mpg123 -w       %6.2f s\n' "$mm"
printf 'longest gap between event-loop turns: median %s ms, worst %s ms (of %d batches)\n' "$(median "${g[@]}")" "$longest" "$rounds"
