# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for driving the real program on a virtual X display with xdotool.
# Each step waits for the window it expects, so a box that did not appear fails
# the run with the step's name instead of typing into the wrong window.

# The tools here (xdotool typing and matching Russian titles, iconv, grep) read
# and write UTF-8 whatever locale the person running the tests has; the program
# itself runs with none at all, as on a minimal system or in a container, where
# it must still show, type and find its Russian texts.
export LC_ALL=C.UTF-8
unset LANGUAGE
# The program's environment, on the virtual display: exec "${PROGRAM_ENV[@]}" BINARY
PROGRAM_ENV=(env -u LC_ALL -u LANG -u LC_CTYPE -u LC_MESSAGES QT_QPA_PLATFORM=xcb)

# A machine without the virtual display or the typing tool cannot run these
# tests at all: that is a skip (exit code 77, which ctest reports as skipped),
# not a failure of the program.
e2e_need() {  # e2e_need TOOL...
  local tool missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "SKIP: not installed: ${missing[*]}" >&2
  exit 77
}

e2e_start() {  # e2e_start BINARY DIR
  local bin=$1 dir=$2 number
  # Xvfb picks a free display itself and writes its number once it accepts
  # clients, so that runs side by side (other test runs, other users) never
  # share one and the program never starts before its display. Without
  # -noreset the server resets whenever its last client leaves, as setxkbmap
  # does just before the program starts: a client that connects in that moment
  # is dropped ("could not connect to display"), and the reset puts the
  # keyboard map back to "us".
  number=$(mktemp)
  XVFB_OUT=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x900}x24" -nolisten tcp 3>"$number" >"$XVFB_OUT" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do grep -q '^[0-9][0-9]*$' "$number" && break; sleep 0.1; done
  grep -q '^[0-9][0-9]*$' "$number" || { rm -f "$number"; fail "Xvfb did not start"; }
  export DISPLAY=:$(cat "$number")
  rm -f "$number"
  # Cyrillic letters in the keyboard map, so that xdotool types them as keys of
  # their own instead of remapping a spare key for each (which loses letters).
  setxkbmap -layout us,ru
  APP_OUT=$dir/.e2e-out
  # Settings of their own, never those of the person who runs the tests.
  (cd "$dir" && XDG_CONFIG_HOME=$(mktemp -d) exec "${PROGRAM_ENV[@]}" "$bin") >"$APP_OUT" 2>&1 &
  APP_PID=$!
  trap e2e_stop EXIT
}

# Ends the program and its server, and waits until the server is gone: a
# server still closing removes its socket's name when it goes, and would take
# it from the next server had that one chosen the same number meanwhile.
e2e_stop() {
  local pid
  for pid in "${APP_PID:-}" "${XVFB_PID:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # Forgotten once ended, so that no later call signals a number reused since.
  APP_PID="" XVFB_PID=""
  rm -f "${XVFB_OUT:-}"
}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT" 2>/dev/null
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed "s/^/  shown: /" >&2 || true
  # What the program itself said, such as a display it could not reach.
  [ -n "${APP_OUT:-}" ] && [ -s "$APP_OUT" ] && tail -n 20 "$APP_OUT" | sed "s/^/  program: /" >&2
  [ -n "${XVFB_OUT:-}" ] && [ -s "$XVFB_OUT" ] && tail -n 20 "$XVFB_OUT" | sed "s/^/  Xvfb: /" >&2
  echo "  DISPLAY=${DISPLAY:-} Xvfb pid ${XVFB_PID:-}; sockets: $(ls -A /tmp/.X11-unix 2>/dev/null | tr '\n' ' ')" >&2
  exit 1
}

# Waits until a window whose title is exactly TITLE is the newest shown; focuses it.
wait_window() {  # wait_window TITLE [SECONDS]
  local title=$1 limit=${2:-10} id=""
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "window \"$title\" did not appear (step: ${STEP:-?})"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.3
}

wait_gone() {  # wait_gone TITLE
  local title=$1
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  fail "window \"$title\" did not close (step: ${STEP:-?})"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
# Were a letter missing from the keyboard map, xdotool would bind it to a
# spare key just before the key press; the program looks the binding up only
# when it gets to the press, so on a loaded machine a fast typist's letters
# would be read with the next binding: lost or doubled. The map holds every
# Cyrillic letter now (setxkbmap, kept by -noreset), and this pace stays as a
# margin for a loaded machine.
type_text() { xdotool type --delay 150 "$1"; sleep 0.3; }

wait_exit() {  # waits for the program to end
  for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program did not end (step: ${STEP:-?})"
}
