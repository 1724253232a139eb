// SPDX-License-Identifier: GPL-3.0-or-later
// The whole access matrix as a read-only grid of letters: one row per subject,
// one column per object, in slot order, free slots left out. The subject and
// object names stand in the grid's header sections (its fixed column and row).
#pragma once

#include <array>
#include <cstdint>

#include "store/Records.h"
#include "ui/Form.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The text of one grid cell: for the rights r, e, w, a, c in order the right's
// letter or a blank, then one more blank for every right granted (any byte but
// 0 grants). So a cell is 5 to 10 characters long.
QString cellText(const std::array<std::uint8_t, tarvin::RightCount>& rights);

class TFormAdMD : public Form {
    Q_OBJECT
public:
    explicit TFormAdMD(Windows& w);

    QLabel* Label1;
    QTableWidget* sgMatrix;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Button1;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();

private:
    void fitGrid();
};
