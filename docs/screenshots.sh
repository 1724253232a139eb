#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
keys Return
wait_window "Режим работы администратора"; keys Down Down Down Down Down Return
wait_window "Режим работы администратора: "; sleep 0.5
shot "Режим работы администратора: " matrix.png
keys Escape; wait_window "Режим работы администратора"; keys Escape; wait_gone "Режим работы администратора"
wait_window "Модель Tarvin"; keys ctrl+a; type_text "Петров"; keys Return
wait_window "Режим работы пользователя:"; type_text "Приказы"; keys Tab Down Down Down
sleep 0.5
shot "Режим работы пользователя:" workspace.png
# The write, then Гость's refused execution of "Архив" (the workspace keeps the option last
# chosen: two below the write), for the journal's picture.
keys Return; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
wait_window "Режим работы пользователя:"; keys Escape; wait_gone "Режим работы пользователя:"
wait_window "Модель Tarvin"; keys ctrl+a; type_text "Гость"; keys Return
wait_window "Режим работы пользователя:"; type_text "Архив"; keys Tab Down Down Return
# Two boxes of the same caption, then the refusal.
wait_window "Сообщение"; keys Return; sleep 0.5
wait_window "Сообщение"; keys Return; sleep 0.5
wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
wait_window "Режим работы пользователя:"; keys Escape; wait_gone "Режим работы пользователя:"
wait_window "Модель Tarvin"; keys ctrl+j; wait_window "Журнал"; sleep 0.5
shot "Журнал" journal.png
e2e_stop
# The live view on a classroom projector's 1024×768 screen, over the same
# folder: the chains of the right passed in the demo, the last journal line below.
E2E_SCREEN=1024x768 e2e_start "$build/frame/tarvin" "$run"
# Петров's rights, with the one Иванов passed him (Tab goes down the left
# column, then down the right one to the subject's chooser).
wait_window "Модель Tarvin"; keys ctrl+m; wait_window "Модель"; sleep 0.8
keys Tab Tab Tab Tab Tab Tab Tab Down; sleep 0.5
shot "Модель" model.png
e2e_stop
# The training mode, last so that its lines stay out of the pictures above:
# Петров predicts that the categories refuse his read of "Приказ №17", and
# the monitor refuses it by his current level.
e2e_start "$build/frame/tarvin" "$run"
wait_window "Модель Tarvin"; keys ctrl+a; type_text "Петров"; keys Return
# The object from the list (its third item), the read (two below the first
# option), the mode's box, the request.
wait_window "Режим работы пользователя:"; keys Down Down Down Tab Down Down Tab space Return
wait_window "Ваш прогноз"; keys Down Tab Tab space; sleep 0.5
shot "Ваш прогноз" prognoz.png
keys Return
wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
wait_window "Предупреждение"; sleep 0.5
shot "Предупреждение" prognoz-result.png
keys Return; wait_gone "Предупреждение"
e2e_stop
rm -rf "$run"
