// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/PredictionQuestion.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/Words.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/RadioGroup.h"

using namespace tarvin;

namespace {

// "чтение объекта «Приказ»": the request as the question names it.
QString requestWords(RequestKind kind, const QString& object) {
    // The wording holds a place marker that arg replaces with the object's name. The name is
    // inserted last, so a percent sign in it is not expanded.
    return QString::fromUtf8(WordsOf(kind).asked).arg(object);
}

// The radio group's second item; the first predicts a grant.
constexpr int Refuses = 1;

// The control name of each test's box, in the order of RefusalTests.
const char* boxName(RefusalTest t) {
    // The switch has no default, so a compiler can warn when a new test lacks a name; the return
    // after it serves values outside the enumeration.
    switch (t) {
        case RefusalTest::Matrix:
            return "chbMatrix";
        case RefusalTest::Categories:
            return "chbCategories";
        case RefusalTest::BaseLevel:
            return "chbBaseLevel";
        case RefusalTest::CurrentLevel:
            return "chbCurrentLevel";
        case RefusalTest::FullList:
            return "chbFullList";
    }
    return "chbTest";
}

}  // namespace

PredictionWindow::PredictionWindow(MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), boxes_(boxes) {
    setObjectName(QStringLiteral("FormUsPrognoz"));
    setWindowTitle(QStringLiteral("Ваш прогноз"));

    lZapros = label(this, QStringLiteral("lZapros"), QString());
    // An object's name is shown as typed, even one that reads like markup.
    lZapros->setTextFormat(Qt::PlainText);
    rgPrognoz = radioGroup(this, QStringLiteral("rgPrognoz"), QStringLiteral("Ответ монитора"),
                           {QStringLiteral("Монитор разрешит"), QStringLiteral("Монитор откажет")});

    gbTests = new QGroupBox(QStringLiteral("Какие проверки откажут"), this);
    gbTests->setObjectName(QStringLiteral("gbTests"));
    auto* tests = new QVBoxLayout(gbTests);
    for (std::size_t i = 0; i < RefusalTests.size(); ++i) {
        // A box's position in testBoxes equals its test's position in RefusalTests. FormShow and
        // CheckClick rely on this to get from a test to its box.
        auto* box = new QCheckBox(QString::fromUtf8(TestWords(RefusalTests[i])), gbTests);
        box->setObjectName(QString::fromLatin1(boxName(RefusalTests[i])));
        tests->addWidget(box);
        testBoxes[i] = box;
    }

    Check = button(this, QStringLiteral("Check"), QStringLiteral("Проверить"));
    Check->setDefault(true);
    Cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("Отмена"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lZapros);
    layout->addWidget(rgPrognoz);
    layout->addWidget(gbTests);
    layout->addLayout(buttonRow({Check, Cancel}));

    // The tests are asked for only while a refusal is predicted.
    auto* refuses = rgPrognoz->findChild<QAbstractButton*>(QStringLiteral("item%1").arg(Refuses));
    // Toggled fires on selecting and on leaving the refusal item, so the group of tests is both
    // enabled and disabled through this connection.
    connect(refuses, &QAbstractButton::toggled, this, &PredictionWindow::followChoice);
    connect(Check, &QPushButton::clicked, this, &PredictionWindow::CheckClick);
    connect(Cancel, &QPushButton::clicked, this, &PredictionWindow::CancelClick);
}

void PredictionWindow::ask(RequestKind kind, const QString& object) {
    // Only stores the request. The controls change in FormShow, so ask must be called before the
    // window is shown.
    kind_ = kind;
    object_ = object;
}

void PredictionWindow::FormShow() {
    // Cleared first, so leaving without a valid answer cannot return the prediction of an earlier
    // showing.
    prediction_.reset();
    lZapros->setText(QStringLiteral("Запрос: ") + requestWords(kind_, object_));
    const std::vector<RefusalTest> runs = TestsOf(kind_);
    for (std::size_t i = 0; i < RefusalTests.size(); ++i) {
        testBoxes[i]->setChecked(false);
        // Boxes for tests this kind of request does not run are hidden, and all are unticked so
        // that no earlier guess carries over.
        testBoxes[i]->setVisible(std::find(runs.begin(), runs.end(), RefusalTests[i]) != runs.end());
    }
    // No answer is chosen for the student: Enter straight through would
    // record a guess nobody made.
    rgPrognoz->setItemIndex(-1);
    // Called directly because toggled fires only on a change: at a first showing the refusal item
    // was never selected, and the group would stay enabled.
    followChoice();
}

void PredictionWindow::followChoice() { gbTests->setEnabled(rgPrognoz->itemIndex() == Refuses); }

void PredictionWindow::CheckClick() {
    // An index of -1 means nothing is selected yet. The window stays open after the warning.
    if (rgPrognoz->itemIndex() < 0) {
        boxes_.warning(QStringLiteral("Выберите ответ монитора: «Монитор разрешит» или «Монитор откажет»."));
        return;
    }
    Prediction p;
    p.granted = rgPrognoz->itemIndex() != Refuses;
    if (!p.granted) {
        // Only the tests of this request are read, each through its position in RefusalTests: the
        // third test there uses testBoxes[2]. When a grant is predicted the loop is skipped, so
        // ticks left in the disabled group do not count.
        for (const RefusalTest t : TestsOf(kind_)) {
            const auto i = static_cast<std::size_t>(std::find(RefusalTests.begin(), RefusalTests.end(), t) -
                                                    RefusalTests.begin());
            p.refusedBy.set(t, testBoxes[i]->isChecked());
        }
        if (p.refusedBy.empty()) {
            boxes_.warning(
                QStringLiteral("Отметьте проверки, по которым монитор откажет, или выберите "
                               "«Монитор разрешит»."));
            return;
        }
    }
    // Stored only after both checks have passed and before accept ends the dialog, so the caller
    // finds either a complete answer or none.
    prediction_ = p;
    accept();
}

// Leaves prediction_ empty, as FormShow set it.
void PredictionWindow::CancelClick() { reject(); }
