#!/usr/bin/env bash
# Takes the README's screenshots from the real program on the demo model.
#   usage: docs/screenshots.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$top/build}")
source "$top/tests/e2e/lib.sh"
out=$top/docs
run=$(mktemp -d)
"$build/tools/tarvin-store" build "$top/examples/demo.tarvin" "$run" >/dev/null

shot() {  # shot TITLE FILE: the newest window of that title
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" | tail -n 1)
  import -window "$id" "$out/$2"
}

e2e_start "$build/frame/tarvin" "$run"
wait_window "Модель Tarvin"; keys Down
shot "Модель Tarvin" login.png
keys ctrl+m; wait_window "Модель"; sleep 0.5
shot "Модель" model.png
keys Escape; wait_gone "Модель"
keys Return
wait_window "Режим работы администратора"; keys Down Down Down Down Down Return
wait_window "Режим работы администратора: "; sleep 0.5
shot "Режим работы администратора: " matrix.png
keys Escape; wait_window "Режим работы администратора"; keys Escape; wait_gone "Режим работы администратора"
wait_window "Модель Tarvin"; keys ctrl+a; type_text "Петров"; keys Return
wait_window "Режим работы пользователя:"; type_text "Приказы"; keys Tab Down Down Down
sleep 0.5
shot "Режим работы пользователя:" workspace.png
e2e_stop
rm -rf "$run"
