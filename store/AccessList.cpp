// SPDX-License-Identifier: GPL-3.0-or-later
// The current-access list: recording, releasing and listing entries.
#include "store/Quiet.h"
#include "store/Store.h"

namespace tarvin {

void ReleaseEntry(TAccessRec& e) {
    e.Mode = ModeReleased;
    e.ObjName.assign(" ");
    e.SubName.assign(" ");
}

bool RecordAccessQuietly(Store& s, std::string_view obj, std::string_view sub, char mode) {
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
        if (liveOthers == MaxAccess) return false;
    }
    const int scanEnd = firstUnused == 0 ? MaxAccess : firstUnused - 1;
    for (int n = 1; n <= scanEnd; ++n)
        if (samePair(s.Entry(n))) ReleaseEntry(s.Entry(n));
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

bool RecordAccess(Store& s, std::string_view obj, std::string_view sub, char mode) {
    if (!RecordAccessQuietly(s, obj, sub, mode)) return false;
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

std::vector<std::string> ListAccesses(const Store& s) {
    std::vector<std::string> lines;
    for (const TAccessRec& e : s.tekDostup) {
        if (!e.live()) continue;
        for (const TObjectRec& o : s.objects)
            if (!o.Name.empty() && o.Name.equals(e.ObjName.text())) lines.push_back(AccessLine(e));
    }
    return lines;
}

int FindAccessLine(const Store& s, std::string_view text) {
    for (int n = 1; n <= MaxAccess; ++n)
        if (AccessLine(s.Entry(n)) == text) return n;
    return 0;
}

bool HoldsWriteAccess(const Store& s, std::string_view sub, std::string_view obj) {
    for (const TAccessRec& e : s.tekDostup)
        if (e.Mode == 'w' && e.ObjName.equals(obj) && e.SubName.equals(sub)) return true;
    return false;
}

bool RefuseAccess(Store& s, int n, std::string_view self) {
    TAccessRec& e = s.Entry(n);
    if (self.empty() || !e.SubName.equals(self)) return false;
    e.Mode = ModeReleased;
    s.changed.emitChanged();
    return true;
}

}  // namespace tarvin
