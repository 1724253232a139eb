// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/ChangeLevel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/RadioGroup.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/UserCommon.h"

using namespace tarvin;

// Lets the logged-in subject pick a new current level from those its clearance allows. FormShow()
// rebuilds the list from the subject's base level; the apply button's handler turns the chosen
// position into a level, has ChangeCurrentLevel() decide, records the decision, tells the outcome
// and closes. Both look the subject up anew through the session, so no slot number is kept between
// them.
ChangeLevelWindow::ChangeLevelWindow(tarvin::Store& store, Session& session, Recorder& recorder,
                                     MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), store_(store), session_(session), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormUsEdLZ"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Выберете новый текущий уровень доступа"));
    // Its items depend on the subject's clearance and are set at every showing.
    rgTekLev = radioGroup(this, QStringLiteral("rgTekLev"), QStringLiteral("Новый текущий уровень"), {});
    Button1 = backButton(this, QStringLiteral("Button1"));
    Button2 = applyButton(this, QStringLiteral("Button2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(rgTekLev);
    layout->addLayout(buttonRow({Button2, Button1}));

    connect(Button1, &QPushButton::clicked, this, &ChangeLevelWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ChangeLevelWindow::Button2Click);
}

void ChangeLevelWindow::FormShow() {
    const int sub = session_.subject(store_);
    // Without a subject the base counts as 0, slot 0 is not read, and the list keeps its first
    // item alone.
    const int base = sub == 0 ? 0 : store_.Subject(sub).BaseLev;
    // The fourth item is written with a capital С here, unlike the label.
    QStringList items{QStringLiteral("Несекретно")};
    // The items stay in level order without gaps, because the handler reads a level from the
    // position: base 3 gives three items, at positions 0 to 2 for levels 1 to 3.
    if (base > 1) items << QStringLiteral("Конфидененциально");
    if (base > 2) items << QStringLiteral("Секретно");
    if (base > 3) items << QStringLiteral("Совершенно Секретно");
    rgTekLev->setItems(items);
    // The lowest level is preselected, whatever the current one is.
    rgTekLev->setItemIndex(0);
}

void ChangeLevelWindow::Button1Click() { close(); }

void ChangeLevelWindow::Button2Click() {
    const int sub = session_.subject(store_);
    const int level = rgTekLev->itemIndex() + 1;
    // Stays so when the subject is no longer found: nothing is journalled and the error box is
    // shown.
    LevelChange change = LevelChange::Refused;
    if (sub != 0) {
        const LevelChangeResult r = ChangeCurrentLevel(store_, sub, level);
        recorder_.record(LevelEntry(store_, r));
        change = r.change;
    }
    if (change != LevelChange::Refused) {
        boxes_.information(change == LevelChange::Unchanged
                               ? QStringLiteral("Текущий уровень защиты не изменён!")
                               : QStringLiteral("Текущий уровень защиты изменён!"));
        // Told for an unchanged level too, with the level that was asked for.
        session_.levelSet(level);
    } else {
        boxes_.error(QStringLiteral("Изменение текущего уровня зашиты невозможно!"));
    }
    close();
}
