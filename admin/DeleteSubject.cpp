// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/DeleteSubject.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/Recorder.h"

using namespace tarvin;

DeleteSubjectWindow::DeleteSubjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes,
                                         QWidget* mainWindow)
    : Form(mainWindow), store_(store), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormAdDS"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label2 = titleLabel(this, QStringLiteral("Label2"), QStringLiteral("Удаление субъекта"));
    cbName = nameBox(this, QStringLiteral("cbName"), 320);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя субъекта"), cbName);
    Button1 = applyButton(this, QStringLiteral("Button1"));
    Button2 = backButton(this, QStringLiteral("Button2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cbName);
    layout->addLayout(buttonRow({Button1, Button2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &DeleteSubjectWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &DeleteSubjectWindow::Button2Click);
}

void DeleteSubjectWindow::FormShow() { fillNameBox(cbName, SubjectNames(store_)); }

void DeleteSubjectWindow::Button1Click() {
    const std::optional<std::string> name = typedName(boxes_, cbName->currentText(), enterSubjectText());
    if (!name) return;
    // All ten slots: a subject behind a free slot can be deleted too.
    const int slot = FindSubject(store_, *name);
    if (slot == 0) {
        boxes_.warning(noSuchSubjectText());
        return;
    }
    DeleteSubject(store_, slot);
    recorder_.record(SubjectDeletedEntry(*name));

    fillNameBox(cbName, SubjectNames(store_));
    boxes_.information(QStringLiteral("Удаление субъекта прошло успешно"));
}

void DeleteSubjectWindow::Button2Click() { close(); }
