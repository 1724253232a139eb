// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/CreateObject.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/CreateObjectHelp.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/Opener.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"

using namespace tarvin;

CreateObjectWindow::CreateObjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes,
                                       Opener& opener, QWidget* mainWindow)
    : Form(mainWindow), store_(store), recorder_(recorder), boxes_(boxes), opener_(opener) {
    setObjectName(QStringLiteral("FormAdCO"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addAction(QStringLiteral("Помощь"));
    N1->setObjectName(QStringLiteral("N1"));

    Label3 = titleLabel(this, QStringLiteral("Label3"), QStringLiteral("Создание объекта"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setupNameEdit(Edit1);
    Edit1->setMinimumWidth(320);
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя создаваемого объекта"), Edit1);

    chbKoren = new QCheckBox(QStringLiteral("Корень дерева"), this);
    chbKoren->setObjectName(QStringLiteral("chbKoren"));
    chbKoren->setChecked(true);
    cbDadObj = nameBox(this, QStringLiteral("cbDadObj"), 320);
    Label2 = buddyLabel(this, QStringLiteral("Label2"), QStringLiteral("&Отец  объекта"), cbDadObj);
    // The parent box is there only for an object that is not a root; its
    // label stays in view either way.
    cbDadObj->hide();

    RadioGroup1 = levelGroup(this);
    GroupBox1 = categoryGroup(this, CheckBox1, CheckBox2, CheckBox3);
    Apply = applyButton(this, QStringLiteral("Apply"));
    Apply->setEnabled(false);  // until the name is first set
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(chbKoren);
    layout->addWidget(Label2);
    layout->addWidget(cbDadObj);
    auto* row = new QHBoxLayout;
    row->addWidget(RadioGroup1);
    row->addWidget(GroupBox1);
    layout->addLayout(row);
    layout->addLayout(buttonRow({Apply, Back}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::textChanged, this, &CreateObjectWindow::Edit1Change);
    connect(chbKoren, &QCheckBox::toggled, this, &CreateObjectWindow::chbKorenClick);
    connect(Apply, &QPushButton::clicked, this, &CreateObjectWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &CreateObjectWindow::BackClick);
    connect(N1, &QAction::triggered, this, &CreateObjectWindow::N1Click);
}

void CreateObjectWindow::clearName() {
    const bool wasEmpty = Edit1->text().isEmpty();
    Edit1->clear();
    if (wasEmpty) Edit1Change();  // clear() of an empty field signals nothing
}

void CreateObjectWindow::showDefaults() {
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, 1, {});
}

void CreateObjectWindow::fillParents() { fillNameBox(cbDadObj, FillObjectChoices(store_)); }

void CreateObjectWindow::FormShow() {
    // Every creation starts from an empty name, whatever was typed last time.
    clearName();
    fillParents();
    // Ticking it runs chbKorenClick, which hides the parent box; when it was
    // ticked already the box is hidden.
    chbKoren->setChecked(true);
    showDefaults();
}

void CreateObjectWindow::Edit1Change() {
    Apply->setEnabled(true);
    const std::optional<std::string> name = toStore(Edit1->text());
    // The scan stops at the first free slot: an object behind it is not shown.
    const int slot = name ? FindObjectBeforeFree(store_, *name) : 0;
    if (slot == 0) {
        showDefaults();
        return;
    }
    const TObjectRec& o = store_.Object(slot);
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, o.Lev, o.cats());
}

void CreateObjectWindow::chbKorenClick() {
    if (chbKoren->isChecked()) {
        cbDadObj->clearEditText();
        cbDadObj->hide();
    } else {
        cbDadObj->show();
    }
}

void CreateObjectWindow::ApplyClick() {
    const std::optional<std::string> name = typedName(boxes_, Edit1->text(), enterObjectText());
    if (!name) return;
    const int level = RadioGroup1->itemIndex() + 1;
    // The parent as typed; whether it could be read is told after the tests
    // that come before.
    const std::optional<std::string> dad =
        chbKoren->isChecked() ? std::optional<std::string>(std::string()) : toStore(cbDadObj->currentText());
    const NewObject obj{*name, level, checkedCategories({CheckBox1, CheckBox2, CheckBox3}), dad.value_or("")};
    const AdminObjectCheck check = CheckAdminObject(store_, obj);
    if (check.nameOfSubject) {
        recorder_.record(ObjectNameOfSubjectEntry(*name));
        boxes_.error(QStringLiteral("Существует субъект с таким именем! Невозможно создать объект!"));
        return;
    }
    if (level < 1) {
        boxes_.error(chooseLevelText());
        return;
    }

    if (!chbKoren->isChecked()) {
        // Without a parent the object would silently become a root.
        if (cbDadObj->currentText().isEmpty()) {
            boxes_.error(QStringLiteral("Введите имя отца объекта!"));
            return;
        }
        if (!dad) {
            boxes_.error(unstorableNameText());
            return;
        }
        if (check.parentTooLow) {
            recorder_.record(ObjectParentLevelEntry(obj, check));
            boxes_.warning(QStringLiteral(
                "Уровень защиты отца объекта должен быть выше, чем у сына. Невозможно создать объект !!!"));
            return;
        }
    }

    const int existing = check.existing;
    if (existing != 0) {
        if (boxes_.askYesNo(QStringLiteral(
                "Такой объект уже существует! Перезаписать? При этом удаляться наследуемые объекты")) !=
            Answer::Yes)
            return;
    }
    DescendantList removed;
    const int slot = PutObject(store_, obj, existing, &removed);
    recorder_.record(ObjectPutEntry(store_, obj, slot, existing != 0 ? &removed : nullptr));
    if (slot == 0) {
        boxes_.error(objectsFullText());
        return;
    }
    boxes_.information(objectCreatedText());
    fillParents();
}

void CreateObjectWindow::BackClick() { close(); }

void CreateObjectWindow::N1Click() { opener_.open<CreateObjectHelp>(); }
