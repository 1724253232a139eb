// SPDX-License-Identifier: GPL-3.0-or-later
// The training mode's question before an access request: will the monitor
// grant it, and if not, which of its tests will refuse. The window only asks;
// the workspace runs the request and judges the answer given here.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "store/Prediction.h"
#include "ui/Form.h"

class MessageBoxes;

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class RadioGroup;

class PredictionWindow : public Form {
    Q_OBJECT
public:
    PredictionWindow(MessageBoxes& boxes, QWidget* mainWindow);

    // The request the next showing asks about, and the object's name as shown.
    void ask(tarvin::RequestKind kind, const QString& object);
    // The prediction "Проверить" gave at the last showing; none after "Отмена",
    // Escape or closing the window.
    const std::optional<tarvin::Prediction>& prediction() const { return prediction_; }

    QLabel* lZapros;
    RadioGroup* rgPrognoz;
    QGroupBox* gbTests;
    // One box for each test, in the order of RefusalTests; only the tests the
    // request can run are shown.
    std::array<QCheckBox*, tarvin::RefusalTests.size()> testBoxes{};
    QPushButton* Check;
    QPushButton* Cancel;

public slots:
    void FormShow() override;

private slots:
    void CheckClick();
    void CancelClick();

private:
    void followChoice();

    tarvin::RequestKind kind_ = tarvin::RequestKind::Read;
    QString object_;
    std::optional<tarvin::Prediction> prediction_;
    MessageBoxes& boxes_;
};
