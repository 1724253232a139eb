/*
 * Lets the current subject choose a new current level no higher than its base level. FormShow
 * rebuilds the list at each opening, and Button2Click turns the chosen index back into a level.
 * The new level is written to the subject's record and to the label in the user window, and the
 * window closes whether or not the change was allowed.
 */
#include "fmUsELZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "RadioGroup.h"
#include "Windows.h"
#include "fmUsMenu.h"

using namespace tarvin;

TFormUsEdLZ::TFormUsEdLZ(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsEdLZ"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));

    Label1 = new QLabel(QStringLiteral("Выберете новый текущий уровень доступа"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    rgTekLev = new RadioGroup(QStringLiteral("Новый текущий уровень"), this);
    rgTekLev->setObjectName(QStringLiteral("rgTekLev"));
    Button1 = new QPushButton(QStringLiteral("Назад"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Применить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(rgTekLev);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormUsEdLZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormUsEdLZ::Button2Click);
}

void TFormUsEdLZ::FormShow() {
    const int u = w.FormUser->CurrentSubject();
    // Without a subject the base counts as 0, which leaves just the lowest level in the list.
    const int base = u == 0 ? 0 : w.store.Subject(u).BaseLev;
    QStringList items{QStringLiteral("Несекретно")};
    // Items are added in level order without gaps, because index + 1 must equal the level. A base
    // level of 3 gives three items, and picking index 2 asks for level 3.
    if (base > 1) items << QStringLiteral("Конфидененциально");
    if (base > 2) items << QStringLiteral("Секретно");
    if (base > 3) items << QStringLiteral("Совершенно Секретно");
    rgTekLev->setItems(items);
    rgTekLev->setItemIndex(0);
}

void TFormUsEdLZ::Button1Click() { close(); }

void TFormUsEdLZ::Button2Click() {
    const int u = w.FormUser->CurrentSubject();
    // With nothing selected the index is -1 and the level 0, which the test below turns down.
    const int level = rgTekLev->itemIndex() + 1;
    if (u != 0 && level >= 1 && CheckLevelChange(w.store, u, level)) {
        TSubjectRec& s = w.store.Subject(u);
        // Compares with the old level, so the message must be chosen before the record is
        // overwritten.
        w.boxes.information(s.TekLev == level ? QStringLiteral("Текущий уровень защиты не изменён!")
                                              : QStringLiteral("Текущий уровень защиты изменён!"));
        s.TekLev = level;
        static const QString texts[] = {QStringLiteral("Несекретно"), QStringLiteral("Конфидененциально"),
                                        QStringLiteral("Секретно"), QStringLiteral("Совершенно секретно")};
        // The array has four texts; the test keeps the index within it.
        if (level <= 4) w.FormUser->lTekLev->setText(texts[level - 1]);
    } else {
        w.boxes.error(QStringLiteral("Изменение текущего уровня зашиты невозможно!"));
    }
    close();
}
