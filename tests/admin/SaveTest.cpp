// SPDX-License-Identifier: GPL-3.0-or-later
// Each change the administrator applies is on disk at once, saved as the exit
// saves it; a save that fails during the run warns once, replaces nothing, and
// the next change saves again.
#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/MatrixCell.h"
#include "frame/LoginWindow.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

const Box SubjectCreated = Info(QStringLiteral("Создание cубъекта прошло успешно"));

class AdminSaveTest : public AdminTest {
protected:
    QByteArray onDisk(const char* file) const {
        QFile f(folder.filePath(QString::fromLatin1(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray image(const Store& s, StoreFile file) {
        const std::vector<std::uint8_t> b = EncodeFile(s, file, true);
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    // The three files hold the tables as they are now, every current level 1.
    void expectSaved() const {
        EXPECT_EQ(onDisk(MatrixFile), image(store, StoreFile::Matrix));
        EXPECT_EQ(onDisk(ObjectsFile), image(store, StoreFile::Objects));
        EXPECT_EQ(onDisk(SubjectsFile), image(store, StoreFile::Subjects));
        // The journal's last line is that save, naming the files as they are.
        const std::vector<std::string> lines = journalLines(Digests::Shown);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), SavedLine + "; " + std::string(FilesDigestWords) + filesDigest());
    }
    void loginAdmin() {
        retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
        w->Tarvin->Next->click();
        opener.take();
    }
    void createSubject(const QString& name) {
        CreateSubjectWindow& cs = open(w->FormAdCS);
        retype(cs.cbName, name);
        pick(cs.RadioGroup1, 1);
        cs.Apply->click();
    }
};

TEST_F(AdminSaveTest, EachChangeIsInTheFilesBeforeAnyExit) {
    addSubject(QStringLiteral("Анна"), 3, NoCategory, {.slot = 1, .current = 3});
    addObject(QStringLiteral("Корень"), 4);
    loginAdmin();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("subjects.txt"))));

    createSubject(QStringLiteral("Борис"));
    EXPECT_EQ(boxes.take(), std::vector<Box>{SubjectCreated});
    expectSaved();
    // The file holds current level 1, as at exit; the run keeps its level.
    EXPECT_EQ(store.Subject(1).TekLev, 3);

    MatrixCellWindow& emd = open(w->FormAdEMD);
    choose(emd.cbObj, QStringLiteral("Корень"));
    choose(emd.cbSub, QStringLiteral("Борис"));
    emd.chbWrite->click();
    emd.Apply->click();
    boxes.take();
    EXPECT_EQ(onDisk(MatrixFile).at(Store::matrixIndex(1, 2, RightWrite)), 1);
    expectSaved();

    CreateObjectWindow& co = open(w->FormAdCO);
    typeText(co.Edit1, QStringLiteral("Ветка"));
    pick(co.RadioGroup1, 1);
    co.Apply->click();
    boxes.take();
    EXPECT_EQ(store.Object(2).Name.text(), cp(QStringLiteral("Ветка")));
    expectSaved();

    DeleteObjectWindow& dO = open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("Корень"));
    boxes.answer(Answer::Yes);
    dO.Apply->click();
    boxes.take();
    EXPECT_TRUE(store.Object(1).Name.empty());
    expectSaved();
    // Each change is followed by its save in the journal.
    const std::vector<std::string> lines = journalLines();
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t n = 2; n < lines.size(); n += 2) EXPECT_EQ(lines[n], SavedLine) << n;
}

TEST_F(AdminSaveTest, AFailedSaveWarnsOnceReplacesNothingAndALaterChangeSaves) {
    addSubject(QStringLiteral("Анна"), 2);
    loginAdmin();
    // A directory in the objects file's place: no file can be replaced.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("objects.txt")));
    const std::string why =
        "Не удалось записать файл \"objects.txt\": на его месте стоит каталог, а программа заменяет только "
        "обычные файлы в своей папке.\nНичего не заменено: все три файла хранилища остались прежними.";

    // The change is told first, then that it is not on disk.
    createSubject(QStringLiteral("Борис"));
    EXPECT_EQ(
        boxes.take(),
        (std::vector<Box>{SubjectCreated,
                          Warning(QStringLiteral("Изменение не записано на диск.\n%1\nРабота продолжается: "
                                                 "сохранение повторится после следующего изменения и при "
                                                 "выходе.")
                                      .arg(QString::fromStdString(why)))}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("journal.txt"), QStringLiteral("objects.txt")}));
    std::string journalled = why;
    std::replace(journalled.begin(), journalled.end(), '\n', ' ');
    EXPECT_EQ(journalLines().back(), "Программа | сохранение | - | ошибка | " + journalled);

    // The same failure again: no second box.
    createSubject(QStringLiteral("Вера"));
    EXPECT_EQ(boxes.take(), std::vector<Box>{SubjectCreated});

    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("objects.txt")));
    createSubject(QStringLiteral("Глеб"));
    EXPECT_EQ(boxes.take(), std::vector<Box>{SubjectCreated});
    expectSaved();
    EXPECT_EQ(journalLines().back(), SavedLine);
}

// A change whose window shows no box of its own: what its save has to tell
// comes once the event loop runs again, not never.
TEST_F(AdminSaveTest, WhatASaveHoldsBackComesWithoutABoxAfterIt) {
    addSubject(QStringLiteral("Анна"), 2);
    loginAdmin();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("matrix.txt.new")));
    w->recorder.record(SubjectDeletedEntry(cp(QStringLiteral("Анна"))));
    EXPECT_EQ(boxes.take(), std::vector<Box>{});
    QCoreApplication::processEvents();
    EXPECT_EQ(
        boxes.take(),
        (std::vector<Box>{Warning(QStringLiteral(
            "Изменение не записано на диск.\nНе удалось записать файл \"matrix.txt.new\": на его месте стоит "
            "каталог, а программа заменяет только обычные файлы в своей папке.\nНичего не заменено: все три "
            "файла хранилища остались прежними.\nРабота продолжается: сохранение повторится после следующего "
            "изменения и при выходе."))}));
}

// The file size limit stops every write past it part-way, as a full disk
// does: the journal's line and the save's staged files.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{bytes, before_.rlim_max};
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    bool ok() const { return ok_; }
    void lift() {
        if (ok_) ::setrlimit(RLIMIT_FSIZE, &before_);
        ok_ = false;
    }

private:
    rlimit before_{};
    bool ok_ = false;
};

TEST_F(AdminSaveTest, OnAFullDiskTheChangeIsToldFirstThenWhatIsNotOnDisk) {
    addSubject(QStringLiteral("Анна"), 2);
    loginAdmin();
    const QByteArray journal = onDisk(JournalFile);
    ASSERT_FALSE(journal.isEmpty());
    // Room for a few bytes of the next line, and for none of the store files.
    FileSizeLimit full(static_cast<rlim_t>(journal.size() + 10));
    ASSERT_TRUE(full.ok());
    createSubject(QStringLiteral("Борис"));
    full.lift();
    const QString why = QStringLiteral("файл больше допустимого размера");
    EXPECT_EQ(
        boxes.take(),
        (std::vector<Box>{
            SubjectCreated,
            Warning(QStringLiteral("Журнал не записывается: файл \"journal.txt\": %1. Работа продолжается, "
                                   "но события, которые не удалось записать, в журнал не попадут.")
                        .arg(why)),
            Warning(QStringLiteral("Изменение не записано на диск.\nНе удалось записать файл "
                                   "\"matrix.txt\": %1.\nНичего не заменено: все три файла хранилища "
                                   "остались прежними.\nРабота продолжается: сохранение повторится после "
                                   "следующего изменения и при выходе.")
                        .arg(why))}));
    // The line the disk took part of is gone again, and nothing was staged.
    EXPECT_EQ(onDisk(JournalFile), journal);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("journal.txt")}));

    // With room again the next change saves, and its line tells the two lost.
    createSubject(QStringLiteral("Вера"));
    EXPECT_EQ(boxes.take(), std::vector<Box>{SubjectCreated});
    expectSaved();
    const std::vector<std::string> lines = journalLines();
    ASSERT_GE(lines.size(), 2u);
    const std::string& told = lines[lines.size() - 2];
    EXPECT_TRUE(told.starts_with("Администратор | создание субъекта | \"Вера\"")) << told;
    EXPECT_NE(told.find("перед этой строкой не записаны в журнал 2 события, начиная с "), std::string::npos)
        << told;
    EXPECT_TRUE(told.ends_with(" (файл \"journal.txt\": файл больше допустимого размера)")) << told;
}

}  // namespace
}  // namespace tarvin::test
