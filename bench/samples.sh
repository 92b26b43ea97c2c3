# Sourced by the benchmark scripts: checks that WAV files hold the same samples as mpg123's own decode.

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
