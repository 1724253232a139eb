// SPDX-License-Identifier: GPL-3.0-or-later
// The tables: slot accessors, checked, and the lookups by name.
#include "store/Store.h"

#include <stdexcept>

namespace tarvin {

namespace {
// Gives checked access to the store's tables and finds records by name. Slots count from 1 while
// the arrays count from 0, which leaves 0 free to mean "not found" in the lookups. A record with
// an empty name is a free slot, and the lookups differ in whether they stop at the first one or
// pass over it. Accessors throw std::out_of_range for a bad slot.
template <typename T, std::size_t N>
T& at(std::array<T, N>& table, int slot, const char* what) {
    if (slot < 1 || slot > static_cast<int>(N)) throw std::out_of_range(what);
    return table[static_cast<std::size_t>(slot - 1)];
}
}  // namespace

TSubjectRec& Store::Subject(int slot) { return at(subjects, slot, "subject slot"); }
// The const overloads borrow the non-const ones to share the range check, so those must never
// change the store themselves.
const TSubjectRec& Store::Subject(int slot) const { return const_cast<Store*>(this)->Subject(slot); }
TObjectRec& Store::Object(int slot) { return at(objects, slot, "object slot"); }
const TObjectRec& Store::Object(int slot) const { return const_cast<Store*>(this)->Object(slot); }
TAccessRec& Store::Entry(int n) { return at(tekDostup, n, "access entry"); }
const TAccessRec& Store::Entry(int n) const { return const_cast<Store*>(this)->Entry(n); }

// Cells lie by object, then subject, then right: (1, 2, 3) gives RightCount + 2. Each coordinate
// is checked by itself, because a right of RightCount + 1 would otherwise land silently on the
// next subject's first cell.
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
// Returns the first match's slot, or 0. With `stopAtFree`, a record lying behind a gap is not
// found: for names A, empty, B, a search for B gives 0, without it 3.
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
// With `stopAtFree` the list ends at the first gap, so position i is slot i + 1; without it gaps
// are skipped and positions no longer tell the slot.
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
// Walks through subjects sharing a name: start with `after` 0, then pass the last slot returned
// until 0 comes back. A negative `after` makes Subject throw.
int NextSubjectNamed(const Store& s, std::string_view name, int after) {
    // Free slots have empty names, so an empty search must not reach the loop.
    if (name.empty()) return 0;
    for (int i = after + 1; i <= MaxSubjects; ++i)
        if (s.Subject(i).Name.equals(name)) return i;
    return 0;
}
std::vector<std::string> SubjectNames(const Store& s) { return namesIn(s.subjects, false); }
std::vector<std::string> ObjectNames(const Store& s) { return namesIn(s.objects, false); }
std::vector<std::string> SubjectNamesBeforeFree(const Store& s) { return namesIn(s.subjects, true); }

}  // namespace tarvin
