// SPDX-License-Identifier: GPL-3.0-or-later
// The mandatory rules and the four access requests built on them.
#include "store/Quiet.h"
#include "store/Store.h"
#include "store/Words.h"

namespace tarvin {

// Both slots are 1-based and go through the checked accessors, so a slot outside its table throws
// here instead of giving a verdict.
bool CheckCategories(const Store& s, int sub, int obj) {
    return s.Subject(sub).cats().covers(s.Object(obj).cats());
}

bool CheckNewObjectCategories(const Store& s, int sub, CategorySet wanted) {
    return s.Subject(sub).cats().covers(wanted);
}

// Runs both tests without stopping at the first, so one object can give two failures. With
// clearance 3 and current level 2, an object of level 4 yields (4, 3) and (4, 2), one of level 3
// yields only (3, 2), and one of level 2 yields nothing, which means the read is granted.
std::vector<LevelTest> ReadLevelFailures(const TSubjectRec& subject, const TObjectRec& object) {
    std::vector<LevelTest> failed;
    if (object.Lev > subject.BaseLev)
        failed.push_back({LevelTest::Kind::AboveClearance, object.Lev, subject.BaseLev});
    if (object.Lev > subject.TekLev)
        failed.push_back({LevelTest::Kind::AboveCurrent, object.Lev, subject.TekLev});
    return failed;
}

// Grants exactly the levels from the current one up to the clearance. With current level 2 and
// clearance 3, objects of level 2 and 3 pass, 4 is AboveClearance and 1 is BelowCurrent.
WriteVerdict WriteLevelRule(const TSubjectRec& subject, const TObjectRec& object) {
    if (object.Lev > subject.BaseLev) return WriteVerdict::AboveClearance;
    if (object.Lev < subject.TekLev) return WriteVerdict::BelowCurrent;
    return WriteVerdict::Granted;
}

// The clearance plays no part here: a subject at level 2 may modify an object of level 4, though
// it could not read it, but not one of level 1.
bool ModifyLevelRule(const TSubjectRec& subject, const TObjectRec& object) {
    return subject.TekLev <= object.Lev;
}

bool CheckLevelChange(const Store& s, int sub, int newLevel) {
    return newLevel <= s.Subject(sub).BaseLev && LevelChangeBlockers(s, sub, newLevel).empty();
}

// Entries are matched by the subject's name, not its slot, and come back in list order. Suppose
// the subject reads an object of level 3 and modifies one of level 2: going to level 2 is blocked
// by the read alone, going to level 3 by the modification alone. Modes other than r, a and w block
// nothing.
std::vector<int> LevelChangeBlockers(const Store& s, int sub, int newLevel) {
    std::vector<int> blockers;
    const std::string name = s.Subject(sub).Name.text();
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = s.Entry(n);
        if (!e.SubName.equals(name)) continue;
        // An access whose object is gone has no level to compare and restricts
        // nothing; a free slot is no object, whatever name the entry holds.
        const std::string objName = e.ObjName.text();
        const int obj = objName.empty() ? 0 : FindObject(s, objName);
        if (obj == 0) continue;
        const std::int32_t lev = s.Object(obj).Lev;
        const bool blocks = (e.Mode == 'r' && lev > newLevel) || (e.Mode == 'a' && lev < newLevel) ||
                            (e.Mode == 'w' && lev != newLevel);
        if (blocks) blockers.push_back(n);
    }
    return blockers;
}

char ModeOf(RequestKind kind) { return WordsOf(kind).mode; }

int RightOf(RequestKind kind) { return WordsOf(kind).right; }

namespace {

// Packs the three categories into one number, so that they fit a single reason value: categories 1
// and 3 give 1 + 4 = 5.
int maskOf(const CategorySet& cats) {
    return (cats.has(1) ? 1 : 0) | (cats.has(2) ? 2 : 0) | (cats.has(3) ? 4 : 0);
}

// The reasons of a request as its flags and level tests found them.
std::vector<ReasonValues> reasonsOf(const RequestResult& r, const TSubjectRec& u, const TObjectRec& o) {
    // The order of the pushes is the order in which the reasons are told: matrix, categories,
    // levels, full list, raised level.
    std::vector<ReasonValues> out;
    if (r.matrixMissing) out.push_back({Reason::NoRight, {RightOf(r.kind), 0}});
    if (r.categoryFailed) out.push_back({Reason::CategoriesNotCovered, {maskOf(u.cats()), maskOf(o.cats())}});
    for (const LevelTest& t : r.levelFailures) {
        switch (t.kind) {
            case LevelTest::Kind::AboveClearance:
                out.push_back({Reason::ObjectAboveClearance, {t.objectLevel, t.subjectLevel}});
                break;
            case LevelTest::Kind::AboveCurrent:
                out.push_back({Reason::ObjectAboveCurrent, {t.objectLevel, t.subjectLevel}});
                break;
            case LevelTest::Kind::BelowCurrent:
                out.push_back({Reason::ObjectBelowCurrent, {t.objectLevel, t.subjectLevel}});
                break;
            case LevelTest::Kind::CurrentAboveObject:
                // The subject's level goes first here, unlike in the three cases above, because
                // this reason speaks of the current level lying above the object's.
                out.push_back({Reason::CurrentAboveObject, {t.subjectLevel, t.objectLevel}});
                break;
        }
    }
    if (r.listFull) out.push_back({Reason::ListFull, {MaxAccess, 0}});
    if (r.granted && r.kind == RequestKind::Write) out.push_back({Reason::LevelRaised, {r.currentLevel, 0}});
    return out;
}

// The request decided and, when granted, recorded.
RequestResult decided(Store& s, RequestKind kind, int sub, int obj);

}  // namespace

// The reasons are built after the decision, when a granted write has already moved the subject's
// level. That does no harm, because the level tests carry the numbers they compared and only the
// categories are read from the records again.
RequestResult AccessRequest(Store& s, RequestKind kind, int sub, int obj) {
    RequestResult r = decided(s, kind, sub, obj);
    r.reasons = reasonsOf(r, s.Subject(sub), s.Object(obj));
    return r;
}

namespace {

RequestResult decided(Store& s, RequestKind kind, int sub, int obj) {
    RequestResult r;
    r.kind = kind;
    r.sub = sub;
    r.obj = obj;
    TSubjectRec& u = s.Subject(sub);
    r.levelBefore = u.TekLev;
    const TObjectRec& o = s.Object(obj);
    // The matrix and category tests both run whatever the other finds, so a request that fails
    // both reports both.
    bool denied = false;
    if (!s.Holds(obj, sub, RightOf(kind))) {
        r.matrixMissing = true;
        denied = true;
    }
    if (!CheckCategories(s, sub, obj)) {
        r.categoryFailed = true;
        denied = true;
    }
    // Read and Write compare levels only once the earlier tests have passed. After an earlier
    // refusal `write` therefore keeps its default Granted and says nothing about the outcome;
    // `granted` does.
    switch (kind) {
        case RequestKind::Read:
            if (!denied) {
                r.levelFailures = ReadLevelFailures(u, o);
                r.levelDenied = !r.levelFailures.empty();
            }
            break;
        case RequestKind::Write:
            if (!denied) {
                r.write = WriteLevelRule(u, o);
                r.levelDenied = r.write != WriteVerdict::Granted;
                if (r.write == WriteVerdict::AboveClearance)
                    r.levelFailures.push_back({LevelTest::Kind::AboveClearance, o.Lev, u.BaseLev});
                if (r.write == WriteVerdict::BelowCurrent)
                    r.levelFailures.push_back({LevelTest::Kind::BelowCurrent, o.Lev, u.TekLev});
            }
            break;
        case RequestKind::Modify:
            // Compared whatever the earlier tests found; it can only deny.
            if (!ModifyLevelRule(u, o)) {
                r.levelDenied = true;
                r.levelFailures.push_back({LevelTest::Kind::CurrentAboveObject, o.Lev, u.TekLev});
            }
            break;
        case RequestKind::Execute:
            break;
    }
    // Filled in before the early returns, so a refused request also reports the level, which is
    // then the same as `levelBefore`.
    r.currentLevel = u.TekLev;
    if (denied || r.levelDenied) return r;
    // Recording comes before the level is raised: when the list is full, the request ends with the
    // subject's level untouched.
    if (!RecordAccessQuietly(s, o.Name.text(), u.Name.text(), ModeOf(kind))) {
        r.listFull = true;
        return r;
    }
    if (kind == RequestKind::Write) u.TekLev = o.Lev;
    r.currentLevel = u.TekLev;
    r.granted = true;
    // Emitted last, when the list entry and the level are both in place, so no listener woken here
    // sees one without the other.
    s.changed.emitChanged();
    return r;
}

}  // namespace

// The test for 0 must come first, since Subject(0) throws.
bool HoldsParentWrite(const Store& s, int sub, std::string_view dad) {
    return sub != 0 && !dad.empty() && HoldsWriteAccess(s, s.Subject(sub).Name.text(), dad);
}

// A category failure returns at once, leaving the other flags false and `dadName` empty, so those
// fields mean something only when `categoryFailed` is false. Otherwise the control right and the
// parent access are both looked up, and both can be reported missing.
ControlResult ControlRequest(const Store& s, int sub, int obj) {
    ControlResult r;
    r.sub = sub;
    r.obj = obj;
    if (!CheckCategories(s, sub, obj)) {
        r.categoryFailed = true;
        return r;
    }
    r.matrixMissing = !s.Holds(obj, sub, RightControl);
    r.dadName = s.Object(obj).DadName.text();
    r.noParentAccess = !HoldsParentWrite(s, sub, r.dadName);
    r.granted = !r.noParentAccess && !r.matrixMissing;
    return r;
}

LevelChange CheckCurrentLevel(const Store& s, int sub, int level) {
    if (!CheckLevelChange(s, sub, level)) return LevelChange::Refused;
    return s.Subject(sub).TekLev == level ? LevelChange::Unchanged : LevelChange::Changed;
}

// Sets the level without asking any rule; the caller has to have the verdict of CheckCurrentLevel
// or AskCurrentLevel first.
void SetCurrentLevel(Store& s, int sub, int level) {
    s.Subject(sub).TekLev = level;
    s.changed.emitChanged();
}

LevelChangeResult AskCurrentLevel(const Store& s, int sub, int level) {
    const TSubjectRec& u = s.Subject(sub);
    LevelChangeResult r;
    r.sub = sub;
    r.from = u.TekLev;
    r.to = level;
    r.base = u.BaseLev;
    r.aboveClearance = level > u.BaseLev;
    // Each entry named here has an existing object, because LevelChangeBlockers passes over those
    // without one; the lookup below thus never hands slot 0 to Object, which would throw.
    for (const int n : LevelChangeBlockers(s, sub, level)) {
        const TAccessRec& a = s.Entry(n);
        const std::string object = a.ObjName.text();
        r.blockers.push_back({n, a.Mode, object, s.Object(FindObject(s, object)).Lev});
    }
    // CheckLevelChange has no lower bound, so levels below 1 are kept out here and stay at the
    // default Refused.
    if (level >= 1) r.change = CheckCurrentLevel(s, sub, level);
    return r;
}

// An Unchanged verdict also goes through SetCurrentLevel: the same level is written again and the
// listeners are told.
LevelChangeResult ChangeCurrentLevel(Store& s, int sub, int level) {
    const LevelChangeResult r = AskCurrentLevel(s, sub, level);
    if (r.change != LevelChange::Refused) SetCurrentLevel(s, sub, level);
    return r;
}

}  // namespace tarvin
