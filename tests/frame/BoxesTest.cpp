// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes, shown for real (offscreen) and answered from a timer.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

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

}  // namespace
}  // namespace tarvin::test
