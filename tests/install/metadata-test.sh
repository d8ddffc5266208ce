#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, and agree with each other,
# with the icon's name and with the program's version.
# Usage: metadata-test.sh PACKAGING_DIR VERSION ICON_DIR
set -euo pipefail
packaging=$1
version=$2
icons=$3
id=org.sparklesalon.SparkleSalon
desktop=$packaging/$id.desktop
metainfo=$packaging/$id.metainfo.xml
fail() { echo "FAIL: $*"; exit 1; }

# desktop-file-validate prints its findings and fails only on errors: any finding fails here.
findings=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$findings" ] || { echo "$findings"; fail "desktop-file-validate"; }
# --strict fails on warnings and infos too (not on pedantic hints); there is no network here.
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "sparkle-salon" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)'"
for size in 16 48 256; do
  [ -f "$icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no generated $id.png at ${size}x${size}"
done
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q "<binary>$(entry Exec)</binary>" "$metainfo" || fail "the metadata names another program"
# The newest release comes first and is the version the program reports.
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the newest release is '$newest', the program is $version"
echo "desktop entry and metadata valid for $id $version"
