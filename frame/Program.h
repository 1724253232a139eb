// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the program in the current directory, from taking the folder to
// releasing it: the store read, the login window shown, the event loop run
// until "Выход" or the end of the session (a signal, the session manager).
#pragma once

#include <functional>

class MessageBoxes;
struct WindowSet;

// Returns the program's exit code. `started` is given the window set once it
// is built and the folder is this run's, just before the event loop starts.
int runProgram(MessageBoxes& boxes, const std::function<void(WindowSet&)>& started = {});
