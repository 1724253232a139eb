// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/JournalChain.h"

#include <cstdio>
#include <map>
#include <numeric>

#include "store/Digest.h"
#include "store/Journal.h"
#include "tools/StoreImage.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

bool isStart(const JournalLineView& l) {
    static const std::string_view start = WordOf(Act::Start);
    return l.who == ProgramWho && l.what == start;
}

// A line the program began and could not end: the first bytes of a line in
// its form, its time first, and no longer than a line the program writes.
bool looksTorn(std::string_view text) {
    static constexpr std::string_view Shape = "0000-00-00 00:00:00 | ";
    static constexpr std::size_t Longest = 64 * 1024;
    if (text.empty() || text.size() > Longest) return false;
    for (std::size_t n = 0; n < Shape.size() && n < text.size(); ++n) {
        const bool digit = text[n] >= '0' && text[n] <= '9';
        if (Shape[n] == '0' ? !digit : text[n] != Shape[n]) return false;
    }
    return true;
}

// After a tear the program writes on: the start after a kill, or, when the
// disk took no more, the first line that got through, telling the gap.
bool followsATear(const JournalLineView& l) { return isStart(l) || TellsJournalGap(l.reason); }

}  // namespace

std::string RowPlace(const JournalRow& row) {
    return std::string(row.path).append(":").append(std::to_string(row.number));
}

namespace {

std::string lines(std::size_t n) {
    return n == 1 ? Txt(Tx::tr("1 line")) : Txt(Tx::tr("%n lines", nullptr, static_cast<int>(n)));
}

}  // namespace

std::string TrustText(const JournalTrust& t) {
    if (!t.trusted()) return Txt(Tx::tr("not trusted: %1").arg(q(t.problem)));
    return Txt(Tx::tr("whole: %1 chained, the store files match the last save, %2")
                   .arg(q(lines(t.chained)), q(RowPlace(*t.lastDigest))));
}

std::vector<std::string> TrustNotes(const JournalTrust& t) {
    std::vector<std::string> notes;
    if (t.unchained > 0 && t.chained > 0)
        notes.push_back(Txt(Tx::tr("%1 at the start written without a check value (unchained), not counted")
                                .arg(q(lines(t.unchained)))));
    if (t.anchor)
        notes.push_back(Txt(
            Tx::tr("%1 follows an older part of the journal that was moved away: it is taken as it stands")
                .arg(q(RowPlace(*t.anchor)))));
    if (t.torn > 0)
        notes.push_back(Txt(Tx::tr("%1 torn by a write cut short (the disk full or the program stopped), "
                                   "from %2: passed over, not counted")
                                .arg(q(lines(t.torn)), q(RowPlace(*t.firstTorn)))));
    if (t.finishing)
        notes.push_back(
            Txt(Tx::tr("a save was cut short after its commit: the store files are taken as the "
                       "program's next start will finish it, which the journal tells only then")));
    if (t.changedAt)
        notes.push_back(Txt(Tx::tr("the store files changed outside the program between %1 and %2")
                                .arg(q(RowPlace(*t.changedAfter)), q(RowPlace(*t.changedAt)))));
    if (t.gapTold)
        notes.push_back(Txt(
            Tx::tr("%1 tells of lines the program could not write before it").arg(q(RowPlace(*t.gapTold)))));
    return notes;
}

std::string SameWorkText(const std::vector<std::string>& dirs, const std::vector<std::size_t>& others) {
    std::string names;
    for (std::size_t k = 0; k < others.size(); ++k) names.append(k == 0 ? "" : ", ").append(dirs[others[k]]);
    return Txt(Tx::tr("same work as: %1").arg(q(names)));
}

FilesOnDisk FilesOnDiskOf(const std::span<const std::uint8_t> (&bytes)[3], const std::int64_t (&sizes)[3],
                          bool committed) {
    // Only three files of their full sizes can match a save's digest.
    FilesOnDisk out;
    out.committed = committed;
    const StoreFile files[3] = {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix};
    for (std::size_t k = 0; k < 3; ++k) {
        const StoreFile f = files[k];
        if (sizes[k] != static_cast<std::int64_t>(FileSize(f)) || bytes[k].size() != FileSize(f)) {
            out.why = Txt(Tx::tr("%1 has %2 bytes, not %3")
                              .arg(QString::fromLatin1(FileName(f)))
                              .arg(sizes[k])
                              .arg(FileSize(f)));
            return out;
        }
    }
    out.digest = FilesDigest(bytes[0], bytes[1], bytes[2]);
    return out;
}

FilesOnDisk ReadFilesOnDisk(const std::string& dir) {
    StoreImage image;
    FilesOnDisk out;
    if (!ReadStoreImage(dir, image, out.why)) return out;
    const FileImage* files[3] = {&image.subjects, &image.objects, &image.matrix};
    const StoreFile names[3] = {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix};
    std::span<const std::uint8_t> bytes[3];
    std::int64_t sizes[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        // Each file in turn, the first that gives no digest told.
        if (!files[k]->present) {
            out.why = Txt(Tx::tr("%1 is missing").arg(QString::fromLatin1(FileName(names[k]))));
            return out;
        }
        bytes[k] = files[k]->bytes;
        sizes[k] = static_cast<std::int64_t>(files[k]->size);
        if (sizes[k] != static_cast<std::int64_t>(FileSize(names[k]))) break;
    }
    return FilesOnDiskOf(bytes, sizes, image.leftOver.committed && image.leftOver.ok);
}

void KeptRow::keep(const JournalRow& from) {
    path.assign(from.path);
    text.assign(from.text);
    row = {path, from.number, text, from.line ? ParseJournalLineView(text) : std::nullopt};
}

JournalTrust CheckJournal(const JournalRows& rows, const std::string& dir) {
    JournalChecker check;
    for (const JournalRow& r : rows.rows) check.add(r);
    return check.finish(dir);
}

JournalChecker::JournalChecker() : kept_(std::make_shared<KeptRows>()), previous_(JournalChainStart) {}

void JournalChecker::add(const JournalRow& r) { add(r, nullptr); }

void JournalChecker::add(std::span<const JournalRow> rows) {
    // Each chained line follows the check value of the chained line before
    // it as that line holds it, right or wrong: so every line's value can be
    // taken before any is judged, two lines at a time. The chain goes on from
    // the value the rows before the block left. A chain broken already
    // takes no more values.
    if (t_.broken) {
        for (const JournalRow& r : rows) add(r, nullptr);
        return;
    }
    expected_.resize(rows.size() * JournalCheckDigits);
    lines_.clear();
    std::string_view previous = previous_;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const JournalRow& r = rows[k];
        if (!r.line || r.line->check.empty()) continue;
        lines_.push_back({previous, r.line->shown, &expected_[k * JournalCheckDigits]});
        previous = r.line->check;
    }
    JournalChecks(lines_);
    for (std::size_t k = 0; k < rows.size(); ++k) add(rows[k], &expected_[k * JournalCheckDigits]);
}

void JournalChecker::add(const JournalRow& r, const char* expectedBefore) {
    const bool first = rows_++ == 0;
    // Only journal.1.txt moved aside, because journal.txt's first line would
    // have taken it past the limit, may begin after an older part that is
    // gone: its rows, each with the break after it, add up to the size the
    // move was decided on, a torn last line's missing break included.
    if (r.path.ends_with(OlderJournalFile)) {
        if (first) older_ = true;
        olderSize_ += r.text.size() + 1;
    } else if (!newerSeen_) {
        newerSeen_ = true;
        // Nor is a part moved aside ever longer than the limit: the program
        // keeps a journal's head till the journal is moved whole.
        if (undecided_ && olderSize_ > JournalLimit + 1)
            decide(
                Txt(Tx::tr("it follows lines that are gone, yet its part holds more than the program lets "
                           "a journal grow to before moving it aside: the part's head was cut")));
        else if (undecided_ && olderSize_ + r.text.size() + 1 <= JournalLimit)
            decide(Txt(Tx::tr("its check value does not follow from the lines before it")));
        undecided_ = false;
    }
    if (!r.line) {
        // Before the first chained line the journal may be of a version
        // that wrote none, and a torn line there costs nothing.
        if (t_.chained == 0 || t_.broken) return;
        if (odd_++ == 0) firstOdd_.keep(r);
        oddTorn_ = oddTorn_ && looksTorn(r.text);
        return;
    }
    ++t_.lines;
    const JournalLineView& l = *r.line;
    if (odd_ > 0) judgeOdd(&l);
    if (!t_.broken) {
        if (l.check.empty()) {
            if (t_.chained > 0) {
                kept_->broken.keep(r);
                t_.broken = &kept_->broken.row;
                t_.how = Txt(Tx::tr("it has no check value, yet lines before it have one"));
            } else {
                ++t_.unchained;
            }
        } else {
            char taken[JournalCheckDigits];
            const char* expected = expectedBefore;
            if (!expected) {
                JournalCheck(previous_, l.shown, taken);
                expected = taken;
            }
            ++t_.chained;
            if (l.check != std::string_view(expected, JournalCheckDigits)) {
                // The first line of a part moved aside after an older one
                // follows a value that is gone with that part.
                if (first && older_) {
                    kept_->anchor.keep(r);
                    t_.anchor = &kept_->anchor.row;
                    undecided_ = true;
                } else {
                    kept_->broken.keep(r);
                    t_.broken = &kept_->broken.row;
                    t_.how = Txt(Tx::tr("its check value does not follow from the lines before it"));
                }
            }
            previous_.assign(l.check);
        }
    }
    if (!t_.gapTold && TellsJournalGap(l.reason)) {
        kept_->gapTold.keep(r);
        t_.gapTold = &kept_->gapTold.row;
    }
    if (const std::optional<std::string_view> d = NamedFilesDigest(l)) {
        if (isStart(l) && t_.lastDigest && *d != t_.named && !t_.changedAt) {
            kept_->changedAfter.keep(*t_.lastDigest);
            t_.changedAfter = &kept_->changedAfter.row;
            kept_->changedAt.keep(r);
            t_.changedAt = &kept_->changedAt.row;
        }
        kept_->lastDigest.keep(r);
        t_.lastDigest = &kept_->lastDigest.row;
        t_.named.assign(*d);
    }
}

void JournalChecker::decide(std::string how) {
    // The first line breaks the chain after all, and the lines after it were
    // never checked.
    kept_->broken.keep(kept_->anchor.row);
    t_.anchor = nullptr;
    t_.broken = &kept_->broken.row;
    t_.how = std::move(how);
    t_.chained = 1;
}

void JournalChecker::judgeOdd(const JournalLineView* next) {
    // Only a line torn by a write cut short may stand among chained lines: a
    // line of any other shape was put there by another hand.
    const bool torn = oddTorn_ && (next == nullptr || followsATear(*next));
    if (torn) {
        if (t_.torn == 0) {
            kept_->torn.keep(firstOdd_.row);
            t_.firstTorn = &kept_->torn.row;
        }
        t_.torn += odd_;
    } else if (!t_.broken) {
        kept_->broken.keep(firstOdd_.row);
        t_.broken = &kept_->broken.row;
        t_.how = oddTorn_
                     ? Txt(Tx::tr("it is not in the journal's form, and the line after it is not one the "
                                  "program writes after a line it could not end"))
                     : Txt(Tx::tr("it is not in the journal's form, nor the beginning of a line the program "
                                  "could not end, yet lines before it are chained"));
    }
    odd_ = 0;
    oddTorn_ = true;
}

JournalTrust JournalChecker::finish(const std::string& dir) { return finish(ReadFilesOnDisk(dir)); }

JournalTrust JournalChecker::finish(const FilesOnDisk& files) {
    if (odd_ > 0) judgeOdd(nullptr);
    if (undecided_) decide(Txt(Tx::tr("its check value does not follow from the lines before it")));
    undecided_ = false;
    JournalTrust t = std::move(t_);
    t.kept = kept_;
    t.files = files.digest;
    t.filesWhy = files.why;
    t.finishing = files.committed && !t.files.empty() && t.files != t.named;

    if (t.lines == 0)
        t.problem = Txt(Tx::tr("the journal holds no line in the journal's form"));
    else if (t.broken)
        t.problem = Txt(Tx::tr("%1 breaks the chain: %2").arg(q(RowPlace(*t.broken)), q(t.how)));
    else if (t.chained == 0)
        t.problem = Txt(
            Tx::tr("no line has a check value: the journal was written before lines had one, or by hand"));
    else if (!t.lastDigest || t.lastDigest->line->check.empty())
        t.problem = Txt(Tx::tr("no start or save line with a check value names the store files' digest"));
    else if (t.files.empty())
        t.problem = Txt(Tx::tr("the store files cannot be matched to the last save, %1: %2")
                            .arg(q(RowPlace(*t.lastDigest)), q(t.filesWhy)));
    else if (t.files != t.named && !t.finishing)
        t.problem = Txt(Tx::tr("the store files do not match the last save, %1: they were changed after it")
                            .arg(q(RowPlace(*t.lastDigest))));
    return t;
}

namespace {

// What of a journal can be the same work as another's, row by row: its last
// check value, and each run (a start and the lines after it) by `Run`, taken
// only when they hold enough of a person's work not to meet by chance.
template <typename Run>
class Work {
public:
    void add(const JournalRow& r) {
        if (!r.line) return;
        if (isStart(*r.line)) endRun();
        run_.add(r.line->shown);
        if (r.line->who != ProgramWho) {
            ++runPersons_;
            ++persons_;
        }
        if (!r.line->check.empty()) last_.assign(r.line->check);
    }
    std::vector<std::string> keys() {
        endRun();
        if (persons_ >= 2 && !last_.empty()) keys_.push_back(std::string("chain ").append(last_));
        return std::move(keys_);
    }

private:
    std::vector<std::string> keys_;
    std::string last_;
    int runPersons_ = 0, persons_ = 0;
    Run run_;

    void endRun() {
        std::string key = run_.key();
        if (runPersons_ >= 2) keys_.push_back(std::move(key));
        runPersons_ = 0;
    }
};

template <typename Run>
std::vector<std::string> workKeys(const JournalRows& journal) {
    Work<Run> work;
    for (const JournalRow& r : journal.rows) work.add(r);
    return work.keys();
}

// A run by the SHA-256 digest of its lines as shown, each with a line break:
// no two runs that differ can be made to share it. The lines go to the hash
// a few thousand bytes at a time, not two pieces a line.
class RunDigest {
public:
    void add(std::string_view shown) {
        if (pending_.size() + shown.size() + 1 > pending_.capacity() && !pending_.empty()) flush();
        pending_.append(shown).append(1, '\n');
    }
    std::string key() {
        flush();
        return std::string("run ").append(hash_.hex());
    }

private:
    Sha256 hash_;
    std::string pending_ = [] {
        std::string room;
        room.reserve(8192);
        return room;
    }();

    void flush() {
        hash_.add(pending_);
        pending_.clear();
    }
};

// A run by a quick fingerprint of its lines: runs that are the same share it,
// but so may two that are not, by chance or by craft.
class RunPrint {
public:
    void add(std::string_view shown) {
        print_ = (print_ ^ std::hash<std::string_view>{}(shown)) * 0x9e3779b97f4a7c15ULL;
        print_ ^= print_ >> 29;
        ++lines_;
    }
    std::string key() {
        char text[40];
        std::snprintf(text, sizeof text, "run %016llx %zu", static_cast<unsigned long long>(print_), lines_);
        print_ = 0;
        lines_ = 0;
        return text;
    }

private:
    std::uint64_t print_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace

std::vector<std::string> WorkPrints(const JournalRows& journal) { return workKeys<RunPrint>(journal); }

std::vector<std::string> WorkDigests(const JournalRows& journal) { return workKeys<RunDigest>(journal); }

struct WorkPrinter::Work : tarvin::Work<RunPrint> {};

WorkPrinter::WorkPrinter() : work_(std::make_unique<Work>()) {}
WorkPrinter::~WorkPrinter() = default;
void WorkPrinter::add(const JournalRow& row) { work_->add(row); }
std::vector<std::string> WorkPrinter::prints() { return work_->keys(); }

struct WorkDigester::Work : tarvin::Work<RunDigest> {};

WorkDigester::WorkDigester() : work_(std::make_unique<Work>()) {}
WorkDigester::~WorkDigester() = default;
void WorkDigester::add(const JournalRow& row) { work_->add(row); }
std::vector<std::string> WorkDigester::digests() { return work_->keys(); }

std::vector<std::vector<std::size_t>> SameWork(const std::vector<const JournalRows*>& journals) {
    std::vector<std::vector<std::string>> prints;
    for (const JournalRows* j : journals) prints.push_back(WorkPrints(*j));
    const std::vector<bool> shared = PrintsShared(prints);
    std::vector<std::vector<std::string>> digests(journals.size());
    for (std::size_t n = 0; n < journals.size(); ++n)
        if (shared[n]) digests[n] = WorkDigests(*journals[n]);
    return SameWork(digests);
}

std::vector<bool> PrintsShared(const std::vector<std::vector<std::string>>& prints) {
    // A class's journals are hashed in full only where a print is shared,
    // which for a class that did its own work is nowhere.
    const std::vector<std::vector<std::size_t>> maybe = SameWork(prints);
    std::vector<bool> shared(prints.size());
    for (std::size_t n = 0; n < prints.size(); ++n) shared[n] = !maybe[n].empty();
    return shared;
}

std::vector<std::vector<std::size_t>> SameWork(const std::vector<std::vector<std::string>>& keys) {
    std::map<std::string, std::vector<std::size_t>> byKey;
    for (std::size_t n = 0; n < keys.size(); ++n)
        for (const std::string& k : keys[n]) {
            std::vector<std::size_t>& folders = byKey[k];
            if (folders.empty() || folders.back() != n) folders.push_back(n);
        }
    // Folders that share a key are one group, and so are those linked through others.
    std::vector<std::size_t> group(keys.size());
    std::iota(group.begin(), group.end(), std::size_t{0});
    const auto root = [&](std::size_t n) {
        while (group[n] != n) n = group[n] = group[group[n]];
        return n;
    };
    for (const auto& [key, folders] : byKey)
        for (std::size_t k = 1; k < folders.size(); ++k) group[root(folders[k])] = root(folders[0]);
    std::vector<std::vector<std::size_t>> out(keys.size());
    for (std::size_t n = 0; n < keys.size(); ++n)
        for (std::size_t m = 0; m < keys.size(); ++m)
            if (m != n && root(m) == root(n)) out[n].push_back(m);
    return out;
}

}  // namespace tarvin
