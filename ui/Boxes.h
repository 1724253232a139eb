// SPDX-License-Identifier: GPL-3.0-or-later
// The one way every window shows a message box.
//
// The program uses QtMessageBoxes; tests use a recorder that keeps every box
// (kind and text) and answers the questions from a script.
#pragma once

#include <QString>

class QWidget;

enum class BoxKind { Error, Warning, Information, YesNo };
// The answer to a Yes/No box; Closed when the box was closed without a button
// (Escape, its close box, or the end of the session). Only Yes lets a step go
// ahead: every question asks before something is deleted or overwritten.
enum class Answer { Yes, No, Closed };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void error(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    virtual Answer askYesNo(const QString& text) = 0;
    // The session is ending (a signal, the session manager) and its last save
    // is done: the exit closes the boxes on screen, and nobody is there to
    // read a new one.
    virtual void sessionEnded() {}
};

// QMessageBox with the right icon, a Russian title and Russian buttons; a
// question's default button is "Нет". A box is modal to the window that asked
// (the topmost modal window, else the active one) and to the windows under it,
// never to the live view and the journal window, which go on taking input.
// Once the session has ended no box is shown, and every question is Closed.
class QtMessageBoxes final : public MessageBoxes {
public:
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer askYesNo(const QString& text) override;
    void sessionEnded() override { ended_ = true; }

private:
    bool ended_ = false;
};
