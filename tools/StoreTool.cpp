#include "StoreTool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "Commit.h"
#include "FolderLock.h"
#include "Grade.h"
#include "JournalRows.h"
#include "Scenario.h"
#include "StoreCheck.h"
#include "StoreDot.h"
#include "StoreImage.h"

namespace tarvin {

namespace {

constexpr const char* MainHelp =
    "Usage: tarvin-store COMMAND [OPTIONS] [ARGS]\n"
    "Reads, writes and checks the store files of Tarvin (subjects.txt, objects.txt, matrix.txt).\n"
    "\n"
    "Commands:\n"
    "  dump [--all] [DIR]              print the store in DIR as a scenario text\n"
    "  build [--force] SCENARIO [DIR]  write the three store files from a scenario\n"
    "  check [DIR]                     report damage and broken links in the store\n"
    "  dot [DIR]                       print the model as a Graphviz graph\n"
    "  journal [DIR] [--subject NAME] [--since TIME]\n"
    "                                  print the journal of the program's events\n"
    "  grade TASK DIR... [--csv]       grade students' folders against a lab task\n"
    "\n"
    "DIR is the folder of the store files, the current folder by default.\n"
    "'tarvin-store COMMAND --help' tells more about each command.\n"
    "\n"
    "Exit codes: 0 done (check: nothing found), 1 findings in the store, errors in the\n"
    "scenario or the task, or journal lines not in the journal's form, 2 bad command\n"
    "line, 3 a file or folder could not be read or written.\n";

constexpr const char* DumpHelp =
    "Usage: tarvin-store dump [--all] [DIR]\n"
    "Prints the store in DIR (default: the current folder) as a scenario text in UTF-8:\n"
    "every live subject and object, the matrix cells that hold a right and the\n"
    "recorded grantors. 'tarvin-store build' reads the same text back.\n"
    "\n"
    "  --all   also print, as 'raw' lines, the bytes the other lines do not hold:\n"
    "          free slots that keep bytes, bytes behind the end of a name, gap and\n"
    "          reserved bytes, and matrix cells of free slots; with them a build\n"
    "          gives back the very same files\n"
    "\n"
    "Exit codes: 0 printed, 1 the store is damaged (see 'tarvin-store check'),\n"
    "2 bad command line, 3 a store file is missing or cannot be read.\n";

constexpr const char* BuildHelp =
    "Usage: tarvin-store build [--force] SCENARIO [DIR]\n"
    "Writes subjects.txt, objects.txt and matrix.txt into DIR (default: the current\n"
    "folder, made when it is not there) from the scenario text SCENARIO ('-' reads\n"
    "standard input). Nothing is written when the scenario has an error; every\n"
    "error names its line.\n"
    "\n"
    "  --force   replace store files that are already in DIR (without it, build\n"
    "            refuses to touch an existing store)\n"
    "\n"
    "Scenario lines ('#' starts a comment; names are in double quotes, with \\\", \\\\\n"
    "and \\xHH for a store byte; a slot may be left out to take the next free one):\n"
    "  subject [SLOT] \"NAME\" level 1..4 [categories atomic military other | none]\n"
    "  object [SLOT] \"NAME\" level 1..4 [categories ...] [parent \"NAME\"]\n"
    "  rights SUBJECT OBJECT LETTERS        letters of r e w a c\n"
    "  grantor SUBJECT OBJECT LETTER by \"NAME\"\n"
    "  raw subject|object SLOT +OFFSET HEX  raw matrix +OFFSET HEX\n"
    "SUBJECT and OBJECT are a name in double quotes or a slot number.\n"
    "\n"
    "The three files are replaced together or not at all, as the program saves them.\n"
    "A folder where the program is running is refused: the program saves there after\n"
    "every change.\n"
    "\n"
    "Exit codes: 0 written, 1 errors in the scenario, 2 bad command line, the store\n"
    "files exist already or the program is running in DIR, 3 the scenario cannot be\n"
    "read or a file cannot be written.\n";

constexpr const char* CheckHelp =
    "Usage: tarvin-store check [DIR]\n"
    "Checks the store in DIR (default: the current folder) and reports, each with its\n"
    "file and record: missing, short or overlong files, names longer than 50,\n"
    "levels out of 1..4, category flags and matrix bytes other than 0 or 1, duplicate\n"
    "names, objects that bear a subject's name, parents that name no object, a child\n"
    "above its parent's level, cycles of parents, grantors that name no subject.\n"
    "\n"
    "Exit codes: 0 nothing found, 1 something found, 2 bad command line,\n"
    "3 DIR or a store file cannot be read.\n";

constexpr const char* DotHelp =
    "Usage: tarvin-store dot [DIR]\n"
    "Prints the store in DIR (default: the current folder) as a Graphviz graph in\n"
    "UTF-8: every object a box with its level and categories and an arrow to its\n"
    "parent (a parent that names no object is drawn dashed), every subject an ellipse\n"
    "with its clearance and categories and a dotted arrow, labelled with the letters\n"
    "of r e w a c, to each object it holds a right on. For a picture:\n"
    "  tarvin-store dot DIR | dot -Tsvg > model.svg\n"
    "\n"
    "Exit codes: 0 printed, 1 the store is damaged (see 'tarvin-store check'),\n"
    "2 bad command line, 3 a store file is missing or cannot be read.\n";

constexpr const char* JournalHelp =
    "Usage: tarvin-store journal [DIR] [--subject NAME] [--since TIME]\n"
    "Prints the journal of the program's events in DIR (default: the current folder),\n"
    "journal.1.txt (the older part, moved aside at 1 MiB) before journal.txt, so that\n"
    "the newest line comes last. Each line reads\n"
    "  TIME | WHO | WHAT | ON | VERDICT | REASON\n"
    "\n"
    "  --subject NAME  only the lines of that subject, its name as the program shows\n"
    "                  it ('Администратор' for the administrator's lines)\n"
    "  --since TIME    only the lines at or after TIME: YYYY-MM-DD, YYYY-MM-DD HH:MM\n"
    "                  or YYYY-MM-DD HH:MM:SS ('T' in place of the blank too)\n"
    "Given both, a line is printed when it passes both.\n"
    "\n"
    "A line not in the journal's form (the torn last line of a run that stopped while\n"
    "writing it) is left out and named on standard error with its file and line.\n"
    "\n"
    "Exit codes: 0 printed, 1 lines not in the journal's form were left out, 2 bad\n"
    "command line, 3 DIR holds no journal or a journal file cannot be read.\n";

constexpr const char* GradeHelp =
    "Usage: tarvin-store grade TASK DIR... [--csv]\n"
    "Grades each folder DIR against the lab task TASK ('-' reads standard input):\n"
    "loads the store there as the program does, reads its journal, and prints the\n"
    "points of the expectations that hold out of all, and each expectation that\n"
    "failed with its line and what the folder holds instead. Nothing is graded when\n"
    "the task has an error; every error names its line.\n"
    "\n"
    "  --csv   print a table, one line per folder: folder,points,max,failed (the\n"
    "          failed task lines joined by \"; \"), quoted where needed\n"
    "\n"
    "Task lines ('#' starts a comment; names in double quotes as in a scenario):\n"
    "  expect subject \"NAME\" [level 1..4] [categories atomic military other | none]\n"
    "  expect object \"NAME\" [level 1..4] [categories ...] [parent \"NAME\" | none]\n"
    "  expect rights \"SUBJECT\" \"OBJECT\" LETTERS      exactly these of r e w a c\n"
    "  expect grantor \"SUBJECT\" \"OBJECT\" LETTER by \"NAME\"\n"
    "  expect journal WHO ACT [\"OBJECT\"] [VERDICT]   some journal line says so\n"
    "  expect no subject \"NAME\"    expect no object \"NAME\"\n"
    "  expect no rights \"SUBJECT\" \"OBJECT\"    expect no journal WHO ACT ...\n"
    "each may end in 'points N' (1 without it). WHO is \"NAME\", administrator or\n"
    "program; ACT is start, login, read, write, modify, execute, control, create,\n"
    "replace, delete, create-subject, replace-subject, delete-subject, rights, pass,\n"
    "withdraw, release, level or save; VERDICT is granted, refused, done or failed.\n"
    "\n"
    "Exit codes: 0 graded, 1 errors in the task, 2 bad command line, 3 the task\n"
    "cannot be read, or a folder was not graded (its store does not load or its\n"
    "journal cannot be read; it gets 0 points and the others are still graded).\n";

struct Args {
    std::vector<std::string> positional;
    std::vector<std::string> flags;
    std::map<std::string, std::string> values;  // of the options that take one
    std::string problem;                        // such an option without its value, or given twice
    bool help = false;
};

// Splits options from operands; "--" ends the options. An option of `valued`
// takes the next argument, or what follows its '=', as its value.
Args split(const std::vector<std::string>& args, const std::vector<std::string>& valued) {
    Args a;
    bool operands = false;
    for (std::size_t n = 1; n < args.size(); ++n) {
        const std::string& s = args[n];
        if (!operands && s == "--") {
            operands = true;
        } else if (!operands && (s == "--help" || s == "-h")) {
            a.help = true;
        } else if (!operands && s.size() > 1 && s[0] == '-') {
            const std::string key = s.substr(0, s.find('='));
            if (std::find(valued.begin(), valued.end(), key) == valued.end()) {
                a.flags.push_back(s);
                continue;
            }
            std::string value;
            if (key.size() < s.size()) {
                value = s.substr(key.size() + 1);
            } else if (n + 1 < args.size()) {
                value = args[++n];
            } else {
                if (a.problem.empty()) a.problem = "option '" + key + "' needs a value";
                continue;
            }
            if (a.values.count(key) && a.problem.empty()) a.problem = "option '" + key + "' is given twice";
            a.values[key] = value;
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

int usage(std::ostream& err, const std::string& command, const std::string& message) {
    err << "tarvin-store" << (command.empty() ? "" : " " + command) << ": " << message << "\n"
        << "Try 'tarvin-store " << (command.empty() ? "" : command + " ") << "--help'.\n";
    return ExitUsage;
}

// Checks the options against `known`; false after telling the user.
bool options(const Args& a, const std::vector<std::string>& known, const std::string& command,
             std::size_t maxOperands, std::ostream& err, int& code) {
    for (const std::string& f : a.flags)
        if (std::find(known.begin(), known.end(), f) == known.end()) {
            code = usage(err, command, "unknown option '" + f + "'");
            return false;
        }
    if (a.positional.size() > maxOperands) {
        code = usage(err, command, "too many arguments (unexpected '" + a.positional[maxOperands] + "')");
        return false;
    }
    return true;
}

bool has(const Args& a, const std::string& flag) {
    return std::find(a.flags.begin(), a.flags.end(), flag) != a.flags.end();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A save that a kill or a power cut cut short is finished (or undone) before
// the files are read, as the program's start does, so that they are all
// three from one save. Only under the folder's lock: a program running there
// finishes its own saves.
void finishInterruptedSave(const std::string& command, const std::string& dir, std::ostream& err) {
    bool left = exists(joinPath(dir, CommitMarkerFile));
    for (const char* f : {SubjectsFile, ObjectsFile, MatrixFile})
        left = left || exists(joinPath(dir, stagingName(f)));
    if (!left) return;
    FolderLock lock;
    if (!lock.take(dir).ok) return;
    if (!FinishInterruptedSave(dir).ok)
        err << "tarvin-store " << command << ": " << dir
            << ": a save that was cut short could not be finished; the files may come from two saves\n";
}

// Reads the store of `dir` for a command that needs all three files whole;
// false with the exit code set after telling the user.
bool readWhole(const std::string& command, const std::string& dir, StoreImage& image, std::ostream& err,
               int& code) {
    finishInterruptedSave(command, dir, err);
    std::string why;
    if (!ReadStoreImage(dir, image, why)) {
        err << "tarvin-store " << command << ": " << why << "\n";
        code = ExitIo;
        return false;
    }
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix})
        if (!image.of(f).present) {
            err << "tarvin-store " << command << ": " << dir << ": " << FileName(f) << " is missing\n";
            code = ExitIo;
            return false;
        }
    bool damaged = false;
    for (const Finding& f : CheckImage(image)) {
        const bool shortFile = f.record == 0 && image.of(f.file).size < FileSize(f.file);
        const bool longName = f.text.find("is over 50") != std::string::npos;
        if (shortFile || longName) {
            err << "tarvin-store " << command << ": " << FormatFinding(f) << "\n";
            damaged = true;
        }
    }
    if (damaged) {
        err << "tarvin-store " << command
            << ": the store is damaged; 'tarvin-store check' tells all that is wrong\n";
        code = ExitFindings;
        return false;
    }
    return true;
}

int dump(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << DumpHelp, ExitOk;
    if (!options(a, {"--all"}, "dump", 1, err, code)) return code;
    StoreImage image;
    if (!readWhole("dump", a.positional.empty() ? "." : a.positional[0], image, err, code)) return code;
    out << DumpScenario(image, has(a, "--all"));
    return ExitOk;
}

int dot(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << DotHelp, ExitOk;
    if (!options(a, {}, "dot", 1, err, code)) return code;
    StoreImage image;
    if (!readWhole("dot", a.positional.empty() ? "." : a.positional[0], image, err, code)) return code;
    out << StoreDot(DecodeImage(image));
    return ExitOk;
}

// Reads a scenario or task file ('-': standard input); false after telling why not.
bool readInput(const std::string& command, const std::string& file, std::string& text, std::ostream& err) {
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    struct stat st {};
    errno = 0;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err << "tarvin-store " << command << ": " << file << ": "
            << (errno == 0 || S_ISDIR(st.st_mode) ? "not a regular file" : std::strerror(errno)) << "\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        err << "tarvin-store " << command << ": " << file << ": cannot be read\n";
        return false;
    }
    return true;
}

int build(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << BuildHelp, ExitOk;
    if (!options(a, {"--force"}, "build", 2, err, code)) return code;
    if (a.positional.empty()) return usage(err, "build", "the scenario file is missing");
    const std::string& file = a.positional[0];
    const std::string dir = a.positional.size() > 1 ? a.positional[1] : ".";

    std::string text;
    if (!readInput("build", file, text, err)) return ExitIo;

    ScenarioResult parsed = ParseScenario(text);
    const std::string shown = file == "-" ? "<stdin>" : file;
    if (!parsed.errors.empty()) {
        for (const ScenarioError& e : parsed.errors) err << shown << ":" << e.line << ": " << e.text << "\n";
        err << "tarvin-store build: " << parsed.errors.size()
            << (parsed.errors.size() == 1 ? " error" : " errors") << "; nothing was written\n";
        return ExitFindings;
    }

    // A folder not there yet is made, with the folders above it, as the
    // teacher's "build it here" means; anything else in its place is refused.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return err << "tarvin-store build: " << dir << ": " << ec.message() << "\n", ExitIo;
    }
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return err << "tarvin-store build: " << dir << ": not a folder\n", ExitIo;
    if (::access(dir.c_str(), W_OK) != 0)
        return err << "tarvin-store build: " << dir << ": " << std::strerror(errno) << "\n", ExitIo;
    if (!has(a, "--force")) {
        std::string there;
        for (const char* f : {SubjectsFile, ObjectsFile, MatrixFile})
            if (exists(dir + "/" + f)) there += std::string(there.empty() ? "" : ", ") + f;
        if (!there.empty()) {
            err << "tarvin-store build: " << dir << " already holds " << there
                << "; nothing was written (--force replaces them)\n";
            return ExitUsage;
        }
    }
    // The program saves after every change: a build under it would be
    // overwritten by its next save, so the folder is taken for the build.
    FolderLock lock;
    if (const LockResult taken = lock.take(dir); !taken.ok) {
        if (!taken.held) return err << "tarvin-store build: " << dir << ": cannot be locked\n", ExitIo;
        err << "tarvin-store build: " << dir << ": the program is running in this folder (" << LockFileName
            << " is held); nothing was written. Close the program there, then build again.\n";
        return ExitUsage;
    }
    const SaveResult saved = SaveStore(parsed.store, dir);
    if (!saved.ok) return err << "tarvin-store build: " << saved.message << "\n", ExitIo;
    out << "Wrote " << SubjectsFile << ", " << ObjectsFile << " and " << MatrixFile << " into " << dir
        << "\n";
    return ExitOk;
}

int check(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << CheckHelp, ExitOk;
    if (!options(a, {}, "check", 1, err, code)) return code;
    const std::string dir = a.positional.empty() ? "." : a.positional[0];
    finishInterruptedSave("check", dir, err);
    StoreImage image;
    std::string why;
    if (!ReadStoreImage(dir, image, why)) return err << "tarvin-store check: " << why << "\n", ExitIo;
    const std::vector<Finding> found = CheckImage(image);
    for (const Finding& f : found) out << FormatFinding(f) << "\n";
    if (found.empty()) {
        out << "No findings.\n";
        return ExitOk;
    }
    out << found.size() << (found.size() == 1 ? " finding.\n" : " findings.\n");
    return ExitFindings;
}

// Whether `dir` is a folder; false after telling why not.
bool folder(const std::string& command, const std::string& dir, std::ostream& err) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        err << "tarvin-store " << command << ": " << dir << ": " << std::strerror(errno) << "\n";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        err << "tarvin-store " << command << ": " << dir << ": not a directory\n";
        return false;
    }
    return true;
}

int journal(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << JournalHelp, ExitOk;
    if (!a.problem.empty()) return usage(err, "journal", a.problem);
    if (!options(a, {}, "journal", 1, err, code)) return code;
    std::optional<std::string> who, since;
    if (const auto it = a.values.find("--subject"); it != a.values.end()) {
        std::string why;
        who = JournalWho(it->second, why);
        if (!who) return usage(err, "journal", "--subject '" + it->second + "': " + why);
    }
    if (const auto it = a.values.find("--since"); it != a.values.end()) {
        since = JournalTime(it->second);
        if (!since)
            return usage(err, "journal",
                         "--since '" + it->second +
                             "' is not a time (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)");
    }
    const std::string dir = a.positional.empty() ? "." : a.positional[0];
    if (!folder("journal", dir, err)) return ExitIo;
    const JournalRows rows = ReadJournalRows(dir);
    if (!rows.failure.empty()) return err << "tarvin-store journal: " << rows.failure << "\n", ExitIo;
    if (!rows.present)
        return err << "tarvin-store journal: " << dir << ": " << JournalFile << " is missing\n", ExitIo;
    bool torn = false;
    for (const JournalRow& row : rows.rows) {
        if (!row.line) {
            err << "tarvin-store journal: " << row.path << ":" << row.number
                << ": not a journal line, left out\n";
            torn = true;
            continue;
        }
        if ((who && row.line->who != *who) || (since && row.line->time < *since)) continue;
        out << row.text << "\n";
    }
    return torn ? ExitFindings : ExitOk;
}

// A CSV field, in double quotes when it holds a comma, a quote or a line break.
std::string csv(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (const char c : field) out.append(c == '"' ? 2 : 1, c);
    return out + "\"";
}

std::string flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int grade(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << GradeHelp, ExitOk;
    if (!options(a, {"--csv"}, "grade", a.positional.size(), err, code)) return code;
    if (a.positional.empty()) return usage(err, "grade", "the task file is missing");
    if (a.positional.size() < 2)
        return usage(err, "grade", "no folder to grade: name one or more after the task");
    const std::string& file = a.positional[0];
    const std::string shown = file == "-" ? "<stdin>" : file;
    std::string text;
    if (!readInput("grade", file, text, err)) return ExitIo;
    const Task task = ParseTask(text);
    if (!task.errors.empty()) {
        for (const TaskError& e : task.errors) err << shown << ":" << e.line << ": " << e.text << "\n";
        err << "tarvin-store grade: " << task.errors.size()
            << (task.errors.size() == 1 ? " error" : " errors") << "; nothing was graded\n";
        return ExitFindings;
    }
    if (task.expectations.empty())
        return err << "tarvin-store grade: " << shown << " holds no expectation; nothing was graded\n",
               ExitFindings;

    const bool table = has(a, "--csv");
    if (table) out << "folder,points,max,failed\n";
    std::size_t ungraded = 0;
    for (std::size_t n = 1; n < a.positional.size(); ++n) {
        const std::string& dir = a.positional[n];
        // The store as the program would load it: a folder it refuses is one
        // the student could not have worked in either.
        Store s;
        JournalRows rows;
        std::string notGraded;
        finishInterruptedSave("grade", dir, err);
        if (const LoadResult loaded = LoadStore(s, dir); !loaded.ok) {
            notGraded = "the store does not load: " + flat(loaded.message);
        } else {
            rows = ReadJournalRows(dir);
            if (!rows.failure.empty()) notGraded = "the journal cannot be read: " + rows.failure;
        }
        Grade g;
        if (notGraded.empty())
            g = GradeFolder(task, s, rows);
        else
            ++ungraded;
        if (table) {
            std::string failed = notGraded.empty() ? std::string() : "not graded: " + notGraded;
            for (const Miss& m : g.missed)
                failed.append(failed.empty() ? "" : "; ").append(m.expectation->text);
            out << csv(dir) << "," << g.points << "," << task.max << "," << csv(failed) << "\n";
            continue;
        }
        out << dir << ": " << g.points << " of " << PointsText(task.max) << "\n";
        if (!notGraded.empty()) out << "  not graded: " << notGraded << "\n";
        for (const Miss& m : g.missed)
            out << "  line " << m.expectation->line << ", " << PointsText(m.expectation->points) << ": "
                << m.expectation->text << "\n    " << m.found << "\n";
    }
    if (ungraded == 0) return ExitOk;
    err << "tarvin-store grade: " << ungraded << " of " << a.positional.size() - 1
        << (a.positional.size() == 2 ? " folder" : " folders") << " not graded\n";
    return ExitIo;
}

}  // namespace

int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << MainHelp;
        return ExitUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return out << MainHelp, ExitOk;
    try {
        const Args a = split(args, command == "journal" ? std::vector<std::string>{"--subject", "--since"}
                                                        : std::vector<std::string>{});
        if (command == "dump") return dump(a, out, err);
        if (command == "build") return build(a, out, err);
        if (command == "check") return check(a, out, err);
        if (command == "dot") return dot(a, out, err);
        if (command == "journal") return journal(a, out, err);
        if (command == "grade") return grade(a, out, err);
    } catch (const std::exception& e) {
        err << "tarvin-store: " << e.what() << "\n";
        return ExitIo;
    }
    return usage(err, "", "unknown command '" + command + "' (dump, build, check, dot, journal or grade)");
}

}  // namespace tarvin
