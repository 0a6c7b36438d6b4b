#!/usr/bin/env bash
# Makes the zh_CN.GB18030 and zh_CN.UTF-8 locales in a private folder, for LOCPATH, so that
# tests can run in a Chinese locale with no system set-up beyond Debian's locales package.
#   make-chinese-locales.sh FOLDER
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
# Each is made beside its place and moved in whole, so that an interrupted run leaves no
# half-made locale for the next one to take as made.
for charset in GB18030 UTF-8; do
    locale=$1/zh_CN.$charset
    [ -d "$locale" ] && continue
    rm -rf "$locale.part"
    localedef -i zh_CN -f "$charset" "$locale.part"
    mv "$locale.part" "$locale"
done
