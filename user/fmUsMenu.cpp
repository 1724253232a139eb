/*
 * Runs the workspace of the logged-in subject: it shows the subject's levels and categories, lets
 * an object be chosen and carries out nine options on it. FormShow loads the subject,
 * cbNamObjChange keeps the selected object in step with the name box, and ApplyClick starts the
 * chosen option. The name shown in eUsName doubles as the identity of the subject, since
 * CurrentSubject looks it up from there. The windows for passing rights and changing the level
 * call back into this one for the subject, the object name and the level label, so FormShow must
 * have run before they open.
 */
#include "fmUsMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Names.h"
#include "RadioGroup.h"
#include "Windows.h"
#include "fmUsCnPr.h"
#include "fmUsELZ.h"
#include "fmUsOD.h"
#include "fmZapCreateObj.h"
#include "fmZapDelete.h"

using namespace tarvin;

// Shown where toStore yields no value for a typed name. It sits outside the unnamed namespace
// because the window for passing rights uses it as well.
QString UnstorableNameText() {
    return QStringLiteral("Имя содержит символ, который программа не может сохранить!");
}

namespace {

// The level texts of the workspace's show handler: level 2 carries the
// spelling this window has always shown there.
QString ShowLevelText(int level) {
    switch (level) {
        case 1:
            return QStringLiteral("Несекретно");
        case 2:
            return QStringLiteral("Конфидененциально");
        case 3:
            return QStringLiteral("Секретно");
        case 4:
            return QStringLiteral("Совершенно секретно");
        default:
            // The null string is a signal to SetLevelLabel, which then leaves the label unchanged.
            return QString();
    }
}

// The level texts of the object's level and of the write request.
QString LevelText(int level) {
    switch (level) {
        case 1:
            return QStringLiteral("Несекретно");
        case 2:
            return QStringLiteral("Конфиденциально");
        case 3:
            return QStringLiteral("Секретно");
        case 4:
            return QStringLiteral("Совершенно секретно");
        default:
            return QString();
    }
}

// A level outside 1..4 (a damaged record) leaves the label as it was.
void SetLevelLabel(QLabel* label, const QString& text) {
    // Tests for null and not for empty: just the null string from the level functions means that
    // there is no text for the level.
    if (!text.isNull()) label->setText(text);
}

// The parent given here owns the box and deletes it; callers pass the group box that displays it.
QCheckBox* MakeCheckBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The two possible closing messages of a request, chosen by kind before the outcome is known.
struct RequestTexts {
    QString refusal;
    QString success;
};

RequestTexts TextsOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return {QStringLiteral("Нет доступа на чтение!"), QStringLiteral("Доступ на чтение получен!")};
        case RequestKind::Write:
            return {QStringLiteral("Нет доступа на запись!"), QStringLiteral("Доступ на запись получен!")};
        case RequestKind::Modify:
            return {QStringLiteral("Нет доступа на модификацию!"),
                    QStringLiteral("Доступ на модификацию получен!")};
        case RequestKind::Execute:
            return {QStringLiteral("Нет доступа на исполнение!"),
                    QStringLiteral("Доступ на выполнение получен!")};
    }
    // The switch covers every kind of request, so this is reached only by a value outside the
    // enumeration and gives two null strings.
    return {};
}

// These four texts are shared by Request and ControlGate, so both word the same failure alike.
const QString NoRightText = QStringLiteral("Это право не прописано в матрице доступа");
const QString CategoryText =
    QStringLiteral("Доступ запрещён из-за несоответствия категорий субъекта и объекта");
const QString ChooseObjectText = QStringLiteral("Выберите объект!");
const QString NoSubjectText = QStringLiteral("Такого субъекта не существует");

}  // namespace

// Creates, lays out and connects the widgets once. Nothing is read from the store here; the labels
// and the name box are filled by FormShow.
TFormUser::TFormUser(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUser"));
    setWindowTitle(QStringLiteral("Режим работы пользователя:"));

    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("Имя субъекта:"), this);
    eUsName = MakeLabel(QStringLiteral("eUsName"), QString(), this);
    // A name is shown as typed, even one that reads like markup.
    eUsName->setTextFormat(Qt::PlainText);
    // The font is copied, made bold and set back, since font() gives no way to change it in place.
    QFont bold = eUsName->font();
    bold.setBold(true);
    eUsName->setFont(bold);
    Label4 = MakeLabel(QStringLiteral("Label4"), QStringLiteral("Базовый уровень защиты:"), this);
    lBaseLev = MakeLabel(QStringLiteral("lBaseLev"), QString(), this);
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("Текущий уровень защиты:"), this);
    lTekLev = MakeLabel(QStringLiteral("lTekLev"), QString(), this);

    // The group boxes only display: disabled, so nobody ticks their boxes.
    GroupBox1 = new QGroupBox(QStringLiteral("Категории субъекта"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setEnabled(false);
    Sub_CheckBox1 = MakeCheckBox(QStringLiteral("Sub_CheckBox1"), QStringLiteral("Атомная"), GroupBox1);
    Sub_CheckBox2 = MakeCheckBox(QStringLiteral("Sub_CheckBox2"), QStringLiteral("Военная"), GroupBox1);
    Sub_CheckBox3 = MakeCheckBox(QStringLiteral("Sub_CheckBox3"), QStringLiteral("Другие"), GroupBox1);
    auto* subCats = new QHBoxLayout(GroupBox1);
    subCats->addWidget(Sub_CheckBox1);
    subCats->addWidget(Sub_CheckBox2);
    subCats->addWidget(Sub_CheckBox3);

    Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("&Имя объекта"), this);
    cbNamObj = new QComboBox(this);
    cbNamObj->setObjectName(QStringLiteral("cbNamObj"));
    // Must make the box editable before the connections at the end, which use its line edit; Qt
    // returns null for a box that has none.
    setupNameBox(cbNamObj);
    cbNamObj->setMinimumWidth(220);
    // Links the label's Alt shortcut to the name box.
    Label2->setBuddy(cbNamObj);
    Label5 = MakeLabel(QStringLiteral("Label5"), QStringLiteral("Уровень защиты объекта"), this);
    Lev = MakeLabel(QStringLiteral("Lev"), QString(), this);
    Lev->hide();

    GroupBox2 = new QGroupBox(QStringLiteral("Категории объекта"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setEnabled(false);
    Obj_CheckBox1 = MakeCheckBox(QStringLiteral("Obj_CheckBox1"), QStringLiteral("Атомный"), GroupBox2);
    Obj_CheckBox2 = MakeCheckBox(QStringLiteral("Obj_CheckBox2"), QStringLiteral("Военный"), GroupBox2);
    Obj_CheckBox3 = MakeCheckBox(QStringLiteral("Obj_CheckBox3"), QStringLiteral("Другие"), GroupBox2);
    auto* objCats = new QHBoxLayout(GroupBox2);
    objCats->addWidget(Obj_CheckBox1);
    objCats->addWidget(Obj_CheckBox2);
    objCats->addWidget(Obj_CheckBox3);

    gbPrava = new QGroupBox(QStringLiteral("Права"), this);
    gbPrava->setObjectName(QStringLiteral("gbPrava"));
    // Disabled like the category groups: the ticks report the rights held and cannot be changed
    // here.
    gbPrava->setEnabled(false);
    chbRead = MakeCheckBox(QStringLiteral("chbRead"), QStringLiteral("чтение"), gbPrava);
    chbExec = MakeCheckBox(QStringLiteral("chbExec"), QStringLiteral("исполнение"), gbPrava);
    chbWrite = MakeCheckBox(QStringLiteral("chbWrite"), QStringLiteral("запись"), gbPrava);
    chbModify = MakeCheckBox(QStringLiteral("chbModify"), QStringLiteral("модифкация"), gbPrava);
    chbControl = MakeCheckBox(QStringLiteral("chbControl"), QStringLiteral("управление"), gbPrava);
    // The boxes fill the grid row by row, three to a row, in the order of the right numbers. The
    // fourth, chbModify, therefore starts the second row.
    auto* rights = new QGridLayout(gbPrava);
    rights->addWidget(chbRead, 0, 0);
    rights->addWidget(chbExec, 0, 1);
    rights->addWidget(chbWrite, 0, 2);
    rights->addWidget(chbModify, 1, 0);
    rights->addWidget(chbControl, 1, 1);

    UserOption = new RadioGroup(QStringLiteral("  Опции пользователя "), this);
    UserOption->setObjectName(QStringLiteral("UserOption"));
    // ApplyClick switches on the position in this list. Adding, removing or moving an entry means
    // changing its cases too.
    UserOption->setItems({
        QStringLiteral("создание объекта"),
        QStringLiteral("удаление объекта"),
        QStringLiteral("чтение (r) объекта"),
        QStringLiteral("запись(w) в объект"),
        QStringLiteral("модификация (a) объекта"),
        QStringLiteral("исполнение (e) объекта"),
        QStringLiteral("передача прав (c)"),
        QStringLiteral("отказ от доступа"),
        QStringLiteral("изменение текущего уровня защиты"),
    });
    // Sets the starting option once. FormShow does not repeat it, so the last choice survives
    // reopening.
    UserOption->setItemIndex(0);

    Apply = new QPushButton(QStringLiteral("Применить"), this);
    Apply->setObjectName(QStringLiteral("Apply"));
    Apply->setDefault(true);
    Back = new QPushButton(QStringLiteral("Назад"), this);
    Back->setObjectName(QStringLiteral("Back"));

    auto* info = new QGridLayout;
    info->addWidget(Label1, 0, 0);
    info->addWidget(eUsName, 0, 1);
    info->addWidget(Label4, 1, 0);
    info->addWidget(lBaseLev, 1, 1);
    info->addWidget(Label3, 2, 0);
    info->addWidget(lTekLev, 2, 1);
    info->addWidget(GroupBox1, 3, 0, 1, 2);
    info->addWidget(Label2, 4, 0);
    info->addWidget(cbNamObj, 4, 1);
    info->addWidget(Label5, 5, 0);
    info->addWidget(Lev, 5, 1);
    info->addWidget(GroupBox2, 6, 0, 1, 2);
    info->addWidget(gbPrava, 7, 0, 1, 2);
    info->setColumnStretch(1, 1);
    // An empty ninth row takes up the spare height and keeps the rows above together.
    info->setRowStretch(8, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(UserOption);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(info, 1);
    top->addSpacing(12);
    top->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Apply);
    buttons->addWidget(Back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Both signals come from user actions and not from changes made in code. FormShow can
    // therefore clear and refill the box without touching the selection.
    connect(cbNamObj->lineEdit(), &QLineEdit::textEdited, this, &TFormUser::cbNamObjChange);
    connect(cbNamObj, &QComboBox::textActivated, this, &TFormUser::cbNamObjChange);
    connect(Apply, &QPushButton::clicked, this, &TFormUser::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &TFormUser::BackClick);
}

// Finds the slot by the displayed name on every call, so a subject that is no longer in the store
// gives 0. An empty or unconvertible name gives 0 as well, and callers must check for it before
// reading a record.
int TFormUser::CurrentSubject() const {
    const std::optional<std::string> name = toStore(eUsName->text());
    if (!name || name->empty()) return 0;
    return FindSubject(w.store, *name);
}

// Falls back to an empty string when the label's text cannot be converted.
std::string TFormUser::CurrentSubjectName() const { return toStore(eUsName->text()).value_or(std::string()); }

// Returns the remembered slot only while it still holds an object of the remembered name. If slot
// 4 was chosen as "plan" and now holds "memo", or is empty, the result is 0 and the user is asked
// to choose again.
int TFormUser::SelectedObject() const {
    if (selected_ == 0) return 0;
    const TObjectRec& o = w.store.Object(selected_);
    if (o.Name.empty() || !o.Name.equals(selectedName_)) return 0;
    return selected_;
}

// Stores the name beside the slot for the later check in SelectedObject. Slot 0 clears both
// without reading a record.
void TFormUser::Select(int slot) {
    selected_ = slot;
    selectedName_ = slot == 0 ? std::string() : w.store.Object(slot).Name.text();
}

void TFormUser::FormShow() {
    for (QCheckBox* b : {chbRead, chbExec, chbWrite, chbModify, chbControl, Sub_CheckBox1, Sub_CheckBox2,
                         Sub_CheckBox3, Obj_CheckBox1, Obj_CheckBox2, Obj_CheckBox3})
        b->setChecked(false);
    const std::string& user = w.store.UserName;
    // Looks the name up directly and not through CurrentSubject, because eUsName may still show
    // the previous user at this point.
    const int s = user.empty() ? 0 : FindSubject(w.store, user);
    if (s != 0) {
        const TSubjectRec& u = w.store.Subject(s);
        Sub_CheckBox1->setChecked(u.hasCat(1));
        Sub_CheckBox2->setChecked(u.hasCat(2));
        Sub_CheckBox3->setChecked(u.hasCat(3));
        SetLevelLabel(lBaseLev, ShowLevelText(u.BaseLev));
        SetLevelLabel(lTekLev, ShowLevelText(u.TekLev));
    }
    // From here on CurrentSubject refers to this user, as it reads the name from this label. It is
    // set even if no such subject was found.
    eUsName->setText(fromStore(user));
    cbNamObj->clear();
    cbNamObj->clearEditText();
    for (const std::string& name : ObjectNames(w.store)) cbNamObj->addItem(fromStore(name));
    // Adding to an empty box makes Qt select the first item. Clearing the index and the text keeps
    // the box from showing an object nobody picked.
    cbNamObj->setCurrentIndex(-1);
    cbNamObj->clearEditText();
    Lev->hide();
    // The selected object and the chosen option stay as they were.
}

void TFormUser::cbNamObjChange() {
    const QString text = cbNamObj->currentText();
    // An emptied box keeps the selection and every display.
    if (text.isEmpty()) return;
    const std::optional<std::string> name = toStore(text);
    // Called for each edit: a name that cannot be converted or matches no object selects slot 0,
    // so a half-typed name drops the earlier choice.
    Select(name ? FindObject(w.store, *name) : 0);
    ShowObject(selected_);
}

// Shows the object's level, categories and the current subject's rights on it;
// with no object (a name still being typed) the displays show nothing chosen.
void TFormUser::ShowObject(int slot) {
    // The order must follow the right numbers, because right k is shown in box k - 1 below.
    QCheckBox* const rightBoxes[RightCount] = {chbRead, chbExec, chbWrite, chbModify, chbControl};
    QCheckBox* const catBoxes[3] = {Obj_CheckBox1, Obj_CheckBox2, Obj_CheckBox3};
    // Handles slot 0 completely and returns, so the record below is read for a real slot only.
    if (slot == 0) {
        Lev->hide();
        for (QCheckBox* b : catBoxes) b->setChecked(false);
        for (QCheckBox* b : rightBoxes) b->setChecked(false);
        return;
    }
    const TObjectRec& o = w.store.Object(slot);
    // An object whose level has no text keeps whatever the label showed before, and the label is
    // made visible all the same.
    SetLevelLabel(Lev, LevelText(o.Lev));
    Lev->show();
    for (int k = 1; k <= 3; ++k) catBoxes[k - 1]->setChecked(o.hasCat(k));
    const int s = CurrentSubject();
    // With no subject every box is cleared, and the test comes first so that the matrix is not
    // read for subject 0.
    for (int k = 1; k <= RightCount; ++k)
        rightBoxes[k - 1]->setChecked(s != 0 && w.store.Matrix(slot, s, k) == 1);
}

// Maps the position in UserOption to an action: indexes 2 to 5 are the access requests handled by
// Request, 6 is the control gate, and the others open windows.
void TFormUser::ApplyClick() {
    switch (UserOption->itemIndex()) {
        case 0:
            w.showModal(*w.ZaprosonCreate);
            break;
        case 1:
            w.showModal(*w.ZaprosOnDelete);
            break;
        case 2:
            Request(RequestKind::Read);
            break;
        case 3:
            Request(RequestKind::Write);
            break;
        case 4:
            Request(RequestKind::Modify);
            break;
        case 5:
            Request(RequestKind::Execute);
            break;
        case 6:
            ControlGate();
            break;
        case 7:
            w.showModal(*w.FormUsOtD);
            break;
        case 8:
            w.showModal(*w.FormUsEdLZ);
            break;
        // Covers an index of -1, when no option is selected.
        default:
            break;
    }
}

void TFormUser::BackClick() { close(); }

// Checks the subject, then the object, and lets AccessRequest decide. Every reason that applies
// gets its own information box before the refusal, so a missing right together with a category
// mismatch shows three boxes in all.
void TFormUser::Request(RequestKind kind) {
    const int s = CurrentSubject();
    if (s == 0) {
        w.boxes.error(NoSubjectText);
        return;
    }
    // Uses the remembered selection and not the text in the box, so an object chosen earlier still
    // counts after the box has been emptied.
    const int o = SelectedObject();
    if (o == 0) {
        w.boxes.warning(ChooseObjectText);
        return;
    }
    const RequestTexts texts = TextsOf(kind);
    const RequestResult r = AccessRequest(w.store, kind, s, o);
    if (r.matrixMissing) w.boxes.information(NoRightText);
    if (r.categoryFailed) w.boxes.information(CategoryText);
    if (r.matrixMissing || r.categoryFailed || r.levelDenied) {
        // A write refused only because the subject's current level lies above
        // the object shows that level again.
        if (kind == RequestKind::Write && r.levelDenied && r.write == WriteVerdict::BelowCurrent)
            SetLevelLabel(lTekLev, LevelText(w.store.Subject(s).TekLev));
        w.boxes.error(texts.refusal);
        return;
    }
    // Comes after the refusals, so it reports a request that passed the checks but found no room
    // in the list of current accesses.
    if (r.listFull) {
        w.boxes.error(QStringLiteral("Список текущего доступа заполнен!"));
        return;
    }
    // The level is read from the store again after the request, so the label shows what the record
    // holds once the write has been granted.
    if (kind == RequestKind::Write) SetLevelLabel(lTekLev, LevelText(w.store.Subject(s).TekLev));
    w.boxes.information(texts.success);
}

// Decides whether the subject may pass or withdraw rights on the object. It needs matching
// categories, a write access held on the parent object and the control right in the matrix.
void TFormUser::ControlGate() {
    const int s = CurrentSubject();
    if (s == 0) {
        w.boxes.error(NoSubjectText);
        return;
    }
    // The gate reads the box itself; an emptied box keeps the selection.
    const QString text = cbNamObj->currentText();
    if (text.isEmpty()) {
        w.boxes.warning(ChooseObjectText);
        return;
    }
    const std::optional<std::string> name = toStore(text);
    if (!name) {
        w.boxes.error(UnstorableNameText());
        return;
    }
    const int o = FindObject(w.store, *name);
    // Remembers the object found from the text, so later requests use the same one. An unknown
    // name clears the selection before the warning is shown.
    Select(o);
    if (o == 0) {
        w.boxes.warning(ChooseObjectText);
        return;
    }
    // A mismatch ends the check with its own box, without the general refusal.
    if (!CheckCategories(w.store, s, o)) {
        w.boxes.information(CategoryText);
        return;
    }
    const TObjectRec& obj = w.store.Object(o);
    // A root has no parent to hold a write access to.
    bool refused =
        obj.DadName.empty() || !HoldsWriteAccess(w.store, w.store.Subject(s).Name.text(), obj.DadName.text());
    // Checked even if the parent test has already refused, so the user also learns of a missing
    // control right. An object without a parent is refused even when the right is there, and then
    // the error box comes alone.
    if (w.store.Matrix(o, s, RightControl) == 0) {
        w.boxes.information(NoRightText);
        refused = true;
    }
    if (refused) {
        w.boxes.error(QStringLiteral("Нет  доступа для управления объектом!"));
        return;
    }
    // The window opened here reads the object name from cbNamObj again, so the text must still be
    // in the box.
    w.showModal(*w.FormUsCP);
}
