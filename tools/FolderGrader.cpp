// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FolderGrader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

#include "store/Commit.h"
#include "store/ErrorWords.h"
#include "store/FolderLock.h"
#include "store/FolderSource.h"
#include "store/Journal.h"
#include "store/Platform.h"
#include "tools/JournalChain.h"
#include "tools/JournalRows.h"
#include "tools/Printable.h"
#include "tools/Tr.h"
#include "tools/WorkPool.h"

namespace tarvin {

namespace {

// A folder where the program runs holds a store that is not saved yet.
std::string runningText(const FolderHolder& holder) {
    return Txt(
        Tx::tr("the program is running in this folder (process %1): grade it once the program has been "
               "closed")
            .arg(holder.pid));
}

// The roster's entry of a folder: by the folder's name, or by its identity
// for a folder renamed; nullptr for none.
const RosterEntry* rosterEntryOf(const Roster& roster, const std::string& dir) {
    const std::filesystem::path path = std::filesystem::path(dir).lexically_normal();
    const std::string name =
        path.filename().empty() ? path.parent_path().filename().string() : path.filename().string();
    const RosterEntry* e = roster.byFolder(name);
    return e ? e : roster.byIdentity(ReadFolderIdentity(dir));
}

// Whether each start the journal tells ran in the folder of roster entry `e`:
// a journal carried in from another folder names that folder's identity, and
// so its student, graded in this run or not. `owner` says whose it is, or
// `notOwn` why it is not the folder's own.
void judgeOwner(const Roster& roster, const RosterEntry* e, const std::vector<std::string>& named,
                std::string& owner, std::string& notOwn) {
    if (!e) {
        notOwn = Txt(Tx::tr("the roster holds neither the folder's name nor its identity"));
        return;
    }
    for (const std::string& id : named) {
        if (id == e->identity) continue;
        const RosterEntry* other = roster.byIdentity(id);
        notOwn =
            other ? Txt(Tx::tr("it was written in the folder %1 of %2")
                            .arg(q(other->folder), q(other->student)))
                  : Txt(Tx::tr(
                            "it was written in a folder with the identity %1, which the roster does not hold")
                            .arg(q(id)));
        return;
    }
    if (std::find(named.begin(), named.end(), e->identity) == named.end()) {
        notOwn = Txt(Tx::tr("no start line names the identity of the folder %1 of %2")
                         .arg(q(e->folder), q(e->student)));
        return;
    }
    owner = Txt(Tx::tr("journal of %1, written in the folder %2").arg(q(e->student), q(e->folder)));
}

std::string flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The files' digest from the bytes the load took: the store is read and
// hashed once.
FilesOnDisk filesLoaded(const DirectorySource& source, const SaveLeftOver& left) {
    std::span<const std::uint8_t> bytes[3];
    std::int64_t sizes[3] = {};
    const char* const names[3] = {SubjectsFile, ObjectsFile, MatrixFile};
    for (std::size_t k = 0; k < 3; ++k) {
        const DirectorySource::Taken t = source.taken(names[k]);
        bytes[k] = t.bytes;
        sizes[k] = t.size;
    }
    return FilesOnDiskOf(bytes, sizes, left.committed && left.ok);
}

}  // namespace

std::string UnfinishedSaveText(const std::string& dir) {
    return Txt(
        Tx::tr("%1: a save that was cut short could not be finished; the files may come from two saves")
            .arg(q(dir)));
}

GradedFolder GradeFolderOnDisk(const Task& task, const std::string& dir, const Roster* roster) {
    GradedFolder f;
    Store s;
    const RosterEntry* entry = roster ? rosterEntryOf(*roster, dir) : nullptr;
    if (entry) f.student = entry->student;
    // The store as the program would load it: a folder it refuses is one
    // the student could not have worked in either.
    sys::FileInfo there;
    if (sys::Status(dir, there) != 0) {
        f.notGraded =
            errno == ENOENT || errno == ENOTDIR ? Txt(Tx::tr("no such folder")) : std::strerror(errno);
        return f;
    }
    if (there.kind != sys::Kind::Directory) {
        f.notGraded = Txt(Tx::tr("not a folder"));
        return f;
    }
    if (const FolderHolder holder = FolderInUse(dir); holder.pid != 0) {
        f.notGraded = runningText(holder);
        return f;
    }
    // A save that a kill or a power cut cut short is read as the program's
    // next start will finish (or undo) it, so that the files are all three
    // from one save; the folder itself is left as it is, for the program to
    // finish. What could not be finished is said.
    const SaveLeftOver left = LookAtInterruptedSave(dir);
    if (!left.ok) f.said = "tarvin-store grade: " + Printable(UnfinishedSaveText(dir)) + "\n";
    DirectorySource source(dir, left.staged);
    if (const LoadResult loaded = LoadStore(s, source); !loaded.ok) {
        f.notGraded = Txt(Tx::tr("the store does not load: %1").arg(q(flat(LoadFailureWords(loaded)))));
        return f;
    }
    // Its journal is read a block at a time, each line checked, printed and
    // graded as it comes: a class's journals take no more memory than their
    // workers' blocks.
    JournalChecker check;
    WorkPrinter work;
    JournalGrader grader(task);
    std::vector<std::string> named;  // the folder identities its chained start lines name
    const JournalRead read = ForEachJournalRow(dir, [&](const JournalRow& r) {
        check.add(r);
        work.add(r);
        // A trusted journal is graded from its chained lines alone, and
        // one that is not from none.
        if (r.line && !r.line->check.empty()) {
            grader.add(*r.line);
            if (const std::optional<std::string_view> id = NamedFolderIdentity(*r.line);
                id && std::find(named.begin(), named.end(), *id) == named.end())
                named.emplace_back(*id);
        }
    });
    if (!read.failure.empty()) {
        // What can be read of it may still be another's work, as far as
        // a read of the whole gets.
        JournalRows rows;
        ReadJournalRows(dir, rows);
        f.notGraded = Txt(Tx::tr("the journal cannot be read: %1")
                              .arg(q(rows.failure.empty() ? read.failure : rows.failure)));
        f.work = WorkPrints(rows);
        return f;
    }
    f.work = work.prints();
    if (read.present) {
        const JournalTrust trust = check.finish(filesLoaded(source, left));
        f.trusted = trust.trusted();
        f.problem = trust.problem;
        f.notes = TrustNotes(trust);
    }
    if (roster && read.present) judgeOwner(*roster, entry, named, f.owner, f.notOwn);
    const std::string distrust = !f.trusted ? f.problem : f.notOwn;
    f.g = grader.finish(s, read.present, distrust);
    return f;
}

GradedClass GradeClass(const Task& task, const std::vector<std::string>& dirs, const Roster* roster) {
    GradedClass c;
    // Every folder is graded before any is told, so that each can be named
    // beside the others that hold the same work; what is told is told
    // afterwards, in the folders' order.
    c.folders.resize(dirs.size());
    InParallel(dirs.size(), [&](std::size_t n) { c.folders[n] = GradeFolderOnDisk(task, dirs[n], roster); });
    std::vector<std::vector<std::string>> prints;
    for (GradedFolder& f : c.folders) prints.push_back(std::move(f.work));
    const std::vector<bool> shared = PrintsShared(prints);
    std::vector<std::size_t> again;
    for (std::size_t n = 0; n < dirs.size(); ++n)
        if (shared[n]) again.push_back(n);
    std::vector<std::vector<std::string>> digests(dirs.size());
    InParallel(again.size(), [&](std::size_t k) {
        const std::string& dir = dirs[again[k]];
        WorkDigester work;
        if (ForEachJournalRow(dir, [&](const JournalRow& r) { work.add(r); }).failure.empty()) {
            digests[again[k]] = work.digests();
            return;
        }
        // As far as a read of the whole gets, as for the print.
        JournalRows rows;
        ReadJournalRows(dir, rows);
        digests[again[k]] = WorkDigests(rows);
    });
    c.same = SameWork(digests);
    return c;
}

}  // namespace tarvin
