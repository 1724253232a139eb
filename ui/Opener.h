// SPDX-License-Identifier: GPL-3.0-or-later
// What a window that opens others is given: the opener of the program's
// windows by their class. Only the window set knows how each is built and
// keeps it; a window names the class of the one it opens, nothing more.
#pragma once

#include <QMetaObject>

class Form;

class Opener {
public:
    virtual ~Opener() = default;

    // Opens the window of class W (a Form), built on its first use: its show
    // handler runs, then it opens modally.
    template <typename W>
    void open() {
        if (Form* form = window(W::staticMetaObject)) showModal(*form);
    }
    // Runs the window's show handler, then opens it modally: for a window
    // that a window keeps of its own.
    virtual void showModal(Form& form) = 0;

    // The live view of the model and the journal window, beside the dialogs:
    // shown, raised and made active.
    virtual void showModel() = 0;
    virtual void showJournal() = 0;
    // Closes the two where they are open: the program ends.
    virtual void closeViews() = 0;

protected:
    // The window of that class, built if need be; null for a class the
    // program has no window of.
    virtual Form* window(const QMetaObject& type) = 0;
};
