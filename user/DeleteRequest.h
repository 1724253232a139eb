// SPDX-License-Identifier: GPL-3.0-or-later
// A subject's request to delete an object, with its whole subtree, below an
// object it currently writes to.
#pragma once

#include "store/Store.h"
#include "ui/Form.h"

class Session;
class Recorder;
class MessageBoxes;

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class DeleteRequestWindow : public Form {
    Q_OBJECT
public:
    DeleteRequestWindow(tarvin::Store& store, const Session& session, Recorder& recorder, MessageBoxes& boxes,
                        QWidget* mainWindow);

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* DeleteObj;
    QLabel* Label3;
    QPlainTextEdit* Memo1;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void DeleteObjChange();
    void ApplyClick();
    void BackClick();

private:
    void fillChoices();

    tarvin::DescendantList descendants_{};
    tarvin::Store& store_;
    const Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
