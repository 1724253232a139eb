// SPDX-License-Identifier: GPL-3.0-or-later
// "Сдать работу…" in the login window's menu: the model saved, then one .zip
// of the folder's work written where the student chose, to upload.
#include <QAction>
#include <QDir>
#include <QFile>
#include <cstring>

#include "frame/LoginWindow.h"
#include "store/Journal.h"
#include "store/Submission.h"
#include "store/Zip.h"
#include "tests/support/WindowTest.h"

namespace tarvin::test {
namespace {

class SubmitTest : public WindowTest {
protected:
    void SetUp() override {
        addSubject(QStringLiteral("Анна"), 2);
        ASSERT_TRUE(SaveStore(store, w->dir).ok);
        w->Tarvin->show();
        ASSERT_EQ(boxes.take(), std::vector<Box>{});
        w->Tarvin->askHandInFile = [this](const QString& offered) {
            ++asked;
            suggested = offered;
            return answer;
        };
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    std::string bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    static ZipRead read(const QString& zip) {
        return ReadZip(zip.toStdString(), [](std::string_view) { return true; });
    }

    int asked = 0;
    QString suggested, answer;
};

TEST_F(SubmitTest, SavesFirstThenWritesExactlyTheFoldersWorkNamedForTheStudent) {
    // What is only in memory yet, and what the folder holds besides the work.
    store.Subject(2).Name.assign(cp(QStringLiteral("Борис")));
    for (const char* other : {"notes.txt", "matrix.txt.bak", "модель.png"}) {
        QFile f(path(QString::fromUtf8(other)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("other");
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("old")));
    answer = path(QStringLiteral("сдача"));
    w->Tarvin->Submit1->trigger();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(suggested,
              path(QString::fromStdString(FileNameOf(AccountHolderName())) + QStringLiteral(".zip")));
    const QString zip = answer + QStringLiteral(".zip");
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{
                  Info(QStringLiteral("Работа записана в архив \"%1\": subjects.txt, objects.txt, "
                                      "matrix.txt, journal.txt.\nЗагрузите этот файл в задание курса.")
                           .arg(zip))}));
    const ZipRead got = read(zip);
    ASSERT_TRUE(got.ok()) << got.detail;
    EXPECT_EQ(got.names,
              (std::vector<std::string>{"subjects.txt", "objects.txt", "matrix.txt", "journal.txt"}));
    for (const ZipMember& m : got.members)
        EXPECT_EQ(m.bytes, bytes(QString::fromStdString(m.name))) << m.name;
    // The change was saved before the files went in, and its save is the
    // journal's last line there.
    Store saved;
    ASSERT_TRUE(LoadStore(saved, w->dir).ok);
    EXPECT_EQ(saved.Subject(2).Name.text(), cp(QStringLiteral("Борис")));
    EXPECT_EQ(journalLines().back(), SavedLine);
}

TEST_F(SubmitTest, GivingUpTheDialogWritesNothing) {
    answer = QString();
    w->Tarvin->Submit1->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(boxes.take(), std::vector<Box>{});
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
}

TEST_F(SubmitTest, AnArchiveThatCannotBeWrittenIsToldAndWhatWasThereStays) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.zip")));
    answer = path(QStringLiteral("taken.zip"));
    w->Tarvin->Submit1->trigger();
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{Error(QStringLiteral("Архив \"%1\" не записан: %2")
                                          .arg(answer, QString::fromLocal8Bit(std::strerror(EISDIR))))}));
    EXPECT_TRUE(QFileInfo(answer).isDir());
}

TEST_F(SubmitTest, AModelThatCannotBeSavedIsNotHandedIn) {
    // A folder in the place of a save's staging file stops the save.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("matrix.txt.new")));
    answer = path(QStringLiteral("сдача.zip"));
    w->Tarvin->Submit1->trigger();
    EXPECT_EQ(asked, 0);
    const std::vector<Box> shown = boxes.take();
    ASSERT_EQ(shown.size(), 2u);
    // The hand-in's own box first, then the save's, as after any change.
    EXPECT_EQ(shown[0].kind, BoxKind::Error);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Работа не сдана: модель не удалось сохранить.\n")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[1].kind, BoxKind::Warning);
    EXPECT_FALSE(QFile::exists(answer));
}

}  // namespace
}  // namespace tarvin::test
