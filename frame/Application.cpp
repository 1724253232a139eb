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
    QApplication app(argc, argv);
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
    if (argc == 3 && std::string_view(argv[1]) == "--show-error") {
        boxes.error(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    return runProgram(boxes, started);
}
