// SPDX-License-Identifier: GPL-3.0-or-later
// The logged-in subject's workspace: who the subject is, the chosen object with
// the subject's rights on it, and the nine user options. The four access
// requests and the control gate run here; the other options open their windows.
//
// Who works and the chosen object are the session's: the workspace
// shows them and sets the choice, and the windows opened from here read the
// session, never this window's fields.
//
// In the training mode each request first asks the subject for a prediction
// of the monitor's answer (PredictionWindow), then runs as always and tells how
// the prediction fared; the session keeps the score.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "store/Prediction.h"
#include "store/Store.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Lazy.h"

class Session;
class Recorder;
class MessageBoxes;
class Opener;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class RadioGroup;
class PredictionWindow;

class Workspace : public Form, public RightBoxMembers {
    Q_OBJECT
public:
    Workspace(tarvin::Store& store, Session& session, Recorder& recorder, MessageBoxes& boxes, Opener& opener,
              QWidget* mainWindow);

    // The session's subject and chosen object, as Session tells them.
    int currentSubject() const;
    std::string currentSubjectName() const;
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
    QCheckBox* chbTraining;  // "Тренировка": a prediction before each request
    QLabel* lPrognoz;        // the score, shown while the mode is on
    QPushButton* Apply;
    QPushButton* Back;
    // The prediction window, built the first time the mode asks.
    Lazy<PredictionWindow> FormUsPrognoz;

public slots:
    void FormShow() override;

private slots:
    void cbNamObjChange();
    void ApplyClick();
    void BackClick();

protected:
    // The session is working while the workspace is open.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void request(tarvin::RequestKind kind);
    // The boxes of the monitor's answer, as they are with or without training.
    void showAnswer(const tarvin::RequestResult& r);
    // The subject's prediction for the request; none when it was cancelled.
    std::optional<tarvin::Prediction> askPrediction(tarvin::RequestKind kind, int obj);
    void judgePrediction(const tarvin::Prediction& expected, const tarvin::RequestResult& r);
    void showScore();
    void controlGate();
    // Remembers `slot` (0 for none) as the selected object.
    void select(int slot);
    void showObject(int slot);

    // The session's notices while this window lives.
    tarvin::Connection levelSet_, scoreSet_;
    tarvin::Store& store_;
    Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
    Opener& opener_;
};
