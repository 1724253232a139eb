// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's entries, made from the results of the store's own operations
// after they ran, so that every window tells the same decision in the same
// words and no rule is asked a second time for the words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/JournalLine.h"
#include "store/Prediction.h"
#include "store/Store.h"

namespace tarvin {

// The subject in slot `sub` as an entry names it; empty for slot 0 (a subject
// no longer in the table), which the journal's writer names by its login.
std::string SubjectWho(const Store& s, int sub);

// `s`: the store as loaded, or as saved; the files' digest goes with a start
// that loaded every file in full and with a save that succeeded.
JournalEntry StartEntry(const LoadResult& loaded, const Store& s);
JournalEntry SaveEntry(const SaveResult& saved, const Store& s);
// The save a crash cut short, as the start found it, told before the start's
// own line: finished, it is a save line naming the files' digest, the save's
// own line in the journal's place; undone or not to be finished, a failed
// one. Nothing when the start found no such save.
std::optional<JournalEntry> RecoveryEntry(const RecoverResult& recovered);
// `name`: the store bytes typed at login (empty when the text has no place in
// the code page); `admin` when it named the administrator.
JournalEntry LoginEntry(std::string_view name, bool admin, bool found);

// A request's line from its decision alone.
JournalEntry RequestEntry(const Store& s, const RequestResult& r);
// The request's failed tests in words, each with the values it compared (for
// a granted write, the current level it raised the subject to).
std::vector<std::string> RequestReasons(const RequestResult& r);
// A prediction told after the request's own line: the request's word, what
// was expected and what the monitor answered, by the tests' names.
JournalEntry PredictionEntry(const Store& s, const PredictionResult& p);
// The box after the request's own boxes: whether the prediction was right,
// the monitor's answer with its reasons, and where it differs what was expected.
std::string PredictionVerdictText(const PredictionResult& p);
JournalEntry ControlEntry(const Store& s, const ControlResult& r);
JournalEntry CreateEntry(const Store& s, const CreateResult& r);
// A subject's deletion, told after the request from its result.
JournalEntry DeleteRequestEntry(const Store& s, const DeleteRequestResult& r);
// The level change from its result alone, told after the change.
JournalEntry LevelEntry(const Store& s, const LevelChangeResult& r);
// The entry `entry` (a copy taken before the release) given up or not.
JournalEntry ReleaseEntry(const Store& s, int sub, const TAccessRec& entry, bool released);

// One right of a pass or withdrawal as it went.
JournalEntry PassEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves);
JournalEntry WithdrawEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves);

// The administrator's changes.
JournalEntry SubjectPutEntry(const Store& s, const SubjectPlace& place);
JournalEntry SubjectsFullEntry(std::string_view name);
JournalEntry SubjectDeletedEntry(std::string_view name);
// `removed`: what the replacement took away (nullptr for a new object);
// `slot` 0 when all slots were taken.
JournalEntry ObjectPutEntry(const Store& s, const NewObject& obj, int slot, const DescendantList* removed);
JournalEntry ObjectDeletedEntry(const DescendantList& removed);
// The administrator's creation refused before anything changed: the name is
// a subject's, or the parent's level is below the object's.
JournalEntry ObjectNameOfSubjectEntry(std::string_view name);
JournalEntry ObjectParentLevelEntry(const NewObject& obj, const AdminObjectCheck& check);
JournalEntry RightsEntry(const Store& s, int obj, int sub, const RightSet& before);

}  // namespace tarvin
