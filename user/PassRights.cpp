// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/PassRights.h"

#include <QAbstractButton>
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
#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/UserCommon.h"

using namespace tarvin;

// Passes rights on one object to another subject or withdraws them, depending on the mode chosen
// in rgType. FormShow takes the object from the session and keeps it in obj_, which the other
// methods then use. Choosing a subject ticks the rights it already holds, so the user edits its
// present state. ApplyClick reads the same ticks in two ways: as rights to pass, or as rights to
// keep while the others are withdrawn. The line in lObject states which meaning applies.
PassRightsWindow::PassRightsWindow(tarvin::Store& store, const Session& session, Recorder& recorder,
                                   MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), store_(store), session_(session), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormUsCP"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));

    lObject = label(this, QStringLiteral("lObject"), QString());
    // An object's name is shown as typed, even one that reads like markup.
    lObject->setTextFormat(Qt::PlainText);
    lObject->setWordWrap(true);
    cbNamSub = nameBox(this, QStringLiteral("cbNamSub"));
    Label1 = buddyLabel(this, QStringLiteral("Label1"), QStringLiteral("&Имя субъекта"), cbNamSub);
    rgType = radioGroup(this, QStringLiteral("rgType"), QStringLiteral("тип действий"),
                        {QStringLiteral("передача прав"), QStringLiteral("отзыв прав")});
    gbPrava = rightsGroup(this, 1, rightBoxes);
    Back = backButton(this, QStringLiteral("Back"));
    Apply = applyButton(this, QStringLiteral("Apply"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(rgType);
    choices->addWidget(gbPrava);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lObject);
    layout->addWidget(Label1);
    layout->addWidget(cbNamSub);
    layout->addLayout(choices);
    layout->addLayout(buttonRow({Apply, Back}));

    connect(cbNamSub->lineEdit(), &QLineEdit::textEdited, this, &PassRightsWindow::cbNamSubChange);
    connect(cbNamSub, &QComboBox::textActivated, this, &PassRightsWindow::cbNamSubChange);
    // The line under the title follows the mode: a withdrawal keeps what is
    // ticked, which the boxes alone do not say.
    auto* withdraw = rgType->findChild<QAbstractButton*>(QStringLiteral("item1"));
    // The toggled signal fires both when the withdrawal item is selected and when it is left, so
    // this one connection covers both changes of mode.
    connect(withdraw, &QAbstractButton::toggled, this, &PassRightsWindow::showMeaning);
    connect(Apply, &QPushButton::clicked, this, &PassRightsWindow::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &PassRightsWindow::BackClick);
    // No signal has fired yet, so the first text is set here; obj_ is still 0 and the line says
    // that no object is chosen.
    showMeaning();
}

void PassRightsWindow::FormShow() {
    rgType->setItemIndex(0);
    untickRights(rightBoxes);
    // The control gate chose the object just before this window opens.
    obj_ = session_.object(store_);
    const int sub = session_.subject(store_);
    // Rights are numbered from 1 and the boxes from 0, so right 1 uses rightBoxes[0]. A box in
    // this range is enabled only if the current subject itself holds that right on the object.
    for (int k = RightRead; k <= RightModify; ++k)
        rightBoxes[static_cast<std::size_t>(k - 1)]->setEnabled(obj_ != 0 && sub != 0 &&
                                                                store_.Holds(obj_, sub, k));
    // Only a subject holding the control right gets here; without an object
    // there is nothing to pass at all.
    chbControl->setEnabled(obj_ != 0);
    // Without a current subject there is no own name to leave out, so every named subject is
    // listed.
    const std::string self = sub == 0 ? std::string() : store_.Subject(sub).Name.text();
    std::vector<std::string> others;
    for (int i = 1; i <= MaxSubjects; ++i) {
        // Subject slots run from 1 to MaxSubjects, and one with an empty name is unused and
        // skipped.
        const TSubjectRec& subject = store_.Subject(i);
        if (!subject.Name.empty() && !subject.Name.equals(self)) others.push_back(subject.Name.text());
    }
    fillNameBox(cbNamSub, others);
    // Needed even if the mode did not change: obj_ may be a different object now, and no toggled
    // signal reports that.
    showMeaning();
}

void PassRightsWindow::showMeaning() {
    const QString object =
        obj_ == 0 ? QStringLiteral("Объект не выбран")
                  : QStringLiteral("Объект «%1»").arg(fromStore(store_.Object(obj_).Name.text()));
    const QString meaning =
        rgType->itemIndex() == 1
            ? QStringLiteral("отмеченные права у субъекта останутся, остальные будут отозваны.")
            : QStringLiteral("отмеченные права будут переданы субъекту.");
    lObject->setText(object + QStringLiteral(": ") + meaning);
}

void PassRightsWindow::cbNamSubChange() {
    const std::optional<std::string> name = toStore(cbNamSub->currentText());
    // The box is editable, so its text may be empty, unconvertible or unknown. Each case gives 0,
    // and the loop then clears every tick, leaving none from the previous subject.
    const int target = name && !name->empty() ? FindSubject(store_, *name) : 0;
    for (int k = 1; k <= RightCount; ++k)
        rightBoxes[static_cast<std::size_t>(k - 1)]->setChecked(target != 0 && obj_ != 0 &&
                                                                store_.Holds(obj_, target, k));
}

void PassRightsWindow::ApplyClick() {
    // obj_ was fixed when the window was shown, so its slot is checked again for a name before
    // anything is changed.
    if (obj_ == 0 || store_.Object(obj_).Name.empty()) {
        boxes_.warning(chooseObjectText());
        return;
    }
    const std::optional<std::string> name =
        typedName(boxes_, cbNamSub->currentText(), QStringLiteral("Введите имя субъекта"));
    if (!name) return;
    // The ticks are not recalculated here: whatever the user changed after choosing the subject is
    // what gets applied.
    const int target = FindSubject(store_, *name);
    if (target == 0) {
        boxes_.warning(noSuchSubjectText());
        return;
    }
    const RightSet ticked = checkedRights(rightBoxes);
    const int sub = session_.subject(store_);
    if (rgType->itemIndex() == 1) {
        // WithdrawRights runs while the arguments are evaluated, so the store has already changed
        // when WithdrawEntry builds its entry. For example, if the target holds read and write and
        // only read stays ticked, write is withdrawn.
        recorder_.record(
            WithdrawEntry(store_, sub, obj_, target, WithdrawRights(store_, obj_, target, ticked)));
        boxes_.information(QStringLiteral("Изъятие прав прошло успешно!"));
    } else {
        // A box ticked because the target holds the right is passed only when
        // the current subject holds it too (a disabled box never is).
        const std::vector<RightMove> moves = PassRights(store_, obj_, sub, target, ticked);
        // The entry names the passing subject, so it is written only when there is one.
        if (sub != 0) recorder_.record(PassEntry(store_, sub, obj_, target, moves));
        boxes_.information(QStringLiteral("Передача прав прошла успешно!"));
    }
}

void PassRightsWindow::BackClick() { close(); }
