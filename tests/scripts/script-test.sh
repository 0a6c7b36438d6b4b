# What the tests of the project's scripts share, sourced with their arguments: the project's
# source and a fresh folder of the test's own, and fail MESSAGE.
#   . script-test.sh SOURCE_DIR OUT_DIR
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR OUT_DIR" >&2; exit 2; }
source=$1 out=$2

fail() {
    echo "$*" >&2
    exit 1
}

rm -rf "$out"
