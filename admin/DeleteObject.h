// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting an object with all its descendants and their rights; choosing a
// name shows the object's parent and descendants first.
#pragma once

#include "store/Store.h"
#include "ui/Form.h"

class Recorder;
class MessageBoxes;

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class DeleteObjectWindow : public Form {
    Q_OBJECT
public:
    DeleteObjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes, QWidget* mainWindow);

    QLabel* Label3;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QCheckBox* chbKoren;
    QLabel* Label2;
    QLabel* lDadObj;
    QLabel* Label4;
    QPlainTextEdit* Memo1;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void ComboBox1Change();
    void ApplyClick();
    void BackClick();

private:
    tarvin::DescendantList descendants_;
    tarvin::Store& store_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
