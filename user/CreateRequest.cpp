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

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/UserCommon.h"

using namespace tarvin;

// Gathers a name, a parent object, a level and categories for a new object and passes them as one
// NewObject to CreateObjectRequest on behalf of the current subject. FormShow reloads the parents
// and resets the inputs at each showing. ApplyClick checks the texts, runs the request, records
// its result and turns the result's flags into boxes. The window makes no access decision itself:
// it only explains what the request answered.
CreateRequestWindow::CreateRequestWindow(tarvin::Store& store, const Session& session, Recorder& recorder,
                                         MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), store_(store), session_(session), recorder_(recorder), boxes_(boxes) {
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
    // categoryGroup fills in the three box pointers as well as returning the group, so it must run
    // before anything reads CheckBox1 to CheckBox3.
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

void CreateRequestWindow::fillParents() { fillNameBox(cbDadObj, FillObjectChoices(store_)); }

void CreateRequestWindow::FormShow() {
    fillParents();
    Edit1->clear();
    showLevelAndCategories(RadioGroup1, {CheckBox1, CheckBox2, CheckBox3}, 1, {});
}

void CreateRequestWindow::ApplyClick() {
    const std::optional<std::string> name = typedName(boxes_, Edit1->text(), enterObjectText());
    if (!name) return;
    // The parent's text must be convertible to the store's form before a request can be built;
    // otherwise nothing is requested or recorded.
    const std::optional<std::string> dad = toStore(cbDadObj->currentText());
    if (!dad) {
        boxes_.error(unstorableNameText());
        return;
    }
    // Radio items count from 0 and levels from 1, so the first item gives level 1 and the fourth
    // gives level 4.
    const NewObject obj{*name, RadioGroup1->itemIndex() + 1,
                        checkedCategories({CheckBox1, CheckBox2, CheckBox3}), *dad};
    const CreateResult r = CreateObjectRequest(store_, session_.subject(store_), obj);
    // The entry is recorded before any flag is looked at, so the refusals that return early below
    // are recorded too.
    recorder_.record(CreateEntry(store_, r));
    if (r.nameOfSubject) {
        boxes_.error(QStringLiteral("Существует субъект с таким именем. Невозможно создать объект!"));
        return;
    }
    // Like the subject name clash above, this refusal ends the handler, so the three tests below
    // are reported only when neither applies.
    if (r.noParentAccess) {
        boxes_.error(noParentAccessText());
        return;
    }
    // The three tests do not stop: every one that failed shows its box.
    if (r.categoryFailed)
        boxes_.information(
            QStringLiteral("Категория субъекта не соответствует категории создаваемого объекта"));
    if (r.levelFailed)
        boxes_.warning(QStringLiteral(
            "Уровень защиты создавемого объекта должен быть ниже, чем у субъекта и отца-объекта"));
    if (r.exists) boxes_.warning(QStringLiteral("Такой объект уже существует!"));

    // One closing box follows the separate ones. If the categories fail and the name exists, the
    // user sees two explanations and then this error. A full store is reported only when all three
    // tests passed.
    if (r.categoryFailed || r.levelFailed || r.exists)
        boxes_.error(QStringLiteral("Невозможно создать объект!"));
    else if (r.full)
        boxes_.error(objectsFullText());
    else
        boxes_.information(objectCreatedText());
    // A newly created object can itself be a parent, so the choices are read again.
    fillParents();
}

void CreateRequestWindow::BackClick() { close(); }
