#!/usr/bin/env bash
# Builds the Debian package from a build directory, unpacks it into a scratch root and
# checks what a desktop needs from it: the files in their places, dependencies found from
# the linked libraries plus the font and Qt's translations, the icon at every hicolor size,
# and a desktop entry and metainfo that validate.
#   check-package.sh BUILD_DIR OUT_DIR SOURCE_DIR APP_ID
# The package goes to OUT_DIR/package, the unpacked tree to OUT_DIR/root. APP_ID is the
# program's id, which names its desktop entry, metainfo and icon.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR OUT_DIR SOURCE_DIR APP_ID" >&2; exit 2; }
build=$1 out=$2 source=$3 id=$4

fail() {
    echo "$*" >&2
    exit 1
}

rm -rf "$out/package" "$out/root"
mkdir -p "$out/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/package" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack failed"; }
packages=("$out"/package/tessaryn_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "cpack did not make one tessaryn_*.deb"
fi
deb=${packages[0]}
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = tessaryn ] || fail "the package is not named tessaryn"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-arphic-uming qt6-translations-l10n libqt6widgets6 libqt6gui6 libjpeg62-turbo libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$out/root"
root=$out/root
# Exactly these files besides the readings: nothing missing, nothing stray.
icon_sizes=(16 22 24 32 48 64 128 256)
icons=$(for size in "${icon_sizes[@]}"; do echo "/usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done)
expected=$(LC_ALL=C sort <<<"/usr/bin/tessaryn
/usr/share/applications/$id.desktop
$icons
/usr/share/metainfo/$id.metainfo.xml")
files=$(cd "$root" && find . ! -type d | sed 's/^\.//' | grep -v '^/usr/share/tessaryn/readings/' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds, besides the readings:
$files"
[ -x "$root/usr/bin/tessaryn" ] || fail "/usr/bin/tessaryn is not executable"
for size in "${icon_sizes[@]}"; do
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not a PNG of that size"
done
diff -r "$source/data/readings" "$root/usr/share/tessaryn/readings" ||
    fail "the installed reading files differ from data/readings"

entry=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
value() {
    sed -n "s/^$1=//p" "$entry"
}
[ "$(value Path)" = /usr/share/tessaryn/readings ] || fail "Path= is $(value Path)"
[ "$(value Exec)" = tessaryn ] || fail "Exec= is $(value Exec)"
[ "$(value Icon)" = "$id" ] || fail "Icon= is $(value Icon), not $id"
warnings=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$warnings" ] || fail "desktop-file-validate: $warnings"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
echo "unpacked into $root; desktop entry and metainfo are valid"
