// SPDX-License-Identifier: GPL-3.0-or-later
// The login window, the program's main window: it loads the store when first
// shown, logs the administrator or a subject in, and saves the store when it
// closes or the session ends.
#pragma once

#include <QMainWindow>

#include "store/Store.h"

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QAction;

struct Windows;

class TTarvin : public QMainWindow {
    Q_OBJECT
public:
    explicit TTarvin(Windows& w);

    QMenuBar* MainMenu1;
    QAction* About1;
    QAction* Model1;    // opens the live view of the model
    QAction* Journal1;  // opens the journal window
    QLabel* Label1;
    QComboBox* cbName;
    QPushButton* Next;
    QPushButton* Close1;

public slots:
    // Clears the name box and lists "Администратор" and every subject.
    void RefillLoginList();
    // Loads the store and fills the login list; runs once, at the first showing.
    void FormShow();

public:
    // The session ends without anyone at the screen (a signal, the session
    // manager): the store is saved and the save journalled without a box,
    // and every event loop ends. Returns the save; later calls do nothing.
    tarvin::SaveResult EndSession();

private slots:
    void NextClick();
    void Close1Click();
    void About1Click();
    void Model1Click();
    void Journal1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Saves the store; false (the window stays) when the save failed.
    bool FormClose();

    Windows& w;
    bool shown_ = false;
    bool ending_ = false;
};
