// SPDX-License-Identifier: GPL-3.0-or-later
// Support for window tests: a recorder of message boxes that answers questions
// from a script, a modal opener that records which windows open and can act
// inside them, a way to type Russian text as a user would, and a fixture that
// builds the whole window set over a store of its own.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/WindowSet.h"
#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Form.h"
#include "ui/RadioGroup.h"

namespace tarvin::test {

struct Box {
    BoxKind kind;
    QString text;
    bool operator==(const Box&) const = default;
};
void PrintTo(const Box& box, std::ostream* os);

// Short names for the expected boxes in assertions.
inline Box Error(const QString& t) { return {BoxKind::Error, t}; }
inline Box Warning(const QString& t) { return {BoxKind::Warning, t}; }
inline Box Info(const QString& t) { return {BoxKind::Information, t}; }
inline Box Question(const QString& t) { return {BoxKind::YesNo, t}; }

// The journal's line of a save that wrote all three files: each change to
// them is followed by one.
inline const std::string SavedLine =
    "Программа | сохранение | - | выполнено | сохранены: matrix.txt, objects.txt, subjects.txt";

// The box every window shows for a name with a character the store cannot hold.
inline const Box Unstorable =
    Error(QStringLiteral("Имя содержит символ, который программа не может сохранить!"));

class RecordingBoxes final : public MessageBoxes {
public:
    void error(const QString& text) override { show({BoxKind::Error, text}); }
    void warning(const QString& text) override { show({BoxKind::Warning, text}); }
    void information(const QString& text) override { show({BoxKind::Information, text}); }
    // Answers from the script; a question nobody scripted fails the test.
    Answer askYesNo(const QString& text) override;

    // The next questions are answered in this order.
    void answer(Answer a) { answers.push_back(a); }
    // Returns the boxes shown so far and forgets them.
    std::vector<Box> take();

    std::vector<Box> shown;
    std::deque<Answer> answers;
    // Runs while each box is up, as if the user looked at the windows behind it.
    std::function<void(const Box&)> whileShown;

private:
    void show(const Box& box) {
        shown.push_back(box);
        if (whileShown) whileShown(box);
    }
};

class RecordingOpener final : public ModalOpener {
public:
    // Records the class name of the opened window and runs the action set for
    // that class, if any, as if the user worked inside the modal window.
    void open(Form& form) override;
    // Acts inside every later opening of windows of this class.
    void onOpen(const std::string& className, std::function<void(Form&)> action) {
        actions[className] = std::move(action);
    }
    std::vector<std::string> take();

    std::vector<std::string> opened;
    std::map<std::string, std::function<void(Form&)>> actions;
};

// Types `text` into a line edit as key events, so that textEdited and the
// validator see it as they would for a person (Qt Test cannot type Cyrillic).
void typeText(QLineEdit* edit, const QString& text);
void typeText(QComboBox* box, const QString& text);
// Replaces the box's text the way a person does: select all, type.
void retype(QComboBox* box, const QString& text);
void retype(QLineEdit* edit, const QString& text);
// Clicks item `index` of a radio group as a user would.
inline void pick(RadioGroup* group, int index) {
    auto* button = group->findChild<QAbstractButton*>(QStringLiteral("item%1").arg(index));
    ASSERT_NE(button, nullptr) << "no item " << index;
    button->click();
}
// Picks a listed item as a person does from the drop-down (textActivated).
void choose(QComboBox* box, const QString& item);
// The texts of the box's list.
QStringList itemsOf(const QComboBox* box);

// Windows-1251 bytes of a text, for comparing with the store.
std::string cp(const QString& text);

// The categories by name, for records set up in a test: Atomic | Other.
inline constexpr CategorySet NoCategory{};
inline constexpr CategorySet Atomic{true, false, false};    // атомная
inline constexpr CategorySet Military{false, true, false};  // военная
inline constexpr CategorySet Other{false, false, true};     // другие
inline CategorySet operator|(CategorySet a, CategorySet b) {
    for (int k = 1; k <= CategoryCount; ++k) a.set(k, a.has(k) || b.has(k));
    return a;
}

// Where a subject set up in a test goes: its slot (0: the first free one) and
// its current level, as in {.slot = 3, .current = 2}.
struct SubjectPlace {
    int slot = 0;
    int current = 1;
};
// Where an object set up in a test goes: its slot (0: the first free one).
struct ObjectPlace {
    int slot = 0;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Helpers that set the store up directly, each returning the record's slot:
    //   addSubject(Anna, 3, Atomic | Other, {.slot = 2, .current = 2})
    //   addObject(File, 2, Dad, Military, {.slot = 4})
    int addSubject(const QString& name, int baseLev, CategorySet cats = NoCategory, SubjectPlace at = {});
    int addObject(const QString& name, int lev, const QString& dad = QString(), CategorySet cats = NoCategory,
                  ObjectPlace at = {});
    QString subjectName(int slot) const;
    QString objectName(int slot) const;

    // A tree where names repeat inside and outside the subtree of "A" (slot 3,
    // the first "A"; its parent "Папка" is slot 2): deleting that "A" must free
    // exactly the slots in NamesakeSubtree, and keep NamesakeOthers.
    //   1 "B" root   2 "Папка" root   3 "A" <- Папка   4 "B" <- A
    //   5 "Г" root   6 "Г" <- A       7 "Е" <- Г       8 "A" root
    // Every object's row holds all rights of subject slot 1.
    void addNamesakeTree();
    static constexpr int NamesakeStart = 3;
    inline static const std::vector<int> NamesakeSubtree = {3, 4, 6, 7};
    inline static const std::vector<int> NamesakeOthers = {1, 2, 5, 8};
    // Whether every cell of an object's matrix row is 0.
    bool rowClear(int obj) const;

    // The journal's lines so far, each without its time.
    // Whether journalLines keeps the files' digest at the end of a save or a
    // start line: it differs with every change of the files, so the tests of
    // what a window journals leave it out and those of the save check it.
    enum class Digests { Hidden, Shown };
    std::vector<std::string> journalLines(Digests digests = Digests::Hidden) const;
    // The digest a save line names, of the three files in the folder as they are now.
    std::string filesDigest() const;

    QTemporaryDir folder;
    Store store;
    RecordingBoxes boxes;
    RecordingOpener opener;
    std::unique_ptr<WindowSet> w;
};

}  // namespace tarvin::test
