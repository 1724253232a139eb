// SPDX-License-Identifier: GPL-3.0-or-later
// The program as its main() runs it: Qt, the translations and the run.
#include "frame/Application.h"

#include <langinfo.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <string_view>

#include "frame/CommandLine.h"
#include "frame/Program.h"
#include "frame/WindowSet.h"
#include "ui/Boxes.h"
#include "ui/Keyboard.h"

using namespace tarvin;

namespace {

// Qt takes every 8-bit text (a file's name, a title handed to the window
// system) for UTF-8, whatever the locale says. Where the locale's characters
// are another set (with no LANG at all they are C's, ASCII alone), the X11
// libraries beneath Qt would write the windows' Russian titles in that set,
// garbled, and a window manager or a tool looking a window up by its title
// would not find it; so the characters are UTF-8's, the rest of the locale
// (its messages, its numbers) the user's.
void useUtf8Characters() {
    const char* set = nl_langinfo(CODESET);
    const std::string_view name = set ? set : "";
    if (name == "UTF-8" || name == "utf8") return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int runApplication(int argc, char* argv[], const std::function<void(WindowSet&)>& started) {
    // A help or a version asked for, or an option the program does not know,
    // is answered before a window opens or a file is touched.
    QStringList args;
    for (int n = 1; n < argc; ++n) args << QString::fromLocal8Bit(argv[n]);
    const CommandLine asked = ReadCommandLine(args);
    if (const int code = AnswerWithoutWindows(asked); code >= 0) return code;
    QApplication app(argc, argv);
    if (const QString left = LeftOverArgument(app.arguments().mid(1)); !left.isEmpty())
        return AnswerWithoutWindows({CommandLineAction::Refuse, left});
    // After the application is made: it sets the locale from the environment.
    useUtf8Characters();
    // Qt's own texts (a line edit's context menu, and whatever else Qt draws)
    // in Russian like the program's own: the qtbase translation of the Qt in
    // use. Without the file they stay English and the program works all the same.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    showFocusFrames();
    QtMessageBoxes boxes;
    // The desktop launcher's own failures, shown in the program's box: a
    // start from the menu has no terminal to read them in.
    if (asked.action == CommandLineAction::ShowError) {
        boxes.error(asked.text);
        return 0;
    }
    return runProgram(boxes, started);
}
