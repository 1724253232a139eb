// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes, shown for real (offscreen) and answered from a timer.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "admin/CreateSubject.h"
#include "frame/LoginWindow.h"
#include "frame/view/JournalWindow.h"
#include "frame/view/LiveView.h"
#include "tests/support/WindowTest.h"
#include "ui/Boxes.h"

namespace tarvin::test {
namespace {

struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
};

// Runs `show`, and once the box is up records it and lets `act` answer it.
Seen showAndAnswer(const std::function<void()>& show, const std::function<void(QMessageBox&)>& act) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return;
        }
        seen.icon = box->icon();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        act(*box);
    });
    show();
    return seen;
}

void clickText(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(QtMessageBoxes, EachKindHasItsIconAndRussianButtons) {
    QtMessageBoxes boxes;
    const QString ok = QStringLiteral("ОК");
    struct Row {
        std::function<void(const QString&)> show;
        QMessageBox::Icon icon;
    };
    const Row rows[] = {
        {[&](const QString& t) { boxes.error(t); }, QMessageBox::Critical},
        {[&](const QString& t) { boxes.warning(t); }, QMessageBox::Warning},
        {[&](const QString& t) { boxes.information(t); }, QMessageBox::Information},
    };
    for (const Row& row : rows) {
        const Seen seen = showAndAnswer([&] { row.show(QStringLiteral("Текст  окна ")); },
                                        [&](QMessageBox& box) { clickText(box, ok); });
        EXPECT_EQ(seen.icon, row.icon);
        EXPECT_EQ(seen.text, QStringLiteral("Текст  окна "));
        EXPECT_EQ(seen.buttons, QStringList{ok});
    }
}

TEST(QtMessageBoxes, AQuestionHasYesAndNoAndClosingItAnswersNo) {
    QtMessageBoxes boxes;
    const QString question = QStringLiteral("Перезаписать?");
    Answer answer = Answer::Closed;
    Seen seen = showAndAnswer([&] { answer = boxes.askYesNo(question); },
                              [](QMessageBox& box) { clickText(box, QStringLiteral("Да")); });
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.text, question);
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Да")));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Нет")));

    seen = showAndAnswer([&] { answer = boxes.askYesNo(question); },
                         [](QMessageBox& box) { clickText(box, QStringLiteral("Нет")); });
    EXPECT_EQ(answer, Answer::No);

    // The close box and Escape count as "Нет": nothing is ever done on a box
    // the user only closed.
    seen = showAndAnswer([&] { answer = boxes.askYesNo(question); }, [](QMessageBox& box) { box.close(); });
    EXPECT_EQ(answer, Answer::No);
}

TEST(QtMessageBoxes, OnceTheSessionHasEndedNoBoxIsShownAndNoQuestionIsYes) {
    QtMessageBoxes boxes;
    boxes.sessionEnded();
    int shown = 0;
    // A box that did come up is counted and answered "Да", so that the test ends.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            for (QAbstractButton* b : box->buttons())
                if (b->text() != QStringLiteral("Нет")) b->click();
        }
    });
    watch.start(10);
    boxes.error(QStringLiteral("Ошибка"));
    boxes.information(QStringLiteral("Сообщение"));
    EXPECT_EQ(boxes.askYesNo(QStringLiteral("Хотите удалить объект?")), Answer::Closed);
    EXPECT_EQ(shown, 0);
}

// Real boxes over the real windows: a box blocks the window that asked and
// those under it, while the live view and the journal window are activated,
// scrolled, zoomed and typed into.
class BoxOverViewsTest : public WindowTest {
protected:
    BoxOverViewsTest() : set(store, real, exec, viewsFolder.path().toStdString()) {}
    void TearDown() override {
        set.FormModel->close();
        set.FormJournal->close();
        set.Tarvin->hide();  // closing it would save and say so in a real box
    }
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTemporaryDir viewsFolder;
    QtMessageBoxes real;
    ExecOpener exec;
    WindowSet set;
};

TEST_F(BoxOverViewsTest, TheViewsTakeInputWhileABoxIsUpAndTheWindowThatAskedDoesNot) {
    addSubject(QStringLiteral("Анна"), 2);
    addSubject(QStringLiteral("Борис"), 2);
    for (int j = 1; j <= MaxObjects; ++j)
        addObject(QStringLiteral("Объект %1").arg(j), 1,
                  j == 1 ? QString() : QStringLiteral("Объект %1").arg(j - 1));
    set.record(
        JournalEntry{"\"Анна\"", Act::Read, "\"Объект 1\"", Verdict::Refused, "нет права r в матрице"});
    set.record(JournalEntry{"\"Борис\"", Act::Read, "\"Объект 1\"", Verdict::Granted, ""});
    // On disk, so that the login window's start shows no box of its own.
    ASSERT_TRUE(SaveStore(store, viewsFolder.path().toStdString()).ok);
    activate(*set.Tarvin);
    LiveView& model = *set.FormModel;
    JournalWindow& journal = *set.FormJournal;
    activate(model);
    activate(journal);
    CreateSubjectWindow& cs = *set.FormAdCS;

    // The login window asks (a name nobody bears), and a dialog over it asks
    // (a subject without a name): each box is modal to the window that asked.
    struct Asker {
        const char* name;
        QWidget* window;
        QString text;
        std::function<void()> ask;
    };
    const Asker askers[] = {
        {"the login window", set.Tarvin.get(), QStringLiteral("Введите зарегистрированное имя!"),
         [&] {
             activate(*set.Tarvin);
             set.Tarvin->Next->click();
         }},
        {"a dialog", &cs, QStringLiteral("Введите имя субъекта!"),
         [&] {
             QTimer::singleShot(0, &cs, [&] {
                 activate(cs);
                 cs.Apply->click();
                 cs.reject();
             });
             set.showModal(cs);
         }},
    };
    for (const Asker& asker : askers) {
        SCOPED_TRACE(asker.name);
        int zoom = model.font().pointSize();
        bool ran = false;
        // Once the box is up.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            watch.stop();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            EXPECT_EQ(box->text(), asker.text);
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            EXPECT_EQ(box->parentWidget(), asker.window);
            // The window that asked, and the login window under it, take no key.
            set.Tarvin->cbName->setFocus();
            QTest::keyClick(set.Tarvin->windowHandle(), Qt::Key_A);
            EXPECT_TRUE(set.Tarvin->cbName->currentText().isEmpty());
            cs.cbName->setFocus();
            QTest::keyClick(cs.windowHandle(), Qt::Key_A);
            EXPECT_TRUE(cs.cbName->currentText().isEmpty());

            // The live view is activated, chooses, scrolls and zooms.
            model.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&model));
            QWindow* view = model.windowHandle();
            model.cbSubject->setFocus();
            model.cbSubject->setCurrentIndex(0);
            ASSERT_EQ(model.cbSubject->currentText(), QStringLiteral("Анна"));
            QTest::keyClick(view, Qt::Key_Down);
            EXPECT_EQ(model.cbSubject->currentText(), QStringLiteral("Борис"));
            model.tvObjects->setFocus();
            QScrollBar* bar = model.tvObjects->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            QTest::keyClick(view, Qt::Key_Home);
            EXPECT_EQ(bar->value(), 0);
            QTest::keyClick(view, Qt::Key_End);
            EXPECT_EQ(bar->value(), bar->maximum());
            QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
            EXPECT_EQ(model.font().pointSize(), zoom + 1);
            QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);

            // The journal window is activated and its search takes a text.
            journal.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&journal));
            QTest::keyClick(journal.windowHandle(), Qt::Key_F, Qt::ControlModifier);
            EXPECT_EQ(journal.focusWidget(), journal.edFind);
            journal.edFind->clear();
            for (Qt::Key k : {Qt::Key_R, Qt::Key_E, Qt::Key_J}) QTest::keyClick(journal.windowHandle(), k);
            EXPECT_EQ(journal.edFind->text(), QStringLiteral("rej"));
            EXPECT_EQ(journal.rowCount(), 0);
            journal.edFind->clear();
            ran = true;
            // The box is still up, and its button answers it.
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            box->buttons().front()->click();
        });
        watch.start(20);
        QTimer::singleShot(30000, [] {  // never a hang
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
        });
        asker.ask();
        EXPECT_TRUE(ran);
    }
}

}  // namespace
}  // namespace tarvin::test
