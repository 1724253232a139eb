// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop user expects of every window, shown for real (offscreen):
// each showing starts at the window's first field, a radio group's focus
// follows its selection, every window is as wide as its caption, the login
// box hints at what to type, and the about box tells the version.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextLayout>

#include "admin/AccessListView.h"
#include "admin/AdminMenu.h"
#include "admin/CreateObject.h"
#include "admin/CreateObjectHelp.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/DeleteSubject.h"
#include "admin/MatrixCell.h"
#include "admin/MatrixGrid.h"
#include "frame/AboutBox.h"
#include "frame/LoginWindow.h"
#include "tests/support/WindowTest.h"
#include "ui/RadioGroup.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/DeleteRequest.h"
#include "user/PassRights.h"
#include "user/ReleaseAccess.h"
#include "user/Workspace.h"

namespace tarvin::test {
namespace {

// The name of a control, its group's with it, for messages.
std::string nameOf(const QWidget* widget) {
    if (widget == nullptr) return "nothing";
    std::string name = widget->objectName().toStdString();
    if (const QWidget* parent = widget->parentWidget(); qobject_cast<const RadioGroup*>(parent))
        name = parent->objectName().toStdString() + "/" + name;
    return name;
}

void press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The item of a radio group that is selected.
QAbstractButton* selectedItem(const RadioGroup* group) {
    return group->findChild<QAbstractButton*>(QStringLiteral("item%1").arg(group->itemIndex()));
}

Form* formOf(WindowSet& w, const char* className) {
    for (Form* f : w.mainWindow->findChildren<Form*>())
        if (f->objectName().toStdString() == className) return f;
    ADD_FAILURE() << "no window " << className;
    return nullptr;
}

class DesktopTest : public WindowTest {
protected:
    DesktopTest() {
        // A subject of the highest level is logged in: the level window offers four levels.
        addSubject(QStringLiteral("Анна"), 4);
        w->session.logIn(cp(QStringLiteral("Анна")));
        w->FormUser->FormShow();
    }

    // Shows the window as exec() does and gives it the keyboard; returns the
    // control that has the focus then. The offscreen platform tells a window
    // that it is active again only when another one was active in between,
    // as the window below a closed dialog is on a desktop.
    QWidget* showWithKeyboard(Form& form) {
        below.show();
        below.activateWindow();
        QApplication::processEvents();
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(form.isActiveWindow()) << form.objectName().toStdString();
        return QApplication::focusWidget();
    }

    QWidget below;
};

// Typing a known name sets the level: Tab into the group reaches the level
// chosen, and Down then chooses the next one. A choice the show handler makes
// while the focus is in the group takes the focus along.
TEST_F(DesktopTest, TheFocusInARadioGroupFollowsTheChoiceTheProgramMade) {
    addSubject(QStringLiteral("Петров"), 3);
    addObject(QStringLiteral("Отдел"), 2);
    struct Case {
        Form* form;
        QWidget* nameField;
        RadioGroup* levels;
        QString name;
        int level;
    };
    const Case cases[] = {
        {w->FormAdCS, w->FormAdCS->cbName, w->FormAdCS->RadioGroup1, QStringLiteral("Петров"), 3},
        {w->FormAdCO, w->FormAdCO->Edit1, w->FormAdCO->RadioGroup1, QStringLiteral("Отдел"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->objectName().toStdString());
        w->showModal(*c.form);
        showWithKeyboard(*c.form);
        if (auto* box = qobject_cast<QComboBox*>(c.nameField))
            typeText(box, c.name);
        else
            typeText(qobject_cast<QLineEdit*>(c.nameField), c.name);
        ASSERT_EQ(c.levels->itemIndex(), c.level - 1);
        for (int i = 0; i < 10 && !c.levels->isAncestorOf(QApplication::focusWidget()); ++i)
            press(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(selectedItem(c.levels)));
        press(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(c.levels->itemIndex(), c.level);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(selectedItem(c.levels)));
        c.form->FormShow();
        EXPECT_EQ(c.levels->itemIndex(), 0);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(selectedItem(c.levels)));
        c.form->hide();
    }
    opener.take();
}

// Each window and its first field: the name box, the radio group where there
// is no field, else the text or the button that the window shows.
struct FirstField {
    const char* className;
    const char* field;
};

const FirstField FirstFields[] = {
    {"FormAdDO", "ComboBox1"},       {"FormAdCS", "cbName"},       {"FormAdEMD", "cbSub"},
    {"FormAdCO", "Edit1"},           {"About", "OKButton"},        {"FormAdMD", "sgMatrix"},
    {"FormAdDS", "cbName"},          {"FormAdmin", "AdminOption"}, {"FormUser", "cbNamObj"},
    {"FormAdTD", "mTekDostup"},      {"FormUsEdLZ", "rgTekLev"},   {"FormUsCP", "cbNamSub"},
    {"FormUsOtD", "cbTekDostup"},    {"Help_Create_Obj", "Memo1"}, {"ZaprosonCreate", "Edit1"},
    {"ZaprosOnDelete", "DeleteObj"},
};

// The user leaves the focus on the last button (and in a radio group picks
// the last item); the next showing starts at the first field all the same.
TEST_F(DesktopTest, EveryShowingStartsAtTheFirstField) {
    for (const FirstField& row : FirstFields) {
        SCOPED_TRACE(row.className);
        Form* form = formOf(*w, row.className);
        ASSERT_NE(form, nullptr);
        auto* field = form->findChild<QWidget*>(QString::fromLatin1(row.field));
        ASSERT_NE(field, nullptr);
        auto* group = qobject_cast<RadioGroup*>(field);
        std::vector<std::string> focused;
        std::vector<std::string> expected;
        opener.onOpen(row.className, [&](Form& f) {
            QWidget* focus = showWithKeyboard(f);
            focused.push_back(nameOf(focus));
            expected.push_back(nameOf(group ? selectedItem(group) : field));
            if (group) pick(group, group->count() - 1);
            f.findChildren<QPushButton*>().back()->setFocus();
            f.hide();
        });
        w->showModal(*form);
        w->showModal(*form);
        EXPECT_EQ(focused.size(), 2u);
        EXPECT_EQ(focused, expected);
    }
}

// Every named control of a shown window as a person sees it: its kind, whether
// it is shown and enabled, its text, its choices, its cells.
std::vector<std::string> looks(const QWidget& window) {
    std::vector<std::string> out;
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
        QStringList parts{c->objectName(), QString::fromLatin1(c->metaObject()->className()),
                          c->isVisibleTo(&window) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                          c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")};
        if (auto* l = qobject_cast<const QLabel*>(c)) parts << l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            parts << b->text() << (b->isChecked() ? QStringLiteral("checked") : QString());
        if (auto* e = qobject_cast<const QLineEdit*>(c)) parts << e->text();
        if (auto* m = qobject_cast<const QPlainTextEdit*>(c)) parts << m->toPlainText();
        if (auto* b = qobject_cast<const QComboBox*>(c)) parts << b->currentText() << itemsOf(b);
        if (auto* t = qobject_cast<const QTableWidget*>(c))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int k = 0; k < t->columnCount(); ++k)
                    parts << (t->item(r, k) ? t->item(r, k)->text() : QStringLiteral("-"));
        out.push_back(parts.join(QLatin1Char('|')).toStdString());
    }
    return out;
}

// Each window as the program reaches it.
using Reach = Form* (*)(WindowSet&);
const std::pair<const char*, Reach> Reached[] = {
    {"FormAdDO", [](WindowSet& s) -> Form* { return s.FormAdDO; }},
    {"FormAdCS", [](WindowSet& s) -> Form* { return s.FormAdCS; }},
    {"FormAdEMD", [](WindowSet& s) -> Form* { return s.FormAdEMD; }},
    {"FormAdCO", [](WindowSet& s) -> Form* { return s.FormAdCO; }},
    {"About", [](WindowSet& s) -> Form* { return s.About; }},
    {"FormAdMD", [](WindowSet& s) -> Form* { return s.FormAdMD; }},
    {"FormAdDS", [](WindowSet& s) -> Form* { return s.FormAdDS; }},
    {"FormAdmin", [](WindowSet& s) -> Form* { return s.FormAdmin; }},
    {"FormAdTD", [](WindowSet& s) -> Form* { return s.FormAdTD; }},
    {"FormUsEdLZ", [](WindowSet& s) -> Form* { return s.FormUsEdLZ; }},
    {"FormUsCP", [](WindowSet& s) -> Form* { return s.FormUsCP; }},
    {"FormUsOtD", [](WindowSet& s) -> Form* { return s.FormUsOtD; }},
    {"Help_Create_Obj", [](WindowSet& s) -> Form* { return s.Help_Create_Obj; }},
    {"ZaprosonCreate", [](WindowSet& s) -> Form* { return s.ZaprosonCreate; }},
    {"ZaprosOnDelete", [](WindowSet& s) -> Form* { return s.ZaprosOnDelete; }},
    {"FormUser", [](WindowSet& s) -> Form* { return s.FormUser; }},
};

// The program starts with the login window alone and builds each other
// window when it is first asked for. Built after the store has filled, a
// window shows exactly what the one built at the start shows, and its focus
// is on its first field.
TEST_F(DesktopTest, AWindowBuiltOnItsFirstUseShowsWhatOneBuiltAtTheStartShows) {
    QTemporaryDir lateFolder;
    RecordingBoxes lateBoxes;
    RecordingOpener lateOpener;
    WindowSet late(store, lateBoxes, lateOpener, lateFolder.path().toStdString());
    EXPECT_TRUE(late.Tarvin->findChildren<Form*>().isEmpty());
    EXPECT_EQ(late.FormModel.built(), nullptr);
    EXPECT_EQ(late.FormJournal.built(), nullptr);
    addSubject(QStringLiteral("Борис"), 2);
    addObject(QStringLiteral("Отчёт"), 3);
    addObject(QStringLiteral("Приказ"), 1, QStringLiteral("Отчёт"));
    for (int k = 1; k <= RightCount; ++k) store.Matrix(1, 1, k) = 1;
    // The same subject works in both sets.
    late.session.logIn(w->session.subjectName());
    w->FormUser->FormShow();
    late.FormUser->FormShow();
    for (const auto& [name, reach] : Reached) {
        const std::string className = name;
        SCOPED_TRACE(className);
        std::vector<std::string> seen[2];
        std::string focus[2];
        auto watch = [&](RecordingOpener& o, int n) {
            o.onOpen(className, [&, n](Form& f) {
                focus[n] = nameOf(showWithKeyboard(f));
                seen[n] = looks(f);
                f.hide();
            });
        };
        watch(opener, 0);
        watch(lateOpener, 1);
        w->showModal(*reach(*w));
        w->showModal(*reach(*w));
        auto builtOnes = [&] {
            return std::count_if(
                late.Tarvin->children().begin(), late.Tarvin->children().end(),
                [&](const QObject* o) { return o->objectName().toStdString() == className; });
        };
        // The workspace was built at the login, above; every other window is built now, once.
        EXPECT_EQ(builtOnes(), className == "FormUser" ? 1 : 0);
        late.showModal(*reach(late));
        late.showModal(*reach(late));
        EXPECT_EQ(builtOnes(), 1);
        ASSERT_FALSE(seen[0].empty());
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_EQ(focus[1], focus[0]);
        const auto first = std::find_if(std::begin(FirstFields), std::end(FirstFields),
                                        [&](const FirstField& f) { return className == f.className; });
        ASSERT_NE(first, std::end(FirstFields));
        EXPECT_EQ(focus[1].rfind(first->field, 0), 0u)
            << focus[1];  // a radio group's item counts as the group
    }
    EXPECT_EQ(late.Tarvin->findChildren<Form*>().size(), std::size(Reached));
    EXPECT_EQ(lateBoxes.take(), boxes.take());
}

// The caption in the title bar's bold font, with the window's icon and three
// buttons beside it, each a square as high as the bar (about one and a half
// lines of text).
int captionNeeds(const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 4 * (metrics.height() * 3 / 2);
}

TEST_F(DesktopTest, EveryWindowIsAsWideAsItsCaptionAndTitleLine) {
    w->dir = "/nonexistent";
    std::vector<QWidget*> windows{w->Tarvin.get()};
    for (Form* f : w->Tarvin->findChildren<Form*>()) windows.push_back(f);
    ASSERT_EQ(windows.size(), 17u);
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        if (auto* form = qobject_cast<Form*>(window)) {
            opener.onOpen(form->objectName().toStdString(), [](Form& f) { f.show(); });
            w->showModal(*form);
        } else {
            window->show();
        }
        boxes.take();  // the login window's box of the missing files
        EXPECT_GE(window->width(), captionNeeds(window->windowTitle()))
            << window->windowTitle().toStdString() << ": " << window->width();
        // Every text, the title line among them, is shown whole.
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window) && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            }
        }
        window->hide();
    }
    opener.take();
}

TEST_F(DesktopTest, TheEmptyLoginBoxHintsAtWhatToType) {
    // No store files: the list stays empty after the load fails.
    w->dir = "/nonexistent";
    w->Tarvin->show();
    boxes.take();
    QComboBox* box = w->Tarvin->cbName;
    ASSERT_EQ(box->count(), 0);
    const QString hint = QStringLiteral("Администратор или имя субъекта");
    EXPECT_EQ(box->lineEdit()->placeholderText(), hint);
    EXPECT_GE(box->lineEdit()->width(), box->lineEdit()->fontMetrics().horizontalAdvance(hint));
    EXPECT_EQ(box->currentText(), QString());
    // A hint only: what is typed replaces it, and logging in reads the text.
    typeText(box, QStringLiteral("Администратор"));
    w->Tarvin->Next->click();
    EXPECT_EQ(opener.take(), std::vector<std::string>{"FormAdmin"});
    w->Tarvin->RefillLoginList();
    EXPECT_EQ(itemsOf(box), (QStringList{QStringLiteral("Администратор"), QStringLiteral("Анна")}));
    EXPECT_EQ(box->currentText(), QString());
}

TEST_F(DesktopTest, TheAboutBoxTellsTheVersionAndWrapsItsText) {
    AboutBox& about = *w->About;
    opener.onOpen("About", [](Form& f) { f.show(); });
    w->showModal(about);
    opener.take();
    EXPECT_EQ(about.Version->text(), QStringLiteral("Версия " TARVIN_VERSION));
    const QString text = about.Comments->text();
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    QString words = text;
    words.replace(QChar(0xa0), QLatin1Char(' '));
    EXPECT_EQ(words,
              QStringLiteral("Учебная модель разграничения доступа: мандатное управление (четыре уровня "
                             "защиты и три категории), дискреционное управление по матрице доступа "
                             "(права r, e, w, a, c с передачей и каскадным изъятием) и список текущего "
                             "доступа над деревом объектов."));
    EXPECT_EQ(
        about.License->text(),
        QStringLiteral("Свободная программа: её можно распространять и изменять на условиях Стандартной "
                       "общественной лицензии GNU (GNU General Public License) версии 3 или любой более "
                       "поздней версии. Программа распространяется без каких-либо гарантий."));
    EXPECT_TRUE(about.License->wordWrap());
    // At the width shown, and at any other, the list of rights and the
    // passing it is granted with stay on one line.
    const QString together = QStringLiteral("права r, e, w, a, c с передачей");
    const int start = static_cast<int>(words.indexOf(together));
    ASSERT_GE(start, 0);
    const int end = start + static_cast<int>(together.size()) - 1;
    std::vector<int> widths{about.Comments->width()};
    for (int width = 260; width <= 900; width += 20) widths.push_back(width);
    for (int width : widths) {
        SCOPED_TRACE(width);
        QTextLayout layout(text, about.Comments->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        ASSERT_GT(layout.lineCount(), 0);
        EXPECT_EQ(layout.lineForTextPosition(start).lineNumber(),
                  layout.lineForTextPosition(end).lineNumber());
    }
    about.hide();
}

}  // namespace
}  // namespace tarvin::test
