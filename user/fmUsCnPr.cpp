/*
 * Lets the current subject pass rights on an object to another subject or withdraw them. FormShow
 * has to run at each opening: it takes the object from the name box of the user window, keeps its
 * slot in object_ and enables the boxes for rights that may be passed on. Choosing a subject loads
 * the rights it holds into the checkboxes. ApplyClick then reads the same checkboxes as the wanted
 * state, so they serve both as display and as input.
 */
#include "fmUsCnPr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Names.h"
#include "RadioGroup.h"
#include "Windows.h"
#include "fmUsMenu.h"

using namespace tarvin;

namespace {
QCheckBox* MakeCheckBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}
}  // namespace

// Builds and connects the widgets; the names and rights are loaded in FormShow. The widgets have
// this window or its group box as parent, so Qt deletes them along with it.
TFormUsCP::TFormUsCP(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsCP"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));

    Label1 = new QLabel(QStringLiteral("&Имя субъекта"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbNamSub = new QComboBox(this);
    cbNamSub->setObjectName(QStringLiteral("cbNamSub"));
    // Has to come before the connections below: a QComboBox has a line edit only while it is
    // editable, and lineEdit() would otherwise return null.
    setupNameBox(cbNamSub);
    cbNamSub->setMinimumWidth(220);
    Label1->setBuddy(cbNamSub);

    rgType = new RadioGroup(QStringLiteral("тип действий"), this);
    rgType->setObjectName(QStringLiteral("rgType"));
    // The order matters to ApplyClick, where index 1 means withdrawing and anything else means
    // passing.
    rgType->setItems({QStringLiteral("передача прав"), QStringLiteral("отзыв прав")});
    rgType->setItemIndex(0);

    gbPrava = new QGroupBox(QStringLiteral("Права"), this);
    gbPrava->setObjectName(QStringLiteral("gbPrava"));
    chbRead = MakeCheckBox(QStringLiteral("chbRead"), QStringLiteral("чтение"), gbPrava);
    chbExec = MakeCheckBox(QStringLiteral("chbExec"), QStringLiteral("исполнение"), gbPrava);
    chbWrite = MakeCheckBox(QStringLiteral("chbWrite"), QStringLiteral("запись"), gbPrava);
    chbModify = MakeCheckBox(QStringLiteral("chbModify"), QStringLiteral("модифкация"), gbPrava);
    chbControl = MakeCheckBox(QStringLiteral("chbControl"), QStringLiteral("управление"), gbPrava);
    auto* rights = new QVBoxLayout(gbPrava);
    for (QCheckBox* b : {chbRead, chbExec, chbWrite, chbModify, chbControl}) rights->addWidget(b);
    rights->addStretch();

    Back = new QPushButton(QStringLiteral("Назад"), this);
    Back->setObjectName(QStringLiteral("Back"));
    Apply = new QPushButton(QStringLiteral("Применить"), this);
    Apply->setObjectName(QStringLiteral("Apply"));
    Apply->setDefault(true);

    auto* choices = new QHBoxLayout;
    choices->addWidget(rgType);
    choices->addWidget(gbPrava);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Apply);
    buttons->addWidget(Back);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cbNamSub);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    connect(cbNamSub->lineEdit(), &QLineEdit::textEdited, this, &TFormUsCP::cbNamSubChange);
    connect(cbNamSub, &QComboBox::textActivated, this, &TFormUsCP::cbNamSubChange);
    connect(Apply, &QPushButton::clicked, this, &TFormUsCP::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &TFormUsCP::BackClick);
}

// Resets the window to passing with no ticks, then works out the object, the boxes and the list of
// subjects anew, because all of them may differ from the last opening.
void TFormUsCP::FormShow() {
    rgType->setItemIndex(0);
    for (QCheckBox* b : {chbRead, chbExec, chbWrite, chbModify, chbControl}) b->setChecked(false);
    const std::optional<std::string> objName = toStore(w.FormUser->cbNamObj->currentText());
    // An empty or unconvertible name gives slot 0, which disables every rights box and makes
    // ApplyClick ask for an object.
    object_ = objName && !objName->empty() ? FindObject(w.store, *objName) : 0;
    const int u = w.FormUser->CurrentSubject();
    QCheckBox* const passable[] = {chbRead, chbExec, chbWrite, chbModify};
    // A right can be ticked here only if the current subject holds it on this object. A subject
    // with nothing but the read right finds chbRead enabled and the other three disabled. The
    // array order must follow the right numbers, since right k uses box k - 1.
    for (int k = RightRead; k <= RightModify; ++k)
        passable[k - 1]->setEnabled(object_ != 0 && u != 0 && w.store.Matrix(object_, u, k) != 0);
    // Only a subject holding the control right gets here; without an object
    // there is nothing to pass at all.
    chbControl->setEnabled(object_ != 0);
    cbNamSub->clear();
    cbNamSub->clearEditText();
    const std::string self = u == 0 ? std::string() : w.store.Subject(u).Name.text();
    // Slots count from 1. Empty slots are skipped, and so is the current subject, who is not
    // offered as a recipient.
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& s = w.store.Subject(i);
        if (!s.Name.empty() && !s.Name.equals(self)) cbNamSub->addItem(fromStore(s.Name.text()));
    }
    // Qt makes the first item current when items are added to an empty box. Undoing that leaves
    // the user to name the recipient on purpose.
    cbNamSub->setCurrentIndex(-1);
    cbNamSub->clearEditText();
}

// Shows the rights the named subject holds on the object. An unknown or unfinished name clears all
// five boxes, so no ticks remain from the subject shown before.
void TFormUsCP::cbNamSubChange() {
    const std::optional<std::string> name = toStore(cbNamSub->currentText());
    const int t = name && !name->empty() ? FindSubject(w.store, *name) : 0;
    QCheckBox* const boxes[RightCount] = {chbRead, chbExec, chbWrite, chbModify, chbControl};
    for (int k = 1; k <= RightCount; ++k)
        boxes[k - 1]->setChecked(t != 0 && object_ != 0 && w.store.Matrix(object_, t, k) == 1);
}

void TFormUsCP::ApplyClick() {
    // The slot was found when the window opened, so the record is checked again for a name before
    // anything is changed.
    if (object_ == 0 || w.store.Object(object_).Name.empty()) {
        w.boxes.warning(QStringLiteral("Выберите объект!"));
        return;
    }
    const QString text = cbNamSub->currentText();
    if (text.isEmpty()) {
        w.boxes.error(QStringLiteral("Введите имя субъекта"));
        return;
    }
    // Text that cannot be stored gets its own message, apart from the one for a name that is
    // merely unknown.
    const std::optional<std::string> name = toStore(text);
    if (!name) {
        w.boxes.error(UnstorableNameText());
        return;
    }
    const int t = FindSubject(w.store, *name);
    if (t == 0) {
        w.boxes.warning(QStringLiteral("Такого субъекта не существует"));
        return;
    }
    QCheckBox* const boxes[RightCount] = {chbRead, chbExec, chbWrite, chbModify, chbControl};
    // Withdrawing acts on the boxes left unticked. If the subject holds read and write, both are
    // ticked on loading; clearing write and applying withdraws write and keeps read. Passing works
    // the other way round: ticked rights are passed and unticked ones are left as they are.
    if (rgType->itemIndex() == 1) {
        for (int k = 1; k <= RightCount; ++k)
            if (!boxes[k - 1]->isChecked()) WithdrawRight(w.store, object_, t, k);
        w.boxes.information(QStringLiteral("Изъятие прав прошло успешно!"));
    } else {
        // The name of the current subject goes along with each right passed, as its grantor.
        const std::string grantor = w.FormUser->CurrentSubjectName();
        for (int k = 1; k <= RightCount; ++k)
            if (boxes[k - 1]->isChecked()) PassRight(w.store, object_, t, k, grantor);
        w.boxes.information(QStringLiteral("Передача прав прошла успешно!"));
    }
}

void TFormUsCP::BackClick() { close(); }
