#!/usr/bin/env bash
# install_test.sh BUILD_FOLDER: installs the desktop game into a staging folder and packs its
# .deb, checks both, and starts each installed copy from its launcher entry's Exec line.
set -euo pipefail
build=$1
id=com.quorvale.Hoopfall
work=$(mktemp -d "${TMPDIR:-/tmp}/hoopfall-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# The icon theme's sizes, each a PNG of that size.
check_icons() {
  local share=$1 size png
  for size in 16 22 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $png ]] || fail "no $png"
    python3 - "$png" "$size" <<'PY' || fail "$png is not a ${size}x${size} PNG"
import struct, sys
head = open(sys.argv[1], 'rb').read(24)
w, h = struct.unpack('>II', head[16:24])
sys.exit(0 if head[:8] == b'\x89PNG\r\n\x1a\n' and w == h == int(sys.argv[2]) else 1)
PY
  done
}

# Starts the program the way a launcher does: the entry's Exec line (field codes dropped),
# found on PATH, from another folder; it must reach the menu with the installed assets.
start_from_entry() {
  local root=$1 name=$2 exec out
  exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop" | sed 's/ %[a-zA-Z]//g')
  [[ -n $exec ]] || fail "no Exec line"
  mkdir -p "$work/settings-$name"
  # A sanitizer build's window leaks a little in the system's GL driver at exit (the program's
  # own leaks are the other suites' to find): here only the launch counts.
  out=$(cd / && PATH="$root/usr/bin:$PATH" HOOPFALL_DEBUG=1 ASAN_OPTIONS=detect_leaks=0 \
    $exec --frames 240 --json \
    --settings "$work/settings-$name" 2>"$work/$name.log") || {
    cat "$work/$name.log" >&2
    fail "$name: '$exec' did not run"
  }
  grep -q "assets: $root/usr/bin/../share/hoopfall/assets" "$work/$name.log" ||
    fail "$name: the program did not take its installed assets ($(grep 'assets:' "$work/$name.log"))"
  grep -q '"screen":"menu"' <<<"${out##*$'\n'}" || fail "$name: no menu: ${out##*$'\n'}"
}

# 1. The staging install.
stage=$work/stage
cmake --install "$build" --prefix "$stage/usr" >/dev/null
desktop-file-validate "$stage/usr/share/applications/$id.desktop" || fail "the .desktop entry"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" ||
  { cat "$work/as.log" >&2; fail "the metainfo"; }
[[ -f $stage/usr/share/hoopfall/assets/scene.json ]] || fail "no assets"
check_icons "$stage/usr/share"
start_from_entry "$stage" staged

# 2. The .deb: what it holds, what it asks for, and the program it unpacks.
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >/dev/null) ||
  fail "cpack"
deb=$(ls "$work"/pkg/hoopfall_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/hoopfall ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/$id.png \
  ./usr/share/hoopfall/assets/scene.json; do
  grep -qxF "$f" "$work/contents" || fail ".deb lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libglfw3 libopenal1 libcurl4 libgles2; do
  [[ $depends == *"$lib"* ]] || fail ".deb does not ask for $lib: $depends"
done
dpkg-deb -x "$deb" "$work/unpacked"
check_icons "$work/unpacked/usr/share"
start_from_entry "$work/unpacked" deb
echo "install test: staged and packaged install are sound ($(basename "$deb"))"
