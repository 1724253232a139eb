/*
 * Offers a menu of seven administrator tasks and opens the window for the chosen one. The
 * constructor builds the radio group and two buttons; Apply maps the selected index to a window
 * held by Windows and hands it to showModal. Back refills the login list before it closes the
 * menu.
 */
#include "Unit3.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Controls.h"
#include "RadioGroup.h"
#include "Windows.h"
#include "fmACO.h"
#include "fmACS.h"
#include "fmADO.h"
#include "fmADS.h"
#include "fmAEMD.h"
#include "fmAMD.h"
#include "fmATD.h"

using namespace tarvin;

TFormAdmin::TFormAdmin(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdmin"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));

    // The order of these captions is tied to ApplyClick, which switches on the index counted from
    // 0: the third caption, deleting a subject, is index 2 and opens FormAdDS. A caption moved or
    // inserted here needs its case changed as well.
    AdminOption =
        radioGroup(this, QStringLiteral("AdminOption"), QStringLiteral("               Опции администратора"),
                   {QStringLiteral("создание субъекта"), QStringLiteral("создание объекта"),
                    QStringLiteral("удаление субъекта"), QStringLiteral("удаление объекта"),
                    QStringLiteral("изменение прав доступа"), QStringLiteral("просмотр матрицы доступа"),
                    QStringLiteral("показать список текущего доступа")});

    Apply = applyButton(this, QStringLiteral("Apply"));
    Back = backButton(this, QStringLiteral("Back"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdminOption);
    layout->addLayout(buttonRow({Apply, Back}));
    // The layout holds the window at the size its contents ask for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Apply, &QPushButton::clicked, this, &TFormAdmin::ApplyClick);
    connect(Back, &QPushButton::clicked, this, &TFormAdmin::BackClick);
}

void TFormAdmin::ApplyClick() {
    switch (AdminOption->itemIndex()) {
        case 0:
            w.showModal(*w.FormAdCS);
            break;
        case 1:
            w.showModal(*w.FormAdCO);
            break;
        case 2:
            w.showModal(*w.FormAdDS);
            break;
        case 3:
            w.showModal(*w.FormAdDO);
            break;
        case 4:
            w.showModal(*w.FormAdEMD);
            break;
        case 5:
            w.showModal(*w.FormAdMD);
            break;
        case 6:
            w.showModal(*w.FormAdTD);
            break;
        default:
            break;  // nothing selected
    }
}

void TFormAdmin::BackClick() {
    // Subjects created or deleted here appear in, or leave, the login list.
    w.refillLoginList();
    close();
}
