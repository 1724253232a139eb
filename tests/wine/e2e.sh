#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine, end to end, in a folder named in Cyrillic:
# a start, a change made in the windows (a new subject), the program killed, a restart that
# takes the dead run's lock over and finds the change, and a second copy in
# the same folder refused while that one runs.
#   usage: e2e.sh TARVIN.EXE TARVIN-STORE.EXE WINE-RUN DEMO.TARVIN
set -euo pipefail
tarvin=$(readlink -f "$1")
tool=$(readlink -f "$2")
wine_run=$3
demo=$(readlink -f "$4")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
folder=$work/Папка
winpath() { echo "Z:$1" | sed 's|/|\\|g'; }

fail() {
  echo "FAIL: $* (step: ${STEP:-?})" >&2
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed "s/^/  shown: /" >&2 || true
  exit 1
}
number=$(mktemp)
Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
xvfb_pid=$!
app_pids=()
stop() {
  for pid in "${app_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wine_run" taskkill /F /IM tarvin.exe >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$number"
}
trap stop EXIT
for _ in $(seq 100); do grep -q '^[0-9][0-9]*$' "$number" && break; sleep 0.1; done
export DISPLAY=:$(cat "$number")

start() {  # start: the program in the folder, in the background
  (cd "$folder" && exec "$wine_run" "$tarvin") >>"$work/out" 2>&1 &
  app_pids+=($!)
}
wait_window() {  # wait_window TITLE [SECONDS]: waits for it and gives it the keyboard
  local id=""
  for _ in $(seq $((${2:-30} * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "window \"$1\" did not appear"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.5
}
keys() { xdotool key --delay 100 "$@"; sleep 0.5; }

# The demo written by the Windows tool into the Cyrillic folder. Should the
# tool fail there, the rest runs on the demo it writes into a folder named in
# ASCII, moved to the Cyrillic name, and the run fails at its end.
STEP=build
failures=()
if ! "$wine_run" "$tool" build "$(winpath "$demo")" "$(winpath "$folder")" >"$work/build-out" 2>&1; then
  failures+=("tarvin-store build into $folder: $(tr -d '\r' <"$work/build-out")")
  rm -rf "$folder"
  "$wine_run" "$tool" build "$(winpath "$demo")" "$(winpath "$work/demo")" >/dev/null || fail "tarvin-store build"
  mv "$work/demo" "$folder"
fi
for f in subjects.txt objects.txt matrix.txt; do [ -s "$folder/$f" ] || fail "no $f in $folder"; done

# The administrator (the first of the list) creates a subject named in
# ASCII, which every keyboard map types as it is.
STEP=start; start; wait_window "Модель Tarvin"
STEP=login; keys Down Return
STEP=admin-menu; wait_window "Режим работы администратора"; keys Return
STEP=create-subject; wait_window "Режим работы администратора: "
xdotool type --delay 120 "Student"; sleep 0.3; keys Return
STEP=created; wait_window "Сообщение"; keys Return
grep -q Student "$folder/subjects.txt" || fail "the new subject is not in subjects.txt at once"

# Killed as Windows kills a program (no chance to save or unlock).
STEP=kill
"$wine_run" taskkill /F /IM tarvin.exe >/dev/null 2>&1 || fail "taskkill"
for _ in $(seq 100); do xdotool search --onlyvisible --name "^Модель Tarvin\$" >/dev/null 2>&1 || break; sleep 0.1; done

# The restart takes the dead run's lock over: the login window, no refusal.
STEP=restart; start; wait_window "Модель Tarvin"
xdotool search --onlyvisible --name "^Ошибка\$" >/dev/null 2>&1 && fail "the restart was refused"
grep -q Student "$folder/subjects.txt" || fail "the change is lost after the kill"
before=$(cat "$folder"/subjects.txt "$folder"/objects.txt "$folder"/matrix.txt | sha256sum)

# A second copy in the same folder: its refusal, and it ends touching no file.
STEP=second; start; second=${app_pids[-1]}
wait_window "Ошибка"; keys Return
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second copy did not end"
[ "$(cat "$folder"/subjects.txt "$folder"/objects.txt "$folder"/matrix.txt | sha256sum)" = "$before" ] ||
  fail "the second copy changed the store"
xdotool search --onlyvisible --name "^Модель Tarvin\$" >/dev/null 2>&1 || fail "the first copy is gone"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "wine e2e: every step passed"
