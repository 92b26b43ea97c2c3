#!/usr/bin/env bash
# Makes the Debian package from a build folder (default: build/), checks its metadata (lintian, AppStream, the
# desktop entry), installs it, runs the installed programs, and removes it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

rm -f "$build"/tunmill_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tunmill_*.deb)
echo "package: $deb"
lintian --fail-on error "$deb" 2> >(grep -v 'root privileges' >&2)
appstreamcli validate --no-net "$root/packaging/org.tunmill.Tunmill.metainfo.xml" >/dev/null
desktop-file-validate "$root/app/tunmill.desktop"

if dpkg-query -W -f='${Status}' tunmill 2>/dev/null | grep -q 'install ok installed'; then
  echo "tunmill is installed on this machine already; the package is not installed over it" >&2
  exit 1
fi
work=$(mktemp -d)
remove() {
  rm -rf "$work"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq tunmill >/dev/null
}
trap remove EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

# The installed converter writes what mpg123 writes without tags, and the song's title with them.
sox -n -r 44100 -c 2 "$work/tone.wav" synth 3 sine 440
lame --quiet -b 128 --tt "Tone of Tunmill" "$work/tone.wav" "$work/song.mp3"
mkdir "$work/out" "$work/tagged"
/usr/bin/tunmill-decode --no-tags -o "$work/out" "$work/song.mp3" 2>/dev/null
mpg123 -q -w "$work/expected.wav" "$work/song.mp3"
cmp "$work/out/song.wav" "$work/expected.wav"
/usr/bin/tunmill-decode -o "$work/tagged" "$work/song.mp3" 2>/dev/null
[ "$(ffprobe -v error -show_entries format_tags=title -of csv=p=0 "$work/tagged/song.wav")" = "Tone of Tunmill" ]

# Manual pages, the menu entry and its icon.
man -w tunmill tunmill-decode tunmill-info >/dev/null
man tunmill-decode 2>/dev/null | grep -q -e '--jobs'
man tunmill-decode 2>/dev/null | grep -q -e '--format'
desktop-file-validate /usr/share/applications/tunmill.desktop
test -f /usr/share/icons/hicolor/scalable/apps/tunmill.svg

# The installed program comes up and keeps running (on the offscreen platform, in a home of its own).
status=0
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
  timeout 5 /usr/bin/tunmill >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the installed tunmill ended with status $status" >&2; exit 1; }
echo "installed package: converts like mpg123 (and with tags), manual pages and menu entry present, program starts"
