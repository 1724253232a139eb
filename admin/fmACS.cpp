#include "fmACS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdminCommon.h"
#include "RadioGroup.h"
#include "Windows.h"

using namespace tarvin;

TFormAdCS::TFormAdCS(Windows& windows) : Form(windows) {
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

    connect(cbName->lineEdit(), &QLineEdit::textEdited, this, &TFormAdCS::cbNameChange);
    connect(cbName, &QComboBox::textActivated, this, &TFormAdCS::cbNameChange);
    connect(Apply, &QPushButton::clicked, this, &TFormAdCS::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &TFormAdCS::BackClick);
}

void TFormAdCS::showDefaults() {
    showLevelAndCategories(RadioGroup1, CheckBox1, CheckBox2, CheckBox3, 1, false, false, false);
}

void TFormAdCS::FormShow() {
    showDefaults();
    fillNameBox(cbName, SubjectNames(w.store));
}

void TFormAdCS::cbNameChange() {
    const std::optional<std::string> name = toStore(cbName->currentText());
    // The scan stops at the first free slot: a subject behind it is not shown.
    const int slot = name ? FindSubjectBeforeFree(w.store, *name) : 0;
    if (slot == 0) {
        showDefaults();
        return;
    }
    const TSubjectRec& s = w.store.Subject(slot);
    showLevelAndCategories(RadioGroup1, CheckBox1, CheckBox2, CheckBox3, s.BaseLev, s.hasCat(1), s.hasCat(2),
                           s.hasCat(3));
}

void TFormAdCS::ApplyClick() {
    const std::optional<std::string> name = typedName(w.boxes, cbName->currentText(), enterSubjectText());
    if (!name) return;
    const int level = RadioGroup1->itemIndex() + 1;
    if (level < 1) {
        w.boxes.error(chooseLevelText());
        return;
    }

    // The first free slot ends the scan: a subject of the same name behind it
    // is not asked about, and the new subject takes the free slot.
    int target = 0;
    bool overwrite = false;
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& s = w.store.Subject(i);
        if (s.Name.empty()) {
            target = i;
            break;
        }
        if (s.Name.equals(*name)) {
            if (w.boxes.askYesNo(QStringLiteral("Субъект уже существует! Перезаписать?")) != Answer::Yes)
                return;
            target = i;
            overwrite = true;
            break;
        }
    }
    if (target == 0) {
        w.boxes.error(QStringLiteral("Невозможно создать субъекта: все 10 мест заняты!"));
        return;
    }

    TSubjectRec& s = w.store.Subject(target);
    s.Name.assign(*name);  // the first 50 characters
    s.setCat(1, CheckBox1->isChecked());
    s.setCat(2, CheckBox2->isChecked());
    s.setCat(3, CheckBox3->isChecked());
    s.BaseLev = level;
    // A new subject starts at the lowest level, never at a former occupant's
    // level or the 0 of a slot that was never loaded; an overwritten one keeps it.
    if (!overwrite) s.TekLev = 1;
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) w.store.Matrix(j, target, k) = 0;
    w.store.changed.emitChanged();

    fillNameBox(cbName, SubjectNamesBeforeFree(w.store));
    // The second word of this text begins with the Latin c.
    w.boxes.information(QStringLiteral("Создание cубъекта прошло успешно"));
}

void TFormAdCS::BackClick() { close(); }
