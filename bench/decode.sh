#!/usr/bin/env bash
# Decoding a corpus into WAV files: tunmill-decode (one process for all files, songs side by side on every
# processor, and with one job) beside `mpg123 -w` one file after another and two of them side by side, and
# ffmpeg (one process per file), in paired rounds; prints median times and the ratios to mpg123 one after another.
# Then the Audio CD output (44,100 Hz, 16-bit, stereo) beside `ffmpeg -ar 44100 -ac 2` and sox (its very-high-
# quality rate, as ours), one process per file, and for burning (whole CD sectors and a cue sheet) beside the plain
# Audio CD output; the speech destination (16 kHz mono) beside `ffmpeg -ar 16000 -ac 1` one file after another and two
# side by side, and beside the plain conversion; and the 32-bit float output checked against `mpg123 -e f32`.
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
ffmpeg_cd_each() {
  local f
  for f in "${songs[@]}"; do ffmpeg -v error -y -i "$f" -ar 44100 -ac 2 "$scratch/$(basename "${f%.*}").wav"; done
}
# The Audio CD output ready for burning: whole sectors made while writing, and the cue sheet.
tunmill_decode_for_burning() { "$root/build/bin/tunmill-decode" --format cd --cd-sectors --cue -o "$scratch" "${songs[@]}"; }
ffmpeg_speech_each() {
  local f
  for f in "${songs[@]}"; do ffmpeg -v error -y -i "$f" -ar 16000 -ac 1 "$scratch/$(basename "${f%.*}").wav"; done
}
ffmpeg_speech_two_side_by_side() {
  printf '%s\0' "${songs[@]}" | xargs -0 -P 2 -I{} sh -c 'f="$1"; b=$(basename "${f%.*}"); ffmpeg -v error -y -i "$f" -ar 16000 -ac 1 "$2/$b.wav"' _ {} "$scratch"
}
sox_cd_each() {
  local f
  for f in "${songs[@]}"; do sox -V1 "$f" -b 16 "$scratch/$(basename "${f%.*}").wav" rate -v 44100 channels 2; done
}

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
# A run's median time and its ratio to the runs the section measures against ($base, named $base_name).
line() { printf '%-28s %7.2f s  ratio to %s %.2f\n' "$1" "$2" "$base_name" "$(echo "$2 / $base" | bc -l)"; }
mm=$(median "${m[@]}")
base=$mm base_name="mpg123 -w"
line "tunmill-decode" "$(median "${t[@]}")"
line "tunmill-decode -j 1" "$(median "${o[@]}")"
line "mpg123 -w" "$mm"
line "mpg123 -w, two side by side" "$(median "${p[@]}")"
[ "$which" = small ] || line "ffmpeg" "$(median "${f[@]}")"

echo
echo "Audio CD output (44,100 Hz, 16-bit, stereo):"
mkdir -p "$scratch/float"
tunmill_decode_format float "$scratch/float" 2>/dev/null || true
mpg123_options=(-e f32)
compare_with_mpg123 "$scratch/float" "${songs[@]}"
unset mpg123_options
rm -rf "$scratch/float"
declare -a c b fc sc
for ((i = 0; i < rounds; i++)); do
  c+=("$(seconds tunmill_decode_format cd)"); rm -f "$scratch"/*
  b+=("$(seconds tunmill_decode_for_burning)"); rm -f "$scratch"/*
  fc+=("$(seconds ffmpeg_cd_each)"); rm -f "$scratch"/*
  sc+=("$(seconds sox_cd_each)"); rm -f "$scratch"/*
done
base=$(median "${c[@]}") base_name="tunmill-decode --format cd"
line "tunmill-decode --format cd" "$(median "${c[@]}")"
line "  with --cd-sectors --cue" "$(median "${b[@]}")"
line "ffmpeg -ar 44100 -ac 2" "$(median "${fc[@]}")"
line "sox rate -v 44100" "$(median "${sc[@]}")"

echo
echo "Speech recognition (16 kHz, mono, 16-bit):"
declare -a plain sp fs fp
for ((i = 0; i < rounds; i++)); do
  plain+=("$(seconds tunmill_decode_all)"); rm -f "$scratch"/*
  sp+=("$(seconds tunmill_decode_format speech)"); rm -f "$scratch"/*
  fs+=("$(seconds ffmpeg_speech_each)"); rm -f "$scratch"/*
  fp+=("$(seconds ffmpeg_speech_two_side_by_side)"); rm -f "$scratch"/*
done
base=$(median "${plain[@]}") base_name="tunmill-decode (plain)"
line "tunmill-decode (plain)" "$(median "${plain[@]}")"
line "tunmill-decode --format speech" "$(median "${sp[@]}")"
line "ffmpeg, one after another" "$(median "${fs[@]}")"
line "ffmpeg, two side by side" "$(median "${fp[@]}")"
