// SPDX-License-Identifier: GPL-3.0-or-later
// Showing and setting the five rights of one subject on one object, written
// without any test and touching nothing else.
#pragma once

#include "ui/Controls.h"
#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Recorder;
class MessageBoxes;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class MatrixCellWindow : public Form, public RightBoxMembers {
    Q_OBJECT
public:
    MatrixCellWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes, QWidget* mainWindow);

    QLabel* Label3;
    QLabel* Label2;
    QComboBox* cbSub;
    QLabel* Label1;
    QComboBox* cbObj;
    QGroupBox* GroupBox1;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void cbSubChange();
    void cbObjChange();
    void ApplyClick();
    void BackClick();

private:
    void showCell();
    // The first slot of each table whose name equals the box's text, free slots
    // included (so an empty text finds the first free slot); 0 when none does.
    int objectSlot() const;
    int subjectSlot() const;
    tarvin::Store& store_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
