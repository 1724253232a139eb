// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StoreDot.h"

#include <sstream>

#include "store/Cp1251.h"
#include "store/Words.h"

namespace tarvin {

namespace {

// A DOT string: the name's characters in UTF-8, quotes and backslashes escaped.
std::string quoted(std::string_view storeBytes) {
    std::string out = "\"";
    for (const char c : storeBytes) {
        // The cast matters where char is signed: a byte above 127 would otherwise reach the
        // conversion as a negative number.
        const char32_t u = cp1251::toUnicode(static_cast<unsigned char>(c));
        if (u == U'"' || u == U'\\') out += '\\';
        if (u < 0x20) {
            out += ' ';  // a control byte would break the line
            continue;
        }
        out += cp1251::utf8Of(u);
    }
    out += '"';
    return out;
}

// A label of the name and two more lines, as one DOT string.
std::string label(std::string_view name, const std::string& level, const std::string& cats) {
    std::string out = quoted(name);
    // quoted() has closed its string, so the closing mark is taken off and set again after the
    // added lines. The doubled backslash writes a backslash and an n, which Graphviz turns into a
    // line break. level and cats are added unescaped and must hold no quote mark.
    out.pop_back();  // reopen the string
    out += "\\n";
    out += level;
    out += "\\n";
    out += cats;
    out += '"';
    return out;
}

}  // namespace

std::string StoreDot(const Store& s) {
    std::ostringstream dot;
    dot << "digraph tarvin {\n"
        << "  graph [rankdir=BT, fontname=\"DejaVu Sans\"];\n"
        << "  node [fontname=\"DejaVu Sans\"];\n"
        << "  edge [fontname=\"DejaVu Sans\"];\n";
    for (int obj = 1; obj <= MaxObjects; ++obj) {
        const TObjectRec& o = s.Object(obj);
        if (o.Name.empty()) continue;
        // The node id is built from the slot number, so two objects with the same name remain two
        // boxes.
        dot << "  o" << obj
            << " [shape=box, label=" << label(o.Name.text(), LevelWords(o.Lev), CategoryWords(o.cats()))
            << "];\n";
    }
    int missing = 0;
    for (int obj = 1; obj <= MaxObjects; ++obj) {
        const TObjectRec& o = s.Object(obj);
        if (o.Name.empty() || o.DadName.empty()) continue;
        const int parent = FindObject(s, o.DadName.text());
        if (parent != 0) {
            dot << "  o" << obj << " -> o" << parent << ";\n";
        } else {
            // Counted per child and not per name: two objects that name the same lost parent get
            // nodes m1 and m2.
            ++missing;
            dot << "  m" << missing << " [shape=box, style=dashed, label=" << quoted(o.DadName.text())
                << "];\n"
                << "  o" << obj << " -> m" << missing << " [style=dashed];\n";
        }
    }
    for (int sub = 1; sub <= MaxSubjects; ++sub) {
        const TSubjectRec& u = s.Subject(sub);
        if (u.Name.empty()) continue;
        dot << "  s" << sub << " [shape=ellipse, label="
            << label(u.Name.text(), "допуск: " + LevelWords(u.BaseLev), CategoryWords(u.cats())) << "];\n";
        for (int obj = 1; obj <= MaxObjects; ++obj) {
            // A free slot has no box of its own; an edge to it would make Graphviz draw a bare
            // node with the id as its label.
            if (s.Object(obj).Name.empty()) continue;
            const std::string held = RightLetters(CellRights(s, obj, sub));
            if (!held.empty())
                dot << "  s" << sub << " -> o" << obj << " [style=dotted, label=\"" << held << "\"];\n";
        }
    }
    dot << "}\n";
    return dot.str();
}

}  // namespace tarvin
