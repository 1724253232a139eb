// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/DeleteRequest.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Names.h"
#include "ui/Windows.h"
#include "user/UserCommon.h"

using namespace tarvin;

DeleteRequestWindow::DeleteRequestWindow(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("ZaprosOnDelete"));
    setWindowTitle(QStringLiteral("Режим работы пользователя:"));

    Label1 = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("Удаление объекта"));
    DeleteObj = nameBox(this, QStringLiteral("DeleteObj"));
    Label2 = buddyLabel(this, QStringLiteral("Label2"), QStringLiteral("&Имя объекта"), DeleteObj);
    Memo1 = memo(this, QStringLiteral("Memo1"), QStringLiteral("Memo1"), MemoNoWrap | MemoScrollBar);
    Label3 = buddyLabel(this, QStringLiteral("Label3"), QStringLiteral("&сыновья объекта"), Memo1);

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(DeleteObj);
    layout->addWidget(Label3);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttonRow({Apply, Back}));
    resize(320, 340);

    connect(DeleteObj->lineEdit(), &QLineEdit::textEdited, this, &DeleteRequestWindow::DeleteObjChange);
    connect(DeleteObj, &QComboBox::textActivated, this, &DeleteRequestWindow::DeleteObjChange);
    connect(Apply, &QPushButton::clicked, this, &DeleteRequestWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &DeleteRequestWindow::BackClick);
}

void DeleteRequestWindow::fillChoices() { fillNameBox(DeleteObj, FillObjectChoices(w.store)); }

void DeleteRequestWindow::FormShow() {
    Memo1->clear();
    fillChoices();
}

void DeleteRequestWindow::DeleteObjChange() {
    const QString text = DeleteObj->currentText();
    if (text.isEmpty()) return;
    Memo1->clear();
    // A text that names no object (a name still being typed) shows nothing.
    const std::optional<std::string> name = toStore(text);
    const int obj = name ? FindObject(w.store, *name) : 0;
    if (obj == 0) return;
    CollectDescendants(w.store, obj, false, descendants_);
    appendDescendants(Memo1, descendants_);
}

void DeleteRequestWindow::ApplyClick() {
    const int obj = objectToDelete(w.boxes, w.store, DeleteObj->currentText());
    if (obj == 0) return;
    const int sub = w.session.subject(w.store);
    const DeleteRequestResult r = DeleteObjectRequest(w.store, sub, obj);
    w.record(DeleteRequestEntry(w.store, r));
    if (r.noParentAccess) {
        w.boxes.error(noParentAccessText());
        return;
    }
    w.boxes.information(objectDeletedText());
    Memo1->clear();
    fillChoices();
}

void DeleteRequestWindow::BackClick() { close(); }
