// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line form read back, and the file it is appended to: the time
// stamp, the move aside at its limit, what it refuses to write through, and
// how it reads back.
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <regex>

#include "store/Cp1251.h"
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

// When this test program started, a second early for the stamps' whole
// seconds: a line written by it bears no earlier time, however slowly a
// loaded machine or the sanitizers run it.
const QDateTime RunStart = QDateTime::currentDateTime().addSecs(-1);

// The lines of a journal file, each checked to be the entry stamped with a
// time of the run: between `from` and now, to the second.
void expectEntryLines(const std::string& bytes, std::size_t count, const QDateTime& from) {
    static const std::regex form(R"((\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}) \| (.*) \| #[0-9a-f]{16}\n)");
    const QDateTime to = QDateTime::currentDateTime();
    std::size_t lines = 0;
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), form), end; it != end; ++it, ++lines) {
        EXPECT_EQ(it->position(), static_cast<std::ptrdiff_t>(lines * EntryLine));
        EXPECT_EQ((*it)[2].str(), EntryText);
        const QDateTime at = QDateTime::fromString(QString::fromStdString((*it)[1].str()),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(at.isValid()) << (*it)[1].str();
        EXPECT_GE(at.secsTo(to), 0) << (*it)[1].str();
        EXPECT_LE(at.secsTo(from), 0) << (*it)[1].str();
    }
    EXPECT_EQ(lines, count);
    EXPECT_EQ(bytes.size(), count * EntryLine);
}

// The reason with the time its lost-lines mark names as TIME, once that time
// is found to lie between `from` and now.
std::string sinceAsTime(std::string reason, const QDateTime& from) {
    static const std::string since = "начиная с ";
    const std::size_t at = reason.find(since);
    if (at == std::string::npos) return reason;
    const std::string time = reason.substr(at + since.size(), Stamp.size());
    const QDateTime t =
        QDateTime::fromString(QString::fromStdString(time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(t.isValid()) << time;
    EXPECT_LE(t.secsTo(from), 0) << time;
    EXPECT_GE(t.secsTo(QDateTime::currentDateTime()), 0) << time;
    return reason.replace(at + since.size(), Stamp.size(), "TIME");
}

TEST(JournalWrite, AppendsStampedLinesAndTellsEachOnceItIsInTheFile) {
    TempDir d;
    const QDateTime from = QDateTime::currentDateTime().addMSecs(-999);
    Journal j(d.str());
    EXPECT_EQ(j.path(), (d / "journal.txt").string());
    std::vector<std::string> told;
    const Connection listening = j.connect([&](const std::string& line) {
        told.push_back(line);
        EXPECT_TRUE(text(d / "journal.txt").ends_with(line));
    });
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    EXPECT_TRUE(j.failure().empty());
    const std::string bytes = text(d / "journal.txt");
    expectEntryLines(bytes, 2, from);
    EXPECT_EQ(told, (std::vector<std::string>{bytes.substr(0, EntryLine), bytes.substr(EntryLine)}));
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
    Journal j(d.str());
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

// A torn last line, left by a write cut short, is ended before the next line,
// which is told without that break.
TEST(JournalWrite, ATornLastLineIsEndedFirst) {
    TempDir d;
    const std::string old = "2026-01-02 03:04:05 | Администратор | вхо";
    put(d / "journal.txt", old);
    Journal j(d.str());
    std::string told;
    const Connection listening = j.connect([&](const std::string& line) { told = line; });
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    const std::string bytes = text(d / "journal.txt");
    ASSERT_EQ(bytes.substr(0, old.size() + 1), old + "\n");
    EXPECT_EQ(bytes.substr(old.size() + 1), told);
    expectEntryLines(told, 1, RunStart);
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
    Journal j(d.str());
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    const std::string now = text(d / "journal.txt");
    if (row.moves) {
        EXPECT_TRUE(text(d / "journal.1.txt") == old) << "journal.1.txt is not the old journal";
        expectEntryLines(now, 1, RunStart);
    } else {
        EXPECT_EQ(text(d / "journal.1.txt"), "an older part\n");
        ASSERT_EQ(now.size(), JournalLimit - row.room + (row.torn ? 1 : 0) + EntryLine);
        EXPECT_TRUE(now.substr(0, old.size()) == old) << "the old lines changed";
        EXPECT_EQ(now.substr(old.size(), row.torn ? 1 : 0), row.torn ? "\n" : "");
        expectEntryLines(now.substr(old.size() + (row.torn ? 1 : 0)), 1, RunStart);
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
    const QDateTime from = QDateTime::currentDateTime().addMSecs(-999);
    Journal j(d.str());
    int told = 0;
    const Connection listening = j.connect([&](const std::string&) { ++told; });
    // A pipe nobody reads would hold a blocking open or write for ever: the
    // alarm ends the test run instead.
    ::alarm(20);
    EXPECT_FALSE(j.write(Entry));
    ::alarm(0);
    EXPECT_EQ(j.failure(), "файл \"journal.txt\": на его месте стоит " + what);
    EXPECT_TRUE(row.untouched(at, outside));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(d.entries(), std::vector<std::string>{"journal.txt"});
    EXPECT_EQ(ReadJournal(d.str()),
              row.name == std::string("ALinkToAFileOutside") ? "not the journal\n" : "");

    EXPECT_EQ(j.lost(), 1);

    // The first line that gets through tells the entry that did not, once.
    fs::remove_all(at);
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    EXPECT_TRUE(j.failure().empty());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(j.lost(), 0);
    const std::optional<JournalLine> first = ParseJournalLine(text(at));
    ASSERT_TRUE(first);
    EXPECT_EQ(
        sinceAsTime(first->reason, from),
        "нет права w в матрице; перед этой строкой не записано в журнал 1 событие, начиная с TIME (файл "
        "\"journal.txt\": на его месте стоит " +
            what + ")");
    const std::string once = text(at);
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    expectEntryLines(text(at).substr(once.size()), 1, RunStart);
}

// The journal keeps its file open between lines; what takes the file's place
// meanwhile is refused all the same, and nothing goes through it.
TEST_P(JournalRefuses, WhatTakesItsPlaceBetweenTwoLines) {
    const RefusedRow& row = GetParam();
    TempDir d, outside;
    const fs::path at = d / "journal.txt";
    Journal j(d.str());
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    const std::string before = text(at);
    fs::rename(at, d / "moved.txt");
    const std::string what = row.make(at, outside);
    ASSERT_FALSE(what.empty()) << "could not make it";
    ::alarm(20);
    EXPECT_FALSE(j.write(Entry));
    ::alarm(0);
    EXPECT_EQ(j.failure(), "файл \"journal.txt\": на его месте стоит " + what);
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
        const QDateTime from = QDateTime::currentDateTime().addMSecs(-999);
        TempDir d;
        fs::create_directory(d / "journal.txt");
        Journal j(d.str());
        for (int n = 0; n < count; ++n) EXPECT_FALSE(j.write(Entry));
        EXPECT_EQ(j.lost(), count);
        fs::remove(d / "journal.txt");
        ASSERT_TRUE(j.write({ProgramWho, Act::Save, "", Verdict::Done, ""})) << j.failure();
        const std::optional<JournalLine> line = ParseJournalLine(text(d / "journal.txt"));
        ASSERT_TRUE(line);
        EXPECT_EQ(sinceAsTime(line->reason, from), std::string("перед этой строкой ") + words +
                                                       ", начиная с TIME (файл \"journal.txt\": на его месте "
                                                       "стоит каталог)");
    }
}

// With the clock fixed, a line is stamped with the clock's time, and a gap
// names the time of the first entry lost, not of the line that tells it.
TEST(JournalRefuses, TheGapNamesTheTimeOfTheFirstEntryLost) {
    TempDir d;
    std::time_t now = 1798632000;  // 2026-12-30, midday in most of the world
    Journal j(d.str(), [&] { return now; });
    auto local = [](std::time_t t) {
        return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    };
    fs::create_directory(d / "journal.txt");
    EXPECT_FALSE(j.write(Entry));
    const std::string firstLost = local(now);
    now += 95;
    EXPECT_FALSE(j.write(Entry));
    fs::remove(d / "journal.txt");
    now += 3600;
    ASSERT_TRUE(j.write({ProgramWho, Act::Save, "", Verdict::Done, ""})) << j.failure();
    const std::optional<JournalLine> line = ParseJournalLine(text(d / "journal.txt"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->time, local(now));
    EXPECT_EQ(line->reason, "перед этой строкой не записаны в журнал 2 события, начиная с " + firstLost +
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
    Journal j(d.str());
    EXPECT_FALSE(j.write(Entry));
    EXPECT_EQ(j.failure(), "файл \"journal.1.txt\": на его месте стоит каталог");
    const std::string grown = text(d / "journal.txt");
    ASSERT_GT(grown.size(), full.size());
    EXPECT_TRUE(grown.substr(0, full.size()) == full);
    expectEntryLines(grown.substr(full.size()), 1, RunStart);
    EXPECT_EQ(text(d / "journal.1.txt" / "inside"), "x");

    fs::remove_all(d / "journal.1.txt");
    ASSERT_TRUE(j.write(Entry)) << j.failure();
    EXPECT_TRUE(j.failure().empty());
    EXPECT_TRUE(text(d / "journal.1.txt") == grown);
    expectEntryLines(text(d / "journal.txt"), 1, RunStart);
}

// Root writes past any mode: the write runs as nobody then (see withoutRights).
TEST(JournalRefuses, AFolderItMayNotWriteIn) {
    TempDir d;
    fs::permissions(
        d.path(),
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec,
        fs::perm_options::replace);
    const std::string failure = withoutRights([&] {
        Journal j(d.str());
        return j.write(Entry) ? std::string("written") : j.failure();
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
