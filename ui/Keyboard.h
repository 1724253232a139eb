// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's marks on the windows: a mnemonic for each of a window's own
// buttons, check boxes and options, and a focus frame that stays plain on a
// washed-out projector.
#pragma once

#include <QString>

class QWidget;

// The text as it is drawn: a single & marks the mnemonic and is not shown,
// && is one &.
QString withoutMnemonic(const QString& text);

// Gives every button, check box and radio button of the window that has none
// a mnemonic: a letter of its text that no other control of the window (nor
// its menu) already takes, the first letter of a word where one is free. The
// text reads as before; only its letter is underlined. Run again at each
// showing, it marks what has come since and leaves the rest.
void giveMnemonics(QWidget* window);

// Gives each control the keyboard reaches a name for a screen reader where
// it has none of its own and no label names it: the text field of an
// editable box its box's, another control the title of the group it stands
// in, or else the window's caption. Run at each showing with giveMnemonics.
void nameControls(QWidget* window);

// From now on the control with the keyboard focus has a thick frame in a
// dark colour around it, in every window of the program.
void showFocusFrames();
