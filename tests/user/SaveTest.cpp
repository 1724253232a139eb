// SPDX-License-Identifier: GPL-3.0-or-later
// A subject's requests live in memory and save nothing; its object creations,
// deletions and passes of rights are on disk at once.
#include <QDir>
#include <QFile>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

// Checks what reaches the data folder while a subject works. A granted write changes the accesses
// and the current level in memory and leaves just the journal on disk; creating an object then
// writes the store files, which are compared byte for byte with an encoding of the store in
// memory.
const QString Anna = QStringLiteral("Анна");
const QString Dad = QStringLiteral("Папка");

class UserSaveTest : public UserTest {
protected:
    UserSaveTest() {
        // Both levels are 3, so the granted write can raise Анна's current level to 3, which the
        // saved file must not show.
        a = addSubject(Anna, 3);
        dad = addObject(Dad, 3);
        setRights(dad, a, {RightRead, RightWrite});
    }
    QStringList entries() const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // A file that cannot be opened reads as empty bytes, so a missing store file fails the
    // comparison with the encoded data.
    QByteArray onDisk(const char* file) const {
        QFile f(folder.filePath(QString::fromLatin1(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int a = 0, dad = 0;
};

TEST_F(UserSaveTest, RequestsSaveNothingAndACreatedObjectIsOnDiskAtOnce) {
    login(Anna);
    chooseObject(Dad);
    EXPECT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_EQ(store.Subject(a).TekLev, 3);
    // Neither the new access nor the raised level has produced a store file.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("journal.txt")});

    EXPECT_TRUE(run(OptCreate).empty());
    ASSERT_EQ(opener.take(), (std::vector<std::string>{"ZaprosonCreate"}));
    retype(w->ZaprosonCreate->Edit1, QStringLiteral("Отчёт"));
    retype(w->ZaprosonCreate->cbDadObj, Dad);
    pick(w->ZaprosonCreate->RadioGroup1, 1);
    w->ZaprosonCreate->Apply->click();
    boxes.take();
    // Папка is object 1, so the created one gets number 2.
    ASSERT_EQ(store.Object(2).Name.text(), cp(QStringLiteral("Отчёт")));

    const std::vector<std::uint8_t> objects = EncodeFile(store, StoreFile::Objects);
    const std::vector<std::uint8_t> subjects = EncodeFile(store, StoreFile::Subjects, true);
    EXPECT_EQ(onDisk(ObjectsFile), QByteArray(reinterpret_cast<const char*>(objects.data()),
                                              static_cast<qsizetype>(objects.size())));
    // The file has every current level 1; the run keeps the level the write raised.
    EXPECT_EQ(onDisk(SubjectsFile), QByteArray(reinterpret_cast<const char*>(subjects.data()),
                                               static_cast<qsizetype>(subjects.size())));
    EXPECT_EQ(store.Subject(a).TekLev, 3);
    // The journal must end with the save that followed the creation.
    EXPECT_EQ(journalLines().back(), SavedLine);
}

}  // namespace
}  // namespace tarvin::test
