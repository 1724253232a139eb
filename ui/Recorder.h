// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder of decisions, as every window that changes something gets it:
// it puts each decision into the folder's journal and saves the store after a
// change of the tables the store files hold. Every box of the windows goes
// through its boxes, so that what a save after a change has to tell comes
// after the change's own boxes.
#pragma once

#include <string>

#include "store/Clock.h"
#include "store/Entries.h"
#include "store/Journal.h"
#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/HeldBoxes.h"
#include "ui/Session.h"

class Recorder {
public:
    // `shown`: where the boxes go; `session`: who is logged in; `clock`
    // stamps the journal's lines, and must outlive the recorder.
    Recorder(tarvin::Store& store, const Session& session, MessageBoxes& shown, std::string dir = ".",
             const tarvin::Clock& clock = tarvin::SystemClock());
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    HeldBoxes held_;
    tarvin::Store& store_;
    const Session& session_;

public:
    // The boxes every window shows.
    MessageBoxes& boxes() { return held_; }
    std::string dir;  // where the store files lie
    // The time the journal and the start's load ask for.
    const tarvin::Clock& clock;
    // The folder's journal, beside the store files.
    tarvin::Journal journal;

    // Puts the entry into the journal; an entry of a subject no longer in the
    // table names the one logged in. A journal that cannot be written never
    // stops the work: the first failure of the run is told in a warning box,
    // the later ones only keep their lines out. An entry that tells a change
    // of the store files' tables (a subject, an object, a matrix cell, a pass
    // or a withdrawal) is followed by a save, so that each change is on disk
    // at once; requests, level changes and given-up accesses live in memory
    // only and save nothing. What that save has to tell waits for the boxes
    // the window shows after this, which tell the change itself.
    void record(const tarvin::JournalEntry& entry);

    // How a save tells what became of it. At exit: copies kept in boxes, a
    // failure in an error box (the window stays). After a change: the same
    // boxes, but a failure is a warning, told once until a save succeeds or
    // fails for another reason, and the work goes on. At the end of a
    // session (a signal, the session manager): no box, nobody is there.
    enum class SaveTold { Exit, Change, Silent };
    // Saves the store into `dir` and puts the save's line into the journal,
    // before the save's last step, so that a crash between the two is told
    // at the next start. Only the exit's save sets the current levels in
    // memory to 1.
    tarvin::SaveResult save(SaveTold told);

    // The session has ended (a signal, the session manager) and its last save
    // is journalled: from here on nothing is journalled or saved, and no box
    // is shown. The exit closes the boxes and dialogs on screen, and their
    // handlers go on as after any answer; whatever they would change stays
    // out of the folder, whose last word is that save.
    void endSession();
    bool sessionEnded() const { return sessionEnded_; }

private:
    bool sessionEnded_ = false;
    // The first failure of the run to write the journal, in a warning box,
    // held for the step's own boxes with `later`.
    void tellJournalFailure(bool later);
    bool journalFailureTold_ = false;
    QString saveFailureTold_;  // the failure of the last save after a change, once told
};
