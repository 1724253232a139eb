// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers that put subjects, objects and entries into a store.
#pragma once

#include <string>

#include "store/Store.h"

namespace storetest {

// Categories as three digits, "101": atomic and other; a digit is the flag's byte.
inline void putCats(std::array<std::uint8_t, 3>& cat, const std::string& digits) {
    for (std::size_t k = 0; k < 3; ++k) cat[k] = static_cast<std::uint8_t>(digits.at(k) - '0');
}

inline tarvin::TSubjectRec& addSubject(tarvin::Store& s, int slot, const std::string& name,
                                       const std::string& cats = "000", int base = 4, int tek = 1) {
    tarvin::TSubjectRec& u = s.Subject(slot);
    u.Name.assign(name);
    putCats(u.Cat, cats);
    u.BaseLev = base;
    u.TekLev = tek;
    return u;
}

inline tarvin::TObjectRec& addObject(tarvin::Store& s, int slot, const std::string& name, int lev = 1,
                                     const std::string& dad = "", const std::string& cats = "000") {
    tarvin::TObjectRec& o = s.Object(slot);
    o.Name.assign(name);
    o.Lev = lev;
    putCats(o.Cat, cats);
    o.DadName.assign(dad);
    return o;
}

inline void putEntry(tarvin::Store& s, int n, const std::string& obj, const std::string& sub, char mode) {
    tarvin::TAccessRec& e = s.Entry(n);
    e.ObjName.assign(obj);
    e.SubName.assign(sub);
    e.Mode = mode;
}

// "субъект ", " объект ", " право " in Windows-1251, to spell listing lines.
inline std::string line(const std::string& sub, const std::string& obj, char mode) {
    return "\xF1\xF3\xE1\xFA\xE5\xEA\xF2 " + sub + " \xEE\xE1\xFA\xE5\xEA\xF2 " + obj +
           " \xEF\xF0\xE0\xE2\xEE " + std::string(1, mode);
}

}  // namespace storetest
