// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CommandLine.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Works before the application object exists: with no translator installed, translate() hands back
// the Russian source text.
QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

}  // namespace

CommandLine ReadCommandLine(const QStringList& args) {
    // Tested first, so that a message that itself reads "--help" is shown as text. With any other
    // count of arguments, --show-error falls through to the refusal below.
    if (args.size() == 2 && args[0] == QLatin1String("--show-error"))
        return {CommandLineAction::ShowError, args[1]};
    // The whole list is searched before anything is refused: "--bogus --help" gives the help, and
    // of --help and --version the earlier one wins.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return {CommandLineAction::Help, {}};
        if (arg == QLatin1String("--version")) return {CommandLineAction::Version, {}};
    }
    // Qt's own options, their values and anything else of a single dash are
    // QApplication's to take; what it leaves is refused after it (LeftOverArgument).
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--"))) return {CommandLineAction::Refuse, arg};
    return {};
}

// Qt does not take --show-error and its text, so the pair is let through again here. Otherwise the
// first argument left is the one refused, and an empty result lets the start go on.
QString LeftOverArgument(const QStringList& argsAfterQt) {
    if (argsAfterQt.size() == 2 && argsAfterQt[0] == QLatin1String("--show-error")) return {};
    return argsAfterQt.isEmpty() ? QString() : argsAfterQt.front();
}

QString UsageText() {
    return tr(
        "Использование: tarvin [--help | --version]\n"
        "\n"
        "Модель Tarvin: учебная модель мандатного и дискреционного разграничения\n"
        "доступа. Программа открывает окно входа и работает с файлами модели\n"
        "(subjects.txt, objects.txt, matrix.txt) и журналом journal.txt в текущей\n"
        "папке; меню рабочего стола запускает её через tarvin-desktop.\n"
        "\n"
        "  --help     показать эту справку и выйти\n"
        "  --version  показать версию и выйти\n");
}

QString VersionText() { return QStringLiteral("tarvin " TARVIN_VERSION "\n"); }

QString RefusalText(const QString& argument) {
    return tr("tarvin: неизвестный параметр «%1»\n").arg(argument) + QLatin1Char('\n') + UsageText();
}

// Gives the exit code, or -1 when the start must go on: runApplication returns at once on any code
// from 0 up. A refusal goes to stderr with code 2, so a script reading stdout gets no usage text
// from it.
int AnswerWithoutWindows(const CommandLine& asked) {
    switch (asked.action) {
        case CommandLineAction::Help:
            std::fputs(UsageText().toUtf8().constData(), stdout);
            return 0;
        case CommandLineAction::Version:
            std::fputs(VersionText().toUtf8().constData(), stdout);
            return 0;
        case CommandLineAction::Refuse:
            std::fputs(RefusalText(asked.text).toUtf8().constData(), stderr);
            return 2;
        case CommandLineAction::Run:
        case CommandLineAction::ShowError:
            break;
    }
    return -1;
}
