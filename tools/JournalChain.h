// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a folder's journal can be trusted for grading: its chain of check
// values followed from the first line, and the store files matched to the last
// line that names their digest; and which folders' journals are the same work.
//
// What it finds: a line edited by hand, inserted, removed or moved, lines
// pasted from another journal, a line of another shape among the chained ones
// (only one that a full disk or a kill cut short is passed over, and named),
// the head of a moved-aside part cut off, store files changed after the last
// save, and two folders handed in with the same journal. What it cannot find: a journal
// whose chain was computed anew with the program's source in hand (no secret
// key is built in), or lines cut off the journal's end when no save that
// changed the files is among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "store/JournalLine.h"
#include "tools/JournalRows.h"

namespace tarvin {

// A row copied with the texts it views, for a check that sees each row only
// while it is read.
struct KeptRow {
    std::string path, text;
    JournalRow row;  // views the two above
    KeptRow() = default;
    KeptRow(const KeptRow&) = delete;
    KeptRow& operator=(const KeptRow&) = delete;
    void keep(const JournalRow& from);
};

// The rows a JournalTrust names, copied as the check met them.
struct KeptRows {
    KeptRow anchor, broken, lastDigest, changedAfter, changedAt, torn, gapTold;
};

struct JournalTrust {
    std::size_t lines = 0;      // lines in the journal's form
    std::size_t chained = 0;    // of them, with a check value
    std::size_t unchained = 0;  // written without one, before the first that has one
    // The first line of journal.1.txt when that part begins where an older
    // one was moved away, so that it can only be taken as it stands.
    const JournalRow* anchor = nullptr;
    // Lines torn by a write cut short (the disk full, the program killed),
    // which hold nothing and are passed over; the first of them.
    std::size_t torn = 0;
    const JournalRow* firstTorn = nullptr;
    // The first line that breaks the chain and how; nullptr when it is whole.
    const JournalRow* broken = nullptr;
    std::string how;
    // The last line that names the store files' digest; nullptr for none.
    const JournalRow* lastDigest = nullptr;
    std::string named;     // the digest it names
    std::string files;     // the files' digest now, empty when they give none
    std::string filesWhy;  // why they give none
    // The files are those of a save cut short after its commit, which the
    // program's next start finishes and only then journals: they are taken
    // as that save's own.
    bool finishing = false;
    // The first start that found other files than the line before it left:
    // they were changed outside the program between the two.
    const JournalRow* changedAfter = nullptr;
    const JournalRow* changedAt = nullptr;
    // The first line that tells of lines the program could not write before
    // it (a full disk, say): the chain goes on over them, but work may be missing.
    const JournalRow* gapTold = nullptr;

    // Why the journal cannot be trusted, in one line; empty when it can.
    std::string problem;
    bool trusted() const { return problem.empty(); }

    // What the rows above point into; shared by copies.
    std::shared_ptr<const KeptRows> kept;
};

// `rows` read from `dir`, whose store files are matched to the journal.
JournalTrust CheckJournal(const JournalRows& rows, const std::string& dir);

// The store files as the journal's last save is matched to them: their
// digest as a save names it, empty when they give none (not all three there,
// or not of their full sizes) and `why` then set; `committed` when they are
// those of a save cut short after its commit, which the next start finishes.
struct FilesOnDisk {
    std::string digest;
    std::string why;
    bool committed = false;
};
// The files of `dir` read for that alone.
FilesOnDisk ReadFilesOnDisk(const std::string& dir);
// The same of files already read: `bytes` and `sizes` (on disk) of
// subjects.txt, objects.txt and matrix.txt, in that order.
FilesOnDisk FilesOnDiskOf(const std::span<const std::uint8_t> (&bytes)[3], const std::int64_t (&sizes)[3],
                          bool committed);

// The same as the journal is read: each row given to `add` in turn, the older
// part first, as ForEachJournalRow gives them; then `finish` with the folder.
// Of the rows only those the trust names are kept.
class JournalChecker {
public:
    JournalChecker();
    void add(const JournalRow& row);
    // The rows of a block read, as add gives each in turn; their check
    // values are taken two lines at a time.
    void add(std::span<const JournalRow> rows);
    JournalTrust finish(const std::string& dir);
    JournalTrust finish(const FilesOnDisk& files);

private:
    // `expected`: the row's check value as it follows from the line before,
    // when it was taken already; nullptr to take it here.
    void add(const JournalRow& row, const char* expected);
    JournalTrust t_;
    std::shared_ptr<KeptRows> kept_;
    std::vector<char> expected_;       // the check values of a block's rows
    std::vector<ShortMessage> lines_;  // what they are taken of
    std::string previous_;             // the check value before the next line
    std::size_t rows_ = 0;             // rows given, torn ones too
    bool older_ = false;               // the first row is of journal.1.txt
    std::uint64_t olderSize_ = 0;      // its rows, each with its break
    bool newerSeen_ = false;           // a row of journal.txt came after them
    // The first row's value does not follow from the start: it anchors a part
    // moved aside, or it breaks the chain, as the size of that part tells once
    // it is read whole. Till then the lines after it are checked as if it
    // anchored.
    bool undecided_ = false;
    void decide(std::string how);
    // Rows not in the journal's form met after a chained line, not yet
    // judged: torn lines, when the line after them is one the program writes
    // after a tear; the first of them, and whether all look torn.
    std::size_t odd_ = 0;
    bool oddTorn_ = true;
    KeptRow firstOdd_;
    void judgeOdd(const JournalLineView* next);
};

// "DIR/journal.txt:7".
std::string RowPlace(const JournalRow& row);

// The texts of journal --check and grade, in the user's language: whether
// the journal can be trusted ("whole: ..." or "not trusted: ..."), what the
// teacher should know besides (none of it withholds a point), and the other
// folders with the same work, named from `dirs`.
std::string TrustText(const JournalTrust& t);
std::vector<std::string> TrustNotes(const JournalTrust& t);
std::string SameWorkText(const std::vector<std::string>& dirs, const std::vector<std::size_t>& others);

// For each journal, the others (their indices, in order) that are the same
// work: the same chain to its last value, or a run (a start and the lines
// after it) identical to the second in both, when it holds at least two
// lines of a person rather than of the program alone.
std::vector<std::vector<std::size_t>> SameWork(const std::vector<const JournalRows*>& journals);
// The same in steps, so that a journal need not be kept till the others are
// read. First a quick print of what of each journal can be the same work
// (WorkPrints: its last check value, a fingerprint of each run). Two runs may
// share a fingerprint without being the same, by chance or by craft: for the
// journals whose prints another one shares (PrintsShared), the SHA-256
// digests of their runs (WorkDigests, each journal read again) decide, and
// the journals that share any digest are the same work (SameWork). The other
// journals give no digests, and share nothing.
std::vector<std::string> WorkPrints(const JournalRows& journal);
// WorkPrints as the journal is read, each row given to `add` in turn.
class WorkPrinter {
public:
    WorkPrinter();
    ~WorkPrinter();
    void add(const JournalRow& row);
    std::vector<std::string> prints();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};
std::vector<bool> PrintsShared(const std::vector<std::vector<std::string>>& prints);
std::vector<std::string> WorkDigests(const JournalRows& journal);
// WorkDigests as the journal is read, each row given to `add` in turn.
class WorkDigester {
public:
    WorkDigester();
    ~WorkDigester();
    void add(const JournalRow& row);
    std::vector<std::string> digests();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};
std::vector<std::vector<std::size_t>> SameWork(const std::vector<std::vector<std::string>>& digests);

}  // namespace tarvin
