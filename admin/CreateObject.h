// SPDX-License-Identifier: GPL-3.0-or-later
// Creating an object, as a root or under a named parent, or overwriting one of
// the same name after a question: the old object goes with all its
// descendants and their rights.
#pragma once

#include "store/Store.h"
#include "ui/Form.h"

class Recorder;
class MessageBoxes;
class Opener;

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

class RadioGroup;

class CreateObjectWindow : public Form {
    Q_OBJECT
public:
    CreateObjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes, Opener& opener,
                       QWidget* mainWindow);

    // Empties the name field before a showing. The change handler runs even
    // when the field was empty already, as it does for every emptying.
    void clearName();

    QMenuBar* MainMenu1;
    QAction* N1;
    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QComboBox* cbDadObj;
    QCheckBox* chbKoren;
    RadioGroup* RadioGroup1;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void Edit1Change();
    void chbKorenClick();
    void ApplyClick();
    void BackClick();
    void N1Click();

private:
    void showDefaults();
    void fillParents();
    tarvin::Store& store_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
    Opener& opener_;
};
