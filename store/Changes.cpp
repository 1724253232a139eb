// SPDX-License-Identifier: GPL-3.0-or-later
// Putting and deleting subjects and objects: what the creation and deletion
// windows decide and write.
#include "store/Store.h"

namespace tarvin {

// Picks slots for subjects and objects, checks whether a change may be made, and writes it into
// the store. A subject goes in two steps: PlaceSubject returns the first slot that is empty or
// already bears the name, and PutSubject writes there. The two request functions act for a
// subject: they test first and return the reasons for a refusal in their result, with the store
// untouched. Records written here are complete before `changed` is emitted.
SubjectPlace PlaceSubject(const Store& s, std::string_view name) {
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = s.Subject(i);
        if (u.Name.empty()) return {i, false};
        if (u.Name.equals(name)) return {i, true};
    }
    return {};
}

void PutSubject(Store& s, const SubjectPlace& place, std::string_view name, CategorySet cats, int baseLevel) {
    TSubjectRec& u = s.Subject(place.sub);
    u.Name.assign(name);
    u.setCats(cats);
    u.BaseLev = baseLevel;
    // Only a new subject's TekLev is set; putting an existing one again leaves it as it was.
    if (!place.exists) u.TekLev = 1;
    // DeleteSubject leaves the matrix alone, so without this loop a new subject would inherit the
    // rights of the slot's last holder. An existing subject loses its rights here too.
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) s.Matrix(j, place.sub, k) = 0;
    s.changed.emitChanged();
}

void DeleteSubject(Store& s, int sub) {
    TSubjectRec& u = s.Subject(sub);
    // The empty name is what marks the slot as free for PlaceSubject.
    u.Name.assign("");
    u.setCats({});
    s.changed.emitChanged();
}

bool ParentAllows(const Store& s, std::string_view dad, int level) { return ParentLevel(s, dad) >= level; }

namespace {
void writeObject(TObjectRec& o, const NewObject& obj) {
    o.Name.assign(obj.name);  // the first 50 characters
    o.Lev = obj.level;
    o.setCats(obj.cats);
    o.DadName.assign(obj.dadName);
}
}  // namespace

DescendantList DeleteObject(Store& s, int obj) {
    DescendantList tree;
    CollectDescendants(s, obj, true, tree);
    RemoveCollected(s, tree, true);
    return tree;
}

int PutObject(Store& s, const NewObject& obj, int replace, DescendantList* removed) {
    if (replace != 0) {
        // The freed slots lose their rights, as a deletion's do, so that no
        // later object (this one included) inherits them from its slot.
        DescendantList tree;
        CollectDescendants(s, replace, false, tree);
        RemoveCollected(s, tree, true);
        if (removed) *removed = tree;
    }
    // Searched after the removal, so that a slot just freed can be taken. With 0 nothing is
    // written, but the removal stands.
    const int slot = FirstFreeObject(s);
    if (slot != 0) {
        writeObject(s.Object(slot), obj);
        s.changed.emitChanged();
    }
    return slot;
}

AdminObjectCheck CheckAdminObject(const Store& s, const NewObject& obj) {
    AdminObjectCheck c;
    if (FindSubject(s, obj.name) != 0) {
        c.nameOfSubject = true;
        return c;
    }
    // An equal level passes, although the warning speaks of a higher one.
    if (!obj.dadName.empty()) {
        c.parentMissing = FindObject(s, obj.dadName) == 0;
        c.parentLevel = ParentLevel(s, obj.dadName);
        c.parentTooLow = c.parentLevel < obj.level;
    }
    c.existing = FindObjectBeforeFree(s, obj.name);
    return c;
}

DeleteRequestResult DeleteObjectRequest(Store& s, int sub, int obj) {
    DeleteRequestResult r;
    r.sub = sub;
    r.obj = obj;
    // Both names are copied before the deletion, so the result can still tell them afterwards.
    r.name = s.Object(obj).Name.text();
    r.dadName = s.Object(obj).DadName.text();
    if (!HoldsParentWrite(s, sub, r.dadName)) {
        r.noParentAccess = true;
        return r;
    }
    r.removed = DeleteObject(s, obj);
    return r;
}

CreateResult CreateObjectRequest(Store& s, int sub, const NewObject& obj) {
    CreateResult r;
    r.sub = sub;
    r.asked = obj;
    if (FindSubject(s, obj.name) != 0) {
        r.nameOfSubject = true;
        return r;
    }
    if (!HoldsParentWrite(s, sub, obj.dadName)) {
        r.noParentAccess = true;
        return r;
    }
    r.categoryFailed = !CheckNewObjectCategories(s, sub, obj.cats);
    // Within the parent's level and within the creator's own clearance.
    r.noLevel = obj.level < 1;
    // Tested only for a level of at least 1, while the clearance is compared regardless. Level 3
    // under a parent of 2 with clearance 2 sets both aboveParent and aboveClearance, so one answer
    // carries every reason.
    r.aboveParent = !r.noLevel && !ParentAllows(s, obj.dadName, obj.level);
    r.parentLevel = ParentLevel(s, obj.dadName);
    r.clearance = s.Subject(sub).BaseLev;
    r.aboveClearance = obj.level > r.clearance;
    r.levelFailed = r.noLevel || r.aboveParent || r.aboveClearance;
    r.exists = FindObjectBeforeFree(s, obj.name) != 0;
    if (r.categoryFailed || r.levelFailed || r.exists) return r;
    r.obj = FirstFreeObject(s);
    if (r.obj == 0) {
        r.full = true;
        return r;
    }
    writeObject(s.Object(r.obj), obj);
    s.changed.emitChanged();
    return r;
}

}  // namespace tarvin
