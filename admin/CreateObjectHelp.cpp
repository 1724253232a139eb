// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/CreateObjectHelp.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Controls.h"

CreateObjectHelp::CreateObjectHelp(QWidget* mainWindow) : Form(mainWindow) {
    setObjectName(QStringLiteral("Help_Create_Obj"));
    setWindowTitle(QStringLiteral("Помощь"));

    Memo1 = memo(this, QStringLiteral("Memo1"), QString(), MemoNoWrap | MemoScrollBar);
    // The blanks at the line ends and the odd spellings are the text's own.
    const QStringList lines = {
        QStringLiteral("Объекты представляют собой "),
        QStringLiteral("упорядоченный граф - дерево. "),
        QStringLiteral("Построение дерево "),
        QStringLiteral("начинается с корня, то есть сверху "),
        QStringLiteral("вниз. "),
        QStringLiteral("Корень помечается галочкой \"Корень "),
        QStringLiteral("дерева\"   "),
        QStringLiteral("Далее строются объекты с указанием  "),
        QStringLiteral("\"родителя\" (галочка \"Корень дерева\" "),
        QStringLiteral("должна быть снята), причём уровень "),
        QStringLiteral("защиты объекта "),
        QStringLiteral("не должен превышать уровень защиты "),
        QStringLiteral("родителя."),
        QStringLiteral("При перезаписи/удалении объекта все "),
        QStringLiteral("наследуемые объекты удаляются"),
        QString(),
        QStringLiteral("Надеюсь, понятно что-нибудь?  :)"),
    };
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetrics fm(Memo1->font());
    // Wide and tall enough for the whole text without scrolling.
    Memo1->setMinimumSize(fm.horizontalAdvance(lines[8]) + 60,
                          fm.lineSpacing() * static_cast<int>(lines.size() + 1) + 12);

    Button1 = backButton(this, QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttonRow({Button1}));

    connect(Button1, &QPushButton::clicked, this, &CreateObjectHelp::Button1Click);
}

void CreateObjectHelp::Button1Click() { close(); }
