// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of the program shares: it is a dialog that lives for the
// whole run, a child of the main window, is shown modally through an Opener,
// and may have a show handler that runs at every showing.
#pragma once

#include <QDialog>

class QSpacerItem;

// The width a window needs for `caption` in its title bar.
int captionWidth(const QString& caption);

class Form : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`: the login window. The keys of its menu (Ctrl+M, Ctrl+J)
    // work inside this window too, where its menu cannot be reached.
    explicit Form(QWidget* mainWindow);
    // Runs at every showing, before the window takes input.
    virtual void FormShow() {}

    // Every showing starts at the window's first field, as a desktop dialog
    // does, and the window is at least as wide as its caption needs.
    void setVisible(bool visible) override;

private:
    void fitCaption();
    void focusFirstField();

    QSpacerItem* captionStrut_ = nullptr;  // in the window's layout, as wide as the caption needs
};

// Opens a window modally. The program runs exec(); tests replace it to record
// which window opened and to act inside it without a nested event loop.
class ModalOpener {
public:
    virtual ~ModalOpener() = default;
    virtual void open(Form& form) = 0;
};

class ExecOpener final : public ModalOpener {
public:
    void open(Form& form) override;
};
