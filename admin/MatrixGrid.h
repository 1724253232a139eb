// SPDX-License-Identifier: GPL-3.0-or-later
// The whole access matrix as a read-only grid of letters: one row per subject,
// one column per object, in slot order, free slots left out. The subject and
// object names stand in the grid's header sections (its fixed column and row).
#pragma once

#include <array>
#include <cstdint>

#include "store/Records.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace tarvin {
struct Store;
}

class QLabel;
class QPushButton;
class QTableWidget;
class ViewZoom;

class MatrixWindow : public Form {
    Q_OBJECT
public:
    MatrixWindow(const tarvin::Store& store, QWidget* mainWindow);

    QLabel* Label1;
    QTableWidget* sgMatrix;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Button1;
    ViewZoom* zoom;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();

private:
    void fitGrid();
    const tarvin::Store& store_;
};
