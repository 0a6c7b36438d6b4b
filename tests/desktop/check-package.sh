#!/usr/bin/env bash
# Builds the Debian packages from a build directory, unpacks the window's into a scratch
# root and checks what a desktop needs from it: the files in their places, dependencies
# found from the linked libraries plus the font and Qt's translations, the icon at every
# hicolor size, and a desktop entry and metainfo that validate. Then the classifier's: its
# files, OpenCV, a classifier that links no Qt, manual pages headed with the main one's
# date and version, the recognition window's desktop entry and metainfo that validate,
# and that the classifier runs unpacked (on a labelled print from
# FINGERPRINTS_DIR when there is one, else on a blank picture) and finds its Chinese, and
# that the copyright files name only paths of the source tree. Last, lintian checks both
# packages as Debian would, and any error or warning fails.
#   check-package.sh BUILD_DIR OUT_DIR SOURCE_DIR APP_ID [FINGERPRINTS_DIR]
# The packages go to OUT_DIR/package, the unpacked trees to OUT_DIR/root and
# OUT_DIR/classify-root. APP_ID is the program's id, which names its desktop entry,
# metainfo and icon.
set -euo pipefail

[ $# -eq 4 ] || [ $# -eq 5 ] ||
    { echo "usage: $0 BUILD_DIR OUT_DIR SOURCE_DIR APP_ID [FINGERPRINTS_DIR]" >&2; exit 2; }
build=$1 out=$2 source=$3 id=$4 fingerprints=${5:-}

fail() {
    echo "$*" >&2
    exit 1
}

rm -rf "$out/package" "$out/root" "$out/classify-root"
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
for needed in fonts-arphic-uming qt6-translations-l10n libqt6widgets6 libqt6gui6 libpng16-16 libjpeg62-turbo libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[[ $depends != *opencv* ]] || fail "the window's package pulls in OpenCV: $depends"

dpkg -x "$deb" "$out/root"
root=$out/root
# System libraries only: no RPATH sends the loader looking for them elsewhere first.
if readelf -d "$root/usr/bin/tessaryn" | grep -E 'RPATH|RUNPATH' >/dev/null; then
    fail "tessaryn has an RPATH"
fi
# Exactly these files besides the readings: nothing missing, nothing stray.
icon_sizes=(16 22 24 32 48 64 128 256)
icons=$(for size in "${icon_sizes[@]}"; do echo "/usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done)
expected=$(LC_ALL=C sort <<<"/usr/bin/tessaryn
/usr/share/applications/$id.desktop
/usr/share/doc/tessaryn/changelog.Debian.gz
/usr/share/doc/tessaryn/copyright
$icons
/usr/share/lintian/overrides/tessaryn
/usr/share/man/man1/tessaryn.1.gz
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

classifiers=("$out"/package/tessaryn-classify_*.deb)
if [ ${#classifiers[@]} -ne 1 ] || [ ! -f "${classifiers[0]}" ]; then
    fail "cpack did not make one tessaryn-classify_*.deb"
fi
classifier_deb=${classifiers[0]}
echo "package: $(basename "$classifier_deb")"
[ "$(dpkg-deb -f "$classifier_deb" Package)" = tessaryn-classify ] ||
    fail "the classifier's package is not named tessaryn-classify"
depends=$(dpkg-deb -f "$classifier_deb" Depends)
for needed in libopencv-core406 libopencv-imgproc406 libopencv-imgcodecs406 libc6 \
    libqt6widgets6 fonts-arphic-uming qt6-translations-l10n; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the classifier's Depends lacks $needed: $depends"
done

classify_root=$out/classify-root
dpkg -x "$classifier_deb" "$classify_root"
fingers_id=$id.fingers
expected=$(LC_ALL=C sort <<<"/usr/bin/tessaryn-classify
/usr/bin/tessaryn-fingers
/usr/share/applications/$fingers_id.desktop
/usr/share/doc/tessaryn-classify/changelog.Debian.gz
/usr/share/doc/tessaryn-classify/copyright
$(for size in 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x$size/apps/$fingers_id.png"; done)
/usr/share/icons/hicolor/scalable/apps/$fingers_id.svg
/usr/share/lintian/overrides/tessaryn-classify
/usr/share/locale/zh/LC_MESSAGES/tessaryn-classify.mo
/usr/share/locale/zh_CN/LC_MESSAGES/tessaryn-classify.mo
/usr/share/man/man1/tessaryn-classify.1.gz
/usr/share/man/man1/tessaryn-fingers.1.gz
/usr/share/man/zh_CN/man1/tessaryn-classify.1.gz
/usr/share/tessaryn-classify/card-model.onnx
/usr/share/tessaryn-classify/photo-model.onnx
/usr/share/tessaryn-classify/turn-model.onnx
/usr/share/metainfo/$fingers_id.metainfo.xml")
files=$(cd "$classify_root" && find . ! -type d | sed 's/^\.//' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the classifier's package holds:
$files"
for size in 48 64 128 256; do
    file -b "$classify_root/usr/share/icons/hicolor/${size}x$size/apps/$fingers_id.png" |
        grep -q "PNG image data, $size x $size," ||
        fail "the recognition window's ${size}x$size icon is not a PNG of that size"
done
# Each page's heading carries the date and the version of the main program's page.
heading() {
    zcat "$1" | sed -n '1s/^\.TH [^ ]* 1 \("[^"]*" "[^"]*"\).*/\1/p'
}
release=$(heading "$root/usr/share/man/man1/tessaryn.1.gz")
[ -n "$release" ] || fail "the manual page tessaryn(1) has no date and version"
for manual in man1/tessaryn-classify man1/tessaryn-fingers zh_CN/man1/tessaryn-classify; do
    gzip -t "$classify_root/usr/share/man/$manual.1.gz" ||
        fail "the manual page $manual is not gzipped"
    [ "$(heading "$classify_root/usr/share/man/$manual.1.gz")" = "$release" ] ||
        fail "the manual page $manual is not headed $release"
done
if readelf -d "$classify_root/usr/bin/tessaryn-classify" | grep NEEDED | grep -q Qt; then
    fail "tessaryn-classify links Qt"
fi
fingers_entry=$classify_root/usr/share/applications/$fingers_id.desktop
warnings=$(desktop-file-validate "$fingers_entry" 2>&1) || true
[ -z "$warnings" ] || fail "desktop-file-validate on the recognition window's entry: $warnings"
appstreamcli validate --no-net "$classify_root/usr/share/metainfo/$fingers_id.metainfo.xml" ||
    fail "appstreamcli rejects the recognition window's metainfo"
grep -q '^Name\[zh_CN\]=Tessaryn指纹识别$' "$fingers_entry" ||
    fail "the recognition window's entry is not named Tessaryn指纹识别"

# Each Files: paragraph of the copyright files names paths the source tree holds, so that
# a file moved in the tree does not leave its notice naming a path that is gone.
for copyright in "$root/usr/share/doc/tessaryn/copyright" \
    "$classify_root/usr/share/doc/tessaryn-classify/copyright"; do
    while read -r -a patterns; do
        for pattern in "${patterns[@]}"; do
            compgen -G "$source/$pattern" >/dev/null ||
                fail "${copyright#"$out"/} names $pattern, which the source tree does not hold"
        done
    done < <(sed -n 's/^Files: //p' "$copyright")
done

if [ -f "$fingerprints/labels.tsv" ]; then
    picture=$fingerprints/$(sed -n '2s/\t.*//p' "$fingerprints/labels.tsv")
else
    picture=$out/blank.png
    convert -size 300x300 xc:white "$picture"
fi
answer=$("$classify_root/usr/bin/tessaryn-classify" --json "$picture") ||
    fail "the unpacked classifier failed on $picture: $answer"
[[ $answer == '{"file":'*'"class":"'* ]] || fail "the unpacked classifier answered: $answer"
echo "unpacked into $classify_root; the classifier answers: $answer"
# Its Chinese comes from the catalogue the package installs beside it, wherever the build's
# own prefix was.
reason=$(cd "$out" && env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=zh_CN \
    "$classify_root/usr/bin/tessaryn-classify" missing.png 2>/dev/null) || true
[[ $reason == *未能读取* ]] ||
    fail "the unpacked classifier does not answer in Chinese under LANGUAGE=zh_CN: $reason"

# Debian's checker, over both packages; overrides, where a tag is a false positive, ship
# in the packages themselves.
lintian --fail-on error,warning "$deb" "$classifier_deb" ||
    fail "lintian finds errors or warnings in the packages"
echo "lintian: no errors or warnings"
