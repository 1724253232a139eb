// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/JournalChain.h"

#include <cstdio>
#include <functional>
#include <map>
#include <numeric>

#include "store/Journal.h"
#include "tools/StoreImage.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// The files' digest as a save would have named it: only three files of their
// full sizes can match one.
std::string digestOnDisk(const std::string& dir, std::string& why) {
    StoreImage image;
    if (!ReadStoreImage(dir, image, why)) return {};
    for (const StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) {
        const FileImage& file = image.of(f);
        if (!file.present) {
            why = Txt(Tx::tr("%1 is missing").arg(QString::fromLatin1(FileName(f))));
            return {};
        }
        if (file.size != FileSize(f)) {
            why = Txt(Tx::tr("%1 has %2 bytes, not %3")
                          .arg(QString::fromLatin1(FileName(f)))
                          .arg(file.size)
                          .arg(FileSize(f)));
            return {};
        }
    }
    return FilesDigest(image.subjects.bytes, image.objects.bytes, image.matrix.bytes);
}

bool isStart(const JournalLineView& l) {
    static const std::string_view start = WordOf(Act::Start);
    return l.who == ProgramWho && l.what == start;
}

// Whether journal.1.txt is a part moved aside because journal.txt's first
// line would have taken it past the limit: only such a part may begin after
// an older one that is gone. Its rows, each with the break after it, add up to
// the size the move was decided on, a torn last line's missing break included.
bool movedAside(const JournalRows& rows) {
    std::uint64_t olderSize = 0;
    const JournalRow* next = nullptr;
    for (const JournalRow& r : rows.rows) {
        if (r.path.ends_with(OlderJournalFile))
            olderSize += r.text.size() + 1;
        else if (!next)
            next = &r;
    }
    return olderSize > 0 && next && olderSize + next->text.size() + 1 > JournalLimit;
}

}  // namespace

std::string RowPlace(const JournalRow& row) {
    return std::string(row.path).append(":").append(std::to_string(row.number));
}

JournalTrust CheckJournal(const JournalRows& rows, const std::string& dir) {
    JournalTrust t;
    // The value before each line, in the line before it: the rows outlive this.
    std::string_view previous = JournalChainStart;
    const JournalRow* lastDigestBefore = nullptr;
    std::string_view namedBefore;
    const bool older = !rows.rows.empty() && rows.rows.front().path.ends_with(OlderJournalFile);
    for (const JournalRow& r : rows.rows) {
        if (!r.line) continue;  // a torn line holds nothing to check
        ++t.lines;
        const JournalLineView& l = *r.line;
        if (!t.broken) {
            if (l.check.empty()) {
                if (t.chained > 0) {
                    t.broken = &r;
                    t.how = Txt(Tx::tr("it has no check value, yet lines before it have one"));
                } else {
                    ++t.unchained;
                }
            } else {
                char expected[JournalCheckDigits];
                JournalCheck(previous, l.shown, expected);
                const bool first = t.chained == 0;
                ++t.chained;
                if (l.check != std::string_view(expected, JournalCheckDigits)) {
                    // The first line of a part moved aside after an older
                    // one follows a value that is gone with that part.
                    if (first && older && &r == &rows.rows.front() && movedAside(rows)) {
                        t.anchor = &r;
                    } else {
                        t.broken = &r;
                        t.how = Txt(Tx::tr("its check value does not follow from the lines before it"));
                    }
                }
                previous = l.check;
            }
        }
        if (const std::optional<std::string_view> d = NamedFilesDigest(l)) {
            if (isStart(l) && lastDigestBefore && *d != namedBefore && !t.changedAt) {
                t.changedAfter = lastDigestBefore;
                t.changedAt = &r;
            }
            lastDigestBefore = &r;
            namedBefore = *d;
            t.lastDigest = &r;
            t.named = *d;
        }
    }
    t.files = digestOnDisk(dir, t.filesWhy);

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
    else if (t.files != t.named)
        t.problem = Txt(Tx::tr("the store files do not match the last save, %1: they were changed after it")
                            .arg(q(RowPlace(*t.lastDigest))));
    return t;
}

JournalRows ChainedRows(const JournalRows& rows) {
    JournalRows out;
    out.present = rows.present;
    out.failure = rows.failure;
    out.texts = rows.texts;
    for (const JournalRow& r : rows.rows)
        if (r.line && !r.line->check.empty()) out.rows.push_back(r);
    return out;
}

void KeepChainedRows(JournalRows& rows) {
    std::erase_if(rows.rows, [](const JournalRow& r) { return !r.line || r.line->check.empty(); });
}

namespace {

// What of a journal can be the same work as another's: its last check value,
// and each run (a start and the lines after it) by `Run`, taken only when they
// hold enough of a person's work not to meet by chance.
template <typename Run>
std::vector<std::string> workKeys(const JournalRows& journal) {
    std::vector<std::string> keys;
    std::string_view last;
    int runPersons = 0, persons = 0;
    Run run;
    const auto endRun = [&] {
        std::string key = run.key();
        if (runPersons >= 2) keys.push_back(std::move(key));
        runPersons = 0;
    };
    for (const JournalRow& r : journal.rows) {
        if (!r.line) continue;
        if (isStart(*r.line)) endRun();
        run.add(r.line->shown);
        if (r.line->who != ProgramWho) {
            ++runPersons;
            ++persons;
        }
        if (!r.line->check.empty()) last = r.line->check;
    }
    endRun();
    if (persons >= 2 && !last.empty()) keys.push_back(std::string("chain ").append(last));
    return keys;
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

// The journals that share any key, each linked to those that share one with
// it, and through them to others.
std::vector<std::vector<std::size_t>> sharing(const std::vector<std::vector<std::string>>& keys) {
    std::map<std::string, std::vector<std::size_t>> byKey;
    for (std::size_t n = 0; n < keys.size(); ++n)
        for (const std::string& k : keys[n]) {
            std::vector<std::size_t>& folders = byKey[k];
            if (folders.empty() || folders.back() != n) folders.push_back(n);
        }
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

}  // namespace

std::vector<std::string> WorkPrints(const JournalRows& journal) { return workKeys<RunPrint>(journal); }

std::vector<std::string> WorkDigests(const JournalRows& journal) { return workKeys<RunDigest>(journal); }

std::vector<std::vector<std::size_t>> SameWork(const std::vector<const JournalRows*>& journals) {
    std::vector<std::vector<std::string>> prints;
    for (const JournalRows* j : journals) prints.push_back(WorkPrints(*j));
    return SameWork(prints, [&](std::size_t n) { return WorkDigests(*journals[n]); });
}

std::vector<std::vector<std::size_t>> SameWork(
    const std::vector<std::vector<std::string>>& prints,
    const std::function<std::vector<std::string>(std::size_t)>& digests) {
    // A class's journals are hashed in full only where a print is shared,
    // which for a class that did its own work is nowhere.
    const std::vector<std::vector<std::size_t>> maybe = sharing(prints);
    std::vector<std::vector<std::string>> keys(prints.size());
    for (std::size_t n = 0; n < prints.size(); ++n)
        if (!maybe[n].empty()) keys[n] = digests(n);
    return sharing(keys);
}

}  // namespace tarvin
