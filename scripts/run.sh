#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tunmill with the given arguments (MP3 files, .m3u/.pls
# playlists, folders).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target tunmill tunmill-decode tunmill-info
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tunmill is a desktop program and there is no display here (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  echo "Run it in a desktop session, or under a virtual one: xvfb-run -a $0 $*" >&2
  exit 1
fi
exec "$root/build/bin/tunmill" "$@"
