// SPDX-License-Identifier: GPL-3.0-or-later
// Giving up a current access: lists every subject's live accesses and releases
// one of the current subject's own.
#pragma once

#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Session;
class Recorder;
class MessageBoxes;

class QComboBox;
class QLabel;
class QPushButton;

class ReleaseAccessWindow : public Form {
    Q_OBJECT
public:
    ReleaseAccessWindow(tarvin::Store& store, const Session& session, Recorder& recorder, MessageBoxes& boxes,
                        QWidget* mainWindow);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label8;
    QComboBox* cbTekDostup;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();
    void Button2Click();

private:
    void listLines();
    tarvin::Store& store_;
    const Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
