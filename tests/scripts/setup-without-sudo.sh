#!/usr/bin/env bash
# Runs scripts/setup.sh as a user who is not root, on a machine without sudo, with a
# package missing: it must say that it needs root, or sudo, and install nothing, rather
# than fail on a missing sudo command.
#   setup-without-sudo.sh SOURCE_DIR OUT_DIR
. "$(dirname "$0")/script-test.sh" "$@"
bin=$out/bin
mkdir -p "$bin"
ln -s "$(command -v bash)" "$bin/bash"
# A user's id, a package database that lacks every package, and an apt-get that tells
# when it is run.
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
printf '#!/bin/sh\ntouch "%s/apt-get-ran"\n' "$out" >"$bin/apt-get"
chmod +x "$bin/id" "$bin/dpkg-query" "$bin/apt-get"

status=0
PATH=$bin "$source/scripts/setup.sh" run >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" -eq 1 ] || fail "setup.sh ended with $status: $(cat "$out/stderr")"
grep -q 'needs root; run this as root, or install sudo$' "$out/stderr" ||
    fail "setup.sh said: $(cat "$out/stderr")"
[ ! -e "$out/apt-get-ran" ] || fail "setup.sh ran apt-get"
[ ! -s "$out/stdout" ] || fail "setup.sh printed: $(cat "$out/stdout")"
echo "setup.sh asks for root: $(cat "$out/stderr")"
