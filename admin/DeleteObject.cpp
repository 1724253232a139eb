// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/DeleteObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/Recorder.h"

using namespace tarvin;

DeleteObjectWindow::DeleteObjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes,
                                       QWidget* mainWindow)
    : Form(mainWindow), store_(store), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormAdDO"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label3 = titleLabel(this, QStringLiteral("Label3"), QStringLiteral("Удаление объекта"));
    ComboBox1 = nameBox(this, QStringLiteral("ComboBox1"), 320);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя удаляемого объекта"), ComboBox1);
    // Display only: it tells whether the chosen object is a root.
    chbKoren = new QCheckBox(QStringLiteral("Корень дерева"), this);
    chbKoren->setObjectName(QStringLiteral("chbKoren"));
    chbKoren->setEnabled(false);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Отец объекта:"));
    lDadObj = label(this, QStringLiteral("lDadObj"), QStringLiteral("lDadObj"));
    lDadObj->setTextFormat(Qt::PlainText);
    Memo1 = memo(this, QStringLiteral("Memo1"), QStringLiteral("Memo1"), MemoScrollBar);
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 8);
    Label4 = buddyLabel(this, QStringLiteral("Label4"), QStringLiteral("&Сыновья объекта"), Memo1);
    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addWidget(chbKoren);
    auto* dad = new QHBoxLayout;
    dad->addWidget(Label2);
    dad->addWidget(lDadObj, 1);
    layout->addLayout(dad);
    layout->addWidget(Label4);
    layout->addWidget(Memo1);
    layout->addLayout(buttonRow({Apply, Back}));

    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &DeleteObjectWindow::ComboBox1Change);
    connect(ComboBox1, &QComboBox::textActivated, this, &DeleteObjectWindow::ComboBox1Change);
    connect(Apply, &QPushButton::clicked, this, &DeleteObjectWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &DeleteObjectWindow::BackClick);
}

void DeleteObjectWindow::FormShow() {
    Memo1->clear();
    lDadObj->clear();
    fillNameBox(ComboBox1, FillObjectChoices(store_));
}

void DeleteObjectWindow::ComboBox1Change() {
    const QString text = ComboBox1->currentText();
    if (text.isEmpty()) return;
    const std::optional<std::string> name = toStore(text);
    const int slot = name ? FindObject(store_, *name) : 0;
    Memo1->clear();
    if (slot == 0) {
        // No such object: nothing to show, and nothing left of the last choice.
        lDadObj->clear();
        chbKoren->setChecked(false);
        return;
    }
    const TObjectRec& o = store_.Object(slot);
    if (o.DadName.empty()) {
        chbKoren->setChecked(true);
        lDadObj->setText(QStringLiteral("Нет"));
    } else {
        lDadObj->setText(fromStore(o.DadName.text()));
        chbKoren->setChecked(false);
    }
    CollectDescendants(store_, slot, false, descendants_);
    appendDescendants(Memo1, descendants_);
}

void DeleteObjectWindow::ApplyClick() {
    const int slot = objectToDelete(boxes_, store_, ComboBox1->currentText());
    if (slot == 0) return;
    recorder_.record(ObjectDeletedEntry(DeleteObject(store_, slot)));
    FormShow();
    boxes_.information(objectDeletedText());
}

void DeleteObjectWindow::BackClick() { close(); }
