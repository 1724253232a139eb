// SPDX-License-Identifier: GPL-3.0-or-later
// The questions asked before something is deleted or overwritten, shown as
// the program shows them (offscreen) and answered with Enter, as a hurried
// user would: Enter answers "Нет", and nothing is changed.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "tests/admin/AdminTest.h"
#include "user/DeleteRequest.h"

namespace tarvin::test {
namespace {

// Presses Enter in every message box that comes up, on the control that has
// the keyboard focus in it, and keeps the box's text.
class EnterPresser {
public:
    EnterPresser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_) return;
            answered_ = box;
            seen.push_back(box->text().toStdString());
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &release);
        });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    QTimer timer_;
    QMessageBox* answered_ = nullptr;
};

class QuestionTest : public AdminTest {
protected:
    QuestionTest() {
        addObject(QStringLiteral("Отдел"), 3);
        addObject(QStringLiteral("Отчёт"), 2, QStringLiteral("Отдел"));
        addSubject(QStringLiteral("Петров"), 2);
        grantAll(1, 1);
    }
    // The window set as the program has it: real message boxes.
    QtMessageBoxes realBoxes;
    WindowSet real{store, realBoxes, opener, std::string()};
};

TEST_F(QuestionTest, EnterOnAQuestionBeforeADeletionOrAnOverwriteAnswersNo) {
    const QString deleteObject =
        QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты");
    struct Case {
        const char* what;
        std::function<void()> ask;
        QString question;
    };
    const Case cases[] = {
        {"the administrator deletes an object",
         [&] {
             real.showModal(*real.FormAdDO);
             choose(real.FormAdDO->ComboBox1, QStringLiteral("Отдел"));
             real.FormAdDO->Apply->click();
         },
         deleteObject},
        {"a subject deletes an object",
         [&] {
             real.showModal(*real.ZaprosOnDelete);
             choose(real.ZaprosOnDelete->DeleteObj, QStringLiteral("Отчёт"));
             real.ZaprosOnDelete->Apply->click();
         },
         deleteObject},
        {"the administrator overwrites a subject",
         [&] {
             real.showModal(*real.FormAdCS);
             typeText(real.FormAdCS->cbName, QStringLiteral("Петров"));
             real.FormAdCS->Apply->click();
         },
         QStringLiteral("Субъект уже существует! Перезаписать?")},
        {"the administrator overwrites an object",
         [&] {
             real.FormAdCO->clearName();
             real.showModal(*real.FormAdCO);
             typeText(real.FormAdCO->Edit1, QStringLiteral("Отдел"));
             real.FormAdCO->Apply->click();
         },
         QStringLiteral("Такой объект уже существует! Перезаписать? При этом удаляться наследуемые объекты")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = image(store);
        EnterPresser enter;
        c.ask();
        EXPECT_EQ(enter.seen, std::vector<std::string>{c.question.toStdString()});
        EXPECT_EQ(image(store), before);
    }
    opener.take();
}

}  // namespace
}  // namespace tarvin::test
