// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/CreateSubject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"

using namespace tarvin;

CreateSubjectWindow::CreateSubjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes,
                                         QWidget* mainWindow)
    : Form(mainWindow), store_(store), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormAdCS"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    // The first letter of the title is the Latin C.
    Label2 = titleLabel(this, QStringLiteral("Label2"), QStringLiteral("Cоздание субъекта"));
    cbName = nameBox(this, QStringLiteral("cbName"), 320);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя субъекта"), cbName);
    GroupBox1 = categoryGroup(this, CheckBox1, CheckBox2, CheckBox3);
    RadioGroup1 = levelGroup(this);
    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cbName);
    auto* row = new QHBoxLayout;
    row->addWidget(GroupBox1);
    row->addWidget(RadioGroup1);
    layout->addLayout(row);
    layout->addLayout(buttonRow({Apply, Back}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbName->lineEdit(), &QLineEdit::textEdited, this, &CreateSubjectWindow::cbNameChange);
    connect(cbName, &QComboBox::textActivated, this, &CreateSubjectWindow::cbNameChange);
    connect(Apply, &QPushButton::clicked, this, &CreateSubjectWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &CreateSubjectWindow::BackClick);
}

void CreateSubjectWindow::showDefaults() {
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, 1, {});
}

void CreateSubjectWindow::FormShow() {
    showDefaults();
    fillNameBox(cbName, SubjectNames(store_));
}

void CreateSubjectWindow::cbNameChange() {
    const std::optional<std::string> name = toStore(cbName->currentText());
    // The scan stops at the first free slot: a subject behind it is not shown.
    const int slot = name ? FindSubjectBeforeFree(store_, *name) : 0;
    if (slot == 0) {
        showDefaults();
        return;
    }
    const TSubjectRec& subject = store_.Subject(slot);
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, subject.BaseLev, subject.cats());
}

void CreateSubjectWindow::ApplyClick() {
    const std::optional<std::string> name = typedName(boxes_, cbName->currentText(), enterSubjectText());
    if (!name) return;
    const int level = RadioGroup1->itemIndex() + 1;
    if (level < 1) {
        boxes_.error(chooseLevelText());
        return;
    }

    const SubjectPlace place = PlaceSubject(store_, *name);
    if (place.exists &&
        boxes_.askYesNo(QStringLiteral("Субъект уже существует! Перезаписать?")) != Answer::Yes)
        return;
    if (place.sub == 0) {
        recorder_.record(SubjectsFullEntry(*name));
        boxes_.error(QStringLiteral("Невозможно создать субъекта: все 10 мест заняты!"));
        return;
    }
    PutSubject(store_, place, *name, checkedCategories({CheckBox1, CheckBox2, CheckBox3}), level);
    recorder_.record(SubjectPutEntry(store_, place));

    fillNameBox(cbName, SubjectNamesBeforeFree(store_));
    // The second word of this text begins with the Latin c.
    boxes_.information(QStringLiteral("Создание cубъекта прошло успешно"));
}

void CreateSubjectWindow::BackClick() { close(); }
