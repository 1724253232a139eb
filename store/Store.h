// SPDX-License-Identifier: GPL-3.0-or-later
// The security store: every table of the model, and the decisions and changes
// the windows make on it.
//
// Data flow: the program owns exactly one Store and hands it by reference to
// every window; tests make as many as they like. The windows read and write the
// tables through the accessors below (1-based slots, every index checked) and
// call the operations of this library, which decide and change but never show
// anything: each returns what the window needs to show its boxes in order.
//
// Names inside the store are Windows-1251 bytes in std::string; only the windows
// convert them to and from their own texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Errors.h"
#include "store/Reasons.h"
#include "store/Records.h"
#include "store/RightSet.h"

namespace tarvin {

// Tells its listeners that the tables changed. A copy of a store tells nobody:
// tests and checks work on copies, and the live views follow the program's
// own store only.
class ChangeSignal {
public:
    // The listener is told while the handle lives.
    [[nodiscard]] Connection connect(std::function<void()> listener) {
        return listeners_.connect(std::move(listener));
    }
    void emitChanged() const { listeners_.tell(); }
    std::size_t listenerCount() const { return listeners_.count(); }

private:
    // A copy of the store starts with nobody listening.
    Listeners<> listeners_;
};

struct Store {
    std::array<TSubjectRec, MaxSubjects> subjects{};
    std::array<TObjectRec, MaxObjects> objects{};
    std::array<std::uint8_t, MaxObjects * MaxSubjects * RightCount> matrix{};
    std::array<TAccessRec, MaxAccess> tekDostup{};
    // Emitted after every operation that changed a table; the windows that
    // write a record themselves emit it when they are done.
    ChangeSignal changed;

    // Files that existed when the store was loaded but were not loaded in full:
    // their bytes are kept beside them before a save replaces them.
    struct Unloaded {
        bool subjects = false;
        bool objects = false;
        bool matrix = false;
    } unloaded;

    // Each store file as this store last found it in `dir` (at the load) or
    // left it there (at a save), so that the next save can tell a file that
    // something else changed in the meantime and keep that version beside it.
    // A store that never loaded from or saved to `dir` knows nothing of it.
    struct Seen {
        bool known = false;
        bool present = false;  // a file was there
        // Its bytes, compared whole: a few dozen kilobytes, and comparing
        // them costs far less than a digest of them would.
        std::vector<std::uint8_t> bytes;
        // Who the file was and when it last changed, when that alone tells a
        // later change (the save says when it does); otherwise `stamped` is
        // false and the bytes are compared.
        struct Stamp {
            std::uint64_t device = 0, inode = 0;
            std::int64_t size = 0, modifiedNs = 0, changedNs = 0;
            bool operator==(const Stamp&) const = default;
        } stamp;
        bool stamped = false;
    };
    struct SeenFiles {
        std::string dir;
        Seen subjects, objects, matrix;
    } seen;

    // Slot accessors, 1-based; an index outside the table throws
    // std::out_of_range, so a fault shows at once instead of touching memory.
    TSubjectRec& Subject(int slot);
    const TSubjectRec& Subject(int slot) const;
    TObjectRec& Object(int slot);
    const TObjectRec& Object(int slot) const;
    TAccessRec& Entry(int n);
    const TAccessRec& Entry(int n) const;
    // Matrix[object][subject][right]: the byte as the file holds it.
    std::uint8_t& Matrix(int obj, int sub, int right);
    std::uint8_t Matrix(int obj, int sub, int right) const;
    // Whether the cell holds the right (HeldByte).
    bool Holds(int obj, int sub, int right) const { return HeldByte(Matrix(obj, sub, right)); }
    static int matrixIndex(int obj, int sub, int right);  // byte offset, checked
};

// ---- Find by name -------------------------------------------------------
// Each returns a slot 1..N, or 0 when nothing matches. "All" scans look at
// every slot; "BeforeFree" scans stop at the first free slot.
int FindSubject(const Store& s, std::string_view name);
int FindSubjectBeforeFree(const Store& s, std::string_view name);
int FirstFreeSubject(const Store& s);
int FindObject(const Store& s, std::string_view name);
int FindObjectBeforeFree(const Store& s, std::string_view name);
int FirstFreeObject(const Store& s);
// Names of the occupied slots in slot order (all slots looked at).
std::vector<std::string> SubjectNames(const Store& s);
std::vector<std::string> ObjectNames(const Store& s);
// The next slot after `after` whose subject bears `name`, 0 when none: the
// login opens the workspace once for each, each compared when reached, since
// the administrator's menu opened before may have changed the table.
int NextSubjectNamed(const Store& s, std::string_view name, int after);
// Names of slots 1, 2, ... up to the first free slot.
std::vector<std::string> SubjectNamesBeforeFree(const Store& s);

// ---- Store files (their format: Format.h) -------------------------------------------
// A file longer than its records, which loaded in full all the same: the
// bytes after them were never read.
struct LongerFile {
    std::string file;
    int count = 0;       // what it holds: records, or bytes for the matrix
    bool bytes = false;  // `count` counts bytes
    bool operator==(const LongerFile&) const = default;
};

struct LoadResult {
    bool ok = true;
    std::string file;  // the file that stopped the load
    int record = 0;    // 1-based record that stopped it; 0 when the open failed
    // Why the load stopped; with `ok` only its default.
    FileFault fault;
    // Files that held more than their records, in the order they were read:
    // for a warning box, told before the error box.
    std::vector<LongerFile> longer;
};

// Reads objects, subjects and matrix from `dir`, stopping at the first failure.
// `clock` tells how long ago each file last changed, and so whether its stamp
// alone will tell the next save a change made after the load.
LoadResult LoadStore(Store& s, const std::string& dir, const Clock& clock = SystemClock());

// One store file as the loader met it: what stood at its name and the bytes
// read from it, which the source holds until its next read.
struct FileBytes {
    enum class State {
        Read,          // opened: `bytes` were read, and when `error` is set a read failed after them
        LookupFailed,  // its name could not be looked up: `error`, ENOENT when nothing is there
        Directory,     // a directory stands in its place
        NotRegular,    // neither a file nor a directory (a pipe, a device): never opened
        OpenFailed,    // a regular file that did not open: `error`
    };
    State state = State::Read;
    int error = 0;  // errno
    std::span<const std::uint8_t> bytes;
};

// Where the loader takes the three files from: LoadStore's directory, or bytes
// in memory for the fuzzer. Every file goes through the same decoding.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The file's state and its first bytes, at most `limit` of them.
    virtual FileBytes read(const char* file, std::size_t limit) = 0;
    // Whether anything stands at the name, a link to nothing included.
    virtual bool exists(const char* file) = 0;
};

// LoadStore on the files `source` gives: the same order, stops, tables, flags
// and messages.
LoadResult LoadStore(Store& s, FileSource& source);

struct SaveResult {
    bool ok = true;
    std::string file;                        // the first file that was not saved
    std::vector<FileFault> faults;           // why, one for each file that stopped the save
    bool nothingReplaced = false;            // the three store files stayed as they were
    std::vector<std::string> keptCopies;     // copies of not-loaded files kept by this save
    std::vector<std::string> changedCopies;  // copies of files changed on disk since the load or last save
};

// Writes matrix, objects, subjects into `dir`, every TekLev as 1, the three
// together or none: all three new files reach the disk under staging names
// before any store file is replaced, and a save cut short is finished or
// undone by FinishInterruptedSave. Only a regular file or nothing is replaced:
// a link, a directory or any other kind of file in a store file's place is
// left alone and reported, and then no file is replaced. The TekLev in memory
// become 1 only once the save has succeeded, and only when `levels` asks for
// it (the save at exit); a failed save changes no level.
// The files get every TekLev as it stands only with `FileLevels::AsTheyStand`,
// for the store tool's build of a store whose bytes are given one by one.
//
// `journal`, when given, is told the result once all three files are in
// place and before the commit marker goes: the save's journal line is written
// there, so that a crash before that line leaves the marker, and the next
// start, finding it, tells the save in the journal itself.
enum class MemoryLevels { ToOne, Kept };
enum class FileLevels { One, AsTheyStand };
SaveResult SaveStore(Store& s, const std::string& dir, MemoryLevels levels = MemoryLevels::ToOne,
                     FileLevels files = FileLevels::One,
                     const std::function<void(const SaveResult&)>& journal = {});

// What the start found of a save that a kill or a power cut interrupted.
struct RecoverResult {
    bool ok = true;
    enum class Found {
        Nothing,   // no save was cut short
        Finished,  // one past its commit marker: its files are all in place now
        Undone,    // one cut short before its marker: its staged files are gone
    };
    Found found = Found::Nothing;
    bool finished = false;  // Finished, and some of its files were renamed only now
    // The digest of the three store files as they now are (FilesDigest), for
    // a save found; empty when one of them is not there.
    std::string digest;
    FileFault fault;  // with `ok` false: why it could not be finished
};
// Run by whoever holds the folder's lock, before the store files are read or
// written: finishes a save interrupted after its commit marker, so that the
// three files are all from that save, or removes what a save interrupted
// before it left (its staged files, unfinished copies, the temporaries of
// earlier versions), so that they are all from the save before.
//
// With `MarkerKept::UntilTold` a finished save keeps its marker, for the
// start to remove with ForgetInterruptedSave once the journal tells the save:
// a crash before that line finds the save again at the next start, rather
// than files the journal knows nothing of.
enum class MarkerKept { No, UntilTold };
RecoverResult FinishInterruptedSave(const std::string& dir, MarkerKept marker = MarkerKept::No);
void ForgetInterruptedSave(const std::string& dir);

// What the next start would make of a save cut short, found without changing
// anything, for those who only read a folder: the staged files it would
// rename over the store files, or why it could not finish the save.
struct SaveLeftOver {
    bool left = false;       // a commit marker or a staged file is there
    bool committed = false;  // a whole marker: the start finishes that save
    bool ok = true;          // false: FinishInterruptedSave would fail, for `fault`
    FileFault fault;
    std::string file;                 // with `ok` false: the store file that does not match the marker
    std::vector<std::string> staged;  // the store files whose staged file takes their place
};
SaveLeftOver LookAtInterruptedSave(const std::string& dir);

// ---- Mandatory rules ------------------------------------------------------
bool CheckCategories(const Store& s, int sub, int obj);
bool CheckNewObjectCategories(const Store& s, int sub, CategorySet wanted);
enum class WriteVerdict { Granted, AboveClearance, BelowCurrent };
// Pure decision; the caller raises TekLev to Lev on a grant.
WriteVerdict WriteLevelRule(const TSubjectRec& subject, const TObjectRec& object);
bool ModifyLevelRule(const TSubjectRec& subject, const TObjectRec& object);
bool CheckLevelChange(const Store& s, int sub, int newLevel);
// The current-access entries (1-based) of the subject that keep it from
// current level `newLevel`: a read above it, a modification below it, a write
// at another level.
std::vector<int> LevelChangeBlockers(const Store& s, int sub, int newLevel);

// A level comparison that refused an access, with the two levels compared.
struct LevelTest {
    enum class Kind {
        AboveClearance,      // the object's level above the subject's clearance
        AboveCurrent,        // the object's level above the subject's current level
        BelowCurrent,        // the object's level below the subject's current level
        CurrentAboveObject,  // the subject's current level above the object's level
    };
    Kind kind;
    int objectLevel;
    int subjectLevel;  // the clearance or the current level, as `kind` says
    bool operator==(const LevelTest&) const = default;
};
// Every level test of the read rule that fails (empty when it grants).
std::vector<LevelTest> ReadLevelFailures(const TSubjectRec& subject, const TObjectRec& object);

// The four access requests of the workspace, as one sequence of checks.
enum class RequestKind { Read, Write, Modify, Execute };
// The decision on one access request: what was asked, each test that refused
// with the values it compared, and what it changed. Everything that tells of
// a request (its boxes, its journal line, the judgement of a prediction)
// reads this value alone.
struct RequestResult {
    // The request.
    RequestKind kind = RequestKind::Read;
    int sub = 0;  // the subject's slot
    int obj = 0;  // the object's slot
    // The verdict and its reasons.
    bool matrixMissing = false;                  // the right is not in the matrix
    bool categoryFailed = false;                 // CheckCategories failed
    bool levelDenied = false;                    // the level rule refused
    WriteVerdict write = WriteVerdict::Granted;  // for a write: which step decided
    bool listFull = false;                       // granted, but the current-access list is full
    bool granted = false;                        // recorded (and for a write TekLev raised)
    std::vector<LevelTest> levelFailures;        // with `levelDenied`: each level test that refused
    int currentLevel = 0;                        // the subject's current level after the request
    // Each test that refused with the values it compared, in the order they
    // are told; for a granted write, the level it raised the subject to.
    std::vector<ReasonValues> reasons;
    // What it changed: with `granted` a live entry of `kind`'s mode in the
    // current-access list, and for a write the current level from this to
    // `currentLevel`.
    int levelBefore = 0;
};
RequestResult AccessRequest(Store& s, RequestKind kind, int sub, int obj);
// The mode a granted request records and the matrix right it needs
// (RequestKindTable, store/Words.h).
char ModeOf(RequestKind kind);
int RightOf(RequestKind kind);

// Whether subject `sub` (0 for none) holds a write access to the object named
// `dad`: what creating, deleting or passing rights under that parent needs. A
// root's empty parent name never passes.
bool HoldsParentWrite(const Store& s, int sub, std::string_view dad);

// The control gate of the workspace: may subject `sub` pass rights on `obj`?
struct ControlResult {
    int sub = 0, obj = 0;         // who asked, on what
    bool categoryFailed = false;  // CheckCategories failed; nothing else is asked
    bool matrixMissing = false;   // the control right is not in the matrix
    bool noParentAccess = false;  // no write access to the parent named by `dadName`
    std::string dadName;          // the object's parent, as asked
    bool granted = false;         // categories, parent write access and control right all hold
};
ControlResult ControlRequest(const Store& s, int sub, int obj);

// The subject's own change of its current level: allowed within its clearance
// and its current accesses (CheckLevelChange). The verdict and the setting
// apart; the workspace asks and sets at once with ChangeCurrentLevel below.
enum class LevelChange { Refused, Unchanged, Changed };
LevelChange CheckCurrentLevel(const Store& s, int sub, int level);
void SetCurrentLevel(Store& s, int sub, int level);
// The same, decided and made at once; the result keeps the values each test
// compared, so that what is told of it needs no second look at the rules.
struct LevelBlocker {
    int entry = 0;        // the current-access entry (1-based)
    char mode = 0;        // its mode
    std::string object;   // its object's name
    int objectLevel = 0;  // that object's level
};
struct LevelChangeResult {
    LevelChange change = LevelChange::Refused;
    int from = 0;                        // the current level before
    int to = 0;                          // the level asked for
    int base = 0;                        // the subject's clearance
    bool aboveClearance = false;         // `to` lies above `base`
    std::vector<LevelBlocker> blockers;  // the accesses that keep the subject from `to`
    int sub = 0;                         // who asked
};
// Asks and, unless refused, sets the level. A level below 1 is refused.
LevelChangeResult ChangeCurrentLevel(Store& s, int sub, int level);
// What ChangeCurrentLevel would find, changing nothing.
LevelChangeResult AskCurrentLevel(const Store& s, int sub, int level);

// An object and its descendants as one collection found them: entry 0 is the
// start object, then its descendants breadth-first, then empty entries. Each
// entry keeps the slot it was found in, because names need not be unique: a
// removal frees exactly those slots, never a namesake elsewhere in the tree.
// Indexing reads the names.
struct DescendantList {
    std::array<std::string, MaxObjects> names{};
    std::array<int, MaxObjects> objSlots{};  // 0 for an empty entry

    const std::string& operator[](std::size_t e) const { return names[e]; }
    static constexpr std::size_t size() { return MaxObjects; }
    auto begin() const { return names.begin(); }
    auto end() const { return names.end(); }
};

// ---- Putting and deleting subjects and objects ----------------------------------
// Where a subject of this name is put. The scan stops at the first free slot:
// a subject of the same name behind it is not found, and the new subject takes
// the free slot.
struct SubjectPlace {
    int sub = 0;          // the slot to write; 0 when all ten are taken
    bool exists = false;  // a subject of the name is there; overwriting it wants a yes
};
SubjectPlace PlaceSubject(const Store& s, std::string_view name);
// Writes the name (its first 50 characters), categories and clearance into the
// place's slot and withdraws every right of that slot in the matrix. A new
// subject starts at current level 1, never at a former occupant's level or the
// 0 of a slot never loaded; an overwritten one keeps its level.
void PutSubject(Store& s, const SubjectPlace& place, std::string_view name, CategorySet cats, int baseLevel);
// Frees the subject's slot: name and categories cleared, the rest left as it is.
void DeleteSubject(Store& s, int sub);

// The six fields of an object to be put.
struct NewObject {
    std::string name;
    int level = 1;
    CategorySet cats;
    std::string dadName;  // empty for a root
};
// Whether `dad` may be the parent of an object of `level`: its level is not
// below it (an unknown or empty parent counts as level 1).
bool ParentAllows(const Store& s, std::string_view dad, int level);
// The administrator's creation, after a yes to replacing `replace` (0 for
// none): that object and its descendants are deleted first, then the object is
// put into the first free slot. Returns the slot, 0 when all 20 are taken.
// `removed`, when given, receives what the replacement took away.
int PutObject(Store& s, const NewObject& obj, int replace = 0, DescendantList* removed = nullptr);
// An object and all its descendants: their slots freed, their matrix rows
// cleared. Returns what went.
DescendantList DeleteObject(Store& s, int obj);

// The administrator's creation, asked of the object typed: each test the
// window tells in its own place, between the tests of what was typed. Then a
// yes to replacing `existing`, and PutObject.
struct AdminObjectCheck {
    bool nameOfSubject = false;  // a subject bears the name; nothing else is asked
    bool parentTooLow = false;   // a parent is named and its level lies below the object's
    int parentLevel = 1;         // the parent's level, as compared
    bool parentMissing = false;  // no object bears the parent's name: it counts as level 1
    // An object of the name before the first free slot (the scan stops
    // there): replacing it wants a yes. 0 for none.
    int existing = 0;
};
// `obj.dadName` empty for a root, which no parent bounds.
AdminObjectCheck CheckAdminObject(const Store& s, const NewObject& obj);

// The subject's deletion of an object: it needs a write access to the
// object's parent (a root's empty parent name never passes).
struct DeleteRequestResult {
    int sub = 0, obj = 0;         // who asked, for which object's slot
    bool noParentAccess = false;  // refused, nothing changed
    std::string name;             // the object's name
    std::string dadName;          // its parent's name, the one the access was asked for
    DescendantList removed;       // what went, when granted
};
DeleteRequestResult DeleteObjectRequest(Store& s, int sub, int obj);

// A subject's own creation of an object under a parent it writes to.
struct CreateResult {
    int sub = 0;                  // who asked
    NewObject asked;              // the object as asked for
    bool nameOfSubject = false;   // a subject bears the name; nothing else is asked
    bool noParentAccess = false;  // HoldsParentWrite fails; nothing else is asked
    // The next three are all asked, each that fails told.
    bool categoryFailed = false;  // the subject lacks a category of the object
    bool levelFailed = false;     // no level, or above the parent's or the subject's clearance
    // Which of the level tests failed, with the levels it compared.
    bool noLevel = false;         // no level was chosen
    bool aboveParent = false;     // above parentLevel
    bool aboveClearance = false;  // above clearance, the subject's base level
    int parentLevel = 0;
    int clearance = 0;
    bool exists = false;  // an object of the name before the first free slot
    bool full = false;    // nothing refused, but all 20 slots are taken
    int obj = 0;          // the slot created, 0 when none was
};
CreateResult CreateObjectRequest(Store& s, int sub, const NewObject& obj);

// ---- Current-access list ----------------------------------------------------
// Releases the earlier entries of the pair and appends a live entry. When no
// never-used entry is left, released entries are dropped and the live ones moved
// to the front first. Returns false, changing nothing, when all 50 stay live.
bool RecordAccess(Store& s, std::string_view obj, std::string_view sub, char mode);
void ReleaseEntry(TAccessRec& e);
std::string AccessLine(const TAccessRec& e);
std::vector<std::string> ListAccesses(const Store& s);
int FindAccessLine(const Store& s, std::string_view text);  // 0 when none
bool HoldsWriteAccess(const Store& s, std::string_view sub, std::string_view obj);
// A subject gives up entry n: only an entry of its own (`self` non-empty) is
// released, by its mode alone, so the entry keeps its names. Returns whether it was.
bool RefuseAccess(Store& s, int n, std::string_view self);

// ---- Object tree --------------------------------------------------------
int ParentLevel(const Store& s, std::string_view parent);
void CollectDescendants(Store& s, int start, bool clearRights, DescendantList& list);
// Frees the slots the list was collected from (those that still hold the
// collected name), clearing their matrix rows when asked.
void RemoveCollected(Store& s, const DescendantList& list, bool clearRights);
void ClearMatrixRow(Store& s, int obj);
// The object tree as a reader sees it: every occupied slot once, parents
// before their children, children in slot order. A child stands under the
// first object that bears its parent's name (the one whose level bounds it).
// An object whose parent names no object, and the objects of a cycle of
// parents, start trees of their own, told by `start`.
struct ForestNode {
    enum class Start { Child, Root, MissingParent, Cycle };
    int obj;    // slot
    int depth;  // 0 for the start of a tree
    Start start;
};
std::vector<ForestNode> ObjectForest(const Store& s);

// The names an object choice box offers: objects in slot order, less those
// that bear a subject's name.
std::vector<std::string> FillObjectChoices(const Store& s);

// ---- Rights passing -----------------------------------------------------------
void PassRight(Store& s, int obj, int target, int right, std::string_view grantor);
// A subject passes only what it holds: when `passer` holds `right` on `obj`, the
// target gets it with the passer as its grantor; otherwise nothing changes, and
// the grantor the target may already have for it stays. Returns whether it passed.
bool PassHeldRight(Store& s, int obj, int passer, int target, int right);
// Withdraws the right from the target and from everyone the target passed it
// to, down the chain of grantors. Returns the names of those others.
std::vector<std::string> WithdrawRight(Store& s, int obj, int target, int right);
// One right that a pass or a withdrawal of a ticked set asked to move.
struct RightMove {
    int right = 0;
    bool done = false;                 // passed, or held by the target before its withdrawal
    std::vector<std::string> cascade;  // a withdrawal: the others it reached (store names)
};
// The pass of the ticked rights (r e w a c): each ticked right, passed when
// `passer` holds it. Nothing for no passer (0).
std::vector<RightMove> PassRights(Store& s, int obj, int passer, int target, const RightSet& ticked);
// The withdrawal keeps what is ticked: every unticked right is withdrawn from
// the target and down its chain of grantors.
std::vector<RightMove> WithdrawRights(Store& s, int obj, int target, const RightSet& kept);
// The rights a matrix cell holds.
RightSet CellRights(const Store& s, int obj, int sub);
// The administrator sets the five rights of a matrix cell at once.
void SetRights(Store& s, int obj, int sub, const RightSet& held);

}  // namespace tarvin
