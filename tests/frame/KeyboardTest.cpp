// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard across the program's windows: every button, check box and
// option has a mnemonic of its own, its text read as before; Alt and the
// letter press it; the focused control has a frame that shows; and every
// control the focus can reach has a name for a screen reader.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <map>

#include "frame/LoginWindow.h"
#include "frame/view/JournalWindow.h"
#include "frame/view/LiveView.h"
#include "tests/support/WindowTest.h"
#include "ui/Keyboard.h"
#include "user/PredictionQuestion.h"
#include "user/Workspace.h"

namespace tarvin::test {
namespace {

class KeyboardTest : public WindowTest {
protected:
    KeyboardTest() {
        w->buildEvery();
        w->FormUser->FormUsPrognoz.get();
    }
    // Every window of the program, each by its class.
    std::vector<QWidget*> windows() {
        std::vector<QWidget*> all{w->Tarvin.get(), w->FormModel.get(), w->FormJournal.get()};
        for (Form* f : w->mainWindow->findChildren<Form*>()) all.push_back(f);
        return all;
    }
    // Shown and hidden again, as a person would first see it.
    static void showOnce(QWidget* window) {
        window->show();
        QApplication::processEvents();
        window->hide();
    }
};

// The mnemonic letter of a text, lower case; nothing for none.
QString mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
        ++i;
    }
    return QString();
}

TEST(Mnemonics, TheyTakeFreeLettersAndKeepTheTexts) {
    QWidget window;
    auto* name = new QLabel(QStringLiteral("&Имя субъекта"), &window);
    name->setBuddy(new QPushButton(QStringLiteral("x"), &window));
    auto* apply = new QPushButton(QStringLiteral("Применить"), &window);
    auto* back = new QPushButton(QStringLiteral("Назад"), &window);
    auto* atomic = new QPushButton(QStringLiteral("Атомная и Военная"), &window);
    auto* also = new QPushButton(QStringLiteral("Атомная"), &window);  // "А", "т" are taken: "о"
    auto* kept = new QPushButton(QStringLiteral("&Да"), &window);
    auto* none = new QPushButton(QStringLiteral("ИП"), &window);  // every letter taken
    giveMnemonics(&window);
    EXPECT_EQ(apply->text(), QStringLiteral("&Применить"));
    EXPECT_EQ(back->text(), QStringLiteral("&Назад"));
    EXPECT_EQ(atomic->text(), QStringLiteral("&Атомная и Военная"));
    EXPECT_EQ(also->text(), QStringLiteral("А&томная"));
    EXPECT_EQ(kept->text(), QStringLiteral("&Да"));
    EXPECT_EQ(none->text(), QStringLiteral("ИП"));
    // Run again at the next showing, nothing changes.
    giveMnemonics(&window);
    EXPECT_EQ(also->text(), QStringLiteral("А&томная"));
    EXPECT_EQ(withoutMnemonic(QStringLiteral("А&томная && Co")), QStringLiteral("Атомная & Co"));
}

TEST_F(KeyboardTest, EveryButtonHasAMnemonicOfItsOwnAndReadsAsBefore) {
    for (QWidget* window : windows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The window's own controls, not those of the dialogs it is the parent of.
        const auto own = [window](const QWidget* c) { return c->window() == window; };
        std::map<QAbstractButton*, QString> before;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (own(b)) before[b] = withoutMnemonic(b->text());
        showOnce(window);
        std::map<QString, QString> taken;  // letter -> the control that has it
        std::vector<QAbstractButton*> without;
        const auto take = [&](const QString& text, const QString& who) {
            const QString letter = mnemonic(text);
            if (letter.isEmpty()) return;
            EXPECT_FALSE(taken.contains(letter)) << letter.toStdString() << ": " << who.toStdString()
                                                 << " and " << taken[letter].toStdString();
            taken[letter] = who;
        };
        for (QLabel* l : window->findChildren<QLabel*>())
            if (own(l) && l->buddy() != nullptr) take(l->text(), l->objectName());
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            if (own(g)) take(g->title(), g->objectName());
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (own(bar))
                for (QAction* a : bar->actions()) take(a->text(), a->objectName());
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!own(b) || b->text().isEmpty()) continue;
            EXPECT_EQ(withoutMnemonic(b->text()).toStdString(), before[b].toStdString());
            if (mnemonic(b->text()).isEmpty())
                without.push_back(b);
            else
                take(b->text(), b->objectName());
        }
        // A control has none only where every letter of its text is another's.
        for (QAbstractButton* b : without) {
            for (const QChar c : b->text()) {
                if (!c.isLetterOrNumber()) continue;
                EXPECT_TRUE(taken.contains(QString(c.toLower())))
                    << b->objectName().toStdString() << ": " << QString(c).toStdString() << " is free";
            }
        }
    }
}

TEST_F(KeyboardTest, AltAndTheLetterPressesTheButton) {
    PredictionWindow& p = *w->FormUser->FormUsPrognoz;
    p.show();
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    auto* refuses = p.findChild<QAbstractButton*>(QStringLiteral("item1"));
    const QString letter = mnemonic(refuses->text());
    ASSERT_FALSE(letter.isEmpty());
    EXPECT_FALSE(refuses->isChecked());
    // A Cyrillic letter is its capital's code, as the keyboard sends it.
    QTest::sendKeyEvent(QTest::Click, &p, static_cast<Qt::Key>(letter.toUpper()[0].unicode()), letter,
                        Qt::AltModifier);
    // The button is pressed as a click is, shown pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([refuses] { return refuses->isChecked(); }));
    EXPECT_TRUE(p.gbTests->isEnabled());
    p.hide();
}

// The relative luminance of a colour, as the contrast of two is measured.
double luminance(QColor c) {
    const auto part = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * part(c.redF()) + 0.7152 * part(c.greenF()) + 0.0722 * part(c.blueF());
}

TEST_F(KeyboardTest, TheFocusedControlHasAFrameThatShows) {
    showFocusFrames();
    LoginWindow& login = *w->Tarvin;
    login.show();
    login.activateWindow();
    QApplication::processEvents();
    for (QWidget* control : std::initializer_list<QWidget*>{login.Next, login.cbName}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::OtherFocusReason);  // not by a key: the frame shows all the same
        QApplication::processEvents();
        QFocusFrame* frame = nullptr;
        for (QFocusFrame* f : login.findChildren<QFocusFrame*>())
            if (f->isVisible()) frame = f;
        ASSERT_NE(frame, nullptr);
        const QRect around(frame->mapTo(&login, QPoint(0, 0)), frame->size());
        const QRect inside(control->mapTo(&login, QPoint(0, 0)), control->size());
        EXPECT_TRUE(around.contains(inside) && around != inside);
        // Its ring, against the window's background, as on a washed-out projector.
        const QImage shown = login.grab().toImage();
        const QColor drawn = shown.pixelColor(around.left(), around.center().y());
        const double a = luminance(drawn) + 0.05;
        const double b = luminance(login.palette().color(QPalette::Window)) + 0.05;
        EXPECT_GE(std::max(a, b) / std::min(a, b), 7.0) << drawn.name().toStdString();
    }
    login.hide();
}

// Every control the focus can reach, through Qt's accessibility interface:
// the names a screen reader says.
void expectNamed(QAccessibleInterface* node, std::vector<std::string>& unnamed, int depth = 0) {
    if (node == nullptr || depth > 40) return;
    const QAccessible::State state = node->state();
    if (state.focusable && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* o = node->object();
        unnamed.push_back((o ? o->objectName().toStdString() : std::string("?")) + " (" +
                          (o ? o->metaObject()->className() : "") + ")");
    }
    // The cells of a table are its rows, not controls of their own.
    if (node->role() == QAccessible::Table || node->role() == QAccessible::Tree ||
        node->role() == QAccessible::List)
        return;
    for (int i = 0; i < node->childCount(); ++i) expectNamed(node->child(i), unnamed, depth + 1);
}

TEST_F(KeyboardTest, EveryControlTheFocusReachesHasAName) {
    for (QWidget* window : windows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QApplication::processEvents();
        std::vector<std::string> unnamed;
        expectNamed(QAccessible::queryAccessibleInterface(window), unnamed);
        EXPECT_EQ(unnamed, std::vector<std::string>{});
        window->hide();
    }
}

}  // namespace
}  // namespace tarvin::test
