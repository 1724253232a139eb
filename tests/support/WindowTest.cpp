// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <ostream>

#include "store/Digest.h"
#include "ui/Names.h"

namespace tarvin::test {

// Drives the windows with user-like input and gathers what comes out, so that a test can compare
// boxes, openings, journal lines and records with expected values. The two recorders are handed to
// the window set and collect until take() empties them, so answers and actions have to be scripted
// before the step that needs them. Typing goes in as Qt events, while the add helpers write
// records straight into the store the windows work on. Failed comparisons print a box as its kind
// and quoted text.
void PrintTo(const Box& box, std::ostream* os) {
    // Indexed by the numeric value of BoxKind, so the order here has to follow the enum, and a new
    // kind needs an entry.
    static const char* kinds[] = {"Error", "Warning", "Information", "YesNo"};
    *os << kinds[static_cast<int>(box.kind)] << "(\"" << box.text.toStdString() << "\")";
}

Answer RecordingBoxes::askYesNo(const QString& text) {
    shown.push_back({BoxKind::YesNo, text});
    if (answers.empty()) {
        // The failure is not fatal: No is returned so that the window's code can finish and the
        // test still reports the rest.
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return Answer::No;
    }
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<Box> RecordingBoxes::take() {
    std::vector<Box> out;
    // The swap leaves the member empty, so the next take() returns only what was shown after this
    // one.
    out.swap(shown);
    return out;
}

void RecordingOpener::open(Form& form) {
    const std::string name = form.objectName().toStdString();
    // Recorded before the action runs, so a window opened from inside the action is listed after
    // its opener.
    opened.push_back(name);
    auto it = actions.find(name);
    if (it != actions.end()) it->second(form);
}

std::vector<std::string> RecordingOpener::take() {
    std::vector<std::string> out;
    out.swap(opened);
    return out;
}

void typeText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Each character travels as the event's text with key code 0, since Cyrillic letters need no
    // key code to be inserted. sendEvent delivers at once, so the edit is up to date on return.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
}

// The combo box has to be editable, as lineEdit() is null otherwise.
void typeText(QComboBox* box, const QString& text) { typeText(box->lineEdit(), text); }

void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // Empty text would send no key and leave the selection in place, so Backspace deletes it
    // instead.
    if (text.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
        return;
    }
    typeText(edit, text);
}

void retype(QComboBox* box, const QString& text) { retype(box->lineEdit(), text); }

void choose(QComboBox* box, const QString& item) {
    const int index = box->findText(item, Qt::MatchExactly);
    ASSERT_GE(index, 0) << "not in the list: " << item.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit the activation signals, which Qt keeps for user choices,
    // so they are emitted by hand after the index has changed.
    emit box->textActivated(box->itemText(index));
    emit box->activated(index);
}

QStringList itemsOf(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

std::string cp(const QString& text) {
    const auto bytes = toStore(text);
    // A text that cannot be converted fails the test without stopping it, and an empty string is
    // returned.
    EXPECT_TRUE(bytes.has_value()) << text.toStdString();
    return bytes.value_or(std::string());
}

// The window set works in a folder of its own, which the journal writes into.
WindowTest::WindowTest() {
    // Each test starts from the windows' first sizes and zoom.
    QSettings(QStringLiteral("Tarvin"), QStringLiteral("Tarvin")).clear();
    // The window set is the last member declared, so it is destroyed before the store, boxes,
    // opener and folder it was built with.
    w = std::make_unique<WindowSet>(store, boxes, opener, folder.path().toStdString());
    // The program builds each window on its first use; the window tests look
    // through every window from the start, so they have them all built here.
    w->buildEvery();
}

std::vector<std::string> WindowTest::journalLines(Digests digests) const {
    std::vector<std::string> lines;
    QFile file(QString::fromStdString(w->journal.path()));
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        // The time (19 characters and the separator) and the check field
        // differ from run to run.
        std::string shown(JournalShown(line.toStdString()));
        if (digests == Digests::Hidden) {
            const std::string mark = "; " + std::string(FilesDigestWords);
            const std::size_t at = shown.rfind(mark);
            // The digest is cut only where it ends the line: the same words earlier in a line do
            // not satisfy the length check and stay.
            if (at != std::string::npos && shown.size() == at + mark.size() + JournalCheckDigits)
                shown.erase(at);
        }
        // 19 characters of time plus a 3-character separator make 22; a line no longer than that
        // is kept whole.
        lines.push_back(shown.size() > 22 ? shown.substr(22) : shown);
    }
    return lines;
}

std::string WindowTest::filesDigest() const {
    const auto of = [&](const char* file) {
        QFile f(folder.filePath(QString::fromLatin1(file)));
        // A file that cannot be opened counts as empty bytes.
        const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    return FilesDigest(of(SubjectsFile), of(ObjectsFile), of(MatrixFile));
}

WindowTest::~WindowTest() { EXPECT_TRUE(boxes.answers.empty()) << "scripted answers left unused"; }

int WindowTest::addSubject(const QString& name, int baseLev, CategorySet cats, SubjectPlace at) {
    const int slot = at.slot == 0 ? FirstFreeSubject(store) : at.slot;
    TSubjectRec& s = store.Subject(slot);
    s.Name.assign(cp(name));
    s.BaseLev = baseLev;
    s.TekLev = at.current;
    s.setCats(cats);
    return slot;
}

int WindowTest::addObject(const QString& name, int lev, const QString& dad, CategorySet cats,
                          ObjectPlace at) {
    const int slot = at.slot == 0 ? FirstFreeObject(store) : at.slot;
    TObjectRec& o = store.Object(slot);
    o.Name.assign(cp(name));
    o.Lev = lev;
    o.DadName.assign(cp(dad));
    o.setCats(cats);
    return slot;
}

void WindowTest::addNamesakeTree() {
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), g = QStringLiteral("Г");
    const QString dad = QStringLiteral("Папка");
    // Slots are fixed because the Namesake lists name them. A parent is stored by name alone, so
    // the "Г" above slot 7 matches both slot 5 and slot 6.
    addObject(b, 1, QString(), NoCategory, {.slot = 1});
    addObject(dad, 1, QString(), NoCategory, {.slot = 2});
    addObject(a, 1, dad, NoCategory, {.slot = 3});
    addObject(b, 1, a, NoCategory, {.slot = 4});
    addObject(g, 1, QString(), NoCategory, {.slot = 5});
    addObject(g, 1, a, NoCategory, {.slot = 6});
    addObject(QStringLiteral("Е"), 1, g, NoCategory, {.slot = 7});
    addObject(a, 1, QString(), NoCategory, {.slot = 8});
    // Filled rows make rowClear() false for all eight objects beforehand, so a row found clear
    // later was really wiped.
    for (int j = 1; j <= 8; ++j)
        for (int k = 1; k <= RightCount; ++k) store.Matrix(j, 1, k) = 1;
}

bool WindowTest::rowClear(int obj) const {
    // Checks all subject slots, whether or not they hold a subject.
    for (int i = 1; i <= MaxSubjects; ++i)
        for (int k = 1; k <= RightCount; ++k)
            if (store.Matrix(obj, i, k) != 0) return false;
    return true;
}

QString WindowTest::subjectName(int slot) const { return fromStore(store.Subject(slot).Name.text()); }
QString WindowTest::objectName(int slot) const { return fromStore(store.Object(slot).Name.text()); }

}  // namespace tarvin::test
