// SPDX-License-Identifier: GPL-3.0-or-later
// The logged-in subject's workspace: who the subject is, the chosen object with
// the subject's rights on it, and the nine user options. The four access
// requests and the control gate run here; the other options open their windows.
//
// The current subject is never stored: every handler, here and in the windows
// opened from here, finds it anew from the caption of eUsName. The selected
// object is the one piece of state the workspace keeps, for the whole run.
#pragma once

#include <QString>
#include <string>

#include "store/Store.h"
#include "ui/Controls.h"
#include "ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class RadioGroup;

class TFormUser : public Form, public RightBoxMembers {
    Q_OBJECT
public:
    explicit TFormUser(Windows& w);

    // The subject whose name the caption of eUsName holds (first match over
    // all ten slots), or 0.
    int currentSubject() const;
    // The caption of eUsName as store bytes (empty when it cannot be stored).
    std::string currentSubjectName() const;
    // The selected object's slot, or 0 when none is selected or the object
    // chosen has gone from its slot since.
    int selectedObject() const;

    QLabel* Label1;
    QLabel* eUsName;
    QLabel* Label4;
    QLabel* lBaseLev;
    QLabel* Label3;
    QLabel* lTekLev;
    QGroupBox* GroupBox1;
    QCheckBox* Sub_CheckBox1;
    QCheckBox* Sub_CheckBox2;
    QCheckBox* Sub_CheckBox3;
    QLabel* Label2;
    QComboBox* cbNamObj;
    QLabel* Label5;
    QLabel* Lev;
    QGroupBox* GroupBox2;
    QCheckBox* Obj_CheckBox1;
    QCheckBox* Obj_CheckBox2;
    QCheckBox* Obj_CheckBox3;
    QGroupBox* gbPrava;
    RadioGroup* UserOption;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void cbNamObjChange();
    void ApplyClick();
    void BackClick();

private:
    void request(tarvin::RequestKind kind);
    void controlGate();
    // Remembers `slot` (0 for none) as the selected object.
    void select(int slot);
    void showObject(int slot);

    int selected_ = 0;
    // The name the selected slot held when it was chosen: a slot freed or
    // reused since no longer holds the object the user chose.
    std::string selectedName_;
};
