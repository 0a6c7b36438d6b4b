#!/usr/bin/env bash
# Names every message that the classifier's sources pass to tr() and zh_CN.po lacks.
#   check-po.sh CLASSIFY_SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 CLASSIFY_SOURCE_DIR" >&2; exit 2; }
cd "$1"
template=$(mktemp)
trap 'rm -f "$template"' EXIT
xgettext --keyword=tr --keyword=translatable --from-code=UTF-8 --omit-header -o "$template" ./*.cpp ./*.h
msgcmp po/zh_CN.po "$template"
echo "zh_CN.po has every message of the sources"
