#!/usr/bin/env bash
# Equal loudness's cost: tunmill-decode on the corpus without it, with --loudness track (a first pass over each
# song, its samples kept in memory), with --loudness album (every song measured before the first is written, its
# samples kept in a file in the temporary folder and written from there: each song decoded once), and with the
# true-peak limiter (--loudness-target streaming --limit, by track and by album), in paired rounds; prints median
# times, the ratios to the run without, and each run's peak memory (the largest resident set of its rounds). WAV
# files go to a RAM disk when there is one. JOBS: songs side by side (default: tunmill-decode's, one per processor).
# Usage: bench/loudness.sh [ROUNDS] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/corpus.sh"
source "$root/bench/decoding.sh"
rounds=${1:-5}
jobs=${2:-}
prepare_decoding tunmill-decode

runs=("plain:" "track:--loudness track" "album:--loudness album" "track, limited:--loudness-target streaming --limit"
      "album, limited:--loudness album --loudness-target streaming --limit")
declare -A times memory
measure() {  # NAME OPTIONS...: one round's seconds and peak resident set (KiB), added to the run's
  local name=$1 usage
  shift
  /usr/bin/time -o "$scratch.usage" -f '%e %M' "$root/build/bin/tunmill-decode" ${jobs:+-j "$jobs"} "$@" -o "$scratch" "${songs[@]}" \
    >/dev/null 2>&1
  usage=$(tail -n 1 "$scratch.usage")
  rm -f "$scratch"/* "$scratch.usage"
  times[$name]+="${usage% *} "
  local kib=${usage#* }
  [ "${memory[$name]:-0}" -ge "$kib" ] || memory[$name]=$kib
}

echo "${#songs[@]} files of $corpus, $rounds paired rounds, $(nproc) processors, ${jobs:-$(nproc)} jobs"
for ((i = 0; i < rounds; i++)); do
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086  # the options are words
    measure "${run%%:*}" ${run#*:}
  done
done
# shellcheck disable=SC2086
plain=$(median ${times[plain]})
for run in "${runs[@]}"; do
  name=${run%%:*}
  # shellcheck disable=SC2086
  seconds=$(median ${times[$name]})
  printf '%-16s %6.2f s  ratio to plain %.2f  peak memory %5d MiB\n' "$name" "$seconds" "$(echo "$seconds / $plain" | bc -l)" \
    "$((memory[$name] / 1024))"
done
