// SPDX-License-Identifier: GPL-3.0-or-later
// The look back through a journal file from its end: the newest line taken,
// across the pieces it reads, within its reach, and what it does with what is
// not a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include "store/JournalTail.h"
#include "tests/store/StoreFiles.h"

namespace {

using namespace storetest;
using namespace tarvin;

void put(const fs::path& p, const std::string& s) { writeFile(p, Bytes(s.begin(), s.end())); }

// The lines sought begin with "d"; every other line is passed over.
bool decision(std::string_view line) { return line.starts_with('d'); }

std::string lines(char first, std::size_t count) {
    std::string out;
    for (std::size_t n = 0; n < count; ++n)
        out += std::string(1, first) + " filler line " + std::to_string(n) + '\n';
    return out;
}

struct TailRow {
    const char* name;
    std::string text;
    std::uint64_t reach;
    JournalTail::State state;
    std::string line;
};
std::ostream& operator<<(std::ostream& os, const TailRow& r) { return os << r.name; }

const std::string Long(100 * 1024, 'a');      // longer than a piece read at a time
const std::string Filler = lines('x', 8000);  // about 150 KiB: several pieces

const TailRow TailRows[] = {
    {"TheNewestTakenPastLinesNotTaken", "d1\nd2\nx3\nx4\n", 1 << 20, JournalTail::State::Found, "d2"},
    {"EmptyLinesPassedOver", "d1\n\n\nx\n\n", 1 << 20, JournalTail::State::Found, "d1"},
    {"ATornLastLineAsItIs", "d1\nd2 cut sho", 1 << 20, JournalTail::State::Found, "d2 cut sho"},
    {"TheFirstLineWhole", "d first\n" + Filler, 1 << 20, JournalTail::State::Found, "d first"},
    {"ALineAcrossThePiecesWhole", "x\nd" + Long + "\n" + Filler, 1 << 20, JournalTail::State::Found,
     "d" + Long},
    {"NoneTaken", Filler, 1 << 20, JournalTail::State::None, ""},
    {"AnEmptyFile", "", 1 << 20, JournalTail::State::None, ""},
    {"NothingBeforeTheReach", "d old\n" + Filler, 64 * 1024, JournalTail::State::None, ""},
    // The reach ends at the "d" inside a line: what follows is no line of its own.
    {"ALineBegunBeforeTheReachLeftOut", "xxxxxxxxxxd inside\nx\n", 11, JournalTail::State::None, ""},
    {"ALineWithinTheReach", Filler + "d new\n" + Filler, 200 * 1024, JournalTail::State::Found, "d new"},
};

class JournalTailFinds : public ::testing::TestWithParam<TailRow> {};

TEST_P(JournalTailFinds, TheNewestLineTaken) {
    const TailRow& row = GetParam();
    TempDir d;
    put(d / "journal.txt", row.text);
    const JournalTail tail = LastJournalLine((d / "journal.txt").string(),
                                             [&](std::string_view line) {
                                                 EXPECT_FALSE(line.empty());
                                                 EXPECT_EQ(line.find('\n'), std::string_view::npos);
                                                 return decision(line);
                                             },
                                             row.reach);
    EXPECT_EQ(tail.state, row.state);
    EXPECT_EQ(tail.line.size(), row.line.size());
    EXPECT_TRUE(tail.line == row.line) << tail.line.substr(0, 80);
    EXPECT_EQ(tail.error, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, JournalTailFinds, ::testing::ValuesIn(TailRows),
                         [](const ::testing::TestParamInfo<TailRow>& row) {
                             return std::string(row.param.name);
                         });

TEST(JournalTail, StopsAtTheLineTaken) {
    TempDir d;
    put(d / "journal.txt", "d1\nd2\nx3\n");
    std::vector<std::string> offered;
    const JournalTail tail = LastJournalLine((d / "journal.txt").string(),
                                             [&](std::string_view line) {
                                                 offered.emplace_back(line);
                                                 return decision(line);
                                             },
                                             1 << 20);
    EXPECT_EQ(tail.line, "d2");
    EXPECT_EQ(offered, (std::vector<std::string>{"x3", "d2"}));
}

TEST(JournalTail, WhatIsNotARegularFileIsNotRead) {
    TempDir d, outside;
    const auto look = [&](const char* name) {
        return LastJournalLine((d / name).string(), decision, 1 << 20);
    };
    EXPECT_EQ(look("missing.txt").state, JournalTail::State::Missing);
    fs::create_directory(d / "folder.txt");
    EXPECT_EQ(look("folder.txt").state, JournalTail::State::NotAFile);
    // A pipe is not waited on.
    ASSERT_EQ(::mkfifo((d / "pipe.txt").c_str(), 0644), 0);
    ::alarm(20);
    EXPECT_EQ(look("pipe.txt").state, JournalTail::State::NotAFile);
    ::alarm(0);
    // A link to a file is followed.
    put(outside / "kept.txt", "d kept\n");
    fs::create_symlink(outside / "kept.txt", d / "link.txt");
    const JournalTail kept = look("link.txt");
    EXPECT_EQ(kept.state, JournalTail::State::Found);
    EXPECT_EQ(kept.line, "d kept");
}

}  // namespace
