#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop launcher as installed: started by a relative path and through a
# link, it builds the demo into its own folder the first time, leaves a store
# alone after that, and starts nothing when the demo cannot be built.
#   usage: launcher-test.sh LAUNCHER TARVIN_STORE DEMO_SCENARIO
set -euo pipefail
launcher=$(readlink -f "$1")
tool=$(readlink -f "$2")
demo=$(readlink -f "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An installed tree: the launcher, the store tool, the demo, and in place of
# the program a stand-in that tells the folder it was started in, or the text
# of the box it was asked to show.
prefix=$tmp/prefix
mkdir -p "$prefix/bin" "$prefix/share/tarvin"
cp "$launcher" "$prefix/bin/tarvin-desktop"
ln -s "$tool" "$prefix/bin/tarvin-store"
cp "$demo" "$prefix/share/tarvin/demo.tarvin"
printf '#!/bin/sh\nif [ "$1" = --show-error ]; then printf "%%s" "$2" >"%s/box"; exit 0; fi\npwd >"%s/started"\n' \
  "$tmp" "$tmp" >"$prefix/bin/tarvin"
chmod +x "$prefix/bin/tarvin-desktop" "$prefix/bin/tarvin"
export XDG_DATA_HOME=$tmp/data
store=$XDG_DATA_HOME/tarvin

# The first start, by a relative path from the programs' own folder.
(cd "$prefix/bin" && ./tarvin-desktop) || fail "a start by ./tarvin-desktop failed"
[ "$(cat "$tmp/started")" = "$store" ] || fail "the program started in $(cat "$tmp/started")"
"$tool" check "$store" >/dev/null || fail "the demo store was not built whole"
"$tool" dump "$store" | grep -qx 'subject 2 "Петров" level 3 categories military' || fail "not the demo model"

# Later starts, here by a relative path to a link from another folder, keep
# what the user made of the store.
mkdir "$tmp/links"
ln -s ../prefix/bin/tarvin-desktop "$tmp/links/tarvin-desktop"
printf 'mine' >"$store/matrix.txt"
rm "$tmp/started"
(cd "$tmp" && links/tarvin-desktop) || fail "a start through a link failed"
[ "$(cat "$tmp/started")" = "$store" ] || fail "the program did not start through the link"
[ "$(cat "$store/matrix.txt")" = mine ] || fail "an existing store was replaced"

[ ! -e "$tmp/box" ] || fail "a box was shown on a start that went well"

# A demo that cannot be built: the launcher says so, on standard error and in
# the program's box, fails, and starts nothing.
rm -r "$store" "$tmp/started"
printf 'subject "Иванов" level nine\n' >"$prefix/share/tarvin/demo.tarvin"
if err=$(cd "$prefix/bin" && ./tarvin-desktop 2>&1); then fail "a failed demo build was hidden"; fi
[ ! -e "$tmp/started" ] || fail "the program started without its demo"
grep -q "не удалось построить демонстрационную модель в $store" <<<"$err" || fail "no word of the failed demo: $err"
[ "$(cat "$tmp/box")" = "не удалось построить демонстрационную модель в $store" ] ||
  fail "the box did not tell the failed demo: $(cat "$tmp/box" 2>/dev/null)"

# A data folder that cannot be made (its parent is a file): told in the box too.
rm "$tmp/box"
export XDG_DATA_HOME=$tmp/a-file
printf 'x' >"$XDG_DATA_HOME"
if (cd "$prefix/bin" && ./tarvin-desktop 2>/dev/null); then fail "an unmade data folder was hidden"; fi
[ ! -e "$tmp/started" ] || fail "the program started without its data folder"
[ "$(cat "$tmp/box")" = "не удалось создать папку данных $XDG_DATA_HOME/tarvin" ] ||
  fail "the box did not tell the data folder: $(cat "$tmp/box" 2>/dev/null)"
echo "launcher: every case as expected"
