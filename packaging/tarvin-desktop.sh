#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Tarvin from the desktop menu. The program keeps its store files in the
# folder it starts in, so it gets a folder of its own instead of the home
# folder; the first time, the demo model is built there.
set -e
# Where the programs lie, found before anything changes the folder, so that a
# start by a relative path or through a link finds them too.
bin=$(dirname "$(readlink -f "$0")")
demo="$bin/../share/tarvin/demo.tarvin"
dir="${XDG_DATA_HOME:-$HOME/.local/share}/tarvin"
# A start from the menu has no terminal: a failure is told on standard error
# and in the program's own message box as well.
fail() {
  echo "tarvin-desktop: $1" >&2
  "$bin/tarvin" --show-error "$1" 2>/dev/null || true
  exit 1
}
mkdir -p "$dir" 2>/dev/null || fail "не удалось создать папку данных $dir"
cd "$dir" || fail "не удалось перейти в папку данных $dir"
# A folder that holds any store file, a dangling link included, is left alone.
fresh=yes
for f in subjects.txt objects.txt matrix.txt; do
  if [ -e "$f" ] || [ -L "$f" ]; then fresh=no; fi
done
if [ "$fresh" = yes ] && [ -r "$demo" ]; then
  # A folder the demo cannot be written into would not keep the user's work
  # either: say so and start nothing.
  if ! "$bin/tarvin-store" build "$demo" . >/dev/null; then
    fail "не удалось построить демонстрационную модель в $dir"
  fi
fi
exec "$bin/tarvin"
