// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/CreateRequest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "ui/Windows.h"
#include "user/UserCommon.h"

using namespace tarvin;

CreateRequestWindow::CreateRequestWindow(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("ZaprosonCreate"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));

    Label2 = titleLabel(this, QStringLiteral("Label2"), QStringLiteral("Создание объекта"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setupNameEdit(Edit1);
    // A longer name would be stored cut and could then repeat an existing one
    // that the duplicate test, comparing the whole text, did not see.
    Edit1->setMaxLength(NameLen);
    Edit1->setMinimumWidth(220);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя создаваемого объекта"), Edit1);
    cbDadObj = nameBox(this, QStringLiteral("cbDadObj"), 0);
    Label3 = buddyLabel(this, QStringLiteral("Label3"), QStringLiteral("&Отец объекта"), cbDadObj);

    RadioGroup1 = levelGroup(this);
    GroupBox1 = categoryGroup(this, CheckBox1, CheckBox2, CheckBox3);

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(cbDadObj, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioGroup1);
    choices->addWidget(GroupBox1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(choices);
    layout->addLayout(buttonRow({Apply, Back}));

    connect(Apply, &QPushButton::clicked, this, &CreateRequestWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &CreateRequestWindow::BackClick);
}

void CreateRequestWindow::fillParents() { fillNameBox(cbDadObj, FillObjectChoices(w.store)); }

void CreateRequestWindow::FormShow() {
    fillParents();
    Edit1->clear();
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, 1, {});
}

void CreateRequestWindow::ApplyClick() {
    const std::optional<std::string> name = typedName(w.boxes, Edit1->text(), enterObjectText());
    if (!name) return;
    const std::optional<std::string> dad = toStore(cbDadObj->currentText());
    if (!dad) {
        w.boxes.error(unstorableNameText());
        return;
    }
    const NewObject obj{*name, RadioGroup1->itemIndex() + 1,
                        checkedCategories({CheckBox1, CheckBox2, CheckBox3}), *dad};
    const CreateResult r = CreateObjectRequest(w.store, w.session.subject(w.store), obj);
    w.record(CreateEntry(w.store, r));
    if (r.nameOfSubject) {
        w.boxes.error(QStringLiteral("Существует субъект с таким именем. Невозможно создать объект!"));
        return;
    }
    if (r.noParentAccess) {
        w.boxes.error(noParentAccessText());
        return;
    }
    // The three tests do not stop: every one that failed shows its box.
    if (r.categoryFailed)
        w.boxes.information(
            QStringLiteral("Категория субъекта не соответствует категории создаваемого объекта"));
    if (r.levelFailed)
        w.boxes.warning(QStringLiteral(
            "Уровень защиты создавемого объекта должен быть ниже, чем у субъекта и отца-объекта"));
    if (r.exists) w.boxes.warning(QStringLiteral("Такой объект уже существует!"));

    if (r.categoryFailed || r.levelFailed || r.exists)
        w.boxes.error(QStringLiteral("Невозможно создать объект!"));
    else if (r.full)
        w.boxes.error(objectsFullText());
    else
        w.boxes.information(objectCreatedText());
    fillParents();
}

void CreateRequestWindow::BackClick() { close(); }
