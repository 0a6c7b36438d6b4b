#!/usr/bin/env bash
# Makes the zh_CN.GB18030 and zh_CN.UTF-8 locales in a private folder, for LOCPATH, so that
# tests can run in a Chinese locale with no system set-up beyond Debian's locales package.
#   make-chinese-locales.sh FOLDER
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
for charset in GB18030 UTF-8; do
    [ -d "$1/zh_CN.$charset" ] || localedef -i zh_CN -f "$charset" "$1/zh_CN.$charset"
done
