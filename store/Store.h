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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Records.h"

namespace tarvin {

struct Store {
    std::array<TSubjectRec, MaxSubjects> subjects{};
    std::array<TObjectRec, MaxObjects> objects{};
    std::array<std::uint8_t, MaxObjects * MaxSubjects * RightCount> matrix{};
    std::array<TAccessRec, MaxAccess> tekDostup{};
    std::string UserName;  // the text given at login, unbounded

    // Files that existed when the store was loaded but were not loaded in full:
    // their bytes are kept beside them before a save replaces them.
    struct Unloaded {
        bool subjects = false;
        bool objects = false;
        bool matrix = false;
    } unloaded;

    // Slot accessors, 1-based; an index outside the table throws
    // std::out_of_range, so a fault shows at once instead of touching memory.
    TSubjectRec& Subject(int slot);
    const TSubjectRec& Subject(int slot) const;
    TObjectRec& Object(int slot);
    const TObjectRec& Object(int slot) const;
    TAccessRec& Entry(int n);
    const TAccessRec& Entry(int n) const;
    // Matrix[object][subject][right].
    std::uint8_t& Matrix(int obj, int sub, int right);
    std::uint8_t Matrix(int obj, int sub, int right) const;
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
// Names of slots 1, 2, ... up to the first free slot.
std::vector<std::string> SubjectNamesBeforeFree(const Store& s);

// ---- Store files ------------------------------------------------------------
inline constexpr const char* SubjectsFile = "subjects.txt";
inline constexpr const char* ObjectsFile = "objects.txt";
inline constexpr const char* MatrixFile = "matrix.txt";

struct LoadResult {
    bool ok = true;
    std::string file;  // the file that stopped the load
    int record = 0;    // 1-based record that stopped it; 0 when the open failed
    // What the user must be told, in Russian (UTF-8), for the error box: why the
    // load stopped, or, with `ok`, that a file held more than its records.
    std::string message;
};

// Reads objects, subjects and matrix from `dir`, stopping at the first failure.
LoadResult LoadStore(Store& s, const std::string& dir);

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
    std::string file;                     // the file whose save failed
    std::string message;                  // why, in Russian (UTF-8), for the error box
    std::vector<std::string> keptCopies;  // copies of not-loaded files kept by this save
};

// Sets every TekLev to 1 and writes matrix, objects, subjects into `dir`.
// Each file is replaced as a whole or not at all.
SaveResult SaveStore(Store& s, const std::string& dir);

// ---- Mandatory rules ------------------------------------------------------
bool CheckCategories(const Store& s, int sub, int obj);
bool CheckNewObjectCategories(const Store& s, int sub, bool cat1, bool cat2, bool cat3);
bool ReadLevelRule(const TSubjectRec& sub, const TObjectRec& obj);
enum class WriteVerdict { Granted, AboveClearance, BelowCurrent };
// Pure decision; the caller raises TekLev to Lev on a grant.
WriteVerdict WriteLevelRule(const TSubjectRec& sub, const TObjectRec& obj);
bool ModifyLevelRule(const TSubjectRec& sub, const TObjectRec& obj);
bool CheckLevelChange(const Store& s, int sub, int newLevel);

// The four access requests of the workspace, as one sequence of checks.
enum class RequestKind { Read, Write, Modify, Execute };
struct RequestResult {
    bool matrixMissing = false;                  // the right is not in the matrix
    bool categoryFailed = false;                 // CheckCategories failed
    bool levelDenied = false;                    // the level rule refused
    WriteVerdict write = WriteVerdict::Granted;  // for a write: which step decided
    bool listFull = false;                       // granted, but the current-access list is full
    bool granted = false;                        // recorded (and for a write TekLev raised)
};
RequestResult AccessRequest(Store& s, RequestKind kind, int sub, int obj);
char ModeOf(RequestKind kind);
int RightOf(RequestKind kind);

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

// ---- Object tree --------------------------------------------------------
using DescendantList = std::array<std::string, MaxObjects>;
int ParentLevel(const Store& s, std::string_view parent);
void CollectDescendants(Store& s, int start, bool clearRights, DescendantList& list);
void RemoveCollected(Store& s, const DescendantList& list, bool clearRights);
void ClearMatrixRow(Store& s, int obj);
// The names an object choice box offers: objects in slot order, less those
// that bear a subject's name.
std::vector<std::string> FillObjectChoices(const Store& s);

// ---- Rights passing -----------------------------------------------------------
void PassRight(Store& s, int obj, int target, int right, std::string_view grantor);
void WithdrawRight(Store& s, int obj, int target, int right);

}  // namespace tarvin
