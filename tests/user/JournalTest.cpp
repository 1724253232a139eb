// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a subject's session, written as the windows decide.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

const QString Anna = QStringLiteral("Анна");
const QString Boris = QStringLiteral("Борис");
const QString Vera = QStringLiteral("Вера");
const QString Gleb = QStringLiteral("Глеб");
const QString Dad = QStringLiteral("Папка");
const QString File = QStringLiteral("Файл");
const QString Secret = QStringLiteral("Тайна");

// Анна (clearance 3, military) writes to the root Папка (level 3), holds r and
// c on its child Файл (level 2, military) and r on Тайна (atomic). Борис holds
// r on Файл from her and Вера from him; Глеб holds w on Файл from Борис.
class JournalTest : public UserTest {
protected:
    JournalTest() {
        a = addSubject(Anna, 3, Military);
        b = addSubject(Boris, 2);
        c = addSubject(Vera, 2);
        d = addSubject(Gleb, 2);
        dad = addObject(Dad, 3);
        file = addObject(File, 2, Dad, Military);
        secret = addObject(Secret, 2, QString(), Atomic);
        setRights(dad, a, {RightRead, RightWrite});
        setRights(file, a, {RightRead, RightControl});
        setRights(secret, a, {RightRead});
        PassRight(store, file, b, RightRead, cp(Anna));
        PassRight(store, file, c, RightRead, cp(Boris));
        PassRight(store, file, d, RightWrite, cp(Boris));
    }
    std::vector<Box> request(const QString& object, Option option) {
        chooseObject(object);
        return run(option);
    }
    void openRights(const QString& target, int type) {
        chooseObject(File);
        ASSERT_EQ(run(OptControl), std::vector<Box>{});
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"FormUsCP"}));
        pick(w->FormUsCP->rgType, type);
        choose(w->FormUsCP->cbNamSub, target);
    }
    std::vector<Box> create(const QString& name, int levelIndex, std::initializer_list<int> categories) {
        EXPECT_TRUE(run(OptCreate).empty());
        EXPECT_EQ(opener.take(), (std::vector<std::string>{"ZaprosonCreate"}));
        CreateRequestWindow& win = *w->ZaprosonCreate;
        retype(win.Edit1, name);
        retype(win.cbDadObj, Dad);
        pick(win.RadioGroup1, levelIndex);
        QCheckBox* boxesOf[] = {win.CheckBox1, win.CheckBox2, win.CheckBox3};
        for (int k : categories) boxesOf[k - 1]->click();
        win.Apply->click();
        return boxes.take();
    }

    int a = 0, b = 0, c = 0, d = 0, dad = 0, file = 0, secret = 0;
};

TEST_F(JournalTest, ASessionLeavesOneLinePerDecisionWithTheTestsThatFailed) {
    login(Anna);
    request(Secret, OptRead);
    request(File, OptWrite);
    request(Dad, OptRead);
    request(Dad, OptWrite);
    create(QStringLiteral("Отчёт"), 1, {2});
    create(QStringLiteral("Лишний"), 3, {1});
    openRights(Gleb, 0);
    w->FormUsCP->chbRead->click();
    w->FormUsCP->Apply->click();
    boxes.take();
    // Every unticked right goes, down each chain: Вера's r, and Глеб's w from Борис.
    openRights(Boris, 1);
    w->FormUsCP->chbRead->click();
    w->FormUsCP->Apply->click();
    boxes.take();
    // Down from Папка's level while writing to it.
    opener.onOpen("FormUsEdLZ", [](Form& f) { f.show(); });
    run(OptLevel);
    pick(w->FormUsEdLZ->rgTekLev, 1);
    w->FormUsEdLZ->Button2->click();
    boxes.take();
    EXPECT_TRUE(run(OptDelete).empty());
    retype(w->ZaprosOnDelete->DeleteObj, QStringLiteral("Отчёт"));
    boxes.answer(Answer::Yes);
    w->ZaprosOnDelete->Apply->click();
    boxes.take();
    run(OptRefuse);
    choose(w->FormUsOtD->cbTekDostup, QStringLiteral("субъект Анна объект Папка право w"));
    w->FormUsOtD->Button2->click();
    user().Back->click();
    retype(w->Tarvin->cbName, QStringLiteral("Никто"));
    w->Tarvin->Next->click();
    boxes.take();

    EXPECT_EQ(
        journalLines(),
        (std::vector<std::string>{
            R"("Анна" | вход | - | разрешено | -)",
            R"("Анна" | чтение | "Тайна" | отказано | категории субъекта (военная) не покрывают категорий объекта (атомная))",
            R"("Анна" | запись | "Файл" | отказано | нет права w в матрице)",
            R"("Анна" | чтение | "Папка" | отказано | уровень объекта 3 выше текущего уровня субъекта 1)",
            R"("Анна" | запись | "Папка" | разрешено | текущий уровень субъекта теперь 3)",
            R"("Анна" | создание объекта | "Отчёт" | разрешено | уровень 2, категории: военная, родитель "Папка")",
            SavedLine,
            R"("Анна" | создание объекта | "Лишний" | отказано | категории субъекта (военная) не покрывают категорий объекта (атомная); уровень 4 выше уровня родителя 3; уровень 4 выше базового уровня субъекта 3)",
            R"("Анна" | управление | "Файл" | разрешено | -)",
            R"("Анна" | передача прав | "Файл" | выполнено | "Глеб" получает: r; не переданы, их нет у передающего: w)",
            SavedLine,
            R"("Анна" | управление | "Файл" | разрешено | -)",
            R"("Анна" | изъятие прав | "Файл" | выполнено | "Борис" теряет: r (по цепочке также у "Вера"), w (по цепочке также у "Глеб"))",
            SavedLine,
            R"("Анна" | смена уровня | - | отказано | уровень 2 не совместим с текущими доступами: "Папка" w (уровень 3))",
            R"("Анна" | удаление объекта | "Отчёт" | разрешено | потомков не было)",
            SavedLine,
            R"("Анна" | отказ от доступа | "Папка" | выполнено | доступ w субъекта "Анна")",
            R"("Никто" | вход | - | отказано | имя не зарегистрировано)",
        }));
}

// A subject gone from the table while it works is told by the name it logged
// in with, which only the session holds.
TEST_F(JournalTest, ASubjectGoneFromTheTableIsToldByItsLoginName) {
    login(Anna);
    chooseObject(Dad);
    run(OptWrite);
    store.Subject(a) = TSubjectRec{};
    run(OptRefuse);
    choose(w->FormUsOtD->cbTekDostup, QStringLiteral("субъект Анна объект Папка право w"));
    w->FormUsOtD->Button2->click();
    boxes.take();
    const std::vector<std::string> lines = journalLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), R"("Анна" | отказ от доступа | "Папка" | выполнено | доступ w субъекта "Анна")");
}

// The journal never stops the work: one warning box the first time it cannot
// be written, then the session goes on with the boxes it always shows.
TEST_F(JournalTest, AJournalThatCannotBeWrittenIsToldOnceAndNothingElseChanges) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("journal.txt")));
    retype(w->Tarvin->cbName, Anna);
    w->Tarvin->Next->click();
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUser"}));
    EXPECT_EQ(
        boxes.take(),
        (std::vector<Box>{Warning(QStringLiteral("Журнал не записывается: файл \"journal.txt\": на его месте "
                                                 "стоит каталог. Работа продолжается, но события, которые не "
                                                 "удалось записать, в журнал не попадут."))}));
    EXPECT_EQ(request(Dad, OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_EQ(request(Secret, OptRead),
              (std::vector<Box>{CategoryMismatch, Error(QStringLiteral("Нет доступа на чтение!"))}));
    EXPECT_EQ(store.Subject(a).TekLev, 3);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("journal.txt"))).isDir());
}

// The lines kept out while the journal could not be written leave a mark: the
// first line that gets through says how many there were, since when and why.
TEST_F(JournalTest, TheFirstLineWrittenAgainTellsTheLinesKeptOut) {
    const QString place = folder.filePath(QStringLiteral("journal.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("journal.txt")));
    login(Anna);
    boxes.take();  // the warning, once
    request(Dad, OptWrite);
    request(Secret, OptRead);
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("journal.txt")));
    request(File, OptRead);
    request(File, OptRead);
    boxes.take();

    const std::vector<std::string> lines = journalLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string mark = "перед этой строкой не записаны в журнал 3 события, начиная с ";
    const std::size_t at = lines[0].find(mark);
    ASSERT_NE(at, std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].substr(0, at), R"("Анна" | чтение | "Файл" | разрешено | )");
    // The time of the login, the first line kept out.
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(lines[0].substr(at + mark.size(), 19)),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid())
        << lines[0];
    EXPECT_EQ(lines[0].substr(at + mark.size() + 19), R"( (файл "journal.txt": на его месте стоит каталог))");
    EXPECT_EQ(lines[1], R"("Анна" | чтение | "Файл" | разрешено | -)");
    EXPECT_TRUE(QFileInfo(place).isFile());
}

// A journal the next line would take past 1 MiB moves to journal.1.txt whole,
// replacing an older one, and the line begins a new journal.
TEST_F(JournalTest, AFullJournalMovesAsideWholeAndANewOneBegins) {
    QByteArray old(static_cast<qsizetype>(JournalLimit) - 20, 'x');
    old.append('\n');
    for (const auto& [name, bytes] :
         {std::pair{"journal.txt", old}, std::pair{"journal.1.txt", QByteArray("older\n")}}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    login(Anna);
    EXPECT_TRUE(boxes.take().empty());
    QFile moved(folder.filePath(QStringLiteral("journal.1.txt")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(moved.readAll() == old);
    EXPECT_EQ(journalLines(), (std::vector<std::string>{R"("Анна" | вход | - | разрешено | -)"}));
    // A line that still fits is appended.
    request(Dad, OptWrite);
    EXPECT_EQ(journalLines().size(), 2u);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("journal.1.txt"))).size() == old.size());
}

}  // namespace
}  // namespace tarvin::test
