#!/usr/bin/env bash
# Installs a build into a staging folder and runs the installed programs from there, in a home
# of their own: they must find their data in share/varneth, not in the build tree.
#   packaging/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$stage/usr" >/dev/null
prefix=$stage/usr

for file in bin/varneth bin/varneth-cli \
  share/varneth/config.xml share/varneth/language/1033.lan share/varneth/language/1049.lan \
  share/varneth/language/2052.lan share/varneth/background.png share/varneth/icon/app_icon.png \
  share/varneth/device/img_mouse.png share/varneth/loading.gif \
  share/applications/varneth.desktop share/icons/hicolor/48x48/apps/varneth.png \
  share/icons/hicolor/256x256/apps/varneth.png share/man/man1/varneth.1 \
  share/man/man1/varneth-cli.1 share/bash-completion/completions/varneth-cli \
  lib/udev/rules.d/70-varneth.rules; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
# Nothing but the two programs in bin/, no test program anywhere.
[ "$(ls "$prefix/bin" | tr '\n' ' ')" = "varneth varneth-cli " ] ||
  fail "bin/ holds more than the programs: $(ls "$prefix/bin")"
if find "$prefix" -name 'test_*' -o -name 'instance_probe' | grep -q .; then
  fail "a test program is installed"
fi

home=$stage/home
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DOCUMENTS_DIR=$home/Documents \
  XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run LANGUAGE=en_US VARNETH_TRACE=
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Both programs name their version and the installed catalogue's.
for program in varneth varneth-cli; do
  version=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version) ||
    fail "$program --version failed"
  grep -Eqx "$program [0-9]+\.[0-9]+\.[0-9]+" <<<"$version" ||
    fail "$program --version names no program version: $version"
  catalogue=$(grep "^software version: " <<<"$version")
  [[ $catalogue =~ ^software\ version:\ [0-9.]+\ \(device\ catalogue\ (.*)\)$ ]] &&
    [ "${BASH_REMATCH[1]}" = "$prefix/share/varneth/config.xml" ] ||
    fail "$program --version did not read the installed catalogue: $version"
done

# The catalogue and the English texts come from share/varneth.
status=$("$prefix/bin/varneth-cli" --simulate status) || fail "varneth-cli --simulate status failed"
grep -qx "connection: wired" <<<"$status" || fail "the installed varneth-cli found no mouse: $status"
grep -qx "status: Wired" <<<"$status" || fail "the installed varneth-cli has no texts: $status"

# The rules it prints are the installed ones.
"$prefix/bin/varneth-cli" udev-rules >"$stage/rules" || fail "varneth-cli udev-rules failed"
cmp -s "$stage/rules" "$prefix/lib/udev/rules.d/70-varneth.rules" ||
  fail "the installed udev rules differ from what varneth-cli udev-rules prints"

# The window finds its skins and texts there too.
QT_QPA_PLATFORM=offscreen "$prefix/bin/varneth" --simulate --screenshot "$stage/shots" ||
  fail "the installed varneth could not render its pages"
ls "$stage/shots"/*.png >/dev/null 2>&1 || fail "the installed varneth wrote no screenshot"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/varneth.desktop" || fail "bad desktop entry"
fi
if command -v groff >/dev/null; then
  for page in varneth varneth-cli; do
    warnings=$(groff -ww -man -Tutf8 -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
fi
echo "check-install: the installed programs find their data in $prefix/share/varneth"
