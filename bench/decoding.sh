# Sourced by the decoding benchmarks (after corpus.sh): the corpus's songs and a scratch folder, timing, mpg123's
# decode of each song, and the check that WAV files hold the same samples as mpg123's.

# prepare_decoding TARGET...: builds the targets; sets `corpus`, `songs` (its .mp3 and .mp2 files) and `scratch`
# (on a RAM disk when there is one, removed at exit).
prepare_decoding() {
  cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
  cmake --build "$root/build" --target "$@" >/dev/null
  corpus=$(corpus_folder)
  mapfile -t songs < <(ls "$corpus"/*.mp3 "$corpus"/*.mp2)
  scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)/tunmill-bench.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
}

# seconds COMMAND...: the wall time of the command, its output discarded.
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

# All songs decoded by one tunmill-decode into FOLDER (default: the scratch folder).
tunmill_decode_all() { "$root/build/bin/tunmill-decode" -o "${1:-$scratch}" "${songs[@]}"; }

# Each song decoded by `mpg123 -w` into the scratch folder.
mpg123_each() { local f; for f in "${songs[@]}"; do mpg123 -q -w "$scratch/$(basename "${f%.*}").wav" "$f"; done; }

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The data chunk of a WAV file, as a checksum (the headers of two writers may differ).
data_chunk() { python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
i = 12
while i + 8 <= len(d):
    n = int.from_bytes(d[i + 4:i + 8], "little")
    if d[i:i + 4] == b"data":
        sys.stdout.buffer.write(d[i + 8:i + 8 + n])
    i += 8 + n + (n & 1)' "$1" | md5sum; }

# compare_with_mpg123 FOLDER SONG...: FOLDER holds our <name>.wav of each song; prints how many match.
compare_with_mpg123() {
  local ours=$1 theirs f name different=0
  shift
  theirs=$(mktemp -d "$ours/../mpg123.XXXXXX")
  for f in "$@"; do
    name=$(basename "${f%.*}").wav
    mpg123 -q -w "$theirs/$name" "$f"
    [ "$(data_chunk "$ours/$name")" = "$(data_chunk "$theirs/$name")" ] || { echo "samples differ: $name"; different=$((different + 1)); }
  done
  rm -rf "$theirs"
  echo "samples equal to mpg123 -w: $(($# - different)) of $# files"
}
