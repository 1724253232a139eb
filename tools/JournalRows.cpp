// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/JournalRows.h"

#include <QDate>
#include <cstring>

#include "store/Cp1251.h"
#include "store/Format.h"
#include "tools/Tr.h"

namespace tarvin {

JournalRows ReadJournalRows(const std::string& dir) {
    JournalRows out;
    for (const JournalFileText& part : ReadJournalFiles(dir)) {
        switch (part.state) {
            case JournalFileText::State::Missing:
                continue;
            case JournalFileText::State::NotAFile:
                if (out.failure.empty()) out.failure = part.path + ": " + Txt(Tx::tr("not a regular file"));
                continue;
            case JournalFileText::State::Failed:
                if (out.failure.empty()) out.failure = part.path + ": " + std::strerror(part.error);
                continue;
            case JournalFileText::State::Read:
                break;
        }
        out.present = true;
        std::size_t start = 0;
        int number = 0;
        // The text after the last line break is a line too when it holds
        // anything: a last line whose break is missing, or torn off.
        while (start < part.text.size()) {
            std::size_t end = part.text.find('\n', start);
            if (end == std::string::npos) end = part.text.size();
            JournalRow row;
            row.path = part.path;
            row.number = ++number;
            row.text = part.text.substr(start, end - start);
            row.line = ParseJournalLine(row.text);
            out.rows.push_back(std::move(row));
            start = end + 1;
        }
    }
    return out;
}

std::optional<std::string> JournalTime(std::string_view text) {
    // Each form as a pattern: '0' a digit, any other character itself.
    static constexpr std::string_view forms[] = {"0000-00-00", "0000-00-00 00:00", "0000-00-00 00:00:00"};
    std::string t(text);
    if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
    bool matched = false;
    for (const std::string_view form : forms) {
        if (t.size() != form.size()) continue;
        matched = true;
        for (std::size_t i = 0; i < form.size() && matched; ++i)
            matched = form[i] == '0' ? (t[i] >= '0' && t[i] <= '9') : t[i] == form[i];
        if (matched) break;
    }
    if (!matched) return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t size) { return std::stoi(t.substr(at, size)); };
    if (!QDate(number(0, 4), number(5, 2), number(8, 2)).isValid()) return std::nullopt;
    if (t.size() >= 16 && (number(11, 2) > 23 || number(14, 2) > 59)) return std::nullopt;
    if (t.size() == 19 && number(17, 2) > 59) return std::nullopt;
    if (t.size() == 10) t += " 00:00";
    if (t.size() == 16) t += ":00";
    return t;
}

std::optional<std::string> JournalWho(std::string_view typed, std::string& why) {
    if (typed == AdministratorWho) return std::string(AdministratorWho);
    std::string bytes;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::optional<char32_t> c = cp1251::nextUtf8(typed, pos);
        if (!c) {
            why = Txt(Tx::tr("the name is not valid UTF-8"));
            return std::nullopt;
        }
        const std::optional<unsigned char> b = cp1251::fromUnicode(*c);
        if (!b) {
            why = Txt(Tx::tr("the character '%1' has no place in Windows-1251: no subject's name holds it")
                          .arg(q(cp1251::utf8Of(*c))));
            return std::nullopt;
        }
        bytes += static_cast<char>(*b);
        ++chars;
    }
    if (bytes.empty()) {
        why = Txt(Tx::tr("the name is empty"));
        return std::nullopt;
    }
    if (chars > static_cast<std::size_t>(NameLen)) {
        why = Txt(Tx::tr("the name has %1 characters: no subject's name is over 50").arg(chars));
        return std::nullopt;
    }
    return QuoteName(bytes);
}

}  // namespace tarvin
