// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Roster.h"

#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "store/JournalLine.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// Reads a class list into entries that remember the line they came from, and writes the list back
// with only the identity-bearing lines rebuilt. ParseRoster keeps the raw lines beside the
// entries, so RosterText can return comments, blank lines and bare student names unchanged. An
// entry's line number is the link between the two and has to stay a valid 1-based index into
// Roster::lines. FolderNameFor and NewFolderIdentity make the values that turn a bare student into
// an entry with a folder.
bool isIdentity(const std::string& word) {
    return word.size() == FolderIdentityDigits &&
           word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The carriage return counts as a blank, so a line ended by CR LF yields the same words as one
// ended by LF.
std::string trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(" \t\r") + 1 - from);
}

// A folder name the tool could have made: no way out of the class's folder
// and nothing hidden.
bool safeFolder(const std::string& name) {
    // Refusing a leading dot also shuts out "." and "..", and without separators or ':' the name
    // stays a single path component.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

// The pointer is into `entries`, so adding an entry may leave it dangling.
const RosterEntry* Roster::byIdentity(const std::string& identity) const {
    for (const RosterEntry& e : entries)
        if (!e.identity.empty() && e.identity == identity) return &e;
    return nullptr;
}

const RosterEntry* Roster::byFolder(const std::string& folder) const {
    for (const RosterEntry& e : entries)
        if (!e.identity.empty() && e.folder == folder) return &e;
    return nullptr;
}

Roster ParseRoster(const std::string& text) {
    Roster r;
    // "a\nb" and "a\nb\n" both give two lines: no empty line is made after a final break, and
    // lastBreak tells the two texts apart.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        r.lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    r.lastBreak = !text.empty() && text.back() == '\n';
    for (std::size_t n = 0; n < r.lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        const std::string content = trimmed(r.lines[n]);
        if (content.empty() || content[0] == '#') continue;
        RosterEntry e;
        e.line = line;
        const std::size_t gap = content.find_first_of(" \t");
        // With no gap, substr takes the whole line. A first word that is not exactly an identity
        // makes the entire line a student's name.
        if (isIdentity(content.substr(0, gap))) {
            e.identity = content.substr(0, gap);
            const std::string rest = gap == std::string::npos ? std::string() : trimmed(content.substr(gap));
            const std::size_t next = rest.find_first_of(" \t");
            e.folder = rest.substr(0, next);
            e.student = next == std::string::npos ? std::string() : trimmed(rest.substr(next));
            if (e.student.empty()) {
                r.errors.push_back({line, Txt(Tx::tr("an identity needs a folder and a student after it"))});
                // A line with an error makes no entry, so RosterText leaves it as it stands.
                continue;
            }
            if (!safeFolder(e.folder)) {
                r.errors.push_back(
                    {line, Txt(Tx::tr("%1 is not a folder name of the class").arg(q(e.folder)))});
                continue;
            }
            if (const RosterEntry* other = r.byIdentity(e.identity)) {
                r.errors.push_back(
                    {line, Txt(Tx::tr("the identity is also that of line %1").arg(other->line))});
                continue;
            }
            if (const RosterEntry* other = r.byFolder(e.folder)) {
                r.errors.push_back(
                    {line,
                     Txt(Tx::tr("the folder %1 is also that of line %2").arg(q(e.folder)).arg(other->line))});
                continue;
            }
        } else {
            e.student = content;
        }
        r.entries.push_back(std::move(e));
    }
    return r;
}

std::string RosterText(const Roster& roster) {
    std::vector<std::string> lines = roster.lines;
    // The rebuilt line has single blanks between its fields, whatever blanks the text had.
    for (const RosterEntry& e : roster.entries)
        if (!e.identity.empty())
            lines[static_cast<std::size_t>(e.line - 1)] = e.identity + " " + e.folder + " " + e.student;
    std::string out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        out += lines[n];
        // The last line keeps the break it had, or its lack of one.
        if (n + 1 < lines.size() || roster.lastBreak) out += '\n';
    }
    return out;
}

std::string FolderNameFor(const std::string& student, const std::vector<std::string>& taken) {
    QString name;
    for (const QChar c : QString::fromStdString(student)) {
        if (c.isLetterOrNumber() || c == u'-')
            name += c;
        else if (!name.endsWith(u'_'))
            name += u'_';
    }
    while (name.endsWith(u'_')) name.chop(1);
    while (name.startsWith(u'_') || name.startsWith(u'-')) name.remove(0, 1);
    // A name made of signs alone has nothing left after the trimming and becomes "student".
    std::string base = name.isEmpty() ? std::string("student") : name.toStdString();
    std::string out = base;
    // With "Ann" and "Ann-2" taken, the result is "Ann-3".
    for (int n = 2; std::find(taken.begin(), taken.end(), out) != taken.end(); ++n)
        out = base + "-" + std::to_string(n);
    return out;
}

std::string NewFolderIdentity() {
    static constexpr char Hex[] = "0123456789abcdef";
    // Each 32-bit word gives eight digits, so FolderIdentityDigits has to be a multiple of 8 for
    // isIdentity to accept the result.
    std::uint32_t words[FolderIdentityDigits / 8];
    QRandomGenerator::system()->fillRange(words);
    std::string out;
    for (const std::uint32_t w : words)
        for (int shift = 28; shift >= 0; shift -= 4) out += Hex[(w >> shift) & 0xF];
    return out;
}

}  // namespace tarvin
