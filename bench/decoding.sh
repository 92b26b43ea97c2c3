# Sourced by the decoding benchmarks (after corpus.sh): the corpus's songs and a scratch folder, timing, mpg123's
# decode of each song, and the check that WAV files hold the same samples as mpg123's.

# prepare_decoding TARGET...: builds the targets; sets `corpus` (unless set: the full corpus), `songs` (its .mp3
# and .mp2 files) and `scratch` (on a RAM disk when there is one, removed at exit).
prepare_decoding() {
  cmake -S "$root" -B "$root/build" -G Ninja -DTUNMILL_BENCH=ON >/dev/null
  cmake --build "$root/build" --target "$@" >/dev/null
  corpus=${corpus:-$(corpus_folder)}
  mapfile -t songs < <(ls "$corpus"/*.mp3 "$corpus"/*.mp2 2>/dev/null)
  scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)/tunmill-bench.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
}

# seconds COMMAND...: the wall time of the command, its output discarded.
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

# All songs decoded by one tunmill-decode into FOLDER (default: the scratch folder), its songs side by side on
# every processor; tunmill_decode_one_job: one song after another.
tunmill_decode_all() { "$root/build/bin/tunmill-decode" -o "${1:-$scratch}" "${songs[@]}"; }
# The same in a format of --format (song, cd, 24bit, float, mono): tunmill_decode_format FORMAT [FOLDER].
tunmill_decode_format() { "$root/build/bin/tunmill-decode" --format "$1" -o "${2:-$scratch}" "${songs[@]}"; }
tunmill_decode_one_job() { "$root/build/bin/tunmill-decode" -j 1 -o "$scratch" "${songs[@]}"; }

# Each song decoded by `mpg123 -w` into the scratch folder.
mpg123_each() { local f; for f in "${songs[@]}"; do mpg123 -q -w "$scratch/$(basename "${f%.*}").wav" "$f"; done; }
# The same with two `mpg123 -w` processes side by side.
mpg123_two_side_by_side() {
  printf '%s\0' "${songs[@]}" | xargs -0 -P 2 -n 1 sh -c 'f=$1; n=${f##*/}; mpg123 -q -w "$0/${n%.*}.wav" "$f"' "$scratch"
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# compare_with_mpg123 FOLDER SONG...: FOLDER holds our <name>.wav of each song; prints how many hold the same
# samples as mpg123's (the data chunks are compared: the headers of two writers may differ). mpg123 gets the
# options in the array `mpg123_options` too (for example -e f32), when set.
compare_with_mpg123() {
  local ours=$1 theirs f
  shift
  theirs=$(mktemp -d "$ours/../mpg123.XXXXXX")
  for f in "$@"; do mpg123 -q ${mpg123_options[@]+"${mpg123_options[@]}"} -w "$theirs/$(basename "${f%.*}").wav" "$f" 2>/dev/null || true; done
  printf '%s\n' "$@" | /usr/bin/python3 -c '
import os, sys
def data(path):
    try:
        d = open(path, "rb").read()
    except OSError:
        return None
    i = 12
    while i + 8 <= len(d):
        n = int.from_bytes(d[i + 4:i + 8], "little")
        if d[i:i + 4] == b"data":
            return d[i + 8:i + 8 + n]
        i += 8 + n + (n & 1)
    return None
ours, theirs = sys.argv[1:3]
songs = sys.stdin.read().split("\n")[:-1]
different = []
for song in songs:
    name = os.path.splitext(os.path.basename(song))[0] + ".wav"
    if data(os.path.join(ours, name)) != data(os.path.join(theirs, name)):
        different.append(name)
for name in different[:10]:
    print("samples differ:", name)
if len(different) > 10:
    print("... and %d more" % (len(different) - 10))
print("samples equal to mpg123 %s-w: %d of %d files" % (sys.argv[3], len(songs) - len(different), len(songs)))' \
    "$ours" "$theirs" "${mpg123_options[*]+${mpg123_options[*]} }"
  rm -rf "$theirs"
}
