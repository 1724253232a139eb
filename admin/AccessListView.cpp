// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/AccessListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "ui/Controls.h"

using namespace tarvin;

AccessListWindow::AccessListWindow(const tarvin::Store& store, QWidget* mainWindow)
    : Form(mainWindow), store_(store) {
    setObjectName(QStringLiteral("FormAdTD"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));

    Label1 = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("Список текушего доступа"));
    mTekDostup = memo(this, QStringLiteral("mTekDostup"), QStringLiteral("mTekDostup"), MemoNoWrap);
    mTekDostup->setMinimumSize(480, 260);
    Button1 = backButton(this, QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(mTekDostup, 1);
    layout->addLayout(buttonRow({Button1}));

    connect(Button1, &QPushButton::clicked, this, &AccessListWindow::Button1Click);
}

void AccessListWindow::FormShow() {
    mTekDostup->clear();
    for (const std::string& line : ListAccesses(store_)) mTekDostup->appendPlainText(fromStore(line));
}

void AccessListWindow::Button1Click() { close(); }
