#!/usr/bin/env bash
# Equal loudness's cost: tunmill-decode on the corpus without it, with --loudness track (a first pass over each
# song, or its ReplayGain tags) and with --loudness album (the whole run measured before its first song), in
# paired rounds; prints median times and the ratios to the run without. WAV files go to a RAM disk when there is
# one. Usage: bench/loudness.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/decoding.sh"
rounds=${1:-5}
prepare_decoding tunmill-decode

loudness() { "$root/build/bin/tunmill-decode" --loudness "$1" -o "$scratch" "${songs[@]}"; }

echo "${#songs[@]} files of $corpus, $rounds paired rounds, $(nproc) processors"
declare -a n t a
for ((i = 0; i < rounds; i++)); do
  n+=("$(seconds tunmill_decode_all)"); rm -f "$scratch"/*
  t+=("$(seconds loudness track)"); rm -f "$scratch"/*
  a+=("$(seconds loudness album)"); rm -f "$scratch"/*
done
mn=$(median "${n[@]}")
line() { printf '%-32s %7.2f s  ratio to no loudness %.2f\n' "$1" "$2" "$(echo "$2 / $mn" | bc -l)"; }
line "tunmill-decode" "$mn"
line "tunmill-decode --loudness track" "$(median "${t[@]}")"
line "tunmill-decode --loudness album" "$(median "${a[@]}")"
