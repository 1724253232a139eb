#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo is built into a folder without store files, and never over one.
set -euo pipefail
seed=$1
tool=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A new folder, made on the way: the demo store appears and checks clean.
"$seed" "$tmp/run" "$tool" >/dev/null
[ "$(stat -c %s "$tmp/run/subjects.txt")" = 51720 ] || fail "subjects.txt not built"
[ "$(stat -c %s "$tmp/run/objects.txt")" = 2240 ] || fail "objects.txt not built"
[ "$(stat -c %s "$tmp/run/matrix.txt")" = 1000 ] || fail "matrix.txt not built"
"$tool" check "$tmp/run" >/dev/null || fail "the demo store has findings"
"$tool" dump "$tmp/run" | grep -qx 'grantor "Петров" "Приказ №17" r by "Иванов"' || fail "the pass is missing"

# A second run changes nothing, even when the user has changed the store.
printf 'mine' >"$tmp/run/matrix.txt"
"$seed" "$tmp/run" "$tool"
[ "$(cat "$tmp/run/matrix.txt")" = mine ] || fail "an existing store was replaced"

# One store file alone is enough to leave the folder alone.
mkdir "$tmp/partial"
printf 'x' >"$tmp/partial/objects.txt"
"$seed" "$tmp/partial" "$tool"
[ ! -e "$tmp/partial/subjects.txt" ] || fail "a partial store was seeded"
[ "$(cat "$tmp/partial/objects.txt")" = x ] || fail "objects.txt was touched"

# A bad call is a usage error.
if "$seed" "$tmp/run" 2>/dev/null; then fail "missing argument accepted"; fi
echo "seed-demo: every case as expected"
