// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "frame/LoginWindow.h"
#include "store/Clock.h"
#include "store/Commit.h"
#include "store/Digest.h"
#include "store/ErrorWords.h"
#include "tests/support/WindowTest.h"
#include "ui/Names.h"

namespace tarvin::test {
namespace {

// Drives the login window the way a user does and checks what comes out of it: the message boxes
// shown, the windows opened, the store files left in a temporary folder and the lines in the
// journal. A test usually prepares files or the in-memory store, shows the window (its first
// showing loads the store), logs in, and closes the window, which saves. boxes.take() and
// opener.take() hand over what has gathered since the last call, so their place between steps
// matters. File checks rest on fixed sizes: 51720 bytes of subjects in records of 5172, 2240 of
// objects and 1000 of the matrix.
const QString Admin = QStringLiteral("Администратор");
const Box NotRegistered = Warning(QStringLiteral("Введите зарегистрированное имя!"));
const Box Finished = Info(QStringLiteral("Работа с программой завершена"));

class LoginTest : public WindowTest {
protected:
    // The window is neither shown nor loaded here, so a test can still put files into the folder
    // before the first showing reads them.
    LoginTest() = default;

    QString path(const char* file) const { return dir.filePath(QString::fromLatin1(file)); }
    // A file that can't be opened comes back as empty bytes, so a missing file and an empty one
    // look alike. Tests that care about the difference compare sizes or check existence.
    QByteArray bytes(const char* file) const {
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // It returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper,
    // not the test that called it. Opening for writing alone cuts off the old content, and the
    // data is flushed when f goes out of scope.
    void writeFile(const char* file, const QByteArray& data) const {
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A store with two subjects saved into the directory, then forgotten.
    void saveTwoSubjects() {
        Store saved;
        // Slot 2 between the two names stays empty, so tests that list the subjects also show that
        // a free slot is passed over.
        saved.Subject(1).Name.assign(cp(QStringLiteral("Анна")));
        saved.Subject(3).Name.assign(cp(QStringLiteral("Борис")));
        ASSERT_TRUE(SaveStore(saved, w->dir).ok);
    }
    // Works without the window having been shown. It checks nothing itself: the caller reads the
    // outcome from the opener and the boxes.
    void login(const QString& name) {
        retype(w->Tarvin->cbName, name);
        w->Tarvin->Next->click();
    }

    // The base class part is built before this member, so the folder exists when the reference is
    // bound.
    QTemporaryDir& dir = folder;  // the window set's own folder
};

TEST_F(LoginTest, EveryWindowIsCreatedOnceInOrderUnderItsOwnName) {
    EXPECT_EQ(w->Tarvin->objectName(), QStringLiteral("Tarvin"));
    QStringList classes;
    // Qt returns children in the order they were added to the parent, which is what makes the
    // creation order testable. Looking at direct children only keeps out forms nested deeper.
    for (const Form* form : w->Tarvin->findChildren<Form*>(Qt::FindDirectChildrenOnly))
        classes << form->objectName();
    EXPECT_EQ(
        classes,
        (QStringList{QStringLiteral("FormAdDO"), QStringLiteral("FormAdCS"), QStringLiteral("FormAdEMD"),
                     QStringLiteral("FormAdCO"), QStringLiteral("About"), QStringLiteral("FormAdMD"),
                     QStringLiteral("FormAdDS"), QStringLiteral("FormAdmin"), QStringLiteral("FormUser"),
                     QStringLiteral("FormAdTD"), QStringLiteral("FormUsEdLZ"), QStringLiteral("FormUsCP"),
                     QStringLiteral("FormUsOtD"), QStringLiteral("Help_Create_Obj"),
                     QStringLiteral("ZaprosonCreate"), QStringLiteral("ZaprosOnDelete")}));
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(LoginTest, FirstStartWithoutFilesReportsAndLeavesTheListEmpty) {
    w->Tarvin->show();
    // All three files are missing, yet one box appears: objects.txt is read first and loading
    // stops at the first file that fails.
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral("Файл \"objects.txt\" не найден."))}));
    // After a failed load even the administrator's name is left out of the list, so it has to be
    // typed.
    EXPECT_EQ(w->Tarvin->cbName->count(), 0);
    // The administrator can still log in by typing the name.
    login(Admin);
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin"}));
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(LoginTest, ShowLoadsOnceAndListsTheAdministratorThenSubjectsInSlotOrder) {
    saveTwoSubjects();
    w->Tarvin->show();
    EXPECT_TRUE(boxes.take().empty());
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{Admin, QStringLiteral("Анна"), QStringLiteral("Борис")}));
    EXPECT_EQ(w->Tarvin->cbName->currentText(), QString());
    // Without an active window, as on some test platforms, no widget can hold the focus, so the
    // focus is demanded only when the window is active.
    EXPECT_TRUE(w->Tarvin->cbName->hasFocus() || !w->Tarvin->isActiveWindow());
    // A second showing does not load again over the tables in memory.
    store.Subject(1).Name.assign(cp(QStringLiteral("Вера")));
    w->Tarvin->hide();
    w->Tarvin->show();
    // The new name exists only in memory, while the file still holds the old one. A second load
    // would bring the old name back.
    EXPECT_EQ(subjectName(1), QStringLiteral("Вера"));
}

// Names up to the longest a store holds leave the window as it is: the box
// stays inside it, and the list drops down as wide as the box.
TEST_F(LoginTest, LongNamesLeaveTheWindowAsItIs) {
    const QString longest = QStringLiteral("Иванов-Петров-Сидоров Александр Константинович 500");
    // Guards the test's own data: 50 characters is the longest name a store keeps, and a longer
    // one would be cut and no longer match the list below.
    ASSERT_EQ(longest.size(), 50);
    Store saved;
    saved.Subject(1).Name.assign(cp(longest));
    saved.Subject(2).Name.assign(cp(QStringLiteral("Анна")));
    ASSERT_TRUE(SaveStore(saved, w->dir).ok);
    // Taken before the first showing, because that showing fills the list, and a long item could
    // then widen the box and the window with it.
    const QSize size = w->Tarvin->size();
    w->Tarvin->show();
    // Lets pending layout work run, so that the sizes measured below are the settled ones.
    QCoreApplication::processEvents();
    ASSERT_EQ(itemsOf(w->Tarvin->cbName), (QStringList{Admin, longest, QStringLiteral("Анна")}));
    QComboBox* box = w->Tarvin->cbName;
    EXPECT_EQ(w->Tarvin->size(), size);
    // At least its own width: the window is as wide as its menu, and the box fills it.
    EXPECT_GE(box->width(), 260);
    // Maps the box's right edge into window coordinates: it must not lie beyond the window's
    // width.
    EXPECT_LE(box->mapTo(w->Tarvin.get(), QPoint(box->width(), 0)).x(), w->Tarvin->width());
    box->showPopup();
    QCoreApplication::processEvents();
    // The list view sits inside a separate popup window, so it is that window's width which is
    // compared with the box.
    EXPECT_EQ(box->view()->window()->width(), box->width());
    box->hidePopup();
}

TEST_F(LoginTest, AFileLongerThanItsRecordsIsToldAndTheListStillFilled) {
    saveTwoSubjects();
    QByteArray matrix = bytes(MatrixFile);
    // 24 bytes beyond the 1000 that are read make a file of 1024. The extra bytes are reported but
    // don't stop the load, so the names still reach the list.
    matrix.append(QByteArray(24, '\1'));
    writeFile(MatrixFile, matrix);
    w->Tarvin->show();
    const std::vector<Box> shown = boxes.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::Warning);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Файл \"matrix.txt\" длиннее своих 1000 байт:")))
        << shown[0].text.toStdString();
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{Admin, QStringLiteral("Анна"), QStringLiteral("Борис")}));
    w->Tarvin->close();
    EXPECT_EQ(boxes.take().back(), Finished);
    // The save writes just 1000 bytes, which would lose the extra 24, so the whole file of 1024 is
    // first kept as the .bak copy.
    EXPECT_EQ(bytes("matrix.txt.bak"), matrix);
    EXPECT_EQ(bytes(MatrixFile).size(), 1000);
}

TEST_F(LoginTest, NamesAreComparedWholeAndExactly) {
    addSubject(QStringLiteral("Анна"), 2);
    // Ten characters more than a name can hold. The store keeps the first 50, while the typed text
    // is compared uncut: typing all 60 is refused, and typing the first 50 opens the workspace.
    const QString longName = QString(60, QChar(u'ж'));
    addSubject(longName, 1);
    struct Case {
        QString typed;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("Анна"), true},
        {QStringLiteral("анна"), false},
        {QStringLiteral("Анна "), false},
        {QString(), false},
        {longName, false},
        {longName.left(50), true},
        {QStringLiteral("администратор"), false},
    };
    // The cases share one window, and both recorders are emptied in each round, so a window or box
    // left from one case can't be counted in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        login(c.typed);
        EXPECT_EQ(opener.take(), c.opens ? std::vector<std::string>{"FormUser"} : std::vector<std::string>{});
        EXPECT_EQ(boxes.take(), c.opens ? std::vector<Box>{} : std::vector<Box>{NotRegistered});
        // The text is kept as given, accepted or not.
        EXPECT_EQ(w->session.subjectName(), cp(c.typed));
    }
}

TEST_F(LoginTest, ChosenFromTheListLogsInLikeTyped) {
    addSubject(QStringLiteral("Анна"), 2);
    // The window is never shown here, and the subject was added straight to memory, so the list
    // has to be refilled before the name can be chosen from it.
    w->Tarvin->RefillLoginList();
    choose(w->Tarvin->cbName, QStringLiteral("Анна"));
    w->Tarvin->Next->click();
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUser"}));
}

TEST_F(LoginTest, ASubjectNamedAdministratorGetsTheMenuThenItsWorkspace) {
    addSubject(Admin, 1, NoCategory, {.slot = 2});
    // The administrator's name is handled first and opens the menu. The slots are then compared
    // with the same name, and slot 2 matches, so its workspace follows.
    login(Admin);
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin", "FormUser"}));
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(LoginTest, EverySlotOfTheNameOpensTheWorkspaceOnce) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 2});
    addSubject(QStringLiteral("Борис"), 1, NoCategory, {.slot = 4});
    addSubject(QStringLiteral("Анна"), 3, NoCategory, {.slot = 7});
    // Slots 2 and 7 match and slot 4 doesn't, hence two workspaces. The search goes on after its
    // first hit.
    login(QStringLiteral("Анна"));
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUser", "FormUser"}));
}

TEST_F(LoginTest, SlotsAreComparedAfterTheAdministratorMenuHasClosed) {
    // A subject named "Администратор" registered while the menu is open gets
    // its workspace at once; one renamed away while the menu is open does not.
    addSubject(Admin, 1, NoCategory, {.slot = 5});
    // The handler runs while the menu counts as open. When it returns, slot 5 no longer bears the
    // name and slot 8 does, so exactly one workspace is expected after the menu.
    opener.onOpen("FormAdmin", [&](Form&) {
        store.Subject(5).Name.assign(cp(QStringLiteral("Other")));
        store.Subject(8).Name.assign(cp(Admin));
    });
    login(Admin);
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin", "FormUser"}));
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(LoginTest, AboutOpensTheAboutBox) {
    w->Tarvin->About1->trigger();
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"About"}));
    EXPECT_EQ(w->Tarvin->windowTitle(), QStringLiteral("Модель Tarvin"));
    EXPECT_EQ(w->Tarvin->About1->text(), QStringLiteral("О программе"));
}

TEST_F(LoginTest, ExitSavesEveryFileWithCurrentLevelsReset) {
    saveTwoSubjects();
    w->Tarvin->show();
    // Raised in memory only. The save has to write level 1 all the same, which the loop at the end
    // reads back from the file.
    store.Subject(1).TekLev = 3;
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Finished}));
    EXPECT_FALSE(w->Tarvin->isVisible());
    const QByteArray subjects = bytes(SubjectsFile);
    // Must stop the test if it fails: the loop below reads through a raw pointer and would run
    // past the end of a shorter file.
    ASSERT_EQ(subjects.size(), 51720);
    EXPECT_EQ(bytes(ObjectsFile).size(), 2240);
    EXPECT_EQ(bytes(MatrixFile).size(), 1000);
    // The current level is a 32-bit number 64 bytes into each record. For i = 1 it is read at 5172
    // + 64 = 5236, where the level set to 3 above would show. Records without a name must hold 1
    // as well.
    for (int i = 0; i < MaxSubjects; ++i)
        EXPECT_EQ(getInt32(reinterpret_cast<const std::uint8_t*>(subjects.data()) + i * 5172 + 64), 1);
}

TEST_F(LoginTest, FirstStartWithoutFilesEndsByWritingAllThree) {
    w->Tarvin->show();
    // Drops the box about the missing file, so that the next check sees only what the exit shows.
    boxes.take();
    w->Tarvin->close();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Finished}));
    EXPECT_EQ(bytes(SubjectsFile).size(), 51720);
    EXPECT_EQ(bytes(ObjectsFile).size(), 2240);
    EXPECT_EQ(bytes(MatrixFile).size(), 1000);
    // No file stood there before the save, so there was no former content to keep a copy of.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty());
}

TEST_F(LoginTest, AFailedSaveKeepsTheWindowOpenAndTheNextExitSavesAgain) {
    saveTwoSubjects();
    const QByteArray before = bytes(SubjectsFile);
    w->Tarvin->show();
    addSubject(QStringLiteral("Вера"), 1);
    // A directory standing in the file's place makes replacing it fail.
    ASSERT_TRUE(QFile::remove(path(SubjectsFile)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(SubjectsFile)));
    w->Tarvin->close();
    const std::vector<Box> shown = boxes.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::Error);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\"subjects.txt\""))) << shown[0].text.toStdString();
    // Staying open after a failed save is what keeps the unsaved tables: the user can remove the
    // cause and exit again, as the steps below do.
    EXPECT_TRUE(w->Tarvin->isVisible());

    ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(SubjectsFile)));
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Finished}));
    EXPECT_FALSE(w->Tarvin->isVisible());
    // The second record begins at byte 5172 and its name one byte later, so the four bytes from
    // 5173 on must spell the added name, one byte to a letter in the store's code page.
    EXPECT_EQ(bytes(SubjectsFile).mid(1 + 5172 * 1, 4), cp(QStringLiteral("Вера")).c_str());
    EXPECT_NE(bytes(SubjectsFile), before);
}

TEST_F(LoginTest, AFileThatWasNotLoadedIsKeptAndNamedAtExit) {
    saveTwoSubjects();
    // The subjects file ends inside its fourth record.
    const QByteArray full = bytes(SubjectsFile);
    // 3 * 5172 + 100 = 15616 bytes: three whole records and the first 100 bytes of a fourth.
    writeFile(SubjectsFile, full.left(3 * 5172 + 100));
    w->Tarvin->show();
    const std::vector<Box> atStart = boxes.take();
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_EQ(atStart[0].kind, BoxKind::Error);
    EXPECT_TRUE(atStart[0].text.contains(QStringLiteral("\"subjects.txt\"")))
        << atStart[0].text.toStdString();
    EXPECT_EQ(w->Tarvin->cbName->count(), 0);

    w->Tarvin->close();
    const std::vector<Box> atExit = boxes.take();
    // The note about the kept copy comes before the closing message, and both are indexed below,
    // so the count is asserted first.
    ASSERT_EQ(atExit.size(), 2u);
    EXPECT_EQ(atExit[0].kind, BoxKind::Information);
    EXPECT_TRUE(atExit[0].text.contains(QStringLiteral("\"subjects.txt.bak\"")))
        << atExit[0].text.toStdString();
    EXPECT_EQ(atExit[1], Finished);
    // The copy must be the damaged file byte for byte, since the new file is written from memory
    // and can't carry what was not loaded.
    EXPECT_EQ(bytes("subjects.txt.bak"), full.left(3 * 5172 + 100));
    EXPECT_EQ(bytes(SubjectsFile).size(), 51720);
}

TEST_F(LoginTest, FilesChangedOnDiskDuringTheRunAreKeptAndNamedAfterThoseNotLoaded) {
    saveTwoSubjects();
    // The subjects file ends inside its fourth record: it and the matrix after
    // it are not loaded in full.
    const QByteArray shortSubjects = bytes(SubjectsFile).left(3 * 5172 + 100);
    writeFile(SubjectsFile, shortSubjects);
    const QByteArray matrixAtStart = bytes(MatrixFile);
    w->Tarvin->show();
    // Empties the recorder of the load error and makes sure the start really went wrong, as the
    // first box at exit depends on it.
    ASSERT_EQ(boxes.take().size(), 1u);
    // While the program runs, something else writes another objects file.
    Store other;
    other.Object(1).Name.assign(cp(QStringLiteral("Чужой")));
    // This writes all three files, not just the objects. The two writeFile calls below put the
    // subjects and the matrix back to their bytes at the start, so that objects.txt alone counts
    // as changed during the run.
    ASSERT_TRUE(SaveStore(other, w->dir).ok);
    const QByteArray othersObjects = bytes(ObjectsFile);
    writeFile(SubjectsFile, shortSubjects);
    writeFile(MatrixFile, matrixAtStart);
    addSubject(QStringLiteral("Вера"), 1);

    w->Tarvin->close();
    // Files not loaded are named first and files changed on disk second, each group in one box. A
    // file belongs to one group only: the subjects and matrix were not loaded in full, while the
    // objects were loaded and changed later.
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{
                  Info(QStringLiteral("Файлы, которые при запуске были загружены не полностью или не "
                                      "загружены вовсе, не потеряны: их прежнее содержимое сохранено в "
                                      "\"matrix.txt.bak\", \"subjects.txt.bak\".")),
                  Info(QStringLiteral("Файлы, которые изменились на диске во время работы программы, не "
                                      "потеряны: их содержимое с диска сохранено в \"objects.txt.bak\".")),
                  Finished}));
    EXPECT_FALSE(w->Tarvin->isVisible());
    EXPECT_EQ(bytes("objects.txt.bak"), othersObjects);
    EXPECT_EQ(bytes("subjects.txt.bak"), shortSubjects);
    EXPECT_EQ(bytes("matrix.txt.bak"), matrixAtStart);
    // The save writes the program's own tables, in which no object was ever named. The other
    // writer's object survives only in the .bak copy, and nothing is merged.
    EXPECT_EQ(bytes(ObjectsFile), QByteArray(2240, '\0'));
    EXPECT_EQ(bytes(SubjectsFile).mid(1 + 5172 * 1, 4), cp(QStringLiteral("Вера")).c_str());
}

TEST_F(LoginTest, LinksInPlaceOfStoreFilesAreNeverWrittenThroughAndNoFileIsReplacedWhileOneIs) {
    Store saved;
    saved.Object(1).Name.assign(cp(QStringLiteral("Отчёт")));
    ASSERT_TRUE(SaveStore(saved, w->dir).ok);
    QTemporaryDir outside;
    const auto out = [&](const char* name) { return outside.filePath(QString::fromLatin1(name)); };
    // A link to a device, a link to a file outside the folder, a link to nothing.
    if (::mknod(out("null").toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    const QByteArray objects = bytes(ObjectsFile);
    // Moves the real objects file outside the folder, so that the link put in its place leads to
    // valid content.
    ASSERT_TRUE(QFile::rename(path(ObjectsFile), out("objects.txt")));
    for (const auto& [file, target] : {std::pair{MatrixFile, "null"}, std::pair{ObjectsFile, "objects.txt"},
                                       std::pair{SubjectsFile, "nowhere"}}) {
        // The result is ignored on purpose: objects.txt has already been moved away, so for it
        // there is nothing left to remove.
        QFile::remove(path(file));
        // A symbolic link can be made even when its target doesn't exist, which the link to
        // "nowhere" relies on.
        ASSERT_TRUE(QFile::link(out(target), path(file)));
    }
    // The device is still a device, the file elsewhere holds what it held,
    // nothing was made where the dangling link points.
    const auto intact = [&] {
        struct stat st {};
        QFile elsewhere(out("objects.txt"));
        // stat follows the path to the node itself, so a regular file written in its place would
        // fail S_ISCHR. The System filter is needed for Qt to list a device node at all, and a
        // file created at "nowhere" would appear as a third name.
        return ::stat(out("null").toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode) &&
               elsewhere.open(QIODevice::ReadOnly) && elsewhere.readAll() == objects &&
               QDir(outside.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot) ==
                   QStringList({QStringLiteral("null"), QStringLiteral("objects.txt")});
    };
    const auto refused = [&](const char* file, const char* target) {
        return QStringLiteral(
                   "Не удалось записать файл \"%1\": на его месте стоит символическая ссылка на \"%2\", а "
                   "программа заменяет только обычные файлы в своей папке.")
            .arg(QString::fromLatin1(file), out(target));
    };
    // Reading goes through a link: the objects load, the subjects are not found.
    w->Tarvin->show();
    // The files are read in the order objects, subjects, matrix. The dangling link stops the load
    // at the subjects, so the matrix's link to the device is not reached.
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral("Файл \"subjects.txt\" не найден."))}));
    EXPECT_EQ(fromStore(store.Object(1).Name.text()), QStringLiteral("Отчёт"));

    const QString nothingReplaced =
        QStringLiteral("\nНичего не заменено: все три файла хранилища остались прежними.");
    w->Tarvin->close();
    // Each link is reported, not just the first one met. The refusals share one box, in the order
    // matrix, objects, subjects, with the line that nothing was replaced at the end.
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(refused(MatrixFile, "null") + QLatin1Char('\n') +
                                                    refused(ObjectsFile, "objects.txt") + QLatin1Char('\n') +
                                                    refused(SubjectsFile, "nowhere") + nothingReplaced)}));
    EXPECT_TRUE(w->Tarvin->isVisible());
    EXPECT_TRUE(intact());
    // Exactly these four names: a refused save leaves no staged file and no .bak copy behind. The
    // System filter keeps the dangling link in the listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("journal.txt"), QStringLiteral("matrix.txt"),
                           QStringLiteral("objects.txt"), QStringLiteral("subjects.txt")}));

    // Once the matrix's link is gone, the others are still refused, and the
    // matrix is not written either: the three are replaced together or not at all.
    ASSERT_TRUE(QFile::remove(path(MatrixFile)));
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(refused(ObjectsFile, "objects.txt") + QLatin1Char('\n') +
                                                    refused(SubjectsFile, "nowhere") + nothingReplaced)}));
    EXPECT_TRUE(w->Tarvin->isVisible());
    EXPECT_FALSE(QFileInfo::exists(path(MatrixFile)));

    ASSERT_TRUE(QFile::remove(path(ObjectsFile)));
    ASSERT_TRUE(QFile::remove(path(SubjectsFile)));
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Finished}));
    EXPECT_FALSE(w->Tarvin->isVisible());
    EXPECT_EQ(bytes(MatrixFile).size(), 1000);
    // A size of 1000 could also be read through a link, so this checks that a regular file now
    // stands in the folder.
    EXPECT_FALSE(QFileInfo(path(MatrixFile)).isSymLink());
    EXPECT_EQ(bytes(ObjectsFile), objects);  // as they were loaded through the link
    EXPECT_EQ(bytes(SubjectsFile).size(), 51720);
    EXPECT_TRUE(intact());
}

}  // namespace
}  // namespace tarvin::test

namespace tarvin::test {
namespace {

// The start and the exit save tell the journal what they told the boxes.
TEST_F(LoginTest, TheStartAndEachExitSaveAreInTheJournal) {
    saveTwoSubjects();
    // A cut subjects file makes the start itself fail, so the journal gets a failed start, a
    // failed save and a finished one, in that order.
    writeFile(SubjectsFile, bytes(SubjectsFile).left(3 * 5172 + 100));
    w->Tarvin->show();
    const std::vector<Box> atStart = boxes.take();
    ASSERT_EQ(atStart.size(), 1u);
    // A directory in the matrix file's place fails the first exit.
    ASSERT_TRUE(QFile::remove(path(MatrixFile)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(MatrixFile)));
    w->Tarvin->close();
    const std::vector<Box> failed = boxes.take();
    ASSERT_FALSE(failed.empty());
    // With the directory gone, the same window can be closed once more, and this time the save
    // succeeds.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(MatrixFile)));
    w->Tarvin->close();
    boxes.take();

    // The box texts are reused as the expected journal words. Line breaks become spaces, because a
    // journal entry takes one line. The matrix wasn't loaded either, but its file was removed
    // before the exits, so only subjects.txt.bak is named as a kept copy.
    EXPECT_EQ(
        journalLines(Digests::Shown),
        (std::vector<std::string>{
            "Программа | запуск | - | ошибка | загружены: objects.txt; не загружены: subjects.txt (" +
                atStart[0].text.toStdString() + "), matrix.txt (загрузка остановлена раньше)",
            // A save that fails replaces nothing, so it keeps no copy yet.
            "Программа | сохранение | - | ошибка | " +
                QString(failed.back().text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(),
            "Программа | сохранение | - | выполнено | сохранены: matrix.txt, objects.txt, subjects.txt; "
            "прежнее содержимое незагруженных файлов сохранено в subjects.txt.bak; отпечаток файлов " +
                filesDigest(),
        }));
}

// A save a crash cut short: the start tells in the journal, before its own
// line, that it finished the save (a marker left after the renames, where
// the crash came before the save's line) or undid it (staged bytes without
// a marker), naming the files as they now are.
TEST_F(LoginTest, TheStartTellsASaveACrashCutShortBeforeItsOwnLine) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        QTemporaryDir other;
        Store loaded;
        Store saved;
        saved.Subject(1).Name.assign(cp(QStringLiteral("Анна")));
        ASSERT_TRUE(SaveStore(saved, other.path().toStdString()).ok);
        const std::string dirName = other.path().toStdString();
        // The same bytes SaveStore has just put on disk. A marker listing them describes a save
        // whose renames are all done, and the digest made from them is the one expected in both
        // rounds.
        const std::vector<std::uint8_t> matrix = EncodeFile(saved, StoreFile::Matrix),
                                        objects = EncodeFile(saved, StoreFile::Objects),
                                        subjects = EncodeFile(saved, StoreFile::Subjects, true);
        tarvin::Cause why;
        if (marked)
            ASSERT_TRUE(writeCommitMarker(
                dirName, {{MatrixFile, &matrix}, {ObjectsFile, &objects}, {SubjectsFile, &subjects}}, why))
                << tarvin::CauseWords(why);
        else
            ASSERT_TRUE(stageFile(dirName, ObjectsFile, std::vector<std::uint8_t>(2240, 1), why))
                << tarvin::CauseWords(why);
        const std::string digest = FilesDigest(subjects, objects, matrix);

        // Recovery is part of reading the start, so this one call both repairs the folder and
        // tells what it did.
        StartRead read = ReadStart(loaded, dirName);
        // Has to be an ASSERT, since the next line dereferences the value.
        ASSERT_TRUE(read.recovery);
        EXPECT_EQ(JournalText(*read.recovery),
                  marked
                      ? "Программа | сохранение | - | выполнено | прерванное сбоем сохранение завершено при "
                        "запуске; отпечаток файлов " +
                            digest
                      : "Программа | сохранение | - | ошибка | прерванное сбоем сохранение отменено при "
                        "запуске: файлы хранилища остались от прежнего сохранения; отпечаток файлов " +
                            digest);
        // Neither the marker nor the staged file may remain, or the next start would take the same
        // save for a cut-short one again.
        EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("matrix.txt"), QStringLiteral("objects.txt"),
                               QStringLiteral("subjects.txt")}));
    }
    // The login window writes it before the start's line.
    saveTwoSubjects();
    // A .new file without a marker is what a save cut short before its marker leaves. It is
    // dropped even though its content here equals the real file's.
    ASSERT_TRUE(QFile(path(ObjectsFile)).copy(path(ObjectsFile) + QStringLiteral(".new")));
    w->Tarvin->show();
    EXPECT_EQ(boxes.take(), std::vector<Box>{});
    const std::vector<std::string> lines = journalLines(Digests::Shown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        lines[0].starts_with("Программа | сохранение | - | ошибка | прерванное сбоем сохранение отменено"))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Программа | запуск | - | выполнено | ")) << lines[1];
    // The digest is the last 16 characters of a line. Both lines must end with that of the files
    // as they now are, since undoing the save changed none of them.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 16), filesDigest());
    EXPECT_EQ(lines[1].substr(lines[1].size() - 16), filesDigest());
}

TEST_F(LoginTest, TheStartsReadingTakesTheFolderFirstAndTheFirstShowingTakesWhatItRead) {
    saveTwoSubjects();
    // Constructing the object already takes the folder, before anything is read, so a second copy
    // can be turned away early.
    StartReading reading(store, w->dir);
    ASSERT_TRUE(reading.locked().ok);
    // A second copy started in the folder is refused and reads nothing.
    Store second;
    StartReading refused(second, w->dir);
    EXPECT_FALSE(refused.locked().ok);
    // Tells a folder held by another copy apart from a lock that failed for a different reason.
    EXPECT_TRUE(refused.locked().held);
    // Calling read without the lock must do nothing. The second store staying empty proves it, as
    // the folder does hold two names.
    refused.read();
    EXPECT_TRUE(SubjectNames(second).empty());
    w->Tarvin->useStartReading(reading);
    w->Tarvin->show();
    EXPECT_TRUE(boxes.take().empty());
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{Admin, QStringLiteral("Анна"), QStringLiteral("Борис")}));
    EXPECT_EQ(w->Tarvin->cbName->currentText(), QString());
    // A single start line: the showing takes over the reading it was given and does not load and
    // record a second time.
    EXPECT_EQ(journalLines(Digests::Shown),
              (std::vector<std::string>{
                  "Программа | запуск | - | выполнено | загружены: objects.txt, subjects.txt, matrix.txt; "
                  "отпечаток файлов " +
                  filesDigest()}));
}

TEST_F(LoginTest, ASessionEndedBeforeTheFirstShowingWritesNothingOverTheFiles) {
    saveTwoSubjects();
    const QByteArray subjects = bytes(SubjectsFile), objects = bytes(ObjectsFile), matrix = bytes(MatrixFile);
    // Nothing has been loaded yet, so the tables in memory are empty. Saving them now would wipe
    // the two subjects from the files.
    w->Tarvin->EndSession();
    // The end asks every event loop to end; one run to its end clears that
    // for the tests after this one in the same process.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    // Returns as soon as the zero timer's quit is handled.
    QCoreApplication::exec();
    EXPECT_EQ(bytes(SubjectsFile), subjects);
    EXPECT_EQ(bytes(ObjectsFile), objects);
    EXPECT_EQ(bytes(MatrixFile), matrix);
    EXPECT_TRUE(journalLines().empty());
    EXPECT_TRUE(boxes.take().empty());
}

// The window set asks its clock the time: the journal's lines bear the time
// of the clock the set is given, to the second.
TEST(WindowSetClock, StampsTheJournalWithTheClockItIsGiven) {
    // Built without the fixture, because the test needs a window set that is given its own clock.
    QTemporaryDir folder;
    Store store;
    RecordingBoxes boxes;
    RecordingOpener opener;
    FixedClock clock = FixedClock::atSeconds(1798632000);
    WindowSet set(store, boxes, opener, folder.path().toStdString(), clock);
    set.recorder.record({ProgramWho, Act::Login, QuoteName("a"), Verdict::Done, ""});
    // 61 seconds change both the minute and the second of the stamp, so a time kept from the first
    // record or cut to minutes would show.
    clock.advanceSeconds(61);
    set.recorder.record({ProgramWho, Act::Login, QuoteName("b"), Verdict::Done, ""});
    QFile file(QString::fromStdString(set.recorder.journal.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The text ends with a line break, so splitting gives an empty last piece. At least two pieces
    // are needed for the indexes used below.
    ASSERT_GE(lines.size(), 2);
    // Formats the expected time in the machine's own time zone, as the journal does, so the test
    // doesn't depend on where it runs.
    const auto local = [](std::time_t t) {
        return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    };
    // The stamp "yyyy-MM-dd HH:mm:ss" is 19 characters long, and it opens the line.
    EXPECT_EQ(lines[0].left(19), local(1798632000));
    EXPECT_EQ(lines[1].left(19), local(1798632000 + 61));
    EXPECT_TRUE(boxes.take().empty());
}

}  // namespace
}  // namespace tarvin::test
