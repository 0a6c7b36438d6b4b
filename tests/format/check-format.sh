#!/usr/bin/env bash
# Checks every C++ file of the source tree against the project's .clang-format and lists
# those that differ. In a git checkout the files are the tracked ones and any new ones not
# ignored; otherwise every C++ file outside build folders. The formatter is Debian 12's
# clang-format-14, named by its version: another version formats some lines differently.
#   check-format.sh SOURCE_DIR
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
cd "$1"
formatter=clang-format-14
command -v $formatter >/dev/null || { echo "$formatter is not installed" >&2; exit 1; }

patterns=('*.cpp' '*.cc' '*.cxx' '*.h' '*.hpp')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- "${patterns[@]}")
else
    names=()
    for pattern in "${patterns[@]}"; do names+=(-o -name "$pattern"); done
    mapfile -d '' files < <(find . \( -path './.*' -o -path './build*' \) -prune -o -type f \
        \( "${names[@]:1}" \) -print0)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found under $PWD" >&2; exit 1; }

$formatter --dry-run --Werror "${files[@]}"
echo "${#files[@]} C++ files keep the project's format"
