// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <string_view>

#include "frame/LoginWindow.h"
#include "frame/Program.h"
#include "frame/WindowSet.h"
#include "store/Platform.h"
#include "ui/Boxes.h"
#include "ui/Keyboard.h"

using namespace tarvin;

namespace {

// For the start-up benchmark alone, never for a user: with
// TARVIN_FIRST_PAINT_FD naming an open descriptor, the program writes one
// byte into it once the login window has painted itself for the first time,
// and ends its run there without a save or a box, as the bare window it is
// measured against does.
class FirstPaintTold final : public QObject {
public:
    explicit FirstPaintTold(int fd) : fd_(fd) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint event, once the window's pixels are flushed.
            QMetaObject::invokeMethod(
                qApp,
                [fd = fd_] {
                    const char painted = 'p';
                    [[maybe_unused]] const std::ptrdiff_t put = sys::Write(fd, &painted, 1);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int fd_;
};

// The descriptor TARVIN_FIRST_PAINT_FD names, or -1 when it names none.
int firstPaintFd() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("TARVIN_FIRST_PAINT_FD", &ok);
    return ok && fd > 2 ? fd : -1;
}

// Qt takes every 8-bit text (a file's name, a title handed to the window
// system) for UTF-8, whatever the locale says. Where the locale's characters
// are another set (with no LANG at all they are C's, ASCII alone), the X11
// libraries beneath Qt would write the windows' Russian titles in that set,
// garbled, and a window manager or a tool looking a window up by its title
// would not find it; so the characters are UTF-8's, the rest of the locale
// (its messages, its numbers) the user's.
void useUtf8Characters() { sys::UseUtf8Characters(); }

}  // namespace

int main(int argc, char* argv[]) {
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
    FirstPaintTold painted(firstPaintFd());
    return runProgram(boxes, [&painted](WindowSet& windows) {
        if (firstPaintFd() >= 0) windows.Tarvin->installEventFilter(&painted);
    });
}
