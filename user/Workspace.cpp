// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Words.h"
#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/Opener.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/DeleteRequest.h"
#include "user/PassRights.h"
#include "user/PredictionQuestion.h"
#include "user/ReleaseAccess.h"
#include "user/UserCommon.h"

using namespace tarvin;

namespace {

// Both answers to one kind of request. showAnswer picks one of them once the result is known: the
// refusal goes into an error box, the success into an information box.
struct RequestTexts {
    QString refusal;
    QString success;
};

// Looks the wording up by request kind and decodes it from UTF-8. The strings returned are copies,
// so the caller may keep them.
RequestTexts textsOf(RequestKind kind) {
    const RequestWords& words = WordsOf(kind);
    return {QString::fromUtf8(words.refused), QString::fromUtf8(words.granted)};
}

// The user options in the order of the list.
enum class UserChoice {
    CreateObject,
    DeleteObject,
    Read,
    Write,
    Modify,
    Execute,
    PassRights,
    GiveUpAccess,
    ChangeLevel,
};

// The position of a row is its radio button's index: the constructor fills the group from this
// table and ApplyClick looks the chosen index up in it. Index 6, for example, gives PassRights and
// so controlGate. Rows may be reordered without touching ApplyClick, because it switches on the
// choice stored in the row and not on the index.
constexpr OptionItem<UserChoice> UserOptions[] = {
    {UserChoice::CreateObject, u"создание объекта"},
    {UserChoice::DeleteObject, u"удаление объекта"},
    {UserChoice::Read, u"чтение (r) объекта"},
    {UserChoice::Write, u"запись(w) в объект"},
    {UserChoice::Modify, u"модификация (a) объекта"},
    {UserChoice::Execute, u"исполнение (e) объекта"},
    {UserChoice::PassRights, u"передача прав (c)"},
    {UserChoice::GiveUpAccess, u"отказ от доступа"},
    {UserChoice::ChangeLevel, u"изменение текущего уровня защиты"},
};

}  // namespace

// Builds the widgets, layouts and connections once; the subject and object data come later, in
// FormShow. The store, session, recorder, boxes and opener are held by reference, so they must
// outlive this window.
Workspace::Workspace(tarvin::Store& store, Session& session, Recorder& recorder, MessageBoxes& boxes,
                     Opener& opener, QWidget* mainWindow)
    : Form(mainWindow),
      store_(store),
      session_(session),
      recorder_(recorder),
      boxes_(boxes),
      opener_(opener) {
    setObjectName(QStringLiteral("FormUser"));
    setWindowTitle(QStringLiteral("Режим работы пользователя:"));

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Имя субъекта:"));
    eUsName = label(this, QStringLiteral("eUsName"), QString());
    // A name is shown as typed, even one that reads like markup.
    eUsName->setTextFormat(Qt::PlainText);
    // A widget hands out its font read-only, so a copy is made bold and set back. That keeps the
    // family and size the label already had.
    QFont bold = eUsName->font();
    bold.setBold(true);
    eUsName->setFont(bold);
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Базовый уровень защиты:"));
    lBaseLev = label(this, QStringLiteral("lBaseLev"), QString());
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Текущий уровень защиты:"));
    lTekLev = label(this, QStringLiteral("lTekLev"), QString());

    // The group boxes only display: disabled, so nobody ticks their boxes.
    GroupBox1 = checkGroup(this, QStringLiteral("GroupBox1"), QStringLiteral("Категории субъекта"), 3,
                           {
                               {Sub_CheckBox1, QStringLiteral("Sub_CheckBox1"), QStringLiteral("Атомная")},
                               {Sub_CheckBox2, QStringLiteral("Sub_CheckBox2"), QStringLiteral("Военная")},
                               {Sub_CheckBox3, QStringLiteral("Sub_CheckBox3"), QStringLiteral("Другие")},
                           });
    GroupBox1->setEnabled(false);

    // The box is made before its label, because buddyLabel needs it as the target of the label's
    // Alt shortcut, marked by the ampersand.
    cbNamObj = nameBox(this, QStringLiteral("cbNamObj"));
    Label2 = buddyLabel(this, QStringLiteral("Label2"), QStringLiteral("&Имя объекта"), cbNamObj);
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("Уровень защиты объекта"));
    Lev = label(this, QStringLiteral("Lev"), QString());
    // The level stays hidden until showObject has an object to describe.
    Lev->hide();

    GroupBox2 = checkGroup(this, QStringLiteral("GroupBox2"), QStringLiteral("Категории объекта"), 3,
                           {
                               {Obj_CheckBox1, QStringLiteral("Obj_CheckBox1"), QStringLiteral("Атомный")},
                               {Obj_CheckBox2, QStringLiteral("Obj_CheckBox2"), QStringLiteral("Военный")},
                               {Obj_CheckBox3, QStringLiteral("Obj_CheckBox3"), QStringLiteral("Другие")},
                           });
    GroupBox2->setEnabled(false);

    // Fills rightBoxes, which showObject later indexes by right number minus one. The group is
    // disabled for the same reason as the category groups: it reports rights and takes no input.
    gbPrava = rightsGroup(this, 3, rightBoxes);
    gbPrava->setEnabled(false);

    UserOption = radioGroup(this, QStringLiteral("UserOption"), QStringLiteral("  Опции пользователя "),
                            optionTexts(UserOptions));

    chbTraining = new QCheckBox(QStringLiteral("Тренировка"), this);
    chbTraining->setObjectName(QStringLiteral("chbTraining"));
    lPrognoz = label(this, QStringLiteral("lPrognoz"), QString());

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));
    // The lambda runs when the prediction window is first needed, not here, so parentWidget() is
    // read at that moment. The new window becomes a child of this window's parent and not of the
    // workspace itself.
    FormUsPrognoz.build = [this] { return new PredictionWindow(boxes_, parentWidget()); };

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
    // Row 8 holds no widget. It takes the spare height, so rows 0 to 7 stay packed at the top when
    // the window grows.
    info->setRowStretch(8, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(UserOption);
    right->addWidget(chbTraining);
    right->addWidget(lPrognoz);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(info, 1);
    top->addSpacing(12);
    top->addLayout(right);

    // Passing this installs the layout on the window. The nested layouts were created without a
    // parent and get their owner when they are added here.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttonRow({Apply, Back}));

    // textEdited and textActivated report what the user does, not changes made by code. So
    // FormShow can refill the box without running cbNamObjChange and losing the session's
    // selection.
    connect(cbNamObj->lineEdit(), &QLineEdit::textEdited, this, &Workspace::cbNamObjChange);
    connect(cbNamObj, &QComboBox::textActivated, this, &Workspace::cbNamObjChange);
    connect(Apply, &QPushButton::clicked, this, &Workspace::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &Workspace::BackClick);
    // The level window changes the subject's current level; the label shows
    // it with the spelling of the show handler.
    levelSet_ = session_.onLevelSet([this](int level) { setLevelLabel(lTekLev, shownLevelText(level)); });
    connect(chbTraining, &QCheckBox::toggled, this, [this](bool on) { session_.setTraining(on); });
    // The returned connection is kept in a member, as with levelSet_, because the callback
    // captures this and must not outlast the window.
    scoreSet_ = session_.onScore([this] { showScore(); });
    // Ticking the box comes after the connection, so a session already in training gets
    // setTraining(true) once more, with the value it has. With training off the box does not
    // change and no signal is sent, hence the direct showScore call that follows.
    chbTraining->setChecked(session_.training());
    showScore();
}

// Sets the text even while the label is hidden, so it is up to date by the time the label becomes
// visible.
void Workspace::showScore() {
    lPrognoz->setText(QString::fromStdString(session_.scoreText()));
    lPrognoz->setVisible(session_.training());
}

// Asks the session to find the subject in the store on each call instead of keeping a slot here.
// Callers treat 0 as no subject and must test for it before reading a record.
int Workspace::currentSubject() const { return session_.subject(store_); }

std::string Workspace::currentSubjectName() const { return session_.subjectName(); }

// Works like currentSubject: 0 means that no object is selected, and the slot should be asked for
// again instead of being kept between user actions.
int Workspace::selectedObject() const { return session_.object(store_); }

void Workspace::select(int slot) { session_.choose(store_, slot); }

void Workspace::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    session_.setWorking(true);
}

void Workspace::hideEvent(QHideEvent* event) {
    Form::hideEvent(event);
    session_.setWorking(false);
}

// Clears every tick first and then fills in what the session and store know. When the subject is
// not found the boxes stay clear and the two level labels are not written.
void Workspace::FormShow() {
    untickRights(rightBoxes);
    for (QCheckBox* b :
         {Sub_CheckBox1, Sub_CheckBox2, Sub_CheckBox3, Obj_CheckBox1, Obj_CheckBox2, Obj_CheckBox3})
        b->setChecked(false);
    const std::string& user = session_.subjectName();
    const int sub = currentSubject();
    if (sub != 0) {
        const TSubjectRec& subject = store_.Subject(sub);
        showCategories({Sub_CheckBox1, Sub_CheckBox2, Sub_CheckBox3}, subject.cats());
        // Both subject levels use shownLevelText, as the session's level notice does, so the
        // current level reads the same after either update.
        setLevelLabel(lBaseLev, shownLevelText(subject.BaseLev));
        setLevelLabel(lTekLev, shownLevelText(subject.TekLev));
    }
    eUsName->setText(fromStore(user));
    fillNameBox(cbNamObj, ObjectNames(store_));
    Lev->hide();
    // The selected object and the chosen option stay as they were.
}

// Runs on each edit as well as on a pick from the list, so the selection follows the text. While a
// typed name matches no object yet, FindObject gives 0, which drops the earlier selection and
// clears the displays; the edit that completes a known name selects it.
void Workspace::cbNamObjChange() {
    const QString text = cbNamObj->currentText();
    // An emptied box keeps the selection and every display.
    if (text.isEmpty()) return;
    // Text that cannot be converted to the store's form yields no value and is treated like an
    // unknown name, without a message box, since the user may still be typing.
    const std::optional<std::string> name = toStore(text);
    const int obj = name ? FindObject(store_, *name) : 0;
    select(obj);
    showObject(obj);
}

// Shows the object's level, categories and the current subject's rights on it;
// with no object (a name still being typed) the displays show nothing chosen.
void Workspace::showObject(int slot) {
    const CategoryBoxes catBoxes = {Obj_CheckBox1, Obj_CheckBox2, Obj_CheckBox3};
    // Slot 0 stands for no object, so this branch has to return before the record is read below.
    // The empty category set unticks all three boxes.
    if (slot == 0) {
        Lev->hide();
        showCategories(catBoxes, {});
        untickRights(rightBoxes);
        return;
    }
    const TObjectRec& object = store_.Object(slot);
    setLevelLabel(Lev, levelText(object.Lev));
    Lev->show();
    showCategories(catBoxes, object.cats());
    const int sub = currentSubject();
    // Rights are numbered from 1 and the boxes from 0, so right 1 goes to box 0. The subject is
    // tested first, so the store is not asked about subject 0.
    for (int k = 1; k <= RightCount; ++k)
        rightBoxes[static_cast<std::size_t>(k - 1)]->setChecked(sub != 0 && store_.Holds(slot, sub, k));
}

// Turns the selected radio button into an action. The access requests and the control gate run in
// this class, while the remaining choices open a window of their own.
void Workspace::ApplyClick() {
    const int index = UserOption->itemIndex();
    if (index < 0 || index >= static_cast<int>(std::size(UserOptions))) return;  // nothing selected
    switch (UserOptions[index].choice) {
        case UserChoice::CreateObject:
            opener_.open<CreateRequestWindow>();
            break;
        case UserChoice::DeleteObject:
            opener_.open<DeleteRequestWindow>();
            break;
        case UserChoice::Read:
            request(RequestKind::Read);
            break;
        case UserChoice::Write:
            request(RequestKind::Write);
            break;
        case UserChoice::Modify:
            request(RequestKind::Modify);
            break;
        case UserChoice::Execute:
            request(RequestKind::Execute);
            break;
        case UserChoice::PassRights:
            controlGate();
            break;
        case UserChoice::GiveUpAccess:
            opener_.open<ReleaseAccessWindow>();
            break;
        case UserChoice::ChangeLevel:
            opener_.open<ChangeLevelWindow>();
            break;
    }
}

void Workspace::BackClick() { close(); }

// Runs one access request in a fixed order: check subject and object, ask for the prediction when
// training, let the monitor decide, journal the result, show the answer, judge the prediction. An
// early return leaves the store unasked and the journal without an entry.
void Workspace::request(RequestKind kind) {
    const int sub = currentSubject();
    if (sub == 0) {
        boxes_.error(noSuchSubjectText());
        return;
    }
    const int obj = selectedObject();
    if (obj == 0) {
        boxes_.warning(chooseObjectText());
        return;
    }
    // Stays empty outside training. The last step tests it instead of the mode, so a request is
    // judged exactly when a prediction was given for it.
    std::optional<Prediction> expected;
    if (session_.training()) {
        // The question has to come before AccessRequest; afterwards the answer would already be in
        // the journal.
        expected = askPrediction(kind, obj);
        if (!expected) return;  // cancelled: no request either
    }
    const RequestResult r = AccessRequest(store_, kind, sub, obj);
    // Recorded before the first box opens, so the entry does not wait for the user to close the
    // answer. Refused requests are recorded too.
    recorder_.record(RequestEntry(store_, r));
    showAnswer(r);
    if (expected) judgePrediction(*expected, r);
}

// Shows the reasons first and then one verdict. If the right is missing from the matrix and the
// categories fail as well, the user gets two information boxes and then the refusal; a denial by
// level alone gives just the refusal.
void Workspace::showAnswer(const RequestResult& r) {
    const RequestTexts texts = textsOf(r.kind);
    if (r.matrixMissing) boxes_.information(noRightText());
    if (r.categoryFailed) boxes_.information(categoryMismatchText());
    if (r.matrixMissing || r.categoryFailed || r.levelDenied) {
        // A write refused only because the subject's current level lies above
        // the object shows that level again.
        if (r.kind == RequestKind::Write && r.levelDenied && r.write == WriteVerdict::BelowCurrent)
            setLevelLabel(lTekLev, levelText(r.currentLevel));
        boxes_.error(texts.refusal);
        return;
    }
    // Reached only when no check refused the request. A full list of current accesses is therefore
    // reported with its own text and not as a refusal.
    if (r.listFull) {
        boxes_.error(QStringLiteral("Список текущего доступа заполнен!"));
        return;
    }
    // A granted write rewrites the current level from the value carried in the result. The other
    // kinds leave the label alone.
    if (r.kind == RequestKind::Write) setLevelLabel(lTekLev, levelText(r.currentLevel));
    boxes_.information(texts.success);
}

// Puts the question in the reused prediction window, shows it modally and returns what the window
// holds afterwards.
std::optional<Prediction> Workspace::askPrediction(RequestKind kind, int obj) {
    PredictionWindow& window = *FormUsPrognoz;
    window.ask(kind, fromStore(store_.Object(obj).Name.text()));
    // While the student thinks, the views keep the last decision's verdict
    // to themselves: it may be that of the very same request.
    session_.setAwaitingPrediction(true);
    // The steps below count on this call returning once the window is closed: only then may the
    // waiting flag drop and the prediction be read.
    opener_.showModal(window);
    session_.setAwaitingPrediction(false);
    return window.prediction();
}

// After the request's own boxes: how the prediction fared, in an information
// box when it was right and a warning when not. Its journal line and the score
// come with the box, not once it is closed, so that the class sees the score
// move with the verdict. The prediction changes no table, so the line is
// followed by no save.
void Workspace::judgePrediction(const Prediction& expected, const RequestResult& r) {
    const PredictionResult p = JudgePrediction(expected, r);
    const QString text = QString::fromStdString(PredictionVerdictText(p));
    recorder_.record(PredictionEntry(store_, p));
    session_.predicted(p.right);
    if (p.right)
        boxes_.information(text);
    else
        boxes_.warning(text);
}

// Decides whether the subject may manage the rights on the object. Unlike request it asks for no
// prediction, and when access is granted it shows no success box but goes straight to
// PassRightsWindow.
void Workspace::controlGate() {
    const int sub = currentSubject();
    if (sub == 0) {
        boxes_.error(noSuchSubjectText());
        return;
    }
    // The object the session holds, chosen in the box by typing or from its
    // list; a box that shows no name (emptied, or just shown again) offers
    // no object to pass rights on, whatever was chosen before.
    const int obj = cbNamObj->currentText().isEmpty() ? 0 : selectedObject();
    if (obj == 0) {
        boxes_.warning(chooseObjectText());
        return;
    }
    const ControlResult r = ControlRequest(store_, sub, obj);
    // The entry is written for granted and refused requests alike, before any of the boxes below.
    recorder_.record(ControlEntry(store_, r));
    // A category mismatch ends the gate with this one box; the general refusal text is not added.
    if (r.categoryFailed) {
        boxes_.information(categoryMismatchText());
        return;
    }
    // There is no return here: a missing control right is explained first, and the refusal below
    // follows when the result is not granted. A refusal for another reason shows the error box
    // alone.
    if (r.matrixMissing) boxes_.information(noRightText());
    if (!r.granted) {
        boxes_.error(QStringLiteral("Нет  доступа для управления объектом!"));
        return;
    }
    opener_.open<PassRightsWindow>();
}
