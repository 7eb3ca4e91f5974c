#!/usr/bin/env bash
# Refreshes docs/screenshots/: one PNG per page of the window, drawn on the virtual mouse in
# English without a display, in a home of its own (your settings and profiles are not used).
# Builds the program first. Arguments go to the program, for example --simulate=receiver.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -d build ]; then
  cmake --build build --target varneth >/dev/null
else
  scripts/build.sh
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
out=docs/screenshots
mkdir -p "$out"
rm -f "$out"/*.png
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents" \
  XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" LANGUAGE=en_US LANG=C.UTF-8 \
  VARNETH_TRACE= QT_QPA_PLATFORM=offscreen \
  build/bin/varneth --simulate "$@" --screenshot "$out" >/dev/null
# Smaller files, same pixels, where optipng is installed.
if command -v optipng >/dev/null; then
  optipng -quiet -o5 "$out"/*.png
fi
ls -l "$out"
