// SPDX-License-Identifier: GPL-3.0-or-later
// The training mode of the workspace: a prediction before each access
// request, the request's own boxes, then the box that judges the prediction,
// its journal line and the running score; and, with the mode off, nothing of it.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "frame/view/LiveView.h"
#include "tests/support/WindowTexts.h"
#include "tests/user/UserTest.h"
#include "user/PredictionQuestion.h"

namespace tarvin::test {
namespace {

const QString Anna = QStringLiteral("Анна");
const QString Secret = QStringLiteral("Тайна");   // atomic, Анна military: categories refuse
const QString Letter = QStringLiteral("Письмо");  // level 2 under Анна's current 3: a write is refused
const QString Open = QStringLiteral("Открытый");  // level 1: a read is granted
const QString Archive = QStringLiteral("Архив");  // executed while the list is full

const Box NoRead = Error(QStringLiteral("Нет доступа на чтение!"));
const Box NoWrite = Error(QStringLiteral("Нет доступа на запись!"));
const Box ReadGranted = Info(QStringLiteral("Доступ на чтение получен!"));
const Box ListFull = Error(QStringLiteral("Список текущего доступа заполнен!"));
const Box NoAnswer =
    Warning(QStringLiteral("Выберите ответ монитора: «Монитор разрешит» или «Монитор откажет»."));
const Box NoTestTicked = Warning(
    QStringLiteral("Отметьте проверки, по которым монитор откажет, или выберите «Монитор разрешит»."));

// A key pressed and released on the widget, as the keyboard sends it.
void press(QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

// What the student answers in the prediction window: a grant, or a refusal
// by these tests.
struct Guess {
    bool granted;
    std::vector<RefusalTest> tests;
};
const Guess Grants{true, {}};
Guess refusedBy(std::vector<RefusalTest> tests) { return {false, std::move(tests)}; }

// Анна (clearance 4, current level 3, military) holds on each object the
// right its request needs.
class TrainingTest : public UserTest {
protected:
    TrainingTest() {
        anna = addSubject(Anna, 4, Military, {.current = 3});
        setRights(addObject(Secret, 1, QString(), Atomic), anna, {RightRead});
        setRights(addObject(Letter, 2), anna, {RightWrite});
        setRights(addObject(Open, 1), anna, {RightRead});
        setRights(addObject(Archive, 1), anna, {RightExec});
    }
    PredictionWindow& prognoz() { return *user().FormUsPrognoz; }
    QCheckBox* testBox(RefusalTest t) { return prognoz().testBoxes[static_cast<std::size_t>(t)]; }
    // Answers every later prediction window with `guess` and "Проверить".
    void answer(const Guess& guess) {
        opener.onOpen("FormUsPrognoz", [this, guess](Form& f) {
            f.show();
            lastWhileAsked = w->FormModel->lbLast->text();
            pick(prognoz().rgPrognoz, guess.granted ? 0 : 1);
            for (RefusalTest t : guess.tests) testBox(t)->click();
            prognoz().Check->click();
            EXPECT_FALSE(f.isVisible()) << "the window closes after its answer";
        });
    }
    // Fills every free entry of the current-access list with another's access.
    void fillList() {
        for (int n = 1; RecordAccess(store, std::string("x").append(std::to_string(n)), "Other", 'r'); ++n) {
        }
    }
    QString liveScore() {
        auto* label = w->FormModel->findChild<QLabel*>(QStringLiteral("lbPrognoz"));
        if (label == nullptr) return QStringLiteral("no label");
        return label->isHidden() ? QStringLiteral("hidden") : label->text();
    }
    QString workspaceScore() {
        return user().lPrognoz->isHidden() ? QStringLiteral("hidden") : user().lPrognoz->text();
    }

    int anna = 0;
    QString lastWhileAsked;  // the live view's bottom line while the prediction window is up
};

// With the mode off the requests are as they always were: no prediction
// window, the request's boxes alone, its journal line alone; the score is
// not shown. The other options never ask for a prediction, also with it on.
TEST_F(TrainingTest, OffByDefaultEveryRequestIsAsBefore) {
    login(Anna);
    EXPECT_FALSE(user().chbTraining->isChecked());
    EXPECT_EQ(user().chbTraining->text(), QStringLiteral("Тренировка"));
    EXPECT_EQ(workspaceScore(), QStringLiteral("hidden"));
    EXPECT_EQ(liveScore(), QStringLiteral("hidden"));
    // Switched on and off again: still as before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        chooseObject(Secret);
        EXPECT_EQ(run(OptRead), (std::vector<Box>{CategoryMismatch, NoRead}));
        chooseObject(Open);
        EXPECT_EQ(run(OptRead), (std::vector<Box>{ReadGranted}));
        EXPECT_TRUE(opener.take().empty());
        user().chbTraining->click();
        user().chbTraining->click();
    }
    const std::string refused =
        R"("Анна" | чтение | "Тайна" | отказано | категории субъекта (военная) не покрывают категорий объекта (атомная))";
    const std::string granted = R"("Анна" | чтение | "Открытый" | разрешено | -)";
    EXPECT_EQ(journalLines(), (std::vector<std::string>{R"("Анна" | вход | - | разрешено | -)", refused,
                                                        granted, refused, granted}));

    user().chbTraining->click();
    const std::pair<Option, std::string> others[] = {{OptCreate, "ZaprosonCreate"},
                                                     {OptDelete, "ZaprosOnDelete"},
                                                     {OptRefuse, "FormUsOtD"},
                                                     {OptLevel, "FormUsEdLZ"}};
    for (const auto& [option, window] : others) {
        EXPECT_TRUE(run(option).empty()) << window;
        EXPECT_EQ(opener.take(), (std::vector<std::string>{window}));
    }
}

// Each prediction: the prediction window names the request, the request
// shows its own boxes, then one box judges the prediction; the journal gets
// the request's line and the prediction's, and no save follows (nothing of
// the store files changed); the score counts on in the workspace and the
// live view.
struct PredictionCase {
    const char* name;
    Option option;
    const QString& object;
    bool fullList;  // the list is filled before the request
    Guess guess;
    QString question;
    std::vector<Box> boxes;
    std::string requestLine;
    std::string predictionLine;
    QString score;
};

TEST_F(TrainingTest, EachPredictionIsJudgedAfterTheRequestsOwnBoxes) {
    using T = RefusalTest;
    const std::string byCategories =
        R"("Анна" | чтение | "Тайна" | отказано | категории субъекта (военная) не покрывают категорий объекта (атомная))";
    const QString categories = QStringLiteral(
        "Монитор отказал: категории субъекта (военная) не покрывают категорий объекта (атомная)");
    const std::string byLevel =
        R"("Анна" | запись | "Письмо" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3)";
    const QString level =
        QStringLiteral("Монитор отказал: уровень объекта 2 ниже текущего уровня субъекта 3");
    const std::string granted = R"("Анна" | чтение | "Открытый" | разрешено | -)";
    const std::string byList =
        R"("Анна" | исполнение | "Архив" | отказано | список текущего доступа заполнен: все 50 записей заняты)";
    const QString list =
        QStringLiteral("Монитор отказал: список текущего доступа заполнен: все 50 записей заняты");
    const QString readSecret = QStringLiteral("Запрос: чтение объекта «Тайна»");
    const QString writeLetter = QStringLiteral("Запрос: запись в объект «Письмо»");
    const QString readOpen = QStringLiteral("Запрос: чтение объекта «Открытый»");
    const QString executeArchive = QStringLiteral("Запрос: исполнение объекта «Архив»");

    const PredictionCase cases[] = {
        {"categories, called right",
         OptRead,
         Secret,
         false,
         refusedBy({T::Categories}),
         readSecret,
         {CategoryMismatch, NoRead,
          Info(QStringLiteral("Прогноз верен. ") + categories + QStringLiteral("."))},
         byCategories,
         R"("Анна" | прогноз | "Тайна" | верно | чтение; ждали: отказ (категории); монитор: отказ (категории))",
         QStringLiteral("Прогнозы: 1 из 1")},
        {"categories, taken for the current level",
         OptRead,
         Secret,
         false,
         refusedBy({T::CurrentLevel}),
         readSecret,
         {CategoryMismatch, NoRead,
          Warning(QStringLiteral("Прогноз неверен. ") + categories +
                  QStringLiteral("; вы ждали отказа по текущему уровню."))},
         byCategories,
         R"("Анна" | прогноз | "Тайна" | неверно | чтение; ждали: отказ (текущий уровень); монитор: отказ (категории))",
         QStringLiteral("Прогнозы: 1 из 2")},
        {"the current level, called right",
         OptWrite,
         Letter,
         false,
         refusedBy({T::CurrentLevel}),
         writeLetter,
         {NoWrite, Info(QStringLiteral("Прогноз верен. ") + level + QStringLiteral("."))},
         byLevel,
         R"("Анна" | прогноз | "Письмо" | верно | запись; ждали: отказ (текущий уровень); монитор: отказ (текущий уровень))",
         QStringLiteral("Прогнозы: 2 из 3")},
        {"the current level, taken for a grant",
         OptWrite,
         Letter,
         false,
         Grants,
         writeLetter,
         {NoWrite,
          Warning(QStringLiteral("Прогноз неверен. ") + level + QStringLiteral("; вы ждали разрешения."))},
         byLevel,
         R"("Анна" | прогноз | "Письмо" | неверно | запись; ждали: разрешение; монитор: отказ (текущий уровень))",
         QStringLiteral("Прогнозы: 2 из 4")},
        {"a grant, called right",
         OptRead,
         Open,
         false,
         Grants,
         readOpen,
         {ReadGranted, Info(QStringLiteral("Прогноз верен. Монитор разрешил доступ."))},
         granted,
         R"("Анна" | прогноз | "Открытый" | верно | чтение; ждали: разрешение; монитор: разрешение)",
         QStringLiteral("Прогнозы: 3 из 5")},
        {"a grant, taken for a refusal by the base level",
         OptRead,
         Open,
         false,
         refusedBy({T::BaseLevel}),
         readOpen,
         {ReadGranted, Warning(QStringLiteral(
                           "Прогноз неверен. Монитор разрешил доступ; вы ждали отказа по базовому уровню."))},
         granted,
         R"("Анна" | прогноз | "Открытый" | неверно | чтение; ждали: отказ (базовый уровень); монитор: разрешение)",
         QStringLiteral("Прогнозы: 3 из 6")},
        {"a full list, called right",
         OptExecute,
         Archive,
         true,
         refusedBy({T::FullList}),
         executeArchive,
         {ListFull, Info(QStringLiteral("Прогноз верен. ") + list + QStringLiteral("."))},
         byList,
         R"("Анна" | прогноз | "Архив" | верно | исполнение; ждали: отказ (полный список текущих доступов); монитор: отказ (полный список текущих доступов))",
         QStringLiteral("Прогнозы: 4 из 7")},
        {"a full list, with a missing right as well",
         OptExecute,
         Archive,
         true,
         refusedBy({T::Matrix, T::FullList}),
         executeArchive,
         {ListFull,
          Warning(QStringLiteral("Прогноз неверен. ") + list +
                  QStringLiteral(
                      "; вы ждали отказа по праву в матрице доступа и полному списку текущих доступов."))},
         byList,
         R"("Анна" | прогноз | "Архив" | неверно | исполнение; ждали: отказ (право в матрице доступа, полный список текущих доступов); монитор: отказ (полный список текущих доступов))",
         QStringLiteral("Прогнозы: 4 из 8")},
    };
    login(Anna);
    user().chbTraining->click();
    w->FormModel->show();
    EXPECT_EQ(workspaceScore(), QStringLiteral("Прогнозы: 0 из 0"));
    EXPECT_EQ(liveScore(), QStringLiteral("Прогнозы: 0 из 0"));
    for (const PredictionCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullList) fillList();
        chooseObject(c.object);
        answer(c.guess);
        const std::size_t before = journalLines().size();
        // The score the live view shows while each box is up.
        std::vector<QString> scores;
        boxes.whileShown = [&](const Box&) { scores.push_back(liveScore()); };
        const QString scoreBefore = liveScore();
        lastWhileAsked.clear();
        EXPECT_EQ(run(c.option), c.boxes);
        boxes.whileShown = nullptr;
        // Nothing of an earlier verdict while the student thinks; the score
        // moves with the box that judges the prediction.
        EXPECT_EQ(lastWhileAsked, QStringLiteral("Последнее решение: ждёт прогноза"));
        std::vector<QString> expectedScores(c.boxes.size() - 1, scoreBefore);
        expectedScores.push_back(c.score);
        EXPECT_EQ(scores, expectedScores);
        EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsPrognoz"}));
        EXPECT_EQ(prognoz().lZapros->text(), c.question);
        const std::vector<std::string> lines = journalLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                  (std::vector<std::string>{c.requestLine, c.predictionLine}));
        EXPECT_EQ(workspaceScore(), c.score);
        EXPECT_EQ(liveScore(), c.score);
        // The live view keeps the request as the last decision: the
        // prediction after it is told by the score.
        const QString last = w->FormModel->lbLast->text();
        const QStringList fields = QString::fromStdString(c.requestLine).split(QStringLiteral(" | "));
        EXPECT_TRUE(last.contains(fields[1] + QLatin1Char(' ') + fields[2])) << last.toStdString();
        EXPECT_FALSE(last.contains(QStringLiteral("прогноз"))) << last.toStdString();
    }
    EXPECT_EQ(store.Subject(anna).TekLev, 3);

    // A new login is a new count; the mode stays on.
    user().Back->click();
    login(Anna);
    EXPECT_TRUE(user().chbTraining->isChecked());
    EXPECT_EQ(workspaceScore(), QStringLiteral("Прогнозы: 0 из 0"));
    EXPECT_EQ(liveScore(), QStringLiteral("Прогнозы: 0 из 0"));
}

// Escape or "Отмена" in the prediction window: no request, no box, no
// journal line, the score and the list as they were.
TEST_F(TrainingTest, CancellingThePredictionMakesNoRequest) {
    login(Anna);
    user().chbTraining->click();
    chooseObject(Open);
    answer(Grants);
    ASSERT_EQ(run(OptRead).size(), 2u);
    opener.take();
    const std::vector<std::string> lines = journalLines();
    const auto entries = store.tekDostup;
    w->FormModel->show();
    const QString last = w->FormModel->lbLast->text();

    const std::pair<const char*, std::function<void(Form&)>> cancels[] = {
        {"Escape", [](Form& f) { press(f.focusWidget(), Qt::Key_Escape); }},
        {"Отмена", [this](Form&) { prognoz().Cancel->click(); }},
    };
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.first);
        opener.onOpen("FormUsPrognoz", [this, &cancel = c.second](Form& f) {
            f.show();
            pick(prognoz().rgPrognoz, 1);
            testBox(RefusalTest::Matrix)->click();
            EXPECT_EQ(w->FormModel->lbLast->text(), QStringLiteral("Последнее решение: ждёт прогноза"));
            cancel(f);
            EXPECT_FALSE(f.isVisible());
        });
        for (const Option option : {OptRead, OptWrite, OptModify, OptExecute}) {
            EXPECT_TRUE(run(option).empty());
            EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsPrognoz"}));
        }
        EXPECT_EQ(journalLines(), lines);
        EXPECT_EQ(w->FormModel->lbLast->text(), last) << "the last decision in sight again";
        EXPECT_EQ(workspaceScore(), QStringLiteral("Прогнозы: 1 из 1"));
        for (int n = 1; n <= MaxAccess; ++n)
            EXPECT_EQ(AccessLine(store.Entry(n)), AccessLine(entries[static_cast<std::size_t>(n - 1)]));
    }
}

// The window as it first shows, and the tests it offers for each request:
// the modification compares the current level only, the execution no level.
TEST_F(TrainingTest, TheWindowOffersTheTestsTheRequestCanRun) {
    login(Anna);
    user().chbTraining->click();
    chooseObject(Open);
    struct Shown {
        Option option;
        std::vector<bool> boxes;  // matrix, categories, base level, current level, full list
    };
    const Shown shown[] = {
        {OptRead, {true, true, true, true, true}},
        {OptWrite, {true, true, true, true, true}},
        {OptModify, {true, true, false, true, true}},
        {OptExecute, {true, true, false, false, true}},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.option);
        std::vector<bool> visible;
        opener.onOpen("FormUsPrognoz", [&](Form& f) {
            f.show();
            for (QCheckBox* b : prognoz().testBoxes) visible.push_back(b->isVisibleTo(&f));
            f.hide();
        });
        EXPECT_TRUE(run(s.option).empty());
        EXPECT_EQ(visible, s.boxes);
    }
    ExpectWindowAsListed(
        *w, {"FormUsPrognoz",
             QStringLiteral("Ваш прогноз"),
             {
                 {"lZapros", "QLabel", QStringLiteral("Запрос: исполнение объекта «Открытый»")},
                 {"rgPrognoz",
                  "RadioGroup",
                  QStringLiteral("Ответ монитора"),
                  nullptr,
                  {QStringLiteral("Монитор разрешит"), QStringLiteral("Монитор откажет")},
                  true,
                  -1},
                 {"gbTests", "QGroupBox", QStringLiteral("Какие проверки откажут"), nullptr, {}, false},
                 {"chbMatrix", "QCheckBox", QStringLiteral("право в матрице доступа")},
                 {"chbCategories", "QCheckBox", QStringLiteral("категории")},
                 {"chbBaseLevel", "QCheckBox", QStringLiteral("базовый уровень")},
                 {"chbCurrentLevel", "QCheckBox", QStringLiteral("текущий уровень")},
                 {"chbFullList", "QCheckBox", QStringLiteral("полный список текущих доступов")},
                 {"Check", "QPushButton", QStringLiteral("Проверить")},
                 {"Cancel", "QPushButton", QStringLiteral("Отмена")},
             }});
    EXPECT_TRUE(prognoz().Check->isDefault());
}

// The tests are asked for only while a refusal is predicted; a refusal by no
// test is told and the window stays for the answer; each showing starts anew.
TEST_F(TrainingTest, ARefusalNeedsItsTestsAndEachShowingStartsAnew) {
    login(Anna);
    user().chbTraining->click();
    chooseObject(Secret);
    int showing = 0;
    opener.onOpen("FormUsPrognoz", [&](Form& f) {
        f.show();
        ++showing;
        PredictionWindow& p = prognoz();
        EXPECT_EQ(p.rgPrognoz->itemIndex(), -1);
        EXPECT_FALSE(p.gbTests->isEnabled());
        for (QCheckBox* b : p.testBoxes) EXPECT_FALSE(b->isChecked());
        // Enter straight through gives no answer: the window asks for one.
        press(f.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(boxes.take(), (std::vector<Box>{NoAnswer}));
        EXPECT_TRUE(f.isVisible()) << "the window stays for the answer";
        pick(p.rgPrognoz, 1);
        EXPECT_TRUE(p.gbTests->isEnabled());
        pick(p.rgPrognoz, 0);
        EXPECT_FALSE(p.gbTests->isEnabled());
        pick(p.rgPrognoz, 1);
        p.Check->click();
        EXPECT_EQ(boxes.take(), (std::vector<Box>{NoTestTicked}));
        EXPECT_TRUE(f.isVisible()) << "the window stays for the answer";
        testBox(RefusalTest::Categories)->click();
        if (showing == 1) {
            p.Check->click();
        } else {
            // Ticked tests, then a grant: the grant is the prediction.
            pick(p.rgPrognoz, 0);
            p.Check->click();
        }
        EXPECT_FALSE(f.isVisible());
    });
    const QString categories = QStringLiteral(
        "Монитор отказал: категории субъекта (военная) не покрывают категорий объекта (атомная)");
    EXPECT_EQ(run(OptRead),
              (std::vector<Box>{CategoryMismatch, NoRead,
                                Info(QStringLiteral("Прогноз верен. ") + categories + QStringLiteral("."))}));
    EXPECT_EQ(run(OptRead), (std::vector<Box>{CategoryMismatch, NoRead,
                                              Warning(QStringLiteral("Прогноз неверен. ") + categories +
                                                      QStringLiteral("; вы ждали разрешения."))}));
    EXPECT_EQ(showing, 2);
    EXPECT_EQ(workspaceScore(), QStringLiteral("Прогнозы: 1 из 2"));
}

// The keyboard alone: the focus starts on the first answer, none chosen; Down
// goes to the refusal and Space chooses it, Tab reaches the first test, Space
// ticks it and Enter checks.
TEST_F(TrainingTest, TheKeyboardAloneAnswers) {
    login(Anna);
    user().chbTraining->click();
    store.Matrix(FindObject(store, cp(Archive)), anna, RightExec) = 0;
    chooseObject(Archive);
    QWidget below;
    std::vector<std::string> focus;
    opener.onOpen("FormUsPrognoz", [&](Form& f) {
        below.show();
        below.activateWindow();
        QApplication::processEvents();
        f.show();
        f.activateWindow();
        QApplication::processEvents();
        focus.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                    : "nothing");
        const auto focusName = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                               : "nothing";
        };
        press(QApplication::focusWidget(), Qt::Key_Down);
        focus.push_back(focusName());
        press(QApplication::focusWidget(), Qt::Key_Space);
        press(QApplication::focusWidget(), Qt::Key_Tab);
        focus.push_back(focusName());
        press(QApplication::focusWidget(), Qt::Key_Space);
        press(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        below.hide();
    });
    EXPECT_EQ(
        run(OptExecute),
        (std::vector<Box>{NoRight, Error(QStringLiteral("Нет доступа на исполнение!")),
                          Info(QStringLiteral("Прогноз верен. Монитор отказал: нет права e в матрице."))}));
    EXPECT_EQ(focus, (std::vector<std::string>{"item0", "item1", "chbMatrix"}));
}

}  // namespace
}  // namespace tarvin::test
