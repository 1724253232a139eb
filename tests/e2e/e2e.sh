#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of the real program on a virtual X display: what a person does
# with the keyboard, checked against the store files the program leaves behind.
#   usage: e2e.sh TARVIN TARVIN_STORE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tarvin=$(readlink -f "$1")
tool=$(readlink -f "$2")
source "$here/lib.sh"
e2e_need Xvfb xdotool setxkbmap iconv
work=$(mktemp -d)

cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251; }
# The bytes of FILE from OFFSET, LENGTH of them, as hex.
bytes_at() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null | od -An -tx1 | tr -d ' \n'; }
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
size_of() { stat -c %s "$1"; }

expect_sizes() {  # expect_sizes DIR
  [ "$(size_of "$1/subjects.txt")" = 51720 ] || fail "subjects.txt size $(size_of "$1/subjects.txt")"
  [ "$(size_of "$1/objects.txt")" = 2240 ] || fail "objects.txt size"
  [ "$(size_of "$1/matrix.txt")" = 1000 ] || fail "matrix.txt size"
}

exit_program() {  # from the login window: "Выход", then the closing box
  STEP=exit; wait_window "Модель Tarvin"; keys Tab Tab space
  wait_window "Сообщение"; keys Return
  wait_exit
}

# 1. A first start in an empty folder: the error box, the administrator typed by
#    hand, a subject created, and the three files written at exit.
first=$work/first
mkdir -p "$first"
e2e_start "$tarvin" "$first"
STEP=load-error; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
STEP=login-admin; wait_window "Модель Tarvin"; type_text "Администратор"; keys Return
STEP=admin-menu; wait_window "Режим работы администратора"; keys Return
STEP=create-subject; wait_window "Режим работы администратора: "; type_text "Студент"; keys Return
STEP=created; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
STEP=back; wait_window "Режим работы администратора: "; keys Escape; wait_window "Режим работы администратора"; keys Escape; wait_gone "Режим работы администратора"
exit_program
e2e_stop
expect_sizes "$first"
[ "$(bytes_at "$first/subjects.txt" 0 8)" = "07$(hex "$(cp1251 Студент)")" ] || fail "the subject's name is not at offset 1 of subjects.txt"

# 2. A subject logs in, is granted a write access, creates a child object below it.
user=$work/user
mkdir -p "$user"
cat > "$work/user.tarvin" <<'SCENARIO'
subject 1 "Анна" level 3 categories military
object 1 "Отдел" level 3 categories military
rights "Анна" "Отдел" rw
SCENARIO
"$tool" build "$work/user.tarvin" "$user" >/dev/null
e2e_start "$tarvin" "$user"
STEP=login-user; wait_window "Модель Tarvin"; type_text "Анна"; keys Return
STEP=workspace; wait_window "Режим работы пользователя:"; type_text "Отдел"; keys Tab Down Down Down Return
STEP=write-granted; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
STEP=open-create; wait_window "Режим работы пользователя:"; keys Up Up Up Return
STEP=create-object; wait_window "Режим работы пользователя"; type_text "Отчёт"; keys Tab; type_text "Отдел"; keys Return
STEP=object-created; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
STEP=leave; wait_window "Режим работы пользователя"; keys Escape; wait_window "Режим работы пользователя:"; keys Escape; wait_gone "Режим работы пользователя:"
exit_program
e2e_stop
expect_sizes "$user"
# Object slot 2: the name at offset 112, its parent at 112 + 60.
[ "$(bytes_at "$user/objects.txt" 112 6)" = "05$(hex "$(cp1251 Отчёт)")" ] || fail "the new object is not in slot 2"
[ "$(bytes_at "$user/objects.txt" 172 6)" = "05$(hex "$(cp1251 Отдел)")" ] || fail "the new object's parent"
# The journal beside the files: one line per event, the time first; the
# object's creation is saved at once, and the exit saves again.
journal_events() { sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \| //' "$1/journal.txt" | cut -d'|' -f1-4; }
expected_events='Программа | запуск | - | выполнено 
"Анна" | вход | - | разрешено 
"Анна" | запись | "Отдел" | разрешено 
"Анна" | создание объекта | "Отчёт" | разрешено 
Программа | сохранение | - | выполнено 
Программа | сохранение | - | выполнено '
[ "$(journal_events "$user")" = "$expected_events" ] || { journal_events "$user" >&2; fail "the journal's events"; }

# 2b. The same creation, then the program killed while its box is open: the
#     object is in the files all the same, and the next start runs as usual.
killed=$work/killed
mkdir -p "$killed"
"$tool" build "$work/user.tarvin" "$killed" >/dev/null
e2e_start "$tarvin" "$killed"
STEP=killed-login; wait_window "Модель Tarvin"; type_text "Анна"; keys Return
STEP=killed-workspace; wait_window "Режим работы пользователя:"; type_text "Отдел"; keys Tab Down Down Down Return
STEP=killed-write; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
STEP=killed-open-create; wait_window "Режим работы пользователя:"; keys Up Up Up Return
STEP=killed-create; wait_window "Режим работы пользователя"; type_text "Отчёт"; keys Tab; type_text "Отдел"; keys Return
STEP=killed-created; wait_window "Сообщение"
kill -9 "$APP_PID"; wait "$APP_PID" || true
e2e_stop
expect_sizes "$killed"
[ "$(bytes_at "$killed/objects.txt" 112 6)" = "05$(hex "$(cp1251 Отчёт)")" ] || fail "the object created before the kill is lost"
e2e_start "$tarvin" "$killed"
STEP=killed-restart; wait_window "Модель Tarvin"; sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Ошибка$' 2>/dev/null || true)" ] || fail "the start after the kill showed an error"
exit_program
e2e_stop

# 3. A short subjects.txt: the error box at start, its bytes kept at exit.
short=$work/short
mkdir -p "$short"
cp "$user"/*.txt "$short"/
head -c $((3 * 5172 + 100)) "$user/subjects.txt" > "$short/subjects.txt"
cp "$short/subjects.txt" "$work/short-subjects"
e2e_start "$tarvin" "$short"
STEP=short-error; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
STEP=short-exit; wait_window "Модель Tarvin"; keys Tab Tab space
STEP=kept-copy; wait_window "Сообщение"; keys Return
exit_wait_box() { wait_window "Сообщение"; keys Return; wait_exit; }
STEP=short-closing; exit_wait_box
e2e_stop
cmp -s "$short/subjects.txt.bak" "$work/short-subjects" || fail "the short subjects.txt was not kept"
expect_sizes "$short"

# 4. An exit whose save fails once: the error box, the window stays, the second exit saves.
fails=$work/fails
mkdir -p "$fails"
cp "$user"/*.txt "$fails"/
e2e_start "$tarvin" "$fails"
STEP=fails-start; wait_window "Модель Tarvin"
rm "$fails/subjects.txt"; mkdir "$fails/subjects.txt"
STEP=fails-exit; keys Tab Tab space
STEP=save-error; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
kill -0 "$APP_PID" || fail "the program ended after a failed save"
rmdir "$fails/subjects.txt"
# "Выход" still has the focus.
STEP=fails-second-exit; wait_window "Модель Tarvin"; keys space
wait_window "Сообщение"; keys Return; wait_exit
e2e_stop
expect_sizes "$fails"

# 5. A second copy started in a folder where one runs: its error box, it ends
#    touching no store file, and the first copy works and saves as usual.
two=$work/two
mkdir -p "$two"
"$tool" build "$work/user.tarvin" "$two" >/dev/null
e2e_start "$tarvin" "$two"
STEP=two-first; wait_window "Модель Tarvin"
# As the first copy left it after its start (its journal holds the start).
cp -a "$two" "$work/two-before"
(cd "$two" && exec "${PROGRAM_ENV[@]}" "$tarvin") >"$work/second-out" 2>&1 &
second=$!
STEP=second-copy-box
for _ in $(seq 100); do
  [ -n "$(xdotool search --onlyvisible --pid "$second" --name '^Ошибка$' 2>/dev/null || true)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --pid "$second" --name '^Ошибка$' 2>/dev/null || true)" ] ||
  fail "the second copy showed no error box"
wait_window "Ошибка"; keys Return
rc=0; wait "$second" || rc=$?
[ "$rc" = 1 ] || fail "the second copy ended with $rc"
diff -r -x .tarvin.lock -x .e2e-out "$work/two-before" "$two" >&2 || fail "the second copy changed the folder"
[ "$(head -n 1 "$two/.tarvin.lock")" = "$APP_PID" ] || fail "the lock is not the first copy's"
STEP=two-login; wait_window "Модель Tarvin"; type_text "Администратор"; keys Return
STEP=two-menu; wait_window "Режим работы администратора"; keys Return
STEP=two-create; wait_window "Режим работы администратора: "; type_text "Второй"; keys Return
STEP=two-created; wait_window "Сообщение"; keys Return; wait_gone "Сообщение"
STEP=two-back; wait_window "Режим работы администратора: "; keys Escape; wait_window "Режим работы администратора"; keys Escape; wait_gone "Режим работы администратора"
exit_program
e2e_stop
[ "$(bytes_at "$two/subjects.txt" 5172 7)" = "06$(hex "$(cp1251 Второй)")" ] || fail "the first copy's subject is not saved"
[ ! -e "$two/.tarvin.lock" ] || fail "the lock outlived the run"

# 6. A run killed while it holds the folder: the next start takes the lock over.
stale=$work/stale
mkdir -p "$stale"
"$tool" build "$work/user.tarvin" "$stale" >/dev/null
e2e_start "$tarvin" "$stale"
STEP=stale-first; wait_window "Модель Tarvin"
kill -9 "$APP_PID"; wait "$APP_PID" || true
e2e_stop
[ -e "$stale/.tarvin.lock" ] || fail "the killed run left no lock behind"
e2e_start "$tarvin" "$stale"
STEP=stale-next; wait_window "Модель Tarvin"; sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Ошибка$' 2>/dev/null || true)" ] || fail "the stale lock stopped the start"
exit_program
e2e_stop
expect_sizes "$stale"
[ ! -e "$stale/.tarvin.lock" ] || fail "the lock outlived the run"

# 7. The store rewritten by something else during a run (the teacher's tool
#    refuses a running folder, so its files are copied in): the exit keeps
#    those files beside its own and names them.
rewritten=$work/rewritten
mkdir -p "$rewritten" "$work/rewritten-start" "$work/rewritten-tool"
"$tool" build "$work/user.tarvin" "$rewritten" >/dev/null
cp "$rewritten"/*.txt "$work/rewritten-start"/
cat > "$work/other.tarvin" <<'SCENARIO'
subject 1 "Борис" level 2
object 1 "Склад" level 1
rights "Борис" "Склад" r
SCENARIO
e2e_start "$tarvin" "$rewritten"
STEP=rewritten-start; wait_window "Модель Tarvin"
! "$tool" build --force "$work/other.tarvin" "$rewritten" >/dev/null 2>&1 || fail "the tool built into a running folder"
"$tool" build "$work/other.tarvin" "$work/rewritten-tool" >/dev/null
cp "$work/rewritten-tool"/*.txt "$rewritten"/
STEP=rewritten-exit; keys Tab Tab space
STEP=rewritten-kept; wait_window "Сообщение"; keys Return
STEP=rewritten-closing; exit_wait_box
e2e_stop
for f in matrix.txt objects.txt subjects.txt; do
  cmp -s "$rewritten/$f.bak" "$work/rewritten-tool/$f" || fail "the tool's $f was not kept"
  cmp -s "$rewritten/$f" "$work/rewritten-start/$f" || fail "$f does not hold the run's tables"
done

# 8. Links in place of the store files: to a device, to a file elsewhere and to
#    nothing. None is written through, and no file saves while one is refused;
#    once every link is gone, all three save.
links=$work/links outside=$work/outside
mkdir -p "$links" "$outside"
"$tool" build "$work/user.tarvin" "$links" >/dev/null
mknod "$outside/null" c 1 3 2>/dev/null || mkfifo "$outside/null"
node_kind=$(stat -c %F "$outside/null")
mv "$links/objects.txt" "$outside/objects.txt"
cp "$outside/objects.txt" "$work/objects-elsewhere"
rm "$links/matrix.txt" "$links/subjects.txt"
ln -s "$outside/null" "$links/matrix.txt"
ln -s "$outside/objects.txt" "$links/objects.txt"
ln -s "$outside/nowhere" "$links/subjects.txt"
untouched() {
  [ "$(stat -c %F "$outside/null")" = "$node_kind" ] || fail "the device was replaced"
  cmp -s "$outside/objects.txt" "$work/objects-elsewhere" || fail "the file elsewhere was written"
  [ ! -e "$outside/nowhere" ] || fail "the dangling link was written through"
}
e2e_start "$tarvin" "$links"
STEP=links-load-error; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
STEP=links-exit; wait_window "Модель Tarvin"; keys Tab Tab space
STEP=links-refused; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
kill -0 "$APP_PID" || fail "the program ended with its files refused"
untouched
for f in matrix.txt objects.txt subjects.txt; do [ -L "$links/$f" ] || fail "$f is no longer a link"; done
rm "$links/matrix.txt"
STEP=links-second-exit; wait_window "Модель Tarvin"; keys space
STEP=links-still-refused; wait_window "Ошибка"; keys Return; wait_gone "Ошибка"
kill -0 "$APP_PID" || fail "the program ended with two files refused"
# The three are replaced together: while two are refused, the matrix is not written either.
[ ! -e "$links/matrix.txt" ] || fail "the matrix saved while the other files were refused"
rm "$links/objects.txt" "$links/subjects.txt"
STEP=links-third-exit; wait_window "Модель Tarvin"; keys space
exit_wait_box
e2e_stop
untouched
expect_sizes "$links"
cmp -s "$links/objects.txt" "$work/objects-elsewhere" || fail "the objects read through the link were not saved"

# 9. Qt's own texts are Russian: the name box's context menu answers the
#    mnemonics of its Russian items ("&Вырезать", "В&ставить"), which an English
#    menu ("Cu&t", "&Paste") would not.
menu=$work/menu
mkdir -p "$menu"
cp "$user"/*.txt "$menu"/
e2e_start "$tarvin" "$menu"
STEP=menu-type; wait_window "Модель Tarvin"; type_text "Администратор"; keys ctrl+a
STEP=menu-cut; keys Menu; type_text "в"; keys Return
STEP=menu-cut-empty; wait_window "Предупреждение"; keys Return; wait_gone "Предупреждение"
STEP=menu-paste; wait_window "Модель Tarvin"; keys Menu; type_text "с"; keys Return
STEP=menu-pasted; wait_window "Режим работы администратора"; keys Escape; wait_gone "Режим работы администратора"
exit_program
e2e_stop

rm -rf "$work"
echo "end-to-end: all passed"
