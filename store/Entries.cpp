// SPDX-License-Identifier: GPL-3.0-or-later
// The journal entries of the program's events: who did what on what, the
// verdict, and every test that failed with the values it compared.
#include "store/Entries.h"

#include "store/Cp1251.h"
#include "store/Digest.h"
#include "store/ErrorWords.h"
#include "store/Format.h"
#include "store/Journal.h"
#include "store/Reasons.h"
#include "store/Words.h"

namespace tarvin {

namespace {

// Turns the result of each operation into a journal entry: who acted, the act, the quoted name it
// was done on, the verdict and a reason in words. The tests were made before, and the functions
// here read the flags and values of the result and change neither it nor the store. Names are
// looked up in the store by slot when the entry is built, so the slots must still hold those
// records; a name that may be gone by then comes with the result or as an argument. Small helpers
// word the single reasons, and joined puts them together. PredictionVerdictText alone makes a text
// that is no entry, from the same reasons.
std::string num(std::int64_t n) { return std::to_string(n); }

// Empty parts are skipped and leave no separator behind: "a", "" and "b" give "a; b". Callers
// count on this and push texts that may be empty, such as the load warnings.
std::string joined(const std::vector<std::string>& parts, const char* by = "; ") {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += by;
        out += p;
    }
    return out;
}

// Each name is quoted before joining, so a comma inside a name cannot be taken for the one between
// names.
std::string quotedNames(const std::vector<std::string>& names) {
    std::vector<std::string> q;
    for (const std::string& n : names) q.push_back(QuoteName(n));
    return joined(q, ", ");
}

// An empty set gets a word of its own, so that a change from or to no rights does not read as a
// gap.
std::string letters(const RightSet& held) {
    const std::string out = RightLetters(held);
    return out.empty() ? std::string("нет") : out;
}

// The objects a collection took away after its start, in the order found.
std::vector<std::string> descendantsOf(const DescendantList& list) {
    std::vector<std::string> out;
    // Starts at 1 because entry 0 is the object the collection began with. A zero slot marks an
    // entry that was not taken.
    for (std::size_t e = 1; e < DescendantList::size(); ++e)
        if (list.objSlots[e] != 0) out.push_back(list.names[e]);
    return out;
}

// What a deletion took beyond the object itself.
std::string descendantsTold(const DescendantList& list) {
    const std::vector<std::string> went = descendantsOf(list);
    // That nothing else went is said outright, not left out.
    if (went.empty()) return ReasonText(Reason::NoDescendants);
    return ReasonText(Reason::DescendantsToo, {quotedNames(went)});
}

// The values go in a fixed order, what the subject has and then what was needed, to match the
// places in the reason's text.
std::string categoriesTest(const Store& s, int sub, CategorySet needed) {
    return ReasonText(Reason::CategoriesNotCovered,
                      {CategoryWords(s.Subject(sub).cats()), CategoryWords(needed)});
}

std::string missingRight(int right) {
    // The reason takes a view, so the letter needs a variable that outlives the call.
    const char letter = RightLetter(right);
    return ReasonText(Reason::NoRight, {std::string_view(&letter, 1)});
}

std::string parentAccessTest(std::string_view dad) {
    // An empty parent name means the object is a root: there is no parent to hold a right on, and
    // the refusal has a text of its own.
    if (dad.empty()) return ReasonText(Reason::RootHasNoParent);
    return ReasonText(Reason::NoParentWrite, {QuoteName(dad)});
}

std::string objectFields(const NewObject& obj) {
    // A root has two values to tell, a child three, so each has its own reason text.
    if (obj.dadName.empty()) return ReasonText(Reason::RootFields, {num(obj.level), CategoryWords(obj.cats)});
    return ReasonText(Reason::ChildFields, {num(obj.level), CategoryWords(obj.cats), QuoteName(obj.dadName)});
}

Act actOf(RequestKind kind) { return WordsOf(kind).act; }

// The order LoadStore reads the files in.
const char* const LoadOrder[] = {ObjectsFile, SubjectsFile, MatrixFile};

}  // namespace

// Slot 0 stands for no subject and gives an empty name, which the caller has to fill in.
std::string SubjectWho(const Store& s, int sub) {
    // A subject deleted while it worked is told by the name it logged in
    // with, which the one who journals the entry knows.
    return sub != 0 ? QuoteName(s.Subject(sub).Name.text()) : std::string();
}

// Tells what the start loaded, going by the order of the files: those before the failed one are
// loaded, the failed one carries its cause, and those after it were not reached. If the subjects
// file fails, the objects file is listed as loaded and the matrix file as stopped earlier.
JournalEntry StartEntry(const LoadResult& loaded, const Store& s) {
    JournalEntry e{ProgramWho, Act::Start, {}, loaded.ok ? Verdict::Done : Verdict::Failed, {}};
    std::vector<std::string> done, missed;
    // Set at the failed file, so that the files after it in LoadOrder are told as not reached.
    bool stopped = false;
    for (const char* file : LoadOrder) {
        if (!loaded.ok && loaded.file == file) {
            stopped = true;
            missed.push_back(std::string(file) + " (" + LoadFailureWords(loaded) + ")");
        } else if (stopped) {
            missed.push_back(std::string(file) + " (загрузка остановлена раньше)");
        } else {
            done.push_back(file);
        }
    }
    std::vector<std::string> parts;
    if (!done.empty()) parts.push_back("загружены: " + joined(done, ", "));
    if (!missed.empty()) parts.push_back("не загружены: " + joined(missed, ", "));
    // May be empty, when there is nothing to warn of; joined then drops it.
    parts.push_back(LoadWarningWords(loaded));
    // A folder without an identity leaves this part out, and the rest of the entry stands.
    if (const std::string id = ReadFolderIdentity(s.seen.dir); !id.empty())
        parts.push_back(std::string(FolderIdentityWords) + id);
    // The tables are the files' very bytes only when every file loaded in full.
    if (loaded.ok && !s.unloaded.subjects && !s.unloaded.objects && !s.unloaded.matrix)
        parts.push_back(std::string(FilesDigestWords) + FilesDigest(s, false));
    e.reason = joined(parts);
    return e;
}

// Tells the outcome of a save. The copies kept are named for a failed save too, since they may
// have been made before it failed.
JournalEntry SaveEntry(const SaveResult& saved, const Store& s) {
    JournalEntry e{ProgramWho, Act::Save, {}, saved.ok ? Verdict::Done : Verdict::Failed, {}};
    std::vector<std::string> parts;
    // In the order SaveStore writes them.
    parts.push_back(saved.ok ? "сохранены: " + joined({MatrixFile, ObjectsFile, SubjectsFile}, ", ")
                             : SaveFailureWords(saved));
    if (!saved.keptCopies.empty())
        parts.push_back("прежнее содержимое незагруженных файлов сохранено в " +
                        joined(saved.keptCopies, ", "));
    if (!saved.changedCopies.empty())
        parts.push_back("изменённые на диске файлы сохранены в " + joined(saved.changedCopies, ", "));
    // Only after a save that succeeded. The digest is taken with levelsAsSaved, so that it is that
    // of the files as written, with every current level as 1, and not of the tables at this
    // moment.
    if (saved.ok) parts.push_back(std::string(FilesDigestWords) + FilesDigest(s, true));
    e.reason = joined(parts);
    return e;
}

// Gives an entry only when there is something to tell: a start that finds no interrupted save adds
// no line.
std::optional<JournalEntry> RecoveryEntry(const RecoverResult& recovered) {
    // Comes before the look at `found`, so a recovery that failed is told as such whatever was
    // found.
    if (!recovered.ok)
        return JournalEntry{ProgramWho, Act::Save, {}, Verdict::Failed, RecoverFailureWords(recovered)};
    std::string reason;
    Verdict verdict = Verdict::Done;
    switch (recovered.found) {
        case RecoverResult::Found::Nothing:
            return std::nullopt;
        case RecoverResult::Found::Finished:
            reason = "прерванное сбоем сохранение завершено при запуске";
            break;
        case RecoverResult::Found::Undone:
            // The files are the last save's: the line names their digest all
            // the same, but as a failed save it is never taken for a save's.
            reason =
                "прерванное сбоем сохранение отменено при запуске: файлы хранилища остались от прежнего "
                "сохранения";
            verdict = Verdict::Failed;
            break;
    }
    std::vector<std::string> parts{reason};
    // The digest comes with the recovery's result and is not computed here, where there is no
    // store to take it from. An empty one is left out.
    if (!recovered.digest.empty()) parts.push_back(std::string(FilesDigestWords) + recovered.digest);
    return JournalEntry{ProgramWho, Act::Save, {}, verdict, joined(parts)};
}

// The administrator is told by a fixed word, and `name` is then not used. A refusal has one reason
// here, the unknown name.
JournalEntry LoginEntry(std::string_view name, bool admin, bool found) {
    JournalEntry e{admin ? std::string(AdministratorWho) : QuoteName(name),
                   Act::Login,
                   {},
                   found ? Verdict::Granted : Verdict::Refused,
                   {}};
    if (!found) e.reason = ReasonText(Reason::NameUnknown);
    return e;
}

// Shared by the journal entry and the text for the user, so that both give the same reasons in the
// same order.
std::vector<std::string> RequestReasons(const RequestResult& r) {
    std::vector<std::string> told;
    for (const ReasonValues& reason : r.reasons) told.push_back(ReasonText(reason));
    return told;
}

JournalEntry RequestEntry(const Store& s, const RequestResult& r) {
    // The reasons are written whatever the verdict, so a granted request also shows those its
    // result carries.
    return {SubjectWho(s, r.sub), actOf(r.kind), QuoteName(s.Object(r.obj).Name.text()),
            r.granted ? Verdict::Granted : Verdict::Refused, joined(RequestReasons(r))};
}

namespace {

// "разрешение", or "отказ (категории, текущий уровень)".
std::string predictionWords(const Prediction& p) {
    if (p.granted) return "разрешение";
    std::vector<std::string> names;
    for (const RefusalTest t : p.refusedBy.tests()) names.push_back(TestWords(t));
    // A refusal may come without tests, and then it is the bare word with no empty brackets after
    // it.
    return names.empty() ? std::string("отказ") : "отказ (" + joined(names, ", ") + ")";
}

// "категориям и текущему уровню".
std::string testsAfterBy(const RefusalSet& tests) {
    const std::vector<RefusalTest> list = tests.tests();
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The last item is joined by "и", the ones before it by commas: three tests read "a, b и
        // c", two read "a и b", and one stands alone.
        if (i > 0) out += i + 1 == list.size() ? " и " : ", ";
        out += TestWordsAfterBy(list[i]);
    }
    return out;
}

}  // namespace

// The verdict here is on the forecast, not on the access: the entry may say Right where access was
// refused. The reason holds the kind of access, then what was expected, then what the monitor
// answered.
JournalEntry PredictionEntry(const Store& s, const PredictionResult& p) {
    return {
        SubjectWho(s, p.request.sub), Act::Predict, QuoteName(s.Object(p.request.obj).Name.text()),
        p.right ? Verdict::Right : Verdict::Wrong,
        joined({WordOf(actOf(p.request.kind)), ReasonText(Reason::Expected, {predictionWords(p.expected)}),
                ReasonText(Reason::Answered, {predictionWords(p.actual)})})};
}

// Builds one sentence on the forecast and one on the monitor's answer, the second going on after a
// semicolon when the forecast was wrong. A grant expected and a refusal given end in "Монитор
// отказал: ...; вы ждали разрешения."
std::string PredictionVerdictText(const PredictionResult& p) {
    std::string out = p.right ? "Прогноз верен. " : "Прогноз неверен. ";
    if (p.actual.granted) {
        out += "Монитор разрешил доступ";
    } else {
        std::vector<std::string> reasons = RequestReasons(p.request);
        out += "Монитор отказал: " + joined(reasons);
    }
    // A right forecast needs no reminder of what was expected. A wrong one tells a plain refusal
    // and a refusal by named tests apart, since testsAfterBy of an empty set would leave the
    // sentence hanging.
    if (!p.right) {
        if (p.expected.granted)
            out += "; вы ждали разрешения";
        else if (p.expected.refusedBy.empty())
            out += "; вы ждали отказа";
        else
            out += "; вы ждали отказа по " + testsAfterBy(p.expected.refusedBy);
    }
    // The one full stop for every branch, which is why none of them ends in its own.
    return out + ".";
}

JournalEntry ControlEntry(const Store& s, const ControlResult& r) {
    const int sub = r.sub;
    const TObjectRec& o = s.Object(r.obj);
    JournalEntry e{SubjectWho(s, sub),
                   Act::Control,
                   QuoteName(o.Name.text()),
                   r.granted ? Verdict::Granted : Verdict::Refused,
                   {}};
    // A failed category test is told alone: the entry ends here, and the matrix and the parent are
    // not mentioned even if their flags are set.
    if (r.categoryFailed) {
        e.reason = categoriesTest(s, sub, o.cats());
        return e;
    }
    // Both of these can fail at once, and then both are told. With neither set the reason stays
    // empty.
    std::vector<std::string> failed;
    if (r.matrixMissing) failed.push_back(missingRight(RightControl));
    if (r.noParentAccess) failed.push_back(parentAccessTest(r.dadName));
    e.reason = joined(failed);
    return e;
}

// Tells a creation by a subject. r.obj is the new object's slot, and 0 means it was refused: that
// one value decides the name, the verdict and which reason is written.
JournalEntry CreateEntry(const Store& s, const CreateResult& r) {
    const int sub = r.sub;
    const NewObject& obj = r.asked;
    // A created object by the name it was stored under (its first 50 characters).
    JournalEntry e{SubjectWho(s, sub),
                   Act::CreateObject,
                   QuoteName(r.obj != 0 ? s.Object(r.obj).Name.text() : obj.name),
                   r.obj != 0 ? Verdict::Granted : Verdict::Refused,
                   {}};
    // Every failed test is gathered, not only the first, so one refusal can carry several reasons.
    std::vector<std::string> failed;
    if (r.nameOfSubject) failed.push_back(ReasonText(Reason::NameOfSubject));
    if (r.noParentAccess) failed.push_back(parentAccessTest(obj.dadName));
    if (r.categoryFailed) failed.push_back(categoriesTest(s, sub, obj.cats));
    // The three causes below are told only under this flag, and more than one may hold: level 4
    // under a parent of level 2 by a subject cleared for 3 gives both comparisons.
    if (r.levelFailed) {
        if (r.noLevel) failed.push_back(ReasonText(Reason::NoLevelChosen));
        if (r.aboveParent)
            failed.push_back(ReasonText(Reason::AboveParent, {num(obj.level), num(r.parentLevel)}));
        if (r.aboveClearance)
            failed.push_back(ReasonText(Reason::AboveClearance, {num(obj.level), num(r.clearance)}));
    }
    if (r.exists) failed.push_back(ReasonText(Reason::ObjectExists));
    if (r.full) failed.push_back(ReasonText(Reason::ObjectsFull, {num(MaxObjects)}));
    // A created object is told by its fields, and anything in `failed` is then left out.
    e.reason = r.obj != 0 ? objectFields(obj) : joined(failed);
    return e;
}

// The name comes from the result and not from the store, where a deleted object's slot no longer
// serves to look it up.
JournalEntry DeleteRequestEntry(const Store& s, const DeleteRequestResult& r) {
    const int sub = r.sub;
    // The parent of the very object asked for, not of a namesake found by name.
    if (r.noParentAccess)
        return {SubjectWho(s, sub), Act::DeleteObject, QuoteName(r.name), Verdict::Refused,
                parentAccessTest(r.dadName)};
    // The refusal above has returned, so what remains is a deletion done, together with the
    // objects that went with it.
    return {SubjectWho(s, sub), Act::DeleteObject, QuoteName(r.name), Verdict::Granted,
            descendantsTold(r.removed)};
}

// The entry names no object, since a level is the subject's own. A level left as it was counts as
// granted: only Refused is a refusal.
JournalEntry LevelEntry(const Store& s, const LevelChangeResult& r) {
    JournalEntry e{SubjectWho(s, r.sub),
                   Act::Level,
                   {},
                   r.change == LevelChange::Refused ? Verdict::Refused : Verdict::Granted,
                   {}};
    switch (r.change) {
        case LevelChange::Changed:
            e.reason = ReasonText(Reason::LevelChanged, {num(r.from), num(r.to)});
            break;
        case LevelChange::Unchanged:
            e.reason = ReasonText(Reason::LevelKept, {num(r.to)});
            break;
        case LevelChange::Refused: {
            std::vector<std::string> failed;
            // r.to is the level asked for and r.base the clearance it was held against.
            if (r.aboveClearance)
                failed.push_back(ReasonText(Reason::AboveClearance, {num(r.to), num(r.base)}));
            std::vector<std::string> blockers;
            // Each access that stands in the way is told as the object's quoted name, the mode and
            // the object's level, as in "a" R (уровень 3).
            for (const LevelBlocker& b : r.blockers)
                blockers.push_back(QuoteName(b.object) + " " + std::string(1, b.mode) + " (уровень " +
                                   num(b.objectLevel) + ")");
            if (!blockers.empty())
                failed.push_back(ReasonText(Reason::LevelBlocked, {num(r.to), joined(blockers, ", ")}));
            // The clearance and the blocking accesses are separate parts, so a refusal on both
            // counts tells both.
            e.reason = joined(failed);
            break;
        }
    }
    return e;
}

// `sub` is the one who asked, while the reason names the subject written in the access entry. On a
// refusal the two names show whose access it was.
JournalEntry ReleaseEntry(const Store& s, int sub, const TAccessRec& entry, bool released) {
    JournalEntry e{SubjectWho(s, sub),
                   Act::Release,
                   QuoteName(entry.ObjName.text()),
                   released ? Verdict::Done : Verdict::Refused,
                   {}};
    // Both reasons take the same two values, so only the text depends on the outcome. The view
    // points into `entry` itself, which outlives the call.
    e.reason = ReasonText(released ? Reason::AccessReleased : Reason::NotOwnAccess,
                          {std::string_view(&entry.Mode, 1), QuoteName(entry.SubName.text())});
    return e;
}

// Tells which rights went to the target and which did not. The verdict is Done even when none did,
// and the reason then says "ничего".
JournalEntry PassEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves) {
    JournalEntry e{SubjectWho(s, sub), Act::Pass, QuoteName(s.Object(obj).Name.text()), Verdict::Done, {}};
    std::string passed, kept;
    // Each move adds its letter to one of the two strings, in the order of `moves`.
    for (const RightMove& m : moves) (m.done ? passed : kept) += RightLetter(m.right);
    std::vector<std::string> parts;
    parts.push_back(ReasonText(Reason::RightsPassed, {QuoteName(s.Subject(target).Name.text()),
                                                      passed.empty() ? std::string("ничего") : passed}));
    // Left out when every right was passed.
    if (!kept.empty()) parts.push_back(ReasonText(Reason::NotPassed, {kept}));
    e.reason = joined(parts);
    return e;
}

JournalEntry WithdrawEntry(const Store& s, int sub, int obj, int target,
                           const std::vector<RightMove>& moves) {
    JournalEntry e{
        SubjectWho(s, sub), Act::Withdraw, QuoteName(s.Object(obj).Name.text()), Verdict::Done, {}};
    std::vector<std::string> parts;
    for (const RightMove& m : moves) {
        // A right is skipped only when neither the target nor anyone down the chain lost it. One
        // that the chain alone lost is still listed, with those names.
        if (!m.done && m.cascade.empty()) continue;
        std::string part(1, RightLetter(m.right));
        if (!m.cascade.empty()) part += " (по цепочке также у " + quotedNames(m.cascade) + ")";
        parts.push_back(part);
    }
    // The parts are joined by commas here, as they are one value inside the reason. With none left
    // the entry says that nothing was withdrawn.
    e.reason =
        ReasonText(Reason::RightsWithdrawn, {QuoteName(s.Subject(target).Name.text()),
                                             parts.empty() ? std::string("ничего") : joined(parts, ", ")});
    return e;
}

// To be called once the subject is in the table: its name and fields are read from there, by the
// slot in `place`.
JournalEntry SubjectPutEntry(const Store& s, const SubjectPlace& place) {
    const TSubjectRec& u = s.Subject(place.sub);
    JournalEntry e{AdministratorWho,
                   place.exists ? Act::ReplaceSubject : Act::CreateSubject,
                   QuoteName(u.Name.text()),
                   Verdict::Done,
                   {}};
    e.reason = ReasonText(Reason::SubjectFields, {num(u.BaseLev), CategoryWords(u.cats())});
    // Only a replaced subject had rights to lose, so a new one gets no such note.
    if (place.exists) e.reason += "; " + ReasonText(Reason::RightsCleared);
    return e;
}

// There is no slot to read the name from, as none was free, so it comes from the caller.
JournalEntry SubjectsFullEntry(std::string_view name) {
    return {AdministratorWho, Act::CreateSubject, QuoteName(name), Verdict::Refused,
            ReasonText(Reason::SubjectsFull, {num(MaxSubjects)})};
}

// Takes the name and no store, for the record is gone when the entry is written.
JournalEntry SubjectDeletedEntry(std::string_view name) {
    return {AdministratorWho, Act::DeleteSubject, QuoteName(name), Verdict::Done, {}};
}

// `removed` tells the act by being there at all: null is a creation, and a list, even one with no
// descendants, is a replacement.
JournalEntry ObjectPutEntry(const Store& s, const NewObject& obj, int slot, const DescendantList* removed) {
    JournalEntry e{AdministratorWho,
                   removed ? Act::ReplaceObject : Act::CreateObject,
                   QuoteName(slot != 0 ? s.Object(slot).Name.text() : obj.name),
                   slot != 0 ? Verdict::Done : Verdict::Refused,
                   {}};
    // Slot 0 means the object found no room. The entry ends here, and a list in `removed` is not
    // told.
    if (slot == 0) {
        e.reason = ReasonText(Reason::ObjectsFull, {num(MaxObjects)});
        return e;
    }
    e.reason = objectFields(obj);
    if (removed) {
        const std::vector<std::string> went = descendantsOf(*removed);
        // Said only when descendants went. A plain deletion, by contrast, also says when there
        // were none.
        if (!went.empty()) e.reason += "; " + ReasonText(Reason::ReplacedDescendants, {quotedNames(went)});
    }
    return e;
}

// Everything comes from the list: its entry 0 is the object deleted, and the entries after it are
// what went along.
JournalEntry ObjectDeletedEntry(const DescendantList& removed) {
    return {AdministratorWho, Act::DeleteObject, QuoteName(removed.names[0]), Verdict::Done,
            descendantsTold(removed)};
}

JournalEntry ObjectNameOfSubjectEntry(std::string_view name) {
    return {AdministratorWho, Act::CreateObject, QuoteName(name), Verdict::Refused,
            ReasonText(Reason::NameOfSubject)};
}

// The level asked for was above the parent's, as 3 under a parent of 2. A missing parent gets a
// text of its own, with the name that was looked for in place of a level.
JournalEntry ObjectParentLevelEntry(const NewObject& obj, const AdminObjectCheck& check) {
    // A parent that names no object counts as level 1, which the reason says.
    return {AdministratorWho, Act::CreateObject, QuoteName(obj.name), Verdict::Refused,
            check.parentMissing
                ? ReasonText(Reason::AboveMissingParent, {num(obj.level), QuoteName(obj.dadName)})
                : ReasonText(Reason::AboveParent, {num(obj.level), num(check.parentLevel)})};
}

// To be called after the change: the new rights are read from the store here, while `before` has
// to be taken by the caller beforehand. Called too early, both sides would read the same.
JournalEntry RightsEntry(const Store& s, int obj, int sub, const RightSet& before) {
    return {AdministratorWho, Act::Rights, QuoteName(s.Object(obj).Name.text()), Verdict::Done,
            ReasonText(Reason::CellChanged, {QuoteName(s.Subject(sub).Name.text()), letters(before),
                                             letters(CellRights(s, obj, sub))})};
}

}  // namespace tarvin
