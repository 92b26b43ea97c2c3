#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer (into build-fuzz/) and
# runs each for SECONDS (default 60) from a few seed files. A crash, a sanitizer report or a hang fails the run;
# libFuzzer leaves the input that did it in build-fuzz/. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/install-deps.sh"
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNMILL_SANITIZE=ON \
  -DTUNMILL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz_mpeg_reader fuzz_playlists

seeds="$build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds/mp3" "$seeds/playlists"
sox -n -r 44100 -c 2 "$seeds/tone.wav" synth 0.5 sine 440
lame --quiet -b 128 --tt "Seed" --add-id3v2 "$seeds/tone.wav" "$seeds/mp3/cbr.mp3"
lame --quiet -V 2 "$seeds/tone.wav" "$seeds/mp3/vbr.mp3"
sox -n -r 22050 -c 1 "$seeds/mono.wav" synth 0.5 sine 440
lame --quiet -b 32 "$seeds/mono.wav" "$seeds/mp3/mpeg2.mp3"
# ID3v2 tags that would exhaust a reader: chapter frames nested 50 deep, and compressed frames (one small, one that
# unpacks to a megabyte while claiming 100 bytes) in front of the tone's frames.
python3 - "$seeds/mp3/vbr.mp3" "$seeds/mp3" <<'PYTHON'
import struct, sys, zlib
def synchsafe(n):
    return bytes([(n >> 21) & 0x7f, (n >> 14) & 0x7f, (n >> 7) & 0x7f, n & 0x7f])
def frame(name, data, flags=b'\0\0'):
    return name + synchsafe(len(data)) + flags + data
def tag(frames):
    return b'ID3\4\0\0' + synchsafe(len(frames)) + frames
audio = open(sys.argv[1], 'rb').read()
nested = frame(b'TIT2', b'\3Deep')
for level in range(50):
    nested = frame(b'CHAP', b'c%d\0' % level + struct.pack('>IIII', 0, 1000, 0xffffffff, 0xffffffff) + nested)
def packed(name, text, claimed=None):
    return frame(name, synchsafe(claimed or len(text)) + zlib.compress(text, 9), b'\0\x09')
open(sys.argv[2] + '/nested.mp3', 'wb').write(tag(frame(b'TIT2', b'\3Title') + nested) + audio)
open(sys.argv[2] + '/compressed.mp3', 'wb').write(
    tag(packed(b'TIT2', b'\3Packed title') + packed(b'TALB', b'\3' + b'a' * (1 << 20), 100)) + audio)
PYTHON
printf '[playlist]\nNumberOfEntries=2\nFile1=a.mp3\nFile2=/tmp/b.mp3\nTitle1=A\n' >"$seeds/playlists/list.pls"
printf '#EXTM3U\n#EXTINF:1,A\na.mp3\r\nsub\\b.mp3\n' >"$seeds/playlists/list.m3u"

cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for target in fuzz_mpeg_reader:mp3 fuzz_playlists:playlists; do
  name=${target%%:*}
  mkdir -p "corpus-$name"
  echo "== $name: $seconds s =="
  status=0
  "$build/bin/$name" -max_total_time="$seconds" -timeout=10 -max_len=65536 -print_final_stats=1 \
    "corpus-$name" "$seeds/${target##*:}" >"$name.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$name.log" || true
  if [ "$status" -ne 0 ]; then
    grep -E -A20 '==[0-9]+==(ERROR|WARNING)|runtime error|SUMMARY|timeout' "$name.log" | head -60 >&2
    echo "$name failed (status $status); the input is in $build" >&2
    exit 1
  fi
done
