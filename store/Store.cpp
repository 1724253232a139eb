/*
 * Holds the operations on the store's fixed tables: checked slot access, lookup by name, the level
 * and category rules, the list of current accesses, the object tree and the passing of rights. An
 * empty name marks a free subject or object slot. Accesses, parents and grantors refer to their
 * records by name, so the operations keep turning names back into slots and must cope with names
 * that no longer lead anywhere. An access request runs from the matrix through categories and
 * levels to the access list, and a granted write then moves the subject's level, which later
 * requests are measured against. Operations that change a table tell the listeners after their
 * last write.
 */
#include "Store.h"

#include <stdexcept>

namespace tarvin {

namespace {
// Slots count from 1, so slot 1 is element 0 and slot N the last one; 0, the "not found" of the
// lookups, throws like any other index outside the table.
template <typename T, std::size_t N>
T& at(std::array<T, N>& table, int slot, const char* what) {
    if (slot < 1 || slot > static_cast<int>(N)) throw std::out_of_range(what);
    return table[static_cast<std::size_t>(slot - 1)];
}
}  // namespace

TSubjectRec& Store::Subject(int slot) { return at(subjects, slot, "subject slot"); }
// The cast only reuses the checked lookup above; the reference is const again when it is returned,
// so nothing is written through it. The other const accessors do the same.
const TSubjectRec& Store::Subject(int slot) const { return const_cast<Store*>(this)->Subject(slot); }
TObjectRec& Store::Object(int slot) { return at(objects, slot, "object slot"); }
const TObjectRec& Store::Object(int slot) const { return const_cast<Store*>(this)->Object(slot); }
TAccessRec& Store::Entry(int n) { return at(tekDostup, n, "access entry"); }
const TAccessRec& Store::Entry(int n) const { return const_cast<Store*>(this)->Entry(n); }

// The cells lie object by object, then subject by subject, then right by right. With ten subjects
// and five rights, object 2, subject 3, right 4 is at 1 * 50 + 2 * 5 + 3 = 63. Each index is
// checked by itself, because a right that is too large would otherwise land silently in the next
// subject's cells.
int Store::matrixIndex(int obj, int sub, int right) {
    if (obj < 1 || obj > MaxObjects || sub < 1 || sub > MaxSubjects || right < 1 || right > RightCount)
        throw std::out_of_range("matrix cell");
    return (obj - 1) * MaxSubjects * RightCount + (sub - 1) * RightCount + (right - 1);
}
std::uint8_t& Store::Matrix(int obj, int sub, int right) {
    return matrix[static_cast<std::size_t>(matrixIndex(obj, sub, right))];
}
std::uint8_t Store::Matrix(int obj, int sub, int right) const {
    return matrix[static_cast<std::size_t>(matrixIndex(obj, sub, right))];
}

// ---- Find by name ----------------------------------------------------------

namespace {
// With slots A, free, B, a search for B gives 3 when all slots are looked at and 0 when it stops
// at the free one. Of several records with the same name the lowest slot wins.
template <typename Table>
int findIn(const Table& table, std::string_view name, bool stopAtFree) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (stopAtFree && table[i].Name.empty()) return 0;
        if (table[i].Name.equals(name)) return static_cast<int>(i + 1);
    }
    return 0;
}
template <typename Table>
int firstFree(const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name.empty()) return static_cast<int>(i + 1);
    return 0;
}
template <typename Table>
std::vector<std::string> namesIn(const Table& table, bool stopAtFree) {
    std::vector<std::string> out;
    for (const auto& rec : table) {
        if (rec.Name.empty()) {
            if (stopAtFree) break;
            continue;
        }
        out.push_back(rec.Name.text());
    }
    return out;
}
}  // namespace

int FindSubject(const Store& s, std::string_view name) { return findIn(s.subjects, name, false); }
int FindSubjectBeforeFree(const Store& s, std::string_view name) { return findIn(s.subjects, name, true); }
int FirstFreeSubject(const Store& s) { return firstFree(s.subjects); }
int FindObject(const Store& s, std::string_view name) { return findIn(s.objects, name, false); }
int FindObjectBeforeFree(const Store& s, std::string_view name) { return findIn(s.objects, name, true); }
int FirstFreeObject(const Store& s) { return firstFree(s.objects); }
std::vector<std::string> SubjectNames(const Store& s) { return namesIn(s.subjects, false); }
std::vector<std::string> ObjectNames(const Store& s) { return namesIn(s.objects, false); }
std::vector<std::string> SubjectNamesBeforeFree(const Store& s) { return namesIn(s.subjects, true); }

// ---- Mandatory rules ---------------------------------------------------------

namespace {
// Counts the wanted categories and those of them the subject has; equal counts mean none is
// lacking. Wanting 1 and 3 from a subject with only 1 gives 1 against 2 and fails. Wanting none
// gives 0 against 0 and passes, and categories the subject has beyond the wanted ones do not
// matter.
bool dominates(const TSubjectRec& sub, bool c1, bool c2, bool c3) {
    const bool wanted[3] = {c1, c2, c3};
    int common = 0, needed = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!wanted[k - 1]) continue;
        ++needed;
        if (sub.hasCat(k)) ++common;
    }
    return common == needed;
}
}  // namespace

bool CheckCategories(const Store& s, int sub, int obj) {
    const TObjectRec& o = s.Object(obj);
    return dominates(s.Subject(sub), o.hasCat(1), o.hasCat(2), o.hasCat(3));
}

bool CheckNewObjectCategories(const Store& s, int sub, bool cat1, bool cat2, bool cat3) {
    return dominates(s.Subject(sub), cat1, cat2, cat3);
}

// The object may lie no higher than the lower of the two levels: with clearance 4 and current
// level 2, level 2 can be read and level 3 cannot.
bool ReadLevelRule(const TSubjectRec& sub, const TObjectRec& obj) {
    return obj.Lev <= sub.BaseLev && obj.Lev <= sub.TekLev;
}

WriteVerdict WriteLevelRule(const TSubjectRec& sub, const TObjectRec& obj) {
    if (obj.Lev > sub.BaseLev) return WriteVerdict::AboveClearance;
    if (obj.Lev < sub.TekLev) return WriteVerdict::BelowCurrent;
    return WriteVerdict::Granted;
}

bool ModifyLevelRule(const TSubjectRec& sub, const TObjectRec& obj) { return sub.TekLev <= obj.Lev; }

// The subject's accesses together narrow the levels it may take: a read of level 2 sets a floor of
// 2, a modification of level 4 a ceiling of 4, and a write pins the level to its object's.
// `allowed` can only turn from true to false, so the order of the entries has no influence.
bool CheckLevelChange(const Store& s, int sub, int newLevel) {
    const TSubjectRec& u = s.Subject(sub);
    bool allowed = newLevel <= u.BaseLev;
    const std::string name = u.Name.text();
    for (const TAccessRec& e : s.tekDostup) {
        if (!e.SubName.equals(name)) continue;
        // An access whose object is gone has no level to compare and restricts
        // nothing; a free slot is no object, whatever name the entry holds.
        const std::string objName = e.ObjName.text();
        const int obj = objName.empty() ? 0 : FindObject(s, objName);
        if (obj == 0) continue;
        const std::int32_t lev = s.Object(obj).Lev;
        switch (e.Mode) {
            case 'r':
                allowed = allowed && !(lev > newLevel);
                break;
            case 'a':
                allowed = allowed && !(lev < newLevel);
                break;
            case 'w':
                allowed = allowed && lev == newLevel;
                break;
            default:
                break;
        }
    }
    return allowed;
}

char ModeOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return 'r';
        case RequestKind::Write:
            return 'w';
        case RequestKind::Modify:
            return 'a';
        case RequestKind::Execute:
            return 'e';
    }
    // Reached only by a value outside the enumeration; the same goes for the last return of
    // RightOf.
    return 'r';
}

int RightOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return RightRead;
        case RequestKind::Write:
            return RightWrite;
        case RequestKind::Modify:
            return RightModify;
        case RequestKind::Execute:
            return RightExec;
    }
    return RightRead;
}

namespace {
bool recordAccess(Store& s, std::string_view obj, std::string_view sub, char mode);
}

// Matrix and categories are both tested, so both can be reported, and any refusal returns before a
// table is touched. The quiet recordAccess is used rather than RecordAccess, so that the listeners
// are told once, after the level has been raised as well.
RequestResult AccessRequest(Store& s, RequestKind kind, int sub, int obj) {
    RequestResult r;
    TSubjectRec& u = s.Subject(sub);
    const TObjectRec& o = s.Object(obj);
    bool denied = false;
    if (s.Matrix(obj, sub, RightOf(kind)) == 0) {
        r.matrixMissing = true;
        denied = true;
    }
    if (!CheckCategories(s, sub, obj)) {
        r.categoryFailed = true;
        denied = true;
    }
    switch (kind) {
        case RequestKind::Read:
            if (!denied && !ReadLevelRule(u, o)) r.levelDenied = true;
            break;
        case RequestKind::Write:
            if (!denied) {
                r.write = WriteLevelRule(u, o);
                r.levelDenied = r.write != WriteVerdict::Granted;
            }
            break;
        case RequestKind::Modify:
            // Compared whatever the earlier tests found; it can only deny.
            if (!ModifyLevelRule(u, o)) r.levelDenied = true;
            break;
        case RequestKind::Execute:
            break;
    }
    if (denied || r.levelDenied) return r;
    if (!recordAccess(s, o.Name.text(), u.Name.text(), ModeOf(kind))) {
        r.listFull = true;
        return r;
    }
    // Comes after the recording, so a full list leaves the level as it was. The write rule has
    // already made sure that this can only raise the level or keep it, never lift it past the
    // clearance.
    if (kind == RequestKind::Write) u.TekLev = o.Lev;
    r.granted = true;
    s.changed.emitChanged();
    return r;
}

// ---- Current-access list -------------------------------------------------------

void ReleaseEntry(TAccessRec& e) {
    // The released mode keeps the entry apart from a never-used one: the slot is not taken again
    // until recordAccess closes up the list.
    e.Mode = ModeReleased;
    e.ObjName.assign(" ");
    e.SubName.assign(" ");
}

namespace {
// New entries go to the first never-used slot, so the list keeps its order of recording. An
// earlier entry of the same pair is released first, which leaves a pair one live entry at most: a
// write recorded after a read replaces the read.
bool recordAccess(Store& s, std::string_view obj, std::string_view sub, char mode) {
    // Only a live letter can be recorded: a blank or #0 would put a released or
    // never-used entry in the middle of the list.
    if (mode == ModeNeverUsed || mode == ModeReleased) return false;
    auto samePair = [&](const TAccessRec& e) { return e.ObjName.equals(obj) && e.SubName.equals(sub); };
    int firstUnused = 0;
    for (int n = 1; n <= MaxAccess; ++n)
        if (s.Entry(n).neverUsed()) {
            firstUnused = n;
            break;
        }
    if (firstUnused == 0) {
        // No never-used entry: the list is full unless releasing the pair's
        // entries or dropping released ones makes room. Decide before changing.
        int liveOthers = 0;
        for (const TAccessRec& e : s.tekDostup)
            if (e.live() && !samePair(e)) ++liveOthers;
        // Entries of the pair itself are not counted, as they are about to be released. Past this
        // line at least one place is sure to come free, so the steps below cannot fail halfway.
        if (liveOthers == MaxAccess) return false;
    }
    // Nothing behind the first never-used entry has been recorded yet, so the scan can stop just
    // before it.
    const int scanEnd = firstUnused == 0 ? MaxAccess : firstUnused - 1;
    for (int n = 1; n <= scanEnd; ++n)
        if (samePair(s.Entry(n))) ReleaseEntry(s.Entry(n));
    // Drops the released entries by copying the live ones into a fresh array, whose tail stays in
    // its default state. With 50 entries of which 3 are released, 47 are kept and the new one
    // becomes entry 48.
    if (firstUnused == 0) {
        // Keep the live entries in their order of recording at the front.
        std::array<TAccessRec, MaxAccess> kept{};
        std::size_t count = 0;
        for (const TAccessRec& e : s.tekDostup)
            if (e.live()) kept[count++] = e;
        s.tekDostup = kept;
        firstUnused = static_cast<int>(count) + 1;
    }
    TAccessRec& e = s.Entry(firstUnused);
    e.Mode = mode;
    e.ObjName.assign(obj);
    e.SubName.assign(sub);
    return true;
}
}  // namespace

// A refused recording has changed nothing, so the listeners are not told.
bool RecordAccess(Store& s, std::string_view obj, std::string_view sub, char mode) {
    if (!recordAccess(s, obj, sub, mode)) return false;
    s.changed.emitChanged();
    return true;
}

std::string AccessLine(const TAccessRec& e) {
    // "субъект ", " объект ", " право " in Windows-1251.
    static const std::string subject = "\xF1\xF3\xE1\xFA\xE5\xEA\xF2 ";
    static const std::string object = " \xEE\xE1\xFA\xE5\xEA\xF2 ";
    static const std::string right = " \xEF\xF0\xE0\xE2\xEE ";
    std::string line = subject;
    line += e.SubName.text();
    line += object;
    line += e.ObjName.text();
    line += right;
    line += e.Mode;
    return line;
}

// The inner loop ties each live entry to the objects bearing its name: an entry whose object is
// gone gives no line.
std::vector<std::string> ListAccesses(const Store& s) {
    std::vector<std::string> lines;
    for (const TAccessRec& e : s.tekDostup) {
        if (!e.live()) continue;
        for (const TObjectRec& o : s.objects)
            if (!o.Name.empty() && o.Name.equals(e.ObjName.text())) lines.push_back(AccessLine(e));
    }
    return lines;
}

// Goes by the exact text that AccessLine builds, so a change to that wording or its spacing
// changes what is found here. The lowest matching entry is returned.
int FindAccessLine(const Store& s, std::string_view text) {
    for (int n = 1; n <= MaxAccess; ++n)
        if (AccessLine(s.Entry(n)) == text) return n;
    return 0;
}

// The access list is asked, not the matrix: holding the write right is not enough, the write must
// have been requested and still be in force.
bool HoldsWriteAccess(const Store& s, std::string_view sub, std::string_view obj) {
    for (const TAccessRec& e : s.tekDostup)
        if (e.Mode == 'w' && e.ObjName.equals(obj) && e.SubName.equals(sub)) return true;
    return false;
}

// ---- Object tree ----------------------------------------------------------------

int ParentLevel(const Store& s, std::string_view parent) {
    // An empty text names no object (free slots are never parents).
    if (parent.empty()) return 1;
    // A parent that no object bears counts as level 1, the same as no parent at all.
    const int slot = FindObject(s, parent);
    return slot == 0 ? 1 : s.Object(slot).Lev;
}

void ClearMatrixRow(Store& s, int obj) {
    for (int i = 1; i <= MaxSubjects; ++i)
        for (int k = 1; k <= RightCount; ++k) s.Matrix(obj, i, k) = 0;
}

// Walks the tree breadth-first, with the list serving as its own queue: `cursor` reads it while
// `count` appends. If A has the children B and D, and B has the child C, the list becomes A, B, D,
// C. `clearRights` clears the rows of the descendants only; the start object's row is left to
// RemoveCollected.
void CollectDescendants(Store& s, int start, bool clearRights, DescendantList& list) {
    // The list must start out empty, because the walk ends at the first empty name; names left
    // from an earlier use would be followed as parents.
    list = DescendantList{};
    std::array<bool, MaxObjects> inList{};
    list.names[0] = s.Object(start).Name.text();
    list.objSlots[0] = start;
    inList[static_cast<std::size_t>(start - 1)] = true;
    std::size_t count = 1;
    for (std::size_t cursor = 0; cursor < list.size() && !list.names[cursor].empty(); ++cursor) {
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& o = s.Object(j);
            if (o.Name.empty() || inList[static_cast<std::size_t>(j - 1)] ||
                !o.DadName.equals(list.names[cursor]))
                continue;
            // Marking the slot keeps it from being listed twice. This ends the walk even when
            // parents form a cycle or an object names itself as parent, and it keeps `count`
            // within the table.
            inList[static_cast<std::size_t>(j - 1)] = true;
            list.names[count] = o.Name.text();
            list.objSlots[count] = j;
            ++count;
            if (clearRights) ClearMatrixRow(s, j);
        }
    }
    // Without `clearRights` only the caller's list was written and no table changed.
    if (clearRights) s.changed.emitChanged();
}

// The name is compared once more because the slot may have been freed or given to another object
// since the collection; such a slot is passed over. Freeing clears the name alone, and the other
// fields of the record stay.
void RemoveCollected(Store& s, const DescendantList& list, bool clearRights) {
    for (std::size_t e = 0; e < list.size(); ++e) {
        const int m = list.objSlots[e];
        if (m == 0 || list.names[e].empty() || !s.Object(m).Name.equals(list.names[e])) continue;
        s.Object(m).Name.assign("");
        if (clearRights) ClearMatrixRow(s, m);
    }
    s.changed.emitChanged();
}

std::vector<std::string> FillObjectChoices(const Store& s) {
    std::vector<std::string> out;
    for (const TObjectRec& o : s.objects) {
        if (o.Name.empty()) continue;
        const std::string name = o.Name.text();
        // A name that is also a subject's is left out of the choice.
        if (FindSubject(s, name) == 0) out.push_back(name);
    }
    return out;
}

// ---- Rights passing ---------------------------------------------------------------

void PassRight(Store& s, int obj, int target, int right, std::string_view grantor) {
    s.Matrix(obj, target, right) = 1;
    s.Subject(target).Grantor(obj, right).assign(grantor);
    s.changed.emitChanged();
}

bool PassHeldRight(Store& s, int obj, int passer, int target, int right) {
    if (s.Matrix(obj, passer, right) == 0) return false;
    PassRight(s, obj, target, right, s.Subject(passer).Name.text());
    return true;
}

// First collects by name everyone the right reached, then clears the cells. If A passed it to B
// and B to C, withdrawing it from A takes it from all three, while a subject with no grantor keeps
// it. The grantor texts are left standing, but the walk ignores them for as long as the cell is 0.
void WithdrawRight(Store& s, int obj, int target, int right) {
    std::vector<std::string> cascade{s.Subject(target).Name.text()};
    auto listed = [&](const std::string& name) {
        for (const std::string& c : cascade)
            if (c == name) return true;
        return false;
    };
    // The vector grows while it is walked, so it is read by index: an iterator would not survive a
    // push_back that moves the elements. `listed` lets each name in once, which ends the walk when
    // subjects have passed the right in a circle.
    for (std::size_t cursor = 0; cursor < cascade.size(); ++cursor) {
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& sub = s.Subject(i);
            if (sub.Name.empty() || s.Matrix(obj, i, right) == 0) continue;
            const std::string name = sub.Name.text();
            // An empty Grantor means no pass was made (the administrator set the
            // right): it links to nobody, also not to a free slot's empty name.
            const ShortName& grantor = sub.Grantor(obj, right);
            if (!grantor.empty() && grantor.equals(cascade[cursor]) && !listed(name)) cascade.push_back(name);
        }
    }
    // The target by its slot (a second subject of the same name would hide it
    // from a lookup by name), everyone it reached by name.
    s.Matrix(obj, target, right) = 0;
    // Starts at 1, since entry 0 is the target, already cleared by its slot.
    for (std::size_t n = 1; n < cascade.size(); ++n) {
        const int i = FindSubject(s, cascade[n]);
        if (i != 0) s.Matrix(obj, i, right) = 0;
    }
    s.changed.emitChanged();
}

}  // namespace tarvin
