// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store journal as a teacher uses it: a folder's journal printed whole
// or by subject and time, a torn line named and left out, a folder without a
// journal told.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/Cp1251.h"
#include "store/Digest.h"
#include "store/JournalLine.h"
#include "tests/tools/ToolTest.h"
#include "tools/Tokens.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// The journal's path as the tool names it: its folder as given, then "/"
// (which Windows takes as well as "\\").
std::string journalIn(const fs::path& dir) { return dir.string() + "/journal.txt"; }

// The older part, moved aside at 1 MiB, and the journal after it, whose last
// line was torn off by a run that stopped while writing it. One subject's name
// holds the separator and a quote.
const std::vector<std::string> Older = {
    "2026-12-30 09:00:01 | Программа | запуск | - | выполнено | загружены: objects.txt, subjects.txt, "
    "matrix.txt",
    "2026-12-30 09:00:10 | Администратор | вход | - | разрешено | -",
    "2026-12-30 09:01:00 | Администратор | создание субъекта | \"Петров | \\\"Особый\\\"\" | выполнено | "
    "базовый уровень 2, категории: нет",
};
const std::vector<std::string> Newer = {
    "2026-12-30 10:15:00 | \"Петров\" | вход | - | разрешено | -",
    "2026-12-30 10:15:30 | \"Петров | \\\"Особый\\\"\" | вход | - | разрешено | -",
    "2026-12-30 10:16:00 | \"Петров\" | смена уровня | - | разрешено | текущий уровень 1 -> 2",
    "2026-12-31 08:00:00 | Администратор | вход | - | разрешено | -",
};
const std::string Torn = "2026-12-31 08:00:05 | \"Петров | \\\"Особый\\\"\" | чтение | \"Объявл";

std::string lines(const std::vector<std::string>& all, const std::vector<std::size_t>& picked) {
    std::string out;
    for (std::size_t n : picked) out += all[n] + "\n";
    return out;
}

std::string joinedLines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& line : v) out += line + "\n";
    return out;
}

TEST_F(StoreTool, JournalPrintsTheOlderPartFirstAndKeepsTheLinesOfASubjectOrSinceATime) {
    const fs::path d = dir("d");
    writeFile(d / "journal.1.txt", joinedLines(Older));
    writeFile(d / "journal.txt", joinedLines(Newer) + Torn);
    std::vector<std::string> all = Older;
    all.insert(all.end(), Newer.begin(), Newer.end());

    struct Case {
        std::vector<std::string> options;
        std::vector<std::size_t> printed;  // of `all`
        std::string none;                  // what is said when no line passes
    };
    const std::vector<Case> cases = {
        {{}, {0, 1, 2, 3, 4, 5, 6}, {}},
        {{"--subject", "Петров"}, {3, 5}, {}},
        {{"--subject", "Петров | \"Особый\""}, {4}, {}},
        {{"--subject", "Администратор"}, {1, 2, 6}, {}},
        {{"--subject", "Программа"}, {0}, {}},  // the program's own lines, named as it writes them
        {{"--subject", "Сидорова"}, {}, "no line of the journal is by \"Сидорова\""},
        {{"--subject", "Петров", "--since", "2027-01-01"},
         {},
         "no line of the journal passes --subject and --since"},
        {{"--since", "2027-01-01"}, {}, "no line of the journal passes --since"},
        {{"--since", "2026-12-31"}, {6}, {}},
        {{"--since", "2026-12-30 10:15:30"}, {4, 5, 6}, {}},  // at the time itself too
        {{"--since", "2026-12-30T10:16"}, {5, 6}, {}},
        {{"--since=2026-12-30 10:15:01", "--subject", "Петров"}, {5}, {}},
        {{"--subject=Администратор", "--since", "2026-12-30 09:00:11"}, {2, 6}, {}},
    };
    const std::string torn = "tarvin-store journal: " + journalIn(d) + ":5: not a journal line, left out\n";
    for (const Case& c : cases) {
        std::vector<std::string> args = {"journal", d.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = run(args);
        const std::string shown = ::testing::PrintToString(c.options);
        EXPECT_EQ(r.out, lines(all, c.printed)) << shown;
        EXPECT_EQ(r.err, torn + (c.none.empty() ? "" : "tarvin-store journal: " + c.none + "\n")) << shown;
        EXPECT_EQ(r.code, ExitFindings) << shown;
    }

    // Whole lines only: printed as they stand, nothing on standard error.
    writeFile(d / "journal.txt", joinedLines(Newer));
    const Outcome whole = run({"journal", d.string()});
    EXPECT_EQ(whole.out, joinedLines(all));
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.code, ExitOk);

    // A last line whose line break alone is missing is a whole line.
    writeFile(d / "journal.txt", joinedLines(Newer) + Older[1]);
    const Outcome unbroken = run({"journal", d.string()});
    EXPECT_EQ(unbroken.out, joinedLines(all) + Older[1] + "\n");
    EXPECT_EQ(unbroken.code, ExitOk);
}

TEST_F(StoreTool, JournalRefusesABadTimeOrNameAndTellsAFolderWithoutAJournal) {
    const fs::path d = dir("d");
    writeFile(d / "journal.txt", joinedLines(Newer));
    for (const char* bad : {"2026-13-01", "2026-02-30", "2026-12-30 24:00", "2026-12-30 10:00:60",
                            "2026-12-30 10", "2026-12-30T10:00:00Z", "30.12.2026", ""}) {
        const Outcome r = run({"journal", d.string(), "--since", bad});
        EXPECT_EQ(r.code, ExitUsage) << bad;
        EXPECT_EQ(r.err, std::string("tarvin-store journal: --since '") + bad +
                             "' is not a time (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)\n"
                             "Try 'tarvin-store journal --help'.\n");
        EXPECT_EQ(r.out, "");
    }
    const std::string longName(51, 'x');
    for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
             {"Петров\xF0\x9F\x98\x80",
              "the character '\xF0\x9F\x98\x80' has no place in Windows-1251: no subject's name holds it"},
             {longName, "the name has 51 characters: no subject's name is over 50"},
             {"", "the name is empty"},
         }) {
        const Outcome r = run({"journal", d.string(), "--subject", name});
        EXPECT_EQ(r.code, ExitUsage) << name;
        EXPECT_EQ(r.err, "tarvin-store journal: --subject '" + name + "': " + why +
                             "\nTry 'tarvin-store journal --help'.\n");
    }

    // A folder the program never ran in, one that is not there, a journal
    // that is not a file: nothing printed, exit code 3.
    const fs::path empty = dir("empty");
    fs::create_directory(dir("odd") / "journal.txt");
    struct Case {
        fs::path dir;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {empty, empty.string() + ": journal.txt is missing"},
             {root / "nowhere", (root / "nowhere").string() + ": no such folder"},
             {root / "odd", journalIn(root / "odd") + ": not a regular file"},
         }) {
        const Outcome r = run({"journal", c.dir.string()});
        EXPECT_EQ(r.code, ExitIo) << c.dir;
        EXPECT_EQ(r.err, "tarvin-store journal: " + c.err + "\n");
        EXPECT_EQ(r.out, "");
    }
    // The older part alone is a journal.
    writeFile(empty / "journal.1.txt", joinedLines(Older));
    EXPECT_EQ(run({"journal", empty.string()}).out, joinedLines(Older));
}

// The check reads every folder it is given; one without a journal is told and
// makes the exit code 3, the others are still checked.
TEST_F(StoreTool, TheCheckTellsAFolderWithoutAJournalAndTakesNoFilter) {
    const fs::path d = dir("d"), empty = dir("empty");
    writeFile(d / "journal.txt", joinedLines(Newer) + Torn);
    const Outcome r = run({"journal", "--check", d.string(), empty.string()});
    EXPECT_EQ(r.out,
              d.string() +
                  ": not trusted: no line has a check value: the journal was written before lines had one, "
                  "or by hand\n");
    EXPECT_EQ(r.err, "tarvin-store journal: " + journalIn(d) +
                         ":5: not a journal line, left out\ntarvin-store journal: " + empty.string() +
                         ": journal.txt is missing\n");
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(run({"journal", "--check", d.string()}).code, ExitJournal);

    const Outcome filtered = run({"journal", "--check", d.string(), "--since", "2026-12-30"});
    EXPECT_EQ(filtered.err,
              "tarvin-store journal: --check takes neither --subject nor --since\nTry 'tarvin-store journal "
              "--help'.\n");
    EXPECT_EQ(filtered.code, ExitUsage);
}

// A journal read a block at a time prints the very bytes of one read whole:
// lines across a block's end, a line longer than a block, a carriage return
// kept, check values left out, a torn last line named.
TEST_F(StoreTool, JournalReadInBlocksPrintsEveryLineAsItStands) {
    const fs::path d = dir("d");
    std::string older, newer, previous(JournalChainStart);
    const auto line = [&](std::size_t n, std::size_t size) {
        std::string shown = "2026-12-30 10:00:00 | \"Петров\" | чтение | \"" + std::to_string(n) +
                            "\" | разрешено | " + std::string(size + 1, 'x');
        if (n % 7 == 0) shown += "\r";
        previous = JournalCheck(previous, shown);
        return shown + std::string(JournalCheckMark) + previous + "\n";
    };
    for (std::size_t n = 0; n < 3000; ++n) older += line(n, n % 97);
    older += line(3000, 150 * 1024);
    for (std::size_t n = 0; n < 1000; ++n) newer += line(n, 1 + n % 301);
    newer += Torn;
    writeFile(d / "journal.1.txt", older);
    writeFile(d / "journal.txt", newer);
    const std::size_t tornAt = 1001;

    const Outcome r = run({"journal", d.string()});
    std::string printed;
    const std::string shown = JournalShownText(older + newer.substr(0, newer.size() - Torn.size()));
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t end = shown.find('\n', at);
        printed += Printable(std::string_view(shown).substr(at, end - at)) + "\n";
        at = end + 1;
    }
    EXPECT_TRUE(r.out == printed) << r.out.size() << " bytes, not " << printed.size();
    EXPECT_EQ(r.err, "tarvin-store journal: " + journalIn(d) + ":" + std::to_string(tornAt) +
                         ": not a journal line, left out\n");
    EXPECT_EQ(r.code, ExitFindings);
}

// What Printable made of a text before it read UTF-8 on its own: each
// character judged by the store's decoder.
std::string printableByTheStoreDecoder(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] >= 0x20 && text[pos] < 0x7F) {
            out += text[pos++];
            continue;
        }
        const std::size_t at = pos;
        const std::optional<char32_t> c = cp1251::nextUtf8(text, pos);
        if (c && *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c <= 0x9F)) {
            out.append(text.substr(at, pos - at));
            continue;
        }
        if (!c) pos = at + 1;
        for (std::size_t n = at; n < pos; ++n) {
            const auto b = static_cast<unsigned char>(text[n]);
            out.append("\\x").append(1, hex[b >> 4]).append(1, hex[b & 15]);
        }
    }
    return out;
}

// Every sequence of two bytes and of three that starts a character of three,
// and the four-byte ones around each border, shown alike both ways.
TEST(Printable, ShowsEveryByteSequenceAsTheStoresDecoderReadsIt) {
    std::size_t differ = 0;
    const auto same = [&](const std::string& text) {
        if (Printable(text) != printableByTheStoreDecoder(text) && ++differ <= 5)
            ADD_FAILURE() << printableByTheStoreDecoder(text) << " shown as " << Printable(text);
    };
    for (unsigned a = 0x80; a < 0x100; ++a)
        for (unsigned b = 0; b < 0x100; ++b) same({char(a), char(b), 'z'});
    for (unsigned a = 0xE0; a < 0xF0; ++a)
        for (unsigned b = 0x70; b < 0xD0; ++b)
            for (unsigned c = 0x70; c < 0xD0; c += 3) same({char(a), char(b), char(c), 'z'});
    for (unsigned a = 0xEF; a < 0x100; ++a)
        for (unsigned b : {0x7Fu, 0x80u, 0x8Fu, 0x90u, 0x9Fu, 0xA0u, 0xBFu, 0xC0u})
            for (unsigned c : {0x7Fu, 0x80u, 0xBFu, 0xC0u})
                for (unsigned e : {0x7Fu, 0x80u, 0xBFu, 0xC0u}) same({char(a), char(b), char(c), char(e)});
    same("\xEF\xBB\xBF Петров \xD0");
    // Any byte at any place of a longer ASCII text.
    for (std::size_t at = 0; at < 19; ++at)
        for (unsigned b = 0; b < 0x100; ++b) {
            std::string text = "2026-12-30 10:00:00 |";
            text[at] = static_cast<char>(b);
            same(text);
        }
    // Two bytes of the borders of each class at every place of a Cyrillic
    // text, whose runs are taken many bytes at once: a character cut at
    // their edges, or a lone or missing continuation byte, is still found.
    const std::string cyrillic = "\"Петров\" | запись | уровень объекта ниже";
    const unsigned borders[] = {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0x9F, 0xA0, 0xBF,
                                0xC0, 0xC2, 0xC3, 0xD0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF};
    for (std::size_t at = 0; at + 2 <= cyrillic.size(); ++at)
        for (const unsigned a : borders)
            for (const unsigned b : borders) {
                std::string text = cyrillic;
                text[at] = static_cast<char>(a);
                text[at + 1] = static_cast<char>(b);
                same(text);
                same(text.substr(0, at + 1));
            }
    EXPECT_EQ(differ, 0u);
}

}  // namespace

namespace {

// The check values and the digests are SHA-256 whichever way it is computed:
// every length about the padding's borders, in pieces of every size, and a
// long text, against Qt's.
TEST(Sha256, GivesQtsDigestForEveryLengthAndEveryWayOfAddingIt) {
    std::string text;
    for (std::size_t n = 0; n < 3 * 1024 * 1024 / 7; ++n)
        text += static_cast<char>((n * 131 + n / 251) & 0xFF);
    Sha256 hash;
    const auto qt = [](std::string_view bytes) {
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
    for (std::size_t size = 0; size <= 300; ++size) {
        const std::string_view part = std::string_view(text).substr(size, size);
        for (std::size_t piece :
             {size + 1, std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{64}}) {
            for (std::size_t at = 0; at < part.size(); at += piece) hash.add(part.substr(at, piece));
            ASSERT_EQ(hash.hex(), qt(part)) << size << " bytes in pieces of " << piece;
        }
    }
    hash.add(text);
    EXPECT_EQ(hash.hex(8), qt(text).substr(0, 16));
    EXPECT_EQ(
        JournalCheck(JournalChainStart, "2026-12-30 10:00:00 | Программа | запуск | - | выполнено | -"),
        qt(std::string(JournalChainStart) + "2026-12-30 10:00:00 | Программа | запуск | - | выполнено | -")
            .substr(0, 16));
    // A line of any length, short or long, about every border of the padding.
    for (std::size_t size = 0; size <= 600; ++size) {
        const std::string_view shown = std::string_view(text).substr(1000 + size, size);
        ASSERT_EQ(JournalCheck("1234567890abcdef", shown),
                  qt(std::string("1234567890abcdef").append(shown)).substr(0, 16))
            << size << " bytes";
    }
}

}  // namespace
