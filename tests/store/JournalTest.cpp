// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line form read back, and the file it is appended to: the time
// stamp, the move aside at its limit, what it refuses to write through, and
// how it reads back.
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <regex>

#include "store/Clock.h"
#include "store/Cp1251.h"
#include "store/Digest.h"
#include "store/ErrorWords.h"
#include "store/Journal.h"
#include "tests/store/StoreFiles.h"
#include "tests/store/WithoutRights.h"

namespace {

using namespace storetest;
using namespace tarvin;

std::string text(const fs::path& p) {
    const Bytes b = readFile(p);
    return std::string(b.begin(), b.end());
}
void put(const fs::path& p, const std::string& s) { writeFile(p, Bytes(s.begin(), s.end())); }

const std::string Stamp = "2026-01-02 03:04:05";

// ---- The line form ------------------------------------------------------------

struct FormRow {
    const char* name;
    JournalEntry entry;
    std::string line;  // JournalText, without the time
    // The fields ParseJournalLine gives back.
    std::string who, on, reason;
};
std::ostream& operator<<(std::ostream& os, const FormRow& r) { return os << r.name; }

const FormRow FormRows[] = {
    {"NothingOnNoReason",
     {AdministratorWho, Act::Login, "", Verdict::Granted, ""},
     "Администратор | вход | - | разрешено | -",
     "Администратор",
     "-",
     "-"},
    {"SeparatorsInNamesAndReason",
     {QuoteName("a | b"), Act::Write, QuoteName("x | y | z"), Verdict::Refused, "r | s"},
     "\"a | b\" | запись | \"x | y | z\" | отказано | r | s",
     "\"a | b\"",
     "\"x | y | z\"",
     "r | s"},
    {"QuotesInNames",
     {QuoteName("Say \"hi\" | "), Act::Read, QuoteName("\""), Verdict::Granted, ""},
     "\"Say \\\"hi\\\" | \" | чтение | \"\\\"\" | разрешено | -",
     "\"Say \\\"hi\\\" | \"",
     "\"\\\"\"",
     "-"},
    {"BackslashesInNames",
     {QuoteName("C:\\dir\\"), Act::Control, QuoteName("\\\" | "), Verdict::Refused, "\\"},
     "\"C:\\\\dir\\\\\" | управление | \"\\\\\\\" | \" | отказано | \\",
     "\"C:\\\\dir\\\\\"",
     "\"\\\\\\\" | \"",
     "\\"},
    {"LineBreaksInNames",
     {QuoteName("two\nlines"), Act::DeleteObject, QuoteName("a\r\n"), Verdict::Done, ""},
     "\"two\\x0alines\" | удаление объекта | \"a\\x0d\\x0a\" | выполнено | -",
     "\"two\\x0alines\"",
     "\"a\\x0d\\x0a\"",
     "-"},
    {"CyrillicNames",
     {QuoteName("\xC0\xED\xED\xE0"), Act::Read, QuoteName("\xCF\xE0\xEF\xEA\xE0"), Verdict::Granted, ""},
     "\"Анна\" | чтение | \"Папка\" | разрешено | -",
     "\"Анна\"",
     "\"Папка\"",
     "-"},
    {"AReasonWithLineBreaksStaysOnOneLine",
     {ProgramWho, Act::Save, "", Verdict::Failed, "first\nsecond\r\nthird\tend\n\n"},
     "Программа | сохранение | - | ошибка | first second  third end",
     "Программа",
     "-",
     "first second  third end"},
    {"AReasonOfBlanksIsNone",
     {ProgramWho, Act::Start, "", Verdict::Done, "\n \t"},
     "Программа | запуск | - | выполнено | -",
     "Программа",
     "-",
     "-"},
};

class JournalForm : public ::testing::TestWithParam<FormRow> {};

TEST_P(JournalForm, GoesToOneLineAndBack) {
    const FormRow& row = GetParam();
    const std::string line = JournalText(row.entry);
    EXPECT_EQ(line, row.line);
    const std::optional<JournalLine> back = ParseJournalLine(Stamp + " | " + line + "\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, Stamp);
    EXPECT_EQ(back->who, row.who);
    EXPECT_EQ(back->what, WordOf(row.entry.act));
    EXPECT_EQ(back->on, row.on);
    EXPECT_EQ(back->verdict, WordOf(row.entry.verdict));
    EXPECT_EQ(back->reason, row.reason);
}

INSTANTIATE_TEST_SUITE_P(Entries, JournalForm, ::testing::ValuesIn(FormRows),
                         [](const ::testing::TestParamInfo<FormRow>& row) {
                             return std::string(row.param.name);
                         });

TEST(JournalForm, TornOrMalformedLinesGiveNothing) {
    const std::string rest = " | Администратор | вход | - | разрешено | -";
    ASSERT_TRUE(ParseJournalLine(Stamp + rest));
    const std::string torn[] = {
        "",
        "\n",
        Stamp,
        Stamp + " | Администратор | вход | - | разрешено | ",  // cut off after the last separator
        Stamp + " | Администратор | вход | - | разрешено",
        Stamp + " | \"Анна | вход | - | разрешено | -",  // a name that never closes
        Stamp + " | \"Анна\"x | вход | - | разрешено | -",
        Stamp + " | \"end\\\" | вход | - | разрешено | -",  // its closing quote escaped
        Stamp + " | \"a\\",                                 // a backslash as the last byte
        "2026-01-02 03:04" + rest,
        "2026-01-02T03:04:05" + rest,
        "2026-1-02 03:04:05 " + rest,
        "2026-01-02 03:04:5x" + rest,
        "garbage",
    };
    for (const std::string& line : torn) EXPECT_FALSE(ParseJournalLine(line)) << line;
}

// ---- Writing --------------------------------------------------------------------

const JournalEntry Entry{QuoteName("\xC0\xED\xED\xE0"), Act::Write, QuoteName("\xCF\xE0\xEF\xEA\xE0"),
                         Verdict::Refused, "нет права w в матрице"};
const std::string EntryText = "\"Анна\" | запись | \"Папка\" | отказано | нет права w в матрице";
// Every line the entry makes has this many bytes: the time, the separator,
// the text, the check field and the line break.
const std::size_t EntryLine = Stamp.size() + 3 + EntryText.size() + 4 + 16 + 1;

// The journals of these tests stamp their lines with a clock that stands
// still, so that every stamp is known to the second.
constexpr std::time_t Noon = 1798632000;  // 2026-12-30, midday in most of the world
const FixedClock AtNoon = FixedClock::atSeconds(Noon);

// The local time `t` as a line's stamp.
std::string local(std::time_t t) {
    return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The lines of a journal file, each checked to be the entry stamped `stamp`.
void expectEntryLines(const std::string& bytes, std::size_t count, const std::string& stamp = local(Noon)) {
    static const std::regex form(R"((\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}) \| (.*) \| #[0-9a-f]{16}\n)");
    std::size_t lines = 0;
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), form), end; it != end; ++it, ++lines) {
        EXPECT_EQ(it->position(), static_cast<std::ptrdiff_t>(lines * EntryLine));
        EXPECT_EQ((*it)[1].str(), stamp);
        EXPECT_EQ((*it)[2].str(), EntryText);
    }
    EXPECT_EQ(lines, count);
    EXPECT_EQ(bytes.size(), count * EntryLine);
}

TEST(JournalWrite, AppendsStampedLinesAndTellsEachOnceItIsInTheFile) {
    TempDir d;
    FixedClock clock = AtNoon;
    Journal j(d.str(), clock);
    EXPECT_EQ(j.path(), (d / "journal.txt").string());
    std::vector<std::string> told;
    const Connection listening = j.connect([&](const std::string& line) {
        told.push_back(line);
        EXPECT_TRUE(text(d / "journal.txt").ends_with(line));
    });
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    // Within the same second, and then past it: the stamp follows the clock.
    clock.advanceNs(999'999'999);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    clock.advanceNs(1);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    EXPECT_EQ(j.failure().kind, JournalFault::Kind::None);
    const std::string bytes = text(d / "journal.txt");
    expectEntryLines(bytes.substr(0, 2 * EntryLine), 2);
    expectEntryLines(bytes.substr(2 * EntryLine), 1, local(Noon + 1));
    EXPECT_EQ(told, (std::vector<std::string>{bytes.substr(0, EntryLine), bytes.substr(EntryLine, EntryLine),
                                              bytes.substr(2 * EntryLine)}));
    EXPECT_EQ(d.entries(), std::vector<std::string>{"journal.txt"});
}

// The check values as the README defines them, so that a teacher can
// recompute one with sha256sum.
TEST(JournalChain, TheCheckValueAndTheFilesDigestAreTheDocumentedBytes) {
    EXPECT_EQ(JournalCheck(JournalChainStart, Stamp + " | Администратор | вход | - | разрешено | -"),
              "8b3502f0780854d5");
    EXPECT_EQ(FilesDigest({}, {}, {}), "e3b0c44298fc1c14");  // SHA-256 of nothing
    const std::string line = Stamp + " | Администратор | вход | - | разрешено | -";
    EXPECT_EQ(JournalShown(line + " | #8b3502f0780854d5\n"), line);
    const std::optional<JournalLine> parsed = ParseJournalLine(line + " | #8b3502f0780854d5\n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->reason, "-");
    EXPECT_EQ(parsed->check, "8b3502f0780854d5");
    // Not a check field: a digit too few, an upper-case one; such a line is read as one without.
    for (const char* tail : {" | #8b3502f0780854d", " | #8B3502F0780854D5", " #8b3502f0780854d5"}) {
        const std::optional<JournalLine> other = ParseJournalLine(line + tail);
        ASSERT_TRUE(other) << tail;
        EXPECT_EQ(other->check, "") << tail;
        EXPECT_EQ(other->reason, std::string("-") + tail) << tail;
    }
}

// Each line follows the one before; a new journal after the move aside goes
// on from the older part; a torn line is passed over; after a line written
// without a check value the chain starts afresh.
TEST(JournalChain, EachLineFollowsTheLastLineInTheFiles) {
    TempDir d;
    Journal j(d.str(), AtNoon);
    const auto lines = [&](const char* file) {
        std::vector<JournalLine> out;
        const std::string all = text(d / file);
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            if (const auto l = ParseJournalLine(all.substr(at, end - at))) out.push_back(*l);
            at = end + 1;
        }
        return out;
    };
    const auto shown = [](const JournalLine& l) {
        return l.time + " | " + l.who + " | " + l.what + " | " + l.on + " | " + l.verdict + " | " + l.reason;
    };
    ASSERT_TRUE(j.write(Entry));
    ASSERT_TRUE(j.write(Entry));
    std::vector<JournalLine> now = lines("journal.txt");
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].check, JournalCheck(JournalChainStart, shown(now[0])));
    EXPECT_EQ(now[1].check, JournalCheck(now[0].check, shown(now[1])));

    put(d / "journal.txt", text(d / "journal.txt") + "2026-01-02 03:04:05 | Администр");
    ASSERT_TRUE(j.write(Entry));
    now = lines("journal.txt");
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[2].check, JournalCheck(now[1].check, shown(now[2])));

    fs::rename(d / "journal.txt", d / "journal.1.txt");
    ASSERT_TRUE(j.write(Entry));
    now = lines("journal.txt");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].check, JournalCheck(lines("journal.1.txt")[2].check, shown(now[0])));

    put(d / "journal.txt", text(d / "journal.txt") + Stamp + " | Администратор | вход | - | разрешено | -\n");
    ASSERT_TRUE(j.write(Entry));
    now = lines("journal.txt");
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[2].check, JournalCheck(JournalChainStart, shown(now[2])));
}

// The journal keeps its file open between lines. Whatever becomes of the name
// meanwhile, the next line goes to the file the name holds then, and the file
// it held before gets nothing more: also where nothing about the open file
// itself (its size, its bytes) has changed.
TEST(JournalWrite, TheNextLineGoesToWhatTheNameHoldsThen) {
    struct Row {
        const char* name;
        // Changes the name (journal.txt in `d`, a folder by that name in
        // `parent`); returns where the file the journal had open is now.
        fs::path (*change)(const fs::path& parent, const fs::path& d);
    };
    const Row rows[] = {
        {"ACopyRenamedOverIt",
         [](const fs::path&, const fs::path& d) {
             fs::create_hard_link(d / "journal.txt", d / "held.txt");
             fs::copy_file(d / "journal.txt", d / "copy.txt");
             fs::rename(d / "copy.txt", d / "journal.txt");
             return d / "held.txt";
         }},
        {"RemovedAndWrittenAnew",
         [](const fs::path&, const fs::path& d) {
             fs::create_hard_link(d / "journal.txt", d / "held.txt");
             const std::string was = text(d / "journal.txt");
             fs::remove(d / "journal.txt");
             put(d / "journal.txt", was);
             return d / "held.txt";
         }},
        {"ItsFolderMovedAndANewOneMade",
         [](const fs::path& parent, const fs::path& d) {
             fs::rename(d, parent / "moved");
             fs::create_directory(d);
             fs::copy_file(parent / "moved" / "journal.txt", d / "journal.txt");
             return parent / "moved" / "journal.txt";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir parent;
        const fs::path d = parent / "folder";
        fs::create_directory(d);
        Journal j(d.string());
        ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
        const std::string first = text(d / "journal.txt");
        const fs::path held = row.change(parent.path(), d);
        ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
        EXPECT_EQ(text(held), first);
        const std::string now = text(d / "journal.txt");
        ASSERT_TRUE(now.starts_with(first)) << now;
        const std::string second = now.substr(first.size());
        const auto line = ParseJournalLine(second.substr(0, second.size() - 1));
        ASSERT_TRUE(line) << second;
        const auto before = ParseJournalLine(first.substr(0, first.size() - 1));
        ASSERT_TRUE(before);
        EXPECT_EQ(line->check, JournalCheck(before->check, second.substr(0, second.find(" | #"))));
    }
}

// A torn last line, left by a write cut short, is ended before the next line,
// which is told without that break.
TEST(JournalWrite, ATornLastLineIsEndedFirst) {
    TempDir d;
    const std::string old = "2026-01-02 03:04:05 | Администратор | вхо";
    put(d / "journal.txt", old);
    Journal j(d.str(), AtNoon);
    std::string told;
    const Connection listening = j.connect([&](const std::string& line) { told = line; });
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    const std::string bytes = text(d / "journal.txt");
    ASSERT_EQ(bytes.substr(0, old.size() + 1), old + "\n");
    EXPECT_EQ(bytes.substr(old.size() + 1), told);
    expectEntryLines(told, 1);
}

// A journal of JournalLimit - room bytes takes the entry's line, or moves
// aside whole (replacing an older part) and begins anew with it.
struct LimitRow {
    const char* name;
    std::size_t room;
    bool torn;  // the old journal's last line has no line break
    bool moves;
};
std::ostream& operator<<(std::ostream& os, const LimitRow& r) { return os << r.name; }

const LimitRow LimitRows[] = {
    {"OneByteShortMoves", EntryLine - 1, false, true},
    {"ExactlyFullFits", EntryLine, false, false},
    {"WithRoomToSpareFits", EntryLine + 1, false, false},
    {"TornAndFullOnlyWithoutTheBreakMoves", EntryLine, true, true},
    {"TornWithRoomForTheBreakFits", EntryLine + 1, true, false},
};

class JournalLimitTest : public ::testing::TestWithParam<LimitRow> {};

TEST_P(JournalLimitTest, MovesAFullJournalAsideByteForByte) {
    const LimitRow& row = GetParam();
    TempDir d;
    // Lines of every byte value but the line break, so that a copy that
    // changed any byte shows.
    std::string old;
    const std::size_t size = JournalLimit - row.room;
    for (std::size_t n = 0; old.size() < size; ++n) {
        const char c = static_cast<char>(n % 251);
        old += (c == '\n' || n % 97 == 96) ? '\n' : c;
    }
    old.back() = row.torn ? 'x' : '\n';
    ASSERT_EQ(old.size(), size);
    put(d / "journal.txt", old);
    put(d / "journal.1.txt", "an older part\n");
    Journal j(d.str(), AtNoon);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    const std::string now = text(d / "journal.txt");
    if (row.moves) {
        EXPECT_TRUE(text(d / "journal.1.txt") == old) << "journal.1.txt is not the old journal";
        expectEntryLines(now, 1);
    } else {
        EXPECT_EQ(text(d / "journal.1.txt"), "an older part\n");
        ASSERT_EQ(now.size(), JournalLimit - row.room + (row.torn ? 1 : 0) + EntryLine);
        EXPECT_TRUE(now.substr(0, old.size()) == old) << "the old lines changed";
        EXPECT_EQ(now.substr(old.size(), row.torn ? 1 : 0), row.torn ? "\n" : "");
        expectEntryLines(now.substr(old.size() + (row.torn ? 1 : 0)), 1);
    }
    EXPECT_LE(now.size(), JournalLimit);
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"journal.1.txt", "journal.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, JournalLimitTest, ::testing::ValuesIn(LimitRows),
                         [](const ::testing::TestParamInfo<LimitRow>& row) {
                             return std::string(row.param.name);
                         });

// ---- What it never writes through ------------------------------------------------

struct RefusedRow {
    const char* name;
    // Makes the thing at `at`; returns what the failure says stands there.
    std::string (*make)(const fs::path& at, const TempDir& outside);
    // True when the thing and whatever it points to are as `make` left them.
    bool (*untouched)(const fs::path& at, const TempDir& outside);
    const char* reads;  // what ReadJournal gives meanwhile
};
std::ostream& operator<<(std::ostream& os, const RefusedRow& r) { return os << r.name; }

const RefusedRow RefusedRows[] = {
    {"ADirectory",
     [](const fs::path& at, const TempDir&) {
         fs::create_directory(at);
         put(at / "inside", "x");
         return std::string("каталог");
     },
     [](const fs::path& at, const TempDir&) { return fs::is_directory(at) && text(at / "inside") == "x"; },
     ""},
    {"ALinkToAFileOutside",
     [](const fs::path& at, const TempDir& out) {
         put(out / "other.txt", "not the journal\n");
         fs::create_symlink(out / "other.txt", at);
         return "символическая ссылка на \"" + (out / "other.txt").string() + "\"";
     },
     [](const fs::path& at, const TempDir& out) {
         return fs::is_symlink(at) && text(out / "other.txt") == "not the journal\n";
     },
     "not the journal\n"},
    {"ALinkToNothing",
     [](const fs::path& at, const TempDir& out) {
         fs::create_symlink(out / "nowhere", at);
         return "символическая ссылка на \"" + (out / "nowhere").string() + "\"";
     },
     [](const fs::path& at, const TempDir& out) {
         return fs::is_symlink(at) && !fs::exists(fs::symlink_status(out / "nowhere"));
     },
     ""},
    {"APipe",
     [](const fs::path& at, const TempDir&) {
         return ::mkfifo(at.c_str(), 0644) == 0 ? std::string("именованный канал") : std::string();
     },
     [](const fs::path& at, const TempDir&) { return fs::is_fifo(fs::symlink_status(at)); }, ""},
};

class JournalRefuses : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(JournalRefuses, WhatStandsInItsPlaceAndWritesOnceItIsGone) {
    const RefusedRow& row = GetParam();
    TempDir d, outside;
    const fs::path at = d / "journal.txt";
    const std::string what = row.make(at, outside);
    ASSERT_FALSE(what.empty()) << "could not make it";
    Journal j(d.str(), AtNoon);
    int told = 0;
    const Connection listening = j.connect([&](const std::string&) { ++told; });
    // A pipe nobody reads would hold a blocking open or write for ever: the
    // alarm ends the test run instead.
    ::alarm(20);
    EXPECT_FALSE(j.write(Entry));
    ::alarm(0);
    EXPECT_EQ(JournalFailureWords(j.failure()), "файл \"journal.txt\": на его месте стоит " + what);
    EXPECT_TRUE(row.untouched(at, outside));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(d.entries(), std::vector<std::string>{"journal.txt"});
    EXPECT_EQ(ReadJournal(d.str()),
              row.name == std::string("ALinkToAFileOutside") ? "not the journal\n" : "");

    EXPECT_EQ(j.lost(), 1);

    // The first line that gets through tells the entry that did not, once.
    fs::remove_all(at);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    EXPECT_EQ(j.failure().kind, JournalFault::Kind::None);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(j.lost(), 0);
    const std::optional<JournalLine> first = ParseJournalLine(text(at));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reason,
              "нет права w в матрице; перед этой строкой не записано в журнал 1 событие, начиная с " +
                  local(Noon) + " (файл \"journal.txt\": на его месте стоит " + what + ")");
    const std::string once = text(at);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    expectEntryLines(text(at).substr(once.size()), 1);
}

// The journal keeps its file open between lines; what takes the file's place
// meanwhile is refused all the same, and nothing goes through it.
TEST_P(JournalRefuses, WhatTakesItsPlaceBetweenTwoLines) {
    const RefusedRow& row = GetParam();
    TempDir d, outside;
    const fs::path at = d / "journal.txt";
    Journal j(d.str(), AtNoon);
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    const std::string before = text(at);
    fs::rename(at, d / "moved.txt");
    const std::string what = row.make(at, outside);
    ASSERT_FALSE(what.empty()) << "could not make it";
    ::alarm(20);
    EXPECT_FALSE(j.write(Entry));
    ::alarm(0);
    EXPECT_EQ(JournalFailureWords(j.failure()), "файл \"journal.txt\": на его месте стоит " + what);
    EXPECT_TRUE(row.untouched(at, outside));
    EXPECT_EQ(text(d / "moved.txt"), before);
    EXPECT_EQ(j.lost(), 1);
}

INSTANTIATE_TEST_SUITE_P(Things, JournalRefuses, ::testing::ValuesIn(RefusedRows),
                         [](const ::testing::TestParamInfo<RefusedRow>& row) {
                             return std::string(row.param.name);
                         });

// Every entry kept out is counted, and the count told in words that agree with it.
TEST(JournalRefuses, TheLinesKeptOutAreCountedSinceTheFirst) {
    const std::pair<int, const char*> counts[] = {
        {2, "не записаны в журнал 2 события"},
        {5, "не записаны в журнал 5 событий"},
        {11, "не записаны в журнал 11 событий"},
        {21, "не записано в журнал 21 событие"},
    };
    for (const auto& [count, words] : counts) {
        TempDir d;
        fs::create_directory(d / "journal.txt");
        Journal j(d.str(), AtNoon);
        for (int n = 0; n < count; ++n) EXPECT_FALSE(j.write(Entry));
        EXPECT_EQ(j.lost(), count);
        fs::remove(d / "journal.txt");
        ASSERT_TRUE(j.write({ProgramWho, Act::Save, "", Verdict::Done, ""}))
            << JournalFailureWords(j.failure());
        const std::optional<JournalLine> line = ParseJournalLine(text(d / "journal.txt"));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->reason, std::string("перед этой строкой ") + words + ", начиная с " + local(Noon) +
                                    " (файл \"journal.txt\": на его месте стоит каталог)");
    }
}

// With the clock fixed, a line is stamped with the clock's time, and a gap
// names the time of the first entry lost, not of the line that tells it.
TEST(JournalRefuses, TheGapNamesTheTimeOfTheFirstEntryLost) {
    TempDir d;
    FixedClock clock = AtNoon;
    Journal j(d.str(), clock);
    fs::create_directory(d / "journal.txt");
    EXPECT_FALSE(j.write(Entry));
    clock.advanceSeconds(95);
    EXPECT_FALSE(j.write(Entry));
    fs::remove(d / "journal.txt");
    clock.advanceSeconds(3600);
    ASSERT_TRUE(j.write({ProgramWho, Act::Save, "", Verdict::Done, ""})) << JournalFailureWords(j.failure());
    const std::optional<JournalLine> line = ParseJournalLine(text(d / "journal.txt"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->time, local(Noon + 95 + 3600));
    EXPECT_EQ(line->reason, "перед этой строкой не записаны в журнал 2 события, начиная с " + local(Noon) +
                                " (файл \"journal.txt\": на его месте стоит каталог)");
}

// A directory where the older part goes keeps a full journal from moving: the
// failure names that file, not the journal, and the line is appended all the
// same, so that nothing is lost.
TEST(JournalRefuses, ADirectoryWhereTheOlderPartGoes) {
    TempDir d;
    const std::string full(JournalLimit, '\n');
    put(d / "journal.txt", full);
    fs::create_directory(d / "journal.1.txt");
    put(d / "journal.1.txt" / "inside", "x");
    Journal j(d.str(), AtNoon);
    EXPECT_FALSE(j.write(Entry));
    EXPECT_EQ(JournalFailureWords(j.failure()), "файл \"journal.1.txt\": на его месте стоит каталог");
    EXPECT_EQ(
        j.failure(),
        (JournalFault{JournalFault::Kind::Standing, "journal.1.txt", 0, {Standing::Kind::Directory, {}}}));
    const std::string grown = text(d / "journal.txt");
    ASSERT_GT(grown.size(), full.size());
    EXPECT_TRUE(grown.substr(0, full.size()) == full);
    expectEntryLines(grown.substr(full.size()), 1);
    EXPECT_EQ(text(d / "journal.1.txt" / "inside"), "x");

    fs::remove_all(d / "journal.1.txt");
    ASSERT_TRUE(j.write(Entry)) << JournalFailureWords(j.failure());
    EXPECT_EQ(j.failure().kind, JournalFault::Kind::None);
    EXPECT_TRUE(text(d / "journal.1.txt") == grown);
    expectEntryLines(text(d / "journal.txt"), 1);
}

// Root writes past any mode: the write runs as nobody then (see withoutRights).
TEST(JournalRefuses, AFolderItMayNotWriteIn) {
    TempDir d;
    fs::permissions(
        d.path(),
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec,
        fs::perm_options::replace);
    const std::string failure = withoutRights([&] {
        Journal j(d.str(), AtNoon);
        return j.write(Entry) ? std::string("written") : JournalFailureWords(j.failure());
    });
    fs::permissions(d.path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(failure, "файл \"journal.txt\": нет прав доступа");
    EXPECT_TRUE(d.entries().empty());
}

// ---- Reading back -----------------------------------------------------------------

TEST(JournalRead, TheOlderPartFirstAndNothingForWhatIsNotAFile) {
    TempDir d, outside;
    EXPECT_EQ(ReadJournal(d.str()), "");
    put(d / "journal.txt", "new 1\nnew 2\n");
    EXPECT_EQ(ReadJournal(d.str()), "new 1\nnew 2\n");
    // An older part cut off inside its last line still ends it.
    put(d / "journal.1.txt", "old 1\nold");
    EXPECT_EQ(ReadJournal(d.str()), "old 1\nold\nnew 1\nnew 2\n");

    // A pipe is neither waited on nor read; a link to a file is followed.
    fs::remove(d / "journal.txt");
    ASSERT_EQ(::mkfifo((d / "journal.txt").c_str(), 0644), 0);
    ::alarm(20);
    EXPECT_EQ(ReadJournal(d.str()), "old 1\nold\n");
    ::alarm(0);
    fs::remove(d / "journal.1.txt");
    put(outside / "kept.txt", "kept\n");
    fs::create_symlink(outside / "kept.txt", d / "journal.1.txt");
    EXPECT_EQ(ReadJournal(d.str()), "kept\n");
}

}  // namespace
