// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program from its arguments to its exit code: what main() runs.
#pragma once

#include <functional>

struct WindowSet;

// Makes the application, its translations and its boxes, and runs the
// program (runProgram); `started` is given the window set as runProgram
// gives it.
int runApplication(int argc, char* argv[], const std::function<void(WindowSet&)>& started = {});
