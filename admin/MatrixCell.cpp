// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/MatrixCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "store/Words.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/Recorder.h"

using namespace tarvin;

MatrixCellWindow::MatrixCellWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes,
                                   QWidget* mainWindow)
    : Form(mainWindow), store_(store), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormAdEMD"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label3 = titleLabel(this, QStringLiteral("Label3"), QStringLiteral("Изменение прав доступа"));
    cbSub = nameBox(this, QStringLiteral("cbSub"), 320);
    Label2 = buddyLabel(this, QStringLiteral("Label2"), QStringLiteral("Имя &субъекта"), cbSub);
    cbObj = nameBox(this, QStringLiteral("cbObj"), 320);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("Имя &объекта"), cbObj);

    RightTexts names;
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = QString::fromUtf8(RightWordsTable[k].cellBox);
    GroupBox1 = rightsGroup(this, QStringLiteral("GroupBox1"), QStringLiteral("           Права  доступа"), 1,
                            names, rightBoxes);

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(Label2);
    layout->addWidget(cbSub);
    layout->addWidget(Label1);
    layout->addWidget(cbObj);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttonRow({Apply, Back}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbSub->lineEdit(), &QLineEdit::textEdited, this, &MatrixCellWindow::cbSubChange);
    connect(cbSub, &QComboBox::textActivated, this, &MatrixCellWindow::cbSubChange);
    connect(cbObj->lineEdit(), &QLineEdit::textEdited, this, &MatrixCellWindow::cbObjChange);
    connect(cbObj, &QComboBox::textActivated, this, &MatrixCellWindow::cbObjChange);
    connect(Apply, &QPushButton::clicked, this, &MatrixCellWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &MatrixCellWindow::BackClick);
}

void MatrixCellWindow::FormShow() {
    fillNameBox(cbObj, ObjectNames(store_));
    fillNameBox(cbSub, SubjectNames(store_));
    untickRights(rightBoxes);
}

int MatrixCellWindow::objectSlot() const {
    const std::optional<std::string> name = toStore(cbObj->currentText());
    return name ? FindObject(store_, *name) : 0;
}

int MatrixCellWindow::subjectSlot() const {
    const std::optional<std::string> name = toStore(cbSub->currentText());
    return name ? FindSubject(store_, *name) : 0;
}

void MatrixCellWindow::showCell() {
    const int obj = objectSlot();
    const int sub = subjectSlot();
    // No cell to show: nothing stays ticked from the last one.
    if (obj == 0 || sub == 0) {
        untickRights(rightBoxes);
        return;
    }
    // Any byte but 0 counts as granted, as in the matrix view.
    for (int k = 1; k <= RightCount; ++k)
        rightBoxes[static_cast<std::size_t>(k - 1)]->setChecked(store_.Holds(obj, sub, k));
}

void MatrixCellWindow::cbSubChange() { showCell(); }
void MatrixCellWindow::cbObjChange() { showCell(); }

void MatrixCellWindow::ApplyClick() {
    if (cbObj->currentText().isEmpty()) {
        boxes_.error(enterObjectText());
        return;
    }
    if (cbSub->currentText().isEmpty()) {
        boxes_.error(enterSubjectText());
        return;
    }
    if (!fitsStore(cbObj->currentText()) || !fitsStore(cbSub->currentText())) {
        boxes_.error(unstorableNameText());
        return;
    }
    const int obj = objectSlot();
    if (obj == 0) {
        boxes_.warning(noSuchObjectText());
        return;
    }
    const int sub = subjectSlot();
    if (sub == 0) {
        boxes_.warning(noSuchSubjectText());
        return;
    }
    const RightSet before = CellRights(store_, obj, sub);
    SetRights(store_, obj, sub, checkedRights(rightBoxes));
    recorder_.record(RightsEntry(store_, obj, sub, before));
    boxes_.information(QStringLiteral("Изменение прав доступа прошло успешно!"));
}

void MatrixCellWindow::BackClick() { close(); }
