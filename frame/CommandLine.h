// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's command line asks for, read before any window or file
// is touched: `--help` and `--version` print and end, `--show-error TEXT`
// (the desktop launcher's) shows one box, and anything else the program does
// not know is refused with the usage. Options of a single dash are Qt's
// (`-platform`, `-style`, `-session` …): QApplication takes those it knows,
// and what it leaves is refused the same way.
#pragma once

#include <QString>
#include <QStringList>

enum class CommandLineAction { Run, Help, Version, ShowError, Refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    QString text;  // the box's text for ShowError; the refused argument for Refuse
};

// Reads the arguments after the program's name.
CommandLine ReadCommandLine(const QStringList& args);

// The arguments QApplication left that the program does not take: every one
// but `--show-error TEXT`, which ReadCommandLine has let through already.
QString LeftOverArgument(const QStringList& argsAfterQt);

// For Help, Version and Refuse: prints what they ask for and gives the exit
// code (0, or 2 for a refusal); -1 for the others, which need the windows.
int AnswerWithoutWindows(const CommandLine& asked);

QString UsageText();
QString VersionText();
// "неизвестный параметр …" and the usage, for standard error.
QString RefusalText(const QString& argument);
