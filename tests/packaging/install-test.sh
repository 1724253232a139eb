#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarvin-store as installed, in a tree moved away from its prefix: the front
# in bin/ prints a journal itself and hands what it does not serve to the Qt
# program in libexec/tarvin/, which finds its Russian texts from its own folder.
#   usage: install-test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
tool=$tmp/moved/bin/tarvin-store
[ -x "$tmp/moved/libexec/tarvin/tarvin-store-qt" ] || fail "the Qt program is not installed"
export LANG=ru_RU.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE

mkdir "$tmp/d"
printf '2026-12-30 09:00:10 | Администратор | вход | - | разрешено | -\n2026-12-30 09:01' >"$tmp/d/journal.txt"
code=0
out=$("$tool" journal "$tmp/d" 2>"$tmp/err") || code=$?
[ "$code" = 1 ] || fail "journal with a torn line: exit code $code"
[ "$out" = '2026-12-30 09:00:10 | Администратор | вход | - | разрешено | -' ] || fail "journal printed: $out"
[ "$(cat "$tmp/err")" = "tarvin-store journal: $tmp/d/journal.txt:2: не строка журнала, пропущена" ] ||
  fail "journal said: $(cat "$tmp/err")"

code=0
"$tool" journal "$tmp/nowhere" 2>"$tmp/err" || code=$?
[ "$code" = 3 ] || fail "journal of a missing folder: exit code $code"
[ "$(cat "$tmp/err")" = "tarvin-store journal: $tmp/nowhere: нет такой папки" ] ||
  fail "the Qt program said: $(cat "$tmp/err")"
"$tool" --help | grep -q '^Использование: tarvin-store КОМАНДА' || fail "no Russian help from the Qt program"
echo "install: every case as expected"
