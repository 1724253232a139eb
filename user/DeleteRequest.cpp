// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/DeleteRequest.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/UserCommon.h"

using namespace tarvin;

// Lets the current subject ask for an object's deletion and shows beforehand which descendants the
// chosen object has. Typing or picking a name runs DeleteObjChange, which looks the object up and
// lists its descendants in Memo1. ApplyClick resolves the name afresh, runs the request, records
// it and, after a success, clears the list and reloads the choices. The preview and the deletion
// share only the text in DeleteObj, not an object number.
DeleteRequestWindow::DeleteRequestWindow(tarvin::Store& store, const Session& session, Recorder& recorder,
                                         MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), store_(store), session_(session), recorder_(recorder), boxes_(boxes) {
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

    // Both signals are needed: textEdited covers typing and textActivated covers picking from the
    // list. Neither fires when code changes the text, so refilling the box does not by itself
    // start a lookup.
    connect(DeleteObj->lineEdit(), &QLineEdit::textEdited, this, &DeleteRequestWindow::DeleteObjChange);
    connect(DeleteObj, &QComboBox::textActivated, this, &DeleteRequestWindow::DeleteObjChange);
    connect(Apply, &QPushButton::clicked, this, &DeleteRequestWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &DeleteRequestWindow::BackClick);
}

void DeleteRequestWindow::fillChoices() { fillNameBox(DeleteObj, FillObjectChoices(store_)); }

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
    // Text that cannot be converted for the store is treated like an unknown name: both give 0,
    // and the list just cleared stays empty.
    const int obj = name ? FindObject(store_, *name) : 0;
    if (obj == 0) return;
    CollectDescendants(store_, obj, false, descendants_);
    appendDescendants(Memo1, descendants_);
}

void DeleteRequestWindow::ApplyClick() {
    // A result of 0 means there is no object to act on, so no request is made and nothing is
    // recorded.
    const int obj = objectToDelete(boxes_, store_, DeleteObj->currentText());
    if (obj == 0) return;
    const int sub = session_.subject(store_);
    const DeleteRequestResult r = DeleteObjectRequest(store_, sub, obj);
    // Recorded before the refusal is tested, so a request without parent access also leaves an
    // entry.
    recorder_.record(DeleteRequestEntry(store_, r));
    if (r.noParentAccess) {
        boxes_.error(noParentAccessText());
        return;
    }
    boxes_.information(objectDeletedText());
    // The deleted object's name and descendants are out of date now. After a refusal both the list
    // and the choices stay as they were.
    Memo1->clear();
    fillChoices();
}

void DeleteRequestWindow::BackClick() { close(); }
