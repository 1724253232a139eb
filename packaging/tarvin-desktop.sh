#!/bin/sh
# Starts Tarvin from the desktop menu. The program keeps its store files in the
# folder it starts in, so it gets a folder of its own instead of the home
# folder; the first time, the demo model is built there.
set -e
dir="${XDG_DATA_HOME:-$HOME/.local/share}/tarvin"
mkdir -p "$dir"
cd "$dir"
bin=$(dirname "$(readlink -f "$0")")
demo="$bin/../share/tarvin/demo.tarvin"
if [ ! -e subjects.txt ] && [ ! -e objects.txt ] && [ ! -e matrix.txt ] && [ -r "$demo" ]; then
  "$bin/tarvin-store" build "$demo" . >/dev/null || true
fi
exec "$bin/tarvin"
