#!/usr/bin/env bash
# Builds the Debian package (CPack) from build/ and checks what it holds and what it depends
# on; when APT knows the archive, also that every dependency can be met (a simulated install).
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
  echo "check-package: $*" >&2
  exit 1
}

rm -f build/varneth_*.deb
cmake --build build --target package >/dev/null
debs=(build/varneth_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in build/: ${debs[*]}"
deb=${debs[0]}

info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = varneth ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
# Every dependency name as its own word of Depends (versions and alternatives aside).
depends=" $(field Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | tr '\n' ' ') "
for name in libqt6widgets6 libqt6gui6 libqt6core6 qt6-wayland libsqlite3-0 libhidapi-hidraw0 \
  libudev1 udev libx11-6 libxtst6 libxi6 libpng16-16 fonts-open-sans fonts-wqy-microhei; do
  [[ $depends == *" $name "* ]] || fail "Depends lacks $name: $(field Depends)"
done
grep -q "postinst" <<<"$info" || fail "no postinst"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./postinst | grep -q "udevadm control --reload-rules" ||
  fail "the postinst does not reload the udev rules"

for path in ./usr/bin/varneth ./usr/bin/varneth-cli ./usr/share/varneth/config.xml \
  ./usr/share/varneth/language/1033.lan ./usr/share/varneth/language/1049.lan \
  ./usr/share/varneth/language/2052.lan ./usr/share/varneth/background.png \
  ./usr/share/varneth/loading.gif ./usr/share/applications/varneth.desktop \
  ./usr/share/icons/hicolor/48x48/apps/varneth.png ./usr/share/man/man1/varneth.1 \
  ./usr/share/man/man1/varneth-cli.1 ./usr/share/bash-completion/completions/varneth-cli \
  ./usr/lib/udev/rules.d/70-varneth.rules; do
  grep -qx -- "$path" <<<"$contents" || fail "$path is not in the package"
done
if grep -E '/test_|instance_probe|/build/' <<<"$contents"; then
  fail "the package holds files of the build or the tests"
fi
if grep -vE '^\./usr/' <<<"$contents" | grep -v '^\./$'; then
  fail "the package installs outside /usr"
fi

# A simulated install resolves every dependency against the archive APT knows.
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  apt-get install --simulate --no-install-recommends "./$deb" >/dev/null ||
    fail "apt cannot install $deb: a dependency cannot be met"
else
  echo "check-package: APT knows no archive here; the simulated install is skipped"
fi
echo "check-package: $deb ($(field Version)) holds the programs, their data and the udev rules"
