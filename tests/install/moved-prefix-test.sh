#!/usr/bin/env bash
# Installs into a fresh prefix, moves the prefix elsewhere and plays a short script with the
# installed program from an unrelated folder: the program must find its own installed tree.
# Usage: moved-prefix-test.sh CMAKE BUILD_DIR OUTPUT_DIR VERSION
set -euo pipefail
cmake=$1
build=$2
out=$3
version=$4
rm -rf "$out" && mkdir -p "$out/play"
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$out/first" >"$out/install.log"
mv "$out/first" "$out/moved"
prefix=$out/moved
program=$prefix/bin/sparkle-salon

# What a desktop finds: the entry, the metadata and an icon at each theme size.
[ -f "$prefix/share/applications/org.sparklesalon.SparkleSalon.desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/metainfo/org.sparklesalon.SparkleSalon.metainfo.xml" ] || fail "no AppStream metadata"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.sparklesalon.SparkleSalon.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
# The icons live in the theme, not in the game's tree.
[ ! -e "$prefix/share/sparkle-salon/desktop" ] || fail "the icons' source folder was installed"
[ -f "$prefix/share/sparkle-salon/assets/app.csv" ] || fail "no resource tree"

[ "$("$program" --version)" = "sparkle-salon $version" ] || fail "--version says '$("$program" --version)'"

# A home of its own, so nothing lands in the user's folders.
cd "$out/play"
export HOME=$out/play/home XDG_DATA_HOME=$out/play/home/data XDG_CONFIG_HOME=$out/play/home/config
printf 'wait 2\nscreenshot home.png\ntap 320 756\nwait 2\nscreenshot next.png\n' >script.txt
status=0
"$program" --headless --script script.txt --screenshots shots >game.log 2>game.err || status=$?
[ $status -eq 0 ] || { cat game.log game.err; fail "the installed program ended with $status"; }
# A missing tree still plays, silently and empty: every lookup must have found its file.
if grep -E "not found|warning|cannot" game.log game.err; then fail "resources were missing"; fi
grep -q "total 7 CSV lines in file app.csv" game.log || fail "app.csv was not read"
for shot in home next; do
  [ "$(identify -format '%wx%h' "shots/$shot.png")" = "640x1136" ] || fail "no $shot.png screenshot"
done
# Saved data goes to the XDG data folder.
[ -d "$XDG_DATA_HOME/sparkle-salon" ] || fail "nothing under \$XDG_DATA_HOME/sparkle-salon"
echo "installed, moved and played from $prefix"
