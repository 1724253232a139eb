// SPDX-License-Identifier: GPL-3.0-or-later
// The login window, the program's main window: it loads the store when first
// shown, logs the administrator or a subject in, and saves the store when it
// closes or the session ends.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "store/FolderLock.h"
#include "store/Journal.h"
#include "store/Platform.h"
#include "store/Store.h"

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QAction;

struct Windows;

// What the start reads of its folder before the login window can be used: a
// save that a kill or a power cut interrupted finished, or undone, so that the
// three files are from one save; the store files loaded; the start's journal
// entry, with the files' digest; the names of the login list.
struct StartRead {
    tarvin::RecoverResult recovered;
    // The journal's line for a save that a crash cut short, before the start's own.
    std::optional<tarvin::JournalEntry> recovery;
    tarvin::LoadResult loaded;
    tarvin::JournalEntry entry;
    QStringList names;  // "Администратор" and every subject, for a store that loaded
};
// Reads `dir` into `store`, in that order.
StartRead ReadStart(tarvin::Store& store, const std::string& dir);

// The start's reading on a thread of its own, begun at once on another
// processor: the folder's lock taken, and only then, when it was, ReadStart.
// The files may wait for the disk and the digest hashes every file; meanwhile
// the login window is built, which touches neither the folder nor the store. Nothing else
// touches the store, nor listens to its changes (the load tells them), until
// the login window's first showing, which waits for the reading; the lock is
// held for as long as this object lives.
class StartReading {
public:
    StartReading(tarvin::Store& store, std::string dir);
    ~StartReading();
    StartReading(const StartReading&) = delete;
    StartReading& operator=(const StartReading&) = delete;

    // Waits for the lock; nothing of the folder is read when it was not taken.
    const tarvin::LockResult& locked();
    // Waits for the whole reading, after a lock taken.
    StartRead read();

private:
    void run();
    void join();

    tarvin::Store& store_;
    std::string dir_;
    tarvin::FolderLock lock_;
    tarvin::LockResult locked_;
    std::promise<void> lockTaken_;
    std::future<void> lockReady_;
    std::optional<StartRead> read_;
    // What the thread threw, thrown again where its result is asked for.
    std::exception_ptr lockFailed_, readFailed_;
    tarvin::sys::Thread thread_;
    bool started_ = false;
};

class LoginWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LoginWindow(Windows& w);

    QMenuBar* MainMenu1;
    QAction* About1;
    QAction* Model1;    // opens the live view of the model
    QAction* Journal1;  // opens the journal window
    QAction* Submit1;   // writes the folder's work into one .zip to hand in
    QLabel* Label1;
    QComboBox* cbName;
    QPushButton* Next;
    QPushButton* Close1;

public slots:
    // Clears the name box and lists "Администратор" and every subject.
    void RefillLoginList();
    // Loads the store and fills the login list; runs once, at the first
    // showing. With a start's reading given, takes what it read instead.
    void FormShow();

public:
    // The session ends without anyone at the screen (a signal, the session
    // manager): the store is saved and the save journalled without a box,
    // and every event loop ends. Returns the save; later calls do nothing.
    tarvin::SaveResult EndSession();

    // The reading main began before the window was built, for the first showing.
    void useStartReading(StartReading& reading) { reading_ = &reading; }

    // Asks where the hand-in goes, starting from the name given; an empty
    // answer gives up. A file dialog unless a test answers instead.
    std::function<QString(const QString& suggested)> askHandInFile;

private slots:
    void NextClick();
    void Close1Click();
    void About1Click();
    void Model1Click();
    void Journal1Click();
    void Submit1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Saves the store; false (the window stays) when the save failed.
    bool FormClose();
    void fillLoginList(const QStringList& names);

    Windows& w;
    StartReading* reading_ = nullptr;
    bool shown_ = false;
    bool ending_ = false;
};
