#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's accessibility tree on a virtual X display, read through AT-SPI
# as a screen reader reads it: in the login window, the live view, the journal,
# the administrator's window and a subject's workspace, every control the
# focus can reach has a name.
#   usage: a11y.sh TARVIN TARVIN_STORE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need Xvfb xdotool setxkbmap dbus-run-session /usr/libexec/at-spi-bus-launcher
# A session bus of its own, on which the accessibility bus is started.
if [ -z "${A11Y_OWN_BUS:-}" ]; then
  A11Y_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
tarvin=$(readlink -f "$1")
tool=$(readlink -f "$2")
work=$(mktemp -d)
"$tool" build "$here/../../examples/demo.tarvin" "$work" >/dev/null

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!
# Qt speaks to the bus only when told a reader may listen.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start "$tarvin" "$work"
trap 'e2e_stop; kill $BUS_PID 2>/dev/null || true' EXIT

walk() {  # walk TITLE...: the windows that are to be open
  /usr/bin/python3 "$here/a11y_walk.py" "$@" || fail "unnamed controls (step: $STEP)"
}

STEP="login"; wait_window "Модель Tarvin"
walk "Модель Tarvin"
STEP="views"; keys ctrl+m; wait_window "Модель"; wait_window "Модель Tarvin"; keys ctrl+j; wait_window "Журнал"
walk "Модель Tarvin" "Модель" "Журнал"
STEP="admin"; wait_window "Модель Tarvin"; keys Down Return; wait_window "Режим работы администратора"
walk "Режим работы администратора"
keys Escape; wait_gone "Режим работы администратора"
STEP="workspace"; wait_window "Модель Tarvin"; keys ctrl+a; type_text "Петров"; keys Return
wait_window "Режим работы пользователя:"
walk "Режим работы пользователя:"
echo "a11y: every control the focus reaches has a name"
