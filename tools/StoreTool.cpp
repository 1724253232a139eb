// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StoreTool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <thread>

#include "store/Commit.h"
#include "store/FolderLock.h"
#include "store/Io.h"
#include "store/Journal.h"
#include "store/Platform.h"
#include "tools/Grade.h"
#include "tools/JournalChain.h"
#include "tools/JournalRows.h"
#include "tools/Quiz.h"
#include "tools/Roster.h"
#include "tools/Scenario.h"
#include "tools/StoreCheck.h"
#include "tools/StoreDot.h"
#include "tools/StoreImage.h"
#include "tools/TaskCheck.h"
#include "tools/Tokens.h"
#include "tools/Tr.h"
#include "tools/WorksheetGrading.h"

namespace tarvin {

namespace {

// Runs the tarvin-store commands. RunStoreTool takes the first argument as the command, split()
// sorts the rest into operands, flags and options with values, and one function per command does
// the work, writing results to out, messages to err and returning the exit code. dump, dot, quiz
// and check with a task need an undamaged store and go through readWhole, while plain check
// reports on a damaged one. build writes under a folder lock. grade and journal --check stream the
// journals row by row and compute digests just for folders whose quick prints coincide.
std::string MainHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store COMMAND [OPTIONS] [ARGS]\n"
               "Reads, writes and checks the store files of Tarvin (subjects.txt, objects.txt, matrix.txt).\n"
               "\n"
               "Commands:\n"
               "  dump [--all] [DIR]              print the store in DIR as a scenario text\n"
               "  build [--force] [--strict] SCENARIO [DIR]\n"
               "                                  write the three store files from a scenario\n"
               "  build --class ROSTER SCENARIO [DIR]\n"
               "                                  a folder of its own for each student of a class\n"
               "  check [DIR]                     report damage and broken links in the store\n"
               "  check TASK [DIR]                tell the lines of a lab task no folder can meet\n"
               "  dot [DIR]                       print the model as a Graphviz graph\n"
               "  journal [DIR] [--subject NAME] [--since TIME]\n"
               "                                  print the journal of the program's events\n"
               "  journal --check [DIR...]        check that journals are whole and match the store\n"
               "  grade TASK DIR... [--class ROSTER] [--csv [--separator SEP]]\n"
               "                                  grade students' folders against a lab task\n"
               "  grade TASK --worksheet SHEET SUBMISSIONS\n"
               "                                  fill in a Moodle grading worksheet\n"
               "  quiz [DIR] [--count N] [--seed S] [--answers] [--html]\n"
               "                                  write a quiz on the model, answered by its rules\n"
               "\n"
               "DIR is the folder of the store files, the current folder by default.\n"
               "'tarvin-store COMMAND --help' tells more about each command.\n"
               "\n"
               "Exit codes: 0 done (check: nothing found), 1 findings in the store, errors in the\n"
               "scenario or the task, or journal lines not in the journal's form, 2 bad command\n"
               "line, 3 a file or folder could not be read or written, 4 journal --check: a\n"
               "journal that cannot be trusted, or folders with the same work.\n"));
}

std::string DumpHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store dump [--all] [DIR]\n"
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
               "2 bad command line, 3 a store file is missing or cannot be read.\n"));
}

// This text states rules that build(), buildClass() and writeFolder() carry out, so it has to
// change with them. The exit codes are an example: a folder that already holds a store or has the
// program running gives the same code as a bad command line, while a failed write gives 3.
std::string BuildHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store build [--force] [--strict] [--class ROSTER] SCENARIO [DIR]\n"
               "Writes subjects.txt, objects.txt and matrix.txt into DIR (default: the current\n"
               "folder, made when it is not there) from the scenario text SCENARIO ('-' reads\n"
               "standard input). Nothing is written when the scenario has an error; every\n"
               "error names its line and column (the first 100 are told, then how many more\n"
               "there are). A file in Windows-1251 is one error, with the line that converts it.\n"
               "Every record the program loads is built, also those its windows cannot make\n"
               "(namesakes, a parent that names no object, a cycle of parents, a level out of\n"
               "1..4): each is told as a warning, and the files are written.\n"
               "\n"
               "  --force   replace store files that are already in DIR (without it, build\n"
               "            refuses to touch an existing store)\n"
               "  --class ROSTER  ROSTER is the class, one student a line ('#' a comment): for\n"
               "            each student with no folder yet, make one in DIR named after the\n"
               "            student, with the store and a random identity in .tarvin.id, which\n"
               "            each start of the program names in the journal; the roster's line\n"
               "            becomes the identity, the folder and the student. Keep the roster:\n"
               "            'grade --class' checks the folders against it\n"
               "  --strict  take every warning as an error: build only a model the windows\n"
               "            could have made\n"
               "\n"
               "Scenario lines ('#' starts a comment; names are in double quotes, with \\\", \\\\\n"
               "and \\xHH for a store byte; a slot may be left out to take the next free one):\n"
               "  subject [SLOT] \"NAME\" level LEVEL [categories atomic military other | none]\n"
               "  object [SLOT] \"NAME\" level LEVEL [categories ...] [parent \"NAME\"]\n"
               "  rights SUBJECT OBJECT LETTERS        letters of r e w a c\n"
               "  grantor SUBJECT OBJECT LETTER by \"NAME\"\n"
               "  raw subject|object SLOT +OFFSET HEX  raw matrix +OFFSET HEX\n"
               "SUBJECT and OBJECT are a name in double quotes or a slot number; LEVEL is 1..4\n"
               "(another whole number is built with a warning). A control character in a\n"
               "name is written \\xHH: one typed as it is, a line break or NUL, is an error.\n"
               "A subject named \"Администратор\" is a warning: nobody can log in as it.\n"
               "\n"
               "The three files are replaced together or not at all, as the program saves them.\n"
               "A folder where the program is running is refused: the program saves there after\n"
               "every change.\n"
               "\n"
               "Exit codes: 0 written, 1 errors in the scenario, 2 bad command line, the store\n"
               "files exist already or the program is running in DIR, 3 the scenario cannot be\n"
               "read or a file cannot be written.\n"));
}

// The two usage lines match the branch in check(): a first operand that is a regular file or '-'
// is taken as a task, anything else as a folder.
std::string CheckHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store check [DIR]\n"
               "       tarvin-store check TASK [DIR]\n"
               "Checks the store in DIR (default: the current folder) and reports, each with its\n"
               "file and record: missing, short or overlong files, names longer than 50,\n"
               "levels out of 1..4, category flags and matrix bytes other than 0 or 1, duplicate\n"
               "names, objects that bear a subject's name, parents that name no object, a child\n"
               "above its parent's level, cycles of parents, grantors that name no subject; a save\n"
               "cut short that cannot be finished, and an entry at a staging name or the commit\n"
               "marker's that is not a regular file. A save cut short is read as the program's\n"
               "next start will finish it; the folder is left as it is.\n"
               "\n"
               "Given a lab task (a file, '-' for standard input), checks the task against the\n"
               "teacher's model in DIR instead, before the class: it tells, with its line and\n"
               "column, every line no folder can meet, a subject or an object that is not in\n"
               "the model and that no line of the task expects made (expect subject, expect\n"
               "object), a journal line that its writer never writes (the program writes only\n"
               "start and save), a verdict its act never has, or a rule its act never tests\n"
               "(no execute is refused because of the level). 'tarvin-store grade' tells the\n"
               "same, as warnings, of the names no graded folder holds.\n"
               "\n"
               "Exit codes: 0 nothing found (every line of the task can be met), 1 something\n"
               "found, or errors in the task, 2 bad command line, 3 DIR, a store file or the\n"
               "task cannot be read.\n"));
}

std::string DotHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store dot [DIR]\n"
               "Prints the store in DIR (default: the current folder) as a Graphviz graph in\n"
               "UTF-8: every object a box with its level and categories and an arrow to its\n"
               "parent (a parent that names no object is drawn dashed), every subject an ellipse\n"
               "with its clearance and categories and a dotted arrow, labelled with the letters\n"
               "of r e w a c, to each object it holds a right on. For a picture:\n"
               "  tarvin-store dot DIR | dot -Tsvg > model.svg\n"
               "\n"
               "Exit codes: 0 printed, 1 the store is damaged (see 'tarvin-store check'),\n"
               "2 bad command line, 3 a store file is missing or cannot be read.\n"));
}

std::string JournalHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store journal [DIR] [--subject NAME] [--since TIME]\n"
               "       tarvin-store journal --check [DIR...]\n"
               "Prints the journal of the program's events in DIR (default: the current folder),\n"
               "journal.1.txt (the older part, moved aside at 1 MiB) before journal.txt, so that\n"
               "the newest line comes last. Each line reads\n"
               "  TIME | WHO | WHAT | ON | VERDICT | REASON\n"
               "and ends in the file with its check value, ' | #' and 16 hex digits, which is\n"
               "not printed.\n"
               "\n"
               "  --check         print no lines: tell, for each DIR, whether the chain of check\n"
               "                  values is whole and the store files match the last save the\n"
               "                  journal names, else the first line that breaks it or the\n"
               "                  mismatch; and name together folders whose journals are the\n"
               "                  same work (the same chain, or an identical run)\n"
               "  --subject NAME  only the lines of that subject, its name as the program shows\n"
               "                  it ('Администратор' for the administrator's lines,\n"
               "                  'Программа' for the program's own: start and save)\n"
               "  --since TIME    only the lines at or after TIME: YYYY-MM-DD, YYYY-MM-DD HH:MM\n"
               "                  or YYYY-MM-DD HH:MM:SS ('T' in place of the blank too)\n"
               "Given both, a line is printed when it passes both.\n"
               "\n"
               "A line not in the journal's form (the torn last line of a run that stopped while\n"
               "writing it) is left out and named on standard error with its file and line.\n"
               "\n"
               "Exit codes: 0 printed (--check: every journal whole and matching its store),\n"
               "1 lines not in the journal's form were left out, or no line passes --subject\n"
               "and --since (which is said), 2 bad command line, 3 DIR is not a folder, holds\n"
               "no journal, or a journal file cannot be read, 4 --check: a journal cannot be\n"
               "trusted, or folders are the same work.\n"));
}

// This is not the whole help of the command: grade() prints WorksheetHelp() right after it, which
// is why the worksheet form is not described here.
std::string GradeHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store grade TASK DIR... [--class ROSTER] [--csv [--separator SEP]]\n"
               "Grades each folder DIR against the lab task TASK ('-' reads standard input):\n"
               "loads the store there as the program does, reads its journal, and prints the\n"
               "points of the expectations that hold out of all, and each expectation that\n"
               "failed with its line and what the folder holds instead. Nothing is graded when\n"
               "the task has an error; every error names its line. Before any folder is graded,\n"
               "each line none of the folders can meet is told as a warning with its line and\n"
               "column (see 'tarvin-store check TASK').\n"
               "\n"
               "  --csv   print a table, one line per folder: folder, status (graded or not\n"
               "          graded), points, max, failed (the failed task lines joined by \" / \",\n"
               "          or why the folder was not graded), quoted where needed. It begins with\n"
               "          a UTF-8 byte-order mark and its fields are parted by ';', as a\n"
               "          spreadsheet in a Russian locale (LibreOffice Calc, Excel) reads it on\n"
               "          a double click\n"
               "  --separator SEP  part the fields by SEP instead: ';', ',' or tab (',' for a\n"
               "          spreadsheet in an English locale)\n"
               "\n"
               "Task lines ('#' starts a comment; names in double quotes as in a scenario):\n"
               "  expect subject \"NAME\" [level 1..4] [categories atomic military other | none]\n"
               "  expect object \"NAME\" [level 1..4] [categories ...] [parent \"NAME\" | none]\n"
               "  expect rights \"SUBJECT\" \"OBJECT\" LETTERS      exactly these of r e w a c\n"
               "  expect grantor \"SUBJECT\" \"OBJECT\" LETTER by \"NAME\"\n"
               "  expect journal WHO ACT [\"OBJECT\"] [VERDICT] [because REASON]\n"
               "                                 some journal line says so\n"
               "  expect prediction \"SUBJECT\" REQUEST \"OBJECT\" right | wrong\n"
               "                                 the training mode's prediction line of that\n"
               "                                 request (read, write, modify or execute) says so\n"
               "  expect predictions \"SUBJECT\" at least N%   at least N% of the subject's\n"
               "                                 prediction lines are right (and there is one)\n"
               "  expect no subject \"NAME\"    expect no object \"NAME\"\n"
               "  expect no rights \"SUBJECT\" \"OBJECT\"    expect no journal WHO ACT ...\n"
               "each may end in 'points N' (1 without it). WHO is \"NAME\", administrator or\n"
               "program; ACT is start, login, read, write, modify, execute, control, create,\n"
               "replace, delete, create-subject, replace-subject, delete-subject, rights, pass,\n"
               "withdraw, release, level, save or predict (a prediction of the training mode);\n"
               "VERDICT is granted, refused, done or failed (right or wrong for predict);\n"
               "REASON is level, matrix or categories (the rule the journal's reason names:\n"
               "\"уровень ...\", \"нет права ... в матрице\", \"категории субъекта ...\") or a\n"
               "text in double quotes that the reason holds.\n"
               "\n"
               "Journal and prediction expectations are awarded only from a journal whose chain\n"
               "of check values is whole and whose last save matches the folder's store files\n"
               "(see 'tarvin-store journal --check'), 'expect no journal' too (a folder with no\n"
               "journal earns none); otherwise they get 0 points and the folder's report says why.\n"
               "  --class ROSTER  the roster 'build --class' wrote: each folder's student is\n"
               "          named (a column 'student' in --csv), and a journal that is not the\n"
               "          folder's own (its starts name another folder's identity, or none)\n"
               "          gets no journal points\n"
               "Folders whose journals are the same work are named together on each one's line.\n"
               "\n"
               "Exit codes: 0 graded, 1 errors in the task, 2 bad command line, 3 the task\n"
               "cannot be read, or a folder was not graded (it is not there, the program is\n"
               "running in it, its store does not load or its journal cannot be read; it gets\n"
               "0 points and the others are still graded).\n"));
}

std::string QuizHelp() {
    return Txt(
        Tx::tr("Usage: tarvin-store quiz [DIR] [--count N] [--seed S] [--answers] [--html]\n"
               "Writes a quiz on the model in DIR (default: the current folder): N questions, each\n"
               "a subject at a current level the question names (from 1 up to its base level),\n"
               "an object and a request (read, write, modify or execute), with what the question\n"
               "needs to be answered: the levels, the categories and the subject's rights on the\n"
               "object. The answers are the monitor's own: each request is run by the program's\n"
               "rules on a copy of the store at that current level, and the answer names the\n"
               "tests that refused it with the values they compared.\n"
               "The questions are chosen so that every kind of answer the model gives comes up\n"
               "(a grant, a refusal by the matrix right, by the categories, by the base level,\n"
               "by the current level), as far as N allows; a kind the model cannot give is named\n"
               "at the end of the answers. The others are drawn mostly from the cells where the\n"
               "subject holds the right the request needs, and a subject, an object and a\n"
               "request are asked once while others remain. A question on an object whose name\n"
               "another object bears too says so. The introduction tells the order of the\n"
               "tests: a read or a write refused by the matrix or the categories runs no level\n"
               "test, while a modify always runs the current-level test.\n"
               "A refusal by the full list of current accesses is never asked: the list is not\n"
               "saved in the store files, so a model read from them starts with it empty. The\n"
               "same model and seed give the very same quiz.\n"
               "\n"
               "  --count N   the number of questions, 1 to 200 (10 by default)\n"
               "  --seed S    the seed of the choice, a whole number (1 by default)\n"
               "  --answers   the questions with their answers, for the teacher; without it\n"
               "              each question has a place for the answer, to hand out, and the\n"
               "              notes on kinds left out go to standard error\n"
               "  --html      a printable HTML page (UTF-8, one file) in place of the text\n"
               "Names are printed in UTF-8 in double quotes, as the journal writes them; the\n"
               "levels, categories and reasons are the program's own words.\n"
               "\n"
               "Exit codes: 0 written, 1 the store is damaged (see 'tarvin-store check') or\n"
               "holds no subject or no object to ask about, 2 bad command line, 3 a store\n"
               "file is missing or cannot be read.\n"));
}

// The command line after sorting. split() does not know which flags a command takes and does not
// print anything; it leaves the judging to options() and the telling of problem to the command, so
// that the message can begin with the command's name.
struct Args {
    std::vector<std::string> positional;
    // Kept as typed, with any '=' part. So '--all=1' is not '--all', and options() refuses it as
    // unknown.
    std::vector<std::string> flags;
    std::map<std::string, std::string> values;  // of the options that take one
    // Holds the first such problem found; later ones do not replace it. A command with valued
    // options has to test it itself, since options() does not look at it.
    std::string problem;                        // such an option without its value, or given twice
    bool help = false;
};

// Splits options from operands; "--" ends the options. An option of `valued`
// takes the next argument, or what follows its '=', as its value.
Args split(const std::vector<std::string>& args, const std::vector<std::string>& valued) {
    Args a;
    bool operands = false;
    // Starts at 1 because args[0] is the command. For "quiz --count 5 --seed=7 lab" the option
    // --count takes the next argument, --seed takes what follows its '=', and lab is left as the
    // one operand.
    for (std::size_t n = 1; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (!operands && arg == "--") {
            operands = true;
        } else if (!operands && (arg == "--help" || arg == "-h")) {
            a.help = true;
        } else if (!operands && arg.size() > 1 && arg[0] == '-') {
            // A lone '-' never gets here, because its length is 1: it stays an operand and can
            // stand for standard input. Without an '=' find returns npos, and substr then gives
            // the whole argument as the key.
            const std::string key = arg.substr(0, arg.find('='));
            if (std::find(valued.begin(), valued.end(), key) == valued.end()) {
                a.flags.push_back(arg);
                continue;
            }
            std::string value;
            // '--seed=' counts as given with an empty value, not as lacking one: the key is a
            // character shorter than the argument, and the rest is the empty string.
            if (key.size() < arg.size()) {
                value = arg.substr(key.size() + 1);
            } else if (n + 1 < args.size()) {
                // The next argument is taken whatever it looks like, even with a dash in front.
                // '--class -' thus gives the value '-', which build and grade refuse by a message
                // of their own. Advancing n keeps the loop from reading the value a second time as
                // an operand.
                value = args[++n];
            } else {
                if (a.problem.empty()) a.problem = Txt(Tx::tr("option '%1' needs a value").arg(q(key)));
                continue;
            }
            // This test has to come before the assignment below, which would make the key present
            // in any case. The later value does win, but commands that take values stop on problem
            // before they use it.
            if (a.values.count(key) && a.problem.empty())
                a.problem = Txt(Tx::tr("option '%1' is given twice").arg(q(key)));
            a.values[key] = value;
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

// The start of a message: "tarvin-store COMMAND: ".
std::string lead(const std::string& command) {
    return "tarvin-store" + (command.empty() ? std::string() : " " + command) + ": ";
}

// Returns the exit code as well as printing, so that a caller can end with "return usage(...)". An
// empty command gives the general form, which points to "tarvin-store --help".
int usage(std::ostream& err, const std::string& command, const std::string& message) {
    err << lead(command) << Printable(message) << "\n"
        << Txt(Tx::tr("Try '%1'.")
                   .arg(q("tarvin-store " + (command.empty() ? "" : command + " ") + "--help")))
        << "\n";
    return ExitUsage;
}

// Checks the options against `known`; false after telling the user.
bool options(const Args& a, const std::vector<std::string>& known, const std::string& command,
             std::size_t maxOperands, std::ostream& err, int& code) {
    // Valued options do not show up in flags, as split() has moved them to values, so known lists
    // the plain flags alone. code is set when the function returns false and left as it was
    // otherwise; callers return it at once.
    for (const std::string& f : a.flags)
        if (std::find(known.begin(), known.end(), f) == known.end()) {
            code = usage(err, command, Txt(Tx::tr("unknown option '%1'").arg(q(f))));
            return false;
        }
    // positional[maxOperands] is the first operand too many: with a limit of 1 and three operands
    // the second one is named. Where any number is allowed, the caller passes the number of
    // operands itself as the limit.
    if (a.positional.size() > maxOperands) {
        code = usage(err, command,
                     Txt(Tx::tr("too many arguments (unexpected '%1')").arg(q(a.positional[maxOperands]))));
        return false;
    }
    return true;
}

bool has(const Args& a, const std::string& flag) {
    return std::find(a.flags.begin(), a.flags.end(), flag) != a.flags.end();
}

// Why `dir` is not a folder to read, in the user's words; empty when it is one.
std::string notAFolder(const std::string& dir) {
    sys::FileInfo st;
    if (sys::Status(dir, st) != 0) {
        // ENOTDIR comes up when something above the last part of the path is a plain file. For the
        // user that is the same as a folder that is not there, so both get the same words; other
        // errors keep the system's text.
        if (errno == ENOENT || errno == ENOTDIR) return Txt(Tx::tr("%1: no such folder").arg(q(dir)));
        return dir + ": " + std::strerror(errno);
    }
    if (st.kind != sys::Kind::Directory) return Txt(Tx::tr("%1: not a folder").arg(q(dir)));
    return {};
}

// The lines of errors or warnings as "FILE:LINE:COLUMN: TEXT" (as compilers
// tell them, which editors jump to), or "FILE:LINE: TEXT" where no column is
// known, the first 100 of them, then how many more there are.
template <typename Line>
void tellLines(std::ostream& err, const std::string& shown, const std::vector<Line>& lines, std::size_t more,
               const QString& prefix = {}) {
    for (const Line& e : lines) {
        err << Printable(shown) << ":" << e.line;
        // One template serves line types with and without a column member. For a type without it
        // the test is dropped at compile time and the output is FILE:LINE. A column of 0 counts as
        // not known and is left out too.
        if constexpr (requires { e.column; })
            if (e.column > 0) err << ":" << e.column;
        err << ": " << Txt(prefix) << Printable(e.text) << "\n";
    }
    // more is the number of lines the caller has already left out. This function prints the whole
    // of lines and does no cutting itself, so a caller that passes 0 promises that nothing was
    // dropped.
    if (more > 0)
        err << Printable(shown) << ": " << Txt(Tx::tr("... and %n more", nullptr, static_cast<int>(more)))
            << "\n";
}

std::string errorCount(std::size_t n) {
    // One error has a text of its own, because %n in the plain source text would read "1 errors"
    // where no translation supplies plural forms.
    return n == 1 ? Txt(Tx::tr("1 error")) : Txt(Tx::tr("%n errors", nullptr, static_cast<int>(n)));
}

// Any kind of entry counts, a folder included, since just the success of the look-up is tested.
// writeFolder and writeSynced rely on this to notice whatever stands at a name they are about to
// write.
bool exists(const std::string& path) {
    sys::FileInfo st;
    return sys::LinkStatus(path, st) == 0;
}

// A save that a kill or a power cut cut short is read as the program's next
// start will finish (or undo) it, so that the files are all three from one
// save; the folder itself is left as it is, for the program to finish. What
// could not be finished is said.
void tellLeftOver(const std::string& command, const std::string& dir, const SaveLeftOver& left,
                  std::ostream& err) {
    // This only informs. The callers go on with the files as they are, and whether the store can
    // be used is decided afterwards by the checks on its contents or by LoadStore.
    if (!left.ok)
        err << lead(command)
            << Printable(Txt(Tx::tr("%1: a save that was cut short could not be finished; the files may come "
                                    "from two saves")
                                 .arg(q(dir))))
            << "\n";
}

// The store files as the program's next start will load them, for LoadStore:
// a staged file read in place of the store file it is to replace.
class FinishedSource final : public FileSource {
public:
    // staged holds names of store files, not staging names; pathOf() turns such a name into its
    // staging path. It is taken from LookAtInterruptedSave, so the source must be made for the
    // same folder that was looked at.
    FinishedSource(std::string dir, std::vector<std::string> staged)
        : dir_(std::move(dir)), staged_(std::move(staged)) {}

    // The bytes returned are a view into buf_, not a copy. The next read() on the same source
    // resizes and overwrites that buffer, so a caller must be done with one file before it asks
    // for another, and the source must outlive the view.
    FileBytes read(const char* file, std::size_t limit) override {
        const std::string path = pathOf(file);
        FileBytes found;
        sys::FileInfo st;
        if (sys::Status(path, st) != 0) {
            found.state = FileBytes::State::LookupFailed;
            found.error = errno;
            return found;
        }
        if (st.kind != sys::Kind::Regular) {
            found.state =
                st.kind == sys::Kind::Directory ? FileBytes::State::Directory : FileBytes::State::NotRegular;
            return found;
        }
        const int f = sys::Open(path, sys::ReadOnly);
        if (f < 0) {
            found.state = FileBytes::State::OpenFailed;
            found.error = errno;
            return found;
        }
        buf_.resize(limit);
        std::size_t got = 0;
        while (got < limit) {
            const std::ptrdiff_t n = sys::Read(f, buf_.data() + got, limit - got);
            if (n < 0 && errno == EINTR) continue;
            // A failed read still returns the bytes that came before it, with error set beside
            // them. EIO stands in when errno is 0, so that a failure can never be stored as error
            // 0 and pass for a plain end of file.
            if (n < 0) found.error = errno != 0 ? errno : EIO;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        sys::Close(f);
        found.bytes = std::span<const std::uint8_t>(buf_.data(), got);
        return found;
    }
    // The qualified name reaches the free function; a bare exists() would call this method again
    // without end.
    bool exists(const char* file) override { return tarvin::exists(pathOf(file)); }

private:
    std::string dir_;
    std::vector<std::string> staged_;
    std::vector<std::uint8_t> buf_;
    std::string pathOf(const char* file) const {
        // staged_ holds std::string, so the search compares the text of the names and not the
        // addresses of the C strings.
        const bool isStaged = std::find(staged_.begin(), staged_.end(), file) != staged_.end();
        return joinPath(dir_, isStaged ? stagingName(file) : std::string(file));
    }
};

// Reads the store of `dir` for a command that needs all three files whole;
// false with the exit code set after telling the user.
bool readWhole(const std::string& command, const std::string& dir, StoreImage& image, std::ostream& err,
               int& code) {
    // why is filled by whichever step fails. The || keeps ReadStoreImage from running when the
    // path is no folder, and that reader sets why itself when a file there cannot be read.
    std::string why = notAFolder(dir);
    if (!why.empty() || !ReadStoreImage(dir, image, why)) {
        err << lead(command) << Printable(why) << "\n";
        code = ExitIo;
        return false;
    }
    tellLeftOver(command, dir, image.leftOver, err);
    // CheckImage reports a missing file without stopsLoad, so the loop over the findings below
    // would let it pass. This test is what stops the command, with ExitIo and not ExitFindings.
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix})
        if (!image.of(f).present) {
            err << lead(command) << Printable(Txt(Tx::tr("%1: %2 is missing").arg(q(dir), q(FileName(f)))))
                << "\n";
            code = ExitIo;
            return false;
        }
    // As a scenario's errors: the first 100 of a ruined store, then a count.
    std::size_t damaged = 0;
    for (const Finding& f : CheckImage(image)) {
        // Findings such as a namesake or a parent that names no object do not keep the store from
        // loading, so these commands work on such a store and leave the telling to check.
        if (!f.stopsLoad) continue;
        // The count goes on after printing stops, so that the line below can say how many are
        // left. With a limit of 100 and 130 damaged records, 100 are printed and then "and 30
        // more".
        if (++damaged <= KeptErrors) err << lead(command) << Printable(FormatFinding(f)) << "\n";
    }
    if (damaged > KeptErrors)
        err << lead(command)
            << Txt(Tx::tr("... and %n more", nullptr, static_cast<int>(damaged - KeptErrors))) << "\n";
    if (damaged > 0) {
        err << lead(command)
            << Txt(Tx::tr("the store is damaged; 'tarvin-store check' tells all that is wrong")) << "\n";
        code = ExitFindings;
        return false;
    }
    return true;
}

int dump(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    // The comma operator prints the help first and then yields ExitOk as the value returned; the
    // other one-line returns in these functions work the same way. Help is answered before the
    // options are checked, so it works beside a wrong option.
    if (a.help) return out << DumpHelp(), ExitOk;
    if (!options(a, {"--all"}, "dump", 1, err, code)) return code;
    StoreImage image;
    if (!readWhole("dump", a.positional.empty() ? "." : a.positional[0], image, err, code)) return code;
    // The image is handed over undecoded, where dot decodes it first: the raw lines of --all tell
    // bytes of the files that the ordinary lines do not hold.
    out << DumpScenario(image, has(a, "--all"));
    return ExitOk;
}

int dot(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << DotHelp(), ExitOk;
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
    sys::FileInfo st;
    // Status can succeed on something that is not a regular file, and errno might then still hold
    // an older error. Cleared beforehand, a 0 afterwards means that the look-up worked and the
    // kind is wrong, which selects the message below.
    errno = 0;
    if (sys::Status(file, st) != 0 || st.kind != sys::Kind::Regular) {
        err << lead(command) << Printable(file) << ": "
            << (errno == 0 || st.kind == sys::Kind::Directory ? Txt(Tx::tr("not a regular file"))
                                                              : std::strerror(errno))
            << "\n";
        return false;
    }
    // Through the store's reader: a name in Cyrillic opens on Windows too.
    text.clear();
    if (ReadWholeFile(file, text) != 0) {
        err << lead(command) << Printable(file) << ": " << Txt(Tx::tr("cannot be read")) << "\n";
        return false;
    }
    return true;
}

// Writes the store into `dir` as a build does, made when it is not there;
// false with the exit code set after telling the user.
bool writeFolder(const std::string& dir, Store& store, bool force, std::ostream& err, int& code) {
    // A folder not there yet is made, with the folders above it, as the
    // teacher's "build it here" means; anything else in its place is refused.
    const std::string where = Printable(dir);
    // ExitIo is set ahead for the failures below that return without naming a code. The two
    // refusals, a store already there and the program running, change it to ExitUsage, and success
    // at the end to ExitOk.
    code = ExitIo;
    sys::FileInfo st;
    // Just a path that does not exist leads to making folders. Another failure, such as missing
    // permission, falls through to the second look-up below, which refuses it.
    if (sys::Status(dir, st) != 0 && errno == ENOENT) {
        std::error_code ec;
        // The name is UTF-8: a path made from the plain string would read it
        // in Windows' ANSI code page and make a folder of another name.
        std::filesystem::create_directories(
            std::filesystem::path(reinterpret_cast<const char8_t*>(dir.c_str())), ec);
        if (ec) return err << lead("build") << where << ": " << ec.message() << "\n", false;
    }
    // Looked up anew, because st was not filled when the folder has just been made. This also
    // refuses a file or another kind of entry that stands in the folder's place.
    if (sys::Status(dir, st) != 0 || st.kind != sys::Kind::Directory)
        return err << lead("build") << Txt(Tx::tr("%1: not a folder").arg(q(where))) << "\n", false;
    if (!sys::CanWriteIn(dir))
        return err << lead("build") << where << ": " << std::strerror(errno) << "\n", false;
    // The names of all files found are gathered before the refusal, so one message tells the lot.
    // A single one is enough to refuse, as a build would mix its files with the old store or
    // replace part of it.
    if (!force) {
        std::string there;
        for (const char* f : {SubjectsFile, ObjectsFile, MatrixFile})
            if (exists(dir + "/" + f)) there += std::string(there.empty() ? "" : ", ") + f;
        if (!there.empty()) {
            err << lead("build")
                << Txt(Tx::tr("%1 already holds %2; nothing was written (--force replaces them)")
                           .arg(q(where), q(there)))
                << "\n";
            code = ExitUsage;
            return false;
        }
    }
    // The program saves after every change: a build under it would be
    // overwritten by its next save, so the folder is taken for the build.
    FolderLock lock;
    // lock is declared ahead of the if so that it lives on past SaveStore; inside the condition it
    // would end before the save. held tells the two failures apart: a lock held by another is a
    // refusal with ExitUsage, one that could not be made at all is an I/O failure.
    if (const LockResult taken = lock.take(dir); !taken.ok) {
        if (!taken.held)
            return err << lead("build") << Printable(Txt(Tx::tr("%1: cannot be locked").arg(q(dir)))) << "\n",
                   false;
        err << lead("build")
            << Printable(
                   Txt(Tx::tr("%1: the program is running in this folder (%2 is held); nothing was written. "
                              "Close the program there, then build again.")
                           .arg(q(dir), QString::fromLatin1(LockFileName))))
            << "\n";
        code = ExitUsage;
        return false;
    }
    // The current levels as the lines give them: 1 but where a raw line
    // gives another, which a dump of such a store writes to get its bytes back.
    const SaveResult saved = SaveStore(store, dir, MemoryLevels::Kept, FileLevels::AsTheyStand);
    // SaveStore's own message is passed on, and code is still ExitIo from the top of the function.
    if (!saved.ok) return err << lead("build") << Printable(saved.message) << "\n", false;
    code = ExitOk;
    return true;
}

// Writes `bytes` to `path` whole and synced, under a name of its own first so
// that the file is never seen cut short; `replace` lets it take the place of
// a file there. False with `why` set, and nothing left, when that fails.
bool writeSynced(const std::string& path, const std::string& bytes, bool replace, std::string& why) {
    const std::string temp = path + ".new";
    // A leftover of an earlier run has to go first, because an exclusive create fails on a name
    // that exists.
    sys::Remove(temp);
    const int fd = sys::Open(temp, sys::WriteOnly | sys::Create | sys::Exclusive, 0644);
    if (fd < 0) return why = std::strerror(errno), false;
    // failed carries the first error through the steps that follow. Sync, the existence test and
    // the rename run only while it is 0, but Close is called in either case so that the descriptor
    // is given back, and its own error counts just when nothing failed before.
    int failed = WriteAll(fd, bytes.data(), bytes.size());
    // WroteNothing is swapped for EIO so that strerror below gets an error number it can put into
    // words.
    if (failed == WroteNothing) failed = EIO;
    if (failed == 0 && sys::Sync(fd) != 0) failed = errno;
    if (sys::Close(fd) != 0 && failed == 0) failed = errno;
    // Tested right before the rename, on which the file becomes visible under its real name.
    // EEXIST then takes the same way out as any other failure: the temporary file is removed and
    // why is set.
    if (failed == 0 && !replace && exists(path)) failed = EEXIST;
    // The rename comes after the sync and close, so the name never points to bytes that are not
    // yet on the disk. Done the other way round, a power cut could leave the new name with an
    // empty or partial file.
    if (failed == 0 && sys::Replace(temp, path) != 0) failed = errno;
    if (failed != 0) {
        sys::Remove(temp);
        why = std::strerror(failed);
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The rename changes the folder, and on POSIX systems the folder needs a sync of its own for
    // the new name to outlast a power cut. A bare file name has an empty parent path, which means
    // the current folder.
    syncDir(folder.empty() ? "." : folder);
    return true;
}

// build --class: a folder of the scenario's store for each student of the
// roster who has none yet, each with an identity of its own, which the roster
// then holds.
int buildClass(const std::string& rosterFile, ScenarioResult& parsed, const std::string& dir, bool force,
               std::ostream& out, std::ostream& err) {
    std::string text;
    if (!readInput("build", rosterFile, text, err)) return ExitIo;
    Roster roster = ParseRoster(text);
    if (!roster.errors.empty()) {
        tellLines(err, rosterFile, roster.errors, 0);
        err << lead("build")
            << Txt(Tx::tr("%1; nothing was written").arg(q(errorCount(roster.errors.size())))) << "\n";
        return ExitFindings;
    }
    // The names a new folder may not take come from two places: the roster's entries that already
    // have an identity, and whatever stands in dir. The second also covers folders the roster does
    // not know.
    std::vector<std::string> taken;
    for (const RosterEntry& e : roster.entries)
        if (!e.identity.empty()) taken.push_back(e.folder);
    // A folder already there that the roster does not name is someone's:
    // a new student's folder takes another name.
    std::error_code ec;
    // When dir is not there yet, the loop is skipped and no error is told; writeFolder makes dir
    // along with the first student's folder.
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            taken.push_back(entry.path().filename().string());
    std::size_t made = 0;
    int code = ExitOk;
    for (RosterEntry& e : roster.entries) {
        // An identity in the roster marks a student served by an earlier run. Skipping those lets
        // the command be run again after new names were added, and then only the newcomers get
        // folders.
        if (!e.identity.empty()) continue;
        const std::string folder = FolderNameFor(e.student, taken);
        const std::string path = joinPath(dir, folder);
        // break and not return, here and below, so that control still reaches the step that saves
        // the roster. code already holds the reason, and the remaining students are left for
        // another run.
        if (!writeFolder(path, parsed.store, force, err, code)) break;
        const std::string identity = NewFolderIdentity();
        std::string why;
        // The identity file follows the store, and force decides whether it may replace one that
        // is there, just as for the store files.
        if (!writeSynced(joinPath(path, FolderIdentityFile), identity + "\n", force, why)) {
            err << lead("build") << Printable(joinPath(path, FolderIdentityFile)) << ": " << why << "\n";
            code = ExitIo;
            break;
        }
        // The entry is filled once the store and the identity file are both written, so the roster
        // does not come to name a half-made folder. Adding the name to taken keeps a later student
        // with the same name from getting the same folder.
        taken.push_back(folder);
        e.identity = identity;
        e.folder = folder;
        ++made;
        out << Printable(Txt(Tx::tr("Made %1 for %2").arg(q(path), q(e.student)))) << "\n";
    }
    // The identities made so far go into the roster even when a folder
    // failed: a folder whose identity the teacher does not keep is lost work.
    if (made > 0) {
        std::string why;
        // The roster is replaced as a whole with text made anew from the parsed entries. When this
        // fails the function returns ExitIo, whatever code says, since the folders made can no
        // longer be matched to their students.
        if (!writeSynced(rosterFile, RosterText(roster), true, why)) {
            err << lead("build")
                << Printable(Txt(Tx::tr("%1: the identities could not be written (%2); the folders made are "
                                        "not in the roster")
                                     .arg(q(rosterFile), q(why))))
                << "\n";
            return ExitIo;
        }
        out << Printable(
                   Txt(Tx::tr("Wrote the identities of %n folders into %1", nullptr, static_cast<int>(made))
                           .arg(q(rosterFile))))
            << "\n";
    } else if (code == ExitOk) {
        out << Printable(Txt(Tx::tr("Every student of %1 has a folder already; nothing was written")
                                 .arg(q(rosterFile))))
            << "\n";
    }
    // After a break this is still the code of the failure, even though the roster was written and
    // some folders were made. A script can thus see that the class is not complete.
    return code;
}

int build(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << BuildHelp(), ExitOk;
    if (!a.problem.empty()) return usage(err, "build", a.problem);
    if (!options(a, {"--force", "--strict"}, "build", 2, err, code)) return code;
    if (a.positional.empty()) return usage(err, "build", Txt(Tx::tr("the scenario file is missing")));
    const std::string& file = a.positional[0];
    const std::string dir = a.positional.size() > 1 ? a.positional[1] : ".";
    const auto roster = a.values.find("--class");
    // The roster is written back once folders are made, which needs a real file; standard input
    // may also be the scenario already.
    if (roster != a.values.end() && roster->second == "-")
        return usage(err, "build", Txt(Tx::tr("--class takes a roster file, not standard input")));

    std::string text;
    if (!readInput("build", file, text, err)) return ExitIo;

    const std::string shown = file == "-" ? "<stdin>" : file;
    ScenarioResult parsed = ParseScenario(text, file == "-" ? "SCENARIO" : file);
    // For a teacher who wants a model the windows could have made: every
    // warning stops the build as an error does.
    if (has(a, "--strict") && !parsed.warnings.empty()) {
        // The warnings are moved behind the errors already in the vector. The stable sort by line
        // keeps that order within a line, so an error is told ahead of a warning on the same line.
        for (ScenarioError& w : parsed.warnings) parsed.errors.push_back(std::move(w));
        std::stable_sort(parsed.errors.begin(), parsed.errors.end(),
                         [](const ScenarioError& x, const ScenarioError& y) { return x.line < y.line; });
        parsed.moreErrors += parsed.moreWarnings;
        // The joined list can exceed the limit though neither part did. With a limit of 100, 80
        // errors and 50 warnings make 130: moreErrors grows by 30 and the list is cut to 100, so
        // the total told below is still 130.
        if (parsed.errors.size() > KeptErrors) {
            parsed.moreErrors += parsed.errors.size() - KeptErrors;
            parsed.errors.resize(KeptErrors);
        }
        // Cleared so that nothing is left to tell as a mere warning; the elements were moved from
        // and hold no usable text.
        parsed.warnings.clear();
        parsed.moreWarnings = 0;
    }
    if (!parsed.errors.empty()) {
        tellLines(err, shown, parsed.errors, parsed.moreErrors);
        err << lead("build")
            << Txt(Tx::tr("%1; nothing was written")
                       .arg(q(errorCount(parsed.errors.size() + parsed.moreErrors))))
            << "\n";
        return ExitFindings;
    }
    // Reached when there is no error. The warnings are told on the error stream and the build goes
    // on, for a class as well as for a single folder.
    tellLines(err, shown, parsed.warnings, parsed.moreWarnings, Tx::tr("warning: "));
    if (roster != a.values.end()) return buildClass(roster->second, parsed, dir, has(a, "--force"), out, err);

    if (!writeFolder(dir, parsed.store, has(a, "--force"), err, code)) return code;
    out << Txt(Tx::tr("Wrote %1, %2 and %3 into %4")
                   .arg(q(SubjectsFile), q(ObjectsFile), q(MatrixFile), q(Printable(dir))))
        << "\n";
    return ExitOk;
}

bool isFile(const std::string& path) {
    sys::FileInfo st;
    // '-' counts as a file because it stands for standard input; check uses this to tell a task
    // from a folder.
    return path == "-" || (sys::Status(path, st) == 0 && st.kind == sys::Kind::Regular);
}

// What of the task no folder of `dirs` can meet, told before any is graded.
// A folder whose store does not load is left out here; its grading says why.
void warnOfTask(const Task& task, const std::string& text, const std::string& shown,
                const std::vector<std::string>& dirs, std::ostream& err) {
    KnownNames known;
    for (const std::string& dir : dirs) {
        Store s;
        // Read as grading reads it: a save cut short as the next start finishes it.
        FinishedSource source(dir, LookAtInterruptedSave(dir).staged);
        // A folder that loads adds its names to the common pool, so a name is known as soon as one
        // folder holds it. A line is therefore not warned of merely because some of the folders
        // lack the name.
        if (LoadStore(s, source).ok) known.add(s);
    }
    const std::vector<TaskWarning> warnings = CheckTask(task, text, known, KnownFrom::Folders);
    // These are hints and go to the error stream with a prefix; nothing is returned, and the
    // grading that follows is the same with or without them.
    tellLines(err, shown, warnings, 0, Tx::tr("warning: "));
}

// check TASK [DIR]: the task against the teacher's model, before the class.
int checkTask(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    // check() comes here before it has looked at the flags, so they are checked here, with a limit
    // of two operands for the task and the folder.
    if (!options(a, {}, "check", 2, err, code)) return code;
    const std::string& file = a.positional[0];
    const std::string shown = file == "-" ? "<stdin>" : file;
    std::string text;
    if (!readInput("check", file, text, err)) return ExitIo;
    const Task task = ParseTask(text);
    // A task with errors ends the command before the folder is read, so the answer about which
    // lines can be met is given just for a task that was parsed in full.
    if (!task.errors.empty()) {
        tellLines(err, shown, task.errors, task.moreErrors);
        err << lead("check")
            << Txt(Tx::tr("%1 in the task").arg(q(errorCount(task.errors.size() + task.moreErrors)))) << "\n";
        return ExitFindings;
    }
    StoreImage image;
    const std::string dir = a.positional.size() > 1 ? a.positional[1] : ".";
    if (!readWhole("check", dir, image, err, code)) return code;
    KnownNames known;
    known.add(DecodeImage(image));
    const std::vector<TaskWarning> warnings = CheckTask(task, text, known, KnownFrom::Model);
    // Here the warnings are the result that was asked for, so they go to out without a prefix;
    // warnOfTask sends the same kind of lines to err.
    tellLines(out, shown, warnings, 0);
    if (warnings.empty()) {
        out << Txt(Tx::tr("Every line of the task can be met on this model.")) << "\n";
        return ExitOk;
    }
    out << (warnings.size() == 1
                ? Txt(Tx::tr("1 line cannot be met."))
                : Txt(Tx::tr("%n lines cannot be met.", nullptr, static_cast<int>(warnings.size()))))
        << "\n";
    return ExitFindings;
}

int check(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << CheckHelp(), ExitOk;
    // This has to stand before the options() call below, which allows one operand and would refuse
    // "check TASK DIR". A path that does not exist is not a file either, so it is treated as a
    // folder and refused as one by notAFolder.
    if (!a.positional.empty() && isFile(a.positional[0])) return checkTask(a, out, err);
    if (!options(a, {}, "check", 1, err, code)) return code;
    const std::string dir = a.positional.empty() ? "." : a.positional[0];
    StoreImage image;
    std::string why = notAFolder(dir);
    // readWhole is not used, since it gives up on a missing or damaged file, and those are just
    // what this command has to report. Only a folder or file that cannot be read ends it early.
    if (!why.empty() || !ReadStoreImage(dir, image, why))
        return err << lead("check") << Printable(why) << "\n", ExitIo;
    const std::vector<Finding> found = CheckImage(image);
    for (const Finding& f : found) out << Printable(FormatFinding(f)) << "\n";
    if (found.empty()) {
        out << Txt(Tx::tr("No findings.")) << "\n";
        return ExitOk;
    }
    out << (found.size() == 1 ? Txt(Tx::tr("1 finding."))
                              : Txt(Tx::tr("%n findings.", nullptr, static_cast<int>(found.size()))))
        << "\n";
    return ExitFindings;
}

int quiz(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << QuizHelp(), ExitOk;
    if (!a.problem.empty()) return usage(err, "quiz", a.problem);
    if (!options(a, {"--answers", "--html"}, "quiz", 1, err, code)) return code;
    int count = QuizDefaultCount;
    QuizPage page;
    // ReadQuizCount returns the reason a value is refused, or an empty string after setting count.
    // Without the option count keeps its default; --seed below works the same way on page.seed.
    if (const auto it = a.values.find("--count"); it != a.values.end())
        if (const std::string why = ReadQuizCount(it->second, count); !why.empty())
            return usage(err, "quiz", why);
    if (const auto it = a.values.find("--seed"); it != a.values.end())
        if (const std::string why = ReadQuizSeed(it->second, page.seed); !why.empty())
            return usage(err, "quiz", why);
    page.dir = a.positional.empty() ? "." : a.positional[0];
    page.answers = has(a, "--answers");
    StoreImage image;
    // The options are all checked before the store is read, so a wrong count is told as a usage
    // error even when the folder is bad too.
    if (!readWhole("quiz", page.dir, image, err, code)) return code;
    const Store s = DecodeImage(image);
    const Quiz made = MakeQuiz(s, count, page.seed);
    if (made.questions.empty())
        return err << lead("quiz")
                   << Printable(Txt(Tx::tr("%1: the model holds no subject or no object to ask about")
                                        .arg(q(page.dir))))
                   << "\n",
               ExitFindings;
    out << (has(a, "--html") ? QuizHtml(s, made, page) : QuizText(s, made, page));
    // The handout says nothing of what it leaves out; the teacher is told here.
    if (!page.answers)
        for (const std::string& note : QuizNotes(made)) err << lead("quiz") << note << "\n";
    return ExitOk;
}

// ---- Whether a journal can be trusted: the texts of journal --check and grade ----

std::string lines(std::size_t n) {
    return n == 1 ? Txt(Tx::tr("1 line")) : Txt(Tx::tr("%n lines", nullptr, static_cast<int>(n)));
}

std::string trustText(const JournalTrust& t) {
    // The return here is also a guard: the line below reads lastDigest without a test, so it
    // counts on a trusted journal having one.
    if (!t.trusted()) return Txt(Tx::tr("not trusted: %1").arg(q(t.problem)));
    return Txt(Tx::tr("whole: %1 chained, the store files match the last save, %2")
                   .arg(q(lines(t.chained)), q(RowPlace(*t.lastDigest))));
}

// What the teacher should know besides: none of it withholds a point.
std::vector<std::string> trustNotes(const JournalTrust& t) {
    std::vector<std::string> notes;
    // Unchained lines are worth a note when chained ones follow them. In a journal with no chained
    // line at all there is no chain they could stand in front of, and the note is left out.
    if (t.unchained > 0 && t.chained > 0)
        notes.push_back(Txt(Tx::tr("%1 at the start written without a check value (unchained), not counted")
                                .arg(q(lines(t.unchained)))));
    if (t.anchor)
        notes.push_back(Txt(
            Tx::tr("%1 follows an older part of the journal that was moved away: it is taken as it stands")
                .arg(q(RowPlace(*t.anchor)))));
    // firstTorn is read without a test and must be set whenever torn is above 0. In the same way
    // changedAfter must be set whenever changedAt is.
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

std::string sameWorkText(const std::vector<std::string>& dirs, const std::vector<std::size_t>& others) {
    std::string names;
    // others holds positions in dirs, as SameWork gives them, so dirs must be the same list in the
    // same order as the one the digests were made for.
    for (std::size_t k = 0; k < others.size(); ++k) names.append(k == 0 ? "" : ", ").append(dirs[others[k]]);
    return Txt(Tx::tr("same work as: %1").arg(q(names)));
}

// A folder where the program runs holds a store that is not saved yet.
std::string runningText(const FolderHolder& holder) {
    return Txt(
        Tx::tr("the program is running in this folder (process %1): grade it once the program has been "
               "closed")
            .arg(holder.pid));
}

int checkJournals(const Args& a, std::ostream& out, std::ostream& err) {
    // This form takes any number of folders and prints no lines, so filters on lines have no
    // meaning and are refused and not silently ignored.
    if (!a.values.empty())
        return usage(err, "journal", Txt(Tx::tr("--check takes neither --subject nor --since")));
    const std::vector<std::string> dirs = a.positional.empty() ? std::vector<std::string>{"."} : a.positional;
    // Each journal is read a block at a time, checked and printed as it
    // comes, never held whole: a class's journals of any length take the
    // memory of their longest line.
    std::vector<JournalTrust> trust(dirs.size());
    // trust, prints, read and the later digests run in step with dirs, one element per folder. A
    // folder that is skipped in the loop keeps its empty prints, and read stays false to mark it
    // for the report.
    std::vector<std::vector<std::string>> prints(dirs.size());
    std::vector<bool> read(dirs.size(), false);
    for (std::size_t n = 0; n < dirs.size(); ++n) {
        const std::string& dir = dirs[n];
        if (const std::string why = notAFolder(dir); !why.empty()) {
            err << lead("journal") << Printable(why) << "\n";
            continue;
        }
        JournalChecker check;
        WorkPrinter work;
        const JournalRead got = ForEachJournalRow(dir, [&](const JournalRow& row) {
            if (!row.line)
                err << lead("journal") << Printable(row.path) << ":" << row.number << ": "
                    << Txt(Tx::tr("not a journal line, left out")) << "\n";
            // Both helpers get each row in the order of reading, also one that does not parse.
            // Filtering here would hide from the checker that something stands between two good
            // lines.
            check.add(row);
            work.add(row);
        });
        if (!got.failure.empty()) {
            err << lead("journal") << Printable(got.failure) << "\n";
            continue;
        }
        if (!got.present) {
            err << lead("journal") << Printable(Txt(Tx::tr("%1: %2 is missing").arg(q(dir), q(JournalFile))))
                << "\n";
            continue;
        }
        // finish() comes after the last row and is given the folder, because the verdict also
        // compares the store files with the last save the journal names.
        trust[n] = check.finish(dir);
        prints[n] = work.prints();
        read[n] = true;
    }
    // Only the journals whose quick print another shares are read again, for
    // the digests that decide.
    const std::vector<bool> shared = PrintsShared(prints);
    std::vector<std::vector<std::string>> digests(dirs.size());
    for (std::size_t n = 0; n < dirs.size(); ++n) {
        if (!shared[n]) continue;
        WorkDigester work;
        // The digests are taken over only if the second read got through. Otherwise the element
        // stays empty, and a partial digest is never compared.
        if (ForEachJournalRow(dirs[n], [&](const JournalRow& r) { work.add(r); }).failure.empty())
            digests[n] = work.digests();
    }
    const std::vector<std::vector<std::size_t>> same = SameWork(digests);
    bool findings = false, unread = false;
    for (std::size_t n = 0; n < dirs.size(); ++n) {
        if (!read[n]) {
            unread = true;
            continue;
        }
        const JournalTrust& t = trust[n];
        out << Printable(dirs[n] + ": " + trustText(t)) << "\n";
        if (t.broken) out << "    " << Printable(std::string(JournalShown(t.broken->text))) << "\n";
        for (const std::string& note : trustNotes(t)) out << "  " << Printable(note) << "\n";
        if (!same[n].empty()) out << "  " << Printable(sameWorkText(dirs, same[n])) << "\n";
        // Either an untrusted journal or shared work is enough. The notes printed above do not
        // count as findings, as they take nothing from the trust.
        findings = findings || !t.trusted() || !same[n].empty();
    }
    // A folder that could not be read outweighs the rest: with one unread and one broken journal
    // the code is ExitIo, though the broken one has been told in the output.
    return unread ? ExitIo : findings ? ExitJournal : ExitOk;
}

int journal(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << JournalHelp(), ExitOk;
    if (!a.problem.empty()) return usage(err, "journal", a.problem);
    if (has(a, "--check")) {
        // The number of operands is passed as its own limit, so it can never be exceeded and any
        // number of folders is accepted.
        if (!options(a, {"--check"}, "journal", a.positional.size(), err, code)) return code;
        return checkJournals(a, out, err);
    }
    if (!options(a, {}, "journal", 1, err, code)) return code;
    std::optional<std::string> who, since;
    if (const auto it = a.values.find("--subject"); it != a.values.end()) {
        std::string why;
        // An empty result means the name cannot be one in the journal, and why then says the
        // reason. A wrong name is thus a usage error at once, before the folder is looked at.
        who = JournalWho(it->second, why);
        if (!who) return usage(err, "journal", "--subject '" + it->second + "': " + why);
    }
    if (const auto it = a.values.find("--since"); it != a.values.end()) {
        since = JournalTime(it->second);
        if (!since)
            return usage(err, "journal",
                         Txt(Tx::tr("--since '%1' is not a time (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD "
                                    "HH:MM:SS)")
                                 .arg(q(it->second))));
    }
    const std::string dir = a.positional.empty() ? "." : a.positional[0];
    if (const std::string why = notAFolder(dir); !why.empty())
        return err << lead("journal") << Printable(why) << "\n", ExitIo;
    bool torn = false, anyOfWho = false;
    std::size_t printed = 0;
    // Each line is told as it is read, a block of them at a time: the journal
    // is never held whole.
    std::string block;
    // Hands the gathered lines to out and empties the block. It is called before a message goes to
    // err, so that on a terminal showing both streams the message comes after the lines read
    // before it.
    const auto tell = [&] {
        out << block;
        block.clear();
    };
    const JournalRead read = ForEachJournalRow(dir, [&](const JournalRow& row) {
        if (!row.line) {
            tell();
            err << lead("journal") << Printable(row.path) << ":" << row.number << ": "
                << Txt(Tx::tr("not a journal line, left out")) << "\n";
            torn = true;
            return;
        }
        // The filter by subject comes first and anyOfWho is set between the two filters. At the
        // end this tells a subject with no lines at all from one whose lines are all too old.
        if (who && row.line->who != *who) return;
        anyOfWho = true;
        // Strictly earlier lines are dropped; one at exactly the given time is printed.
        if (since && row.line->time < *since) return;
        AppendPrintable(block, row.line->shown);
        block += '\n';
        ++printed;
        // Writing in blocks of about 64 KiB saves a stream call per line, while the memory used
        // stays bounded however long the journal is. A line is never split, so a block may be a
        // little larger.
        if (block.size() >= 65536) tell();
    });
    // Writes what is left below the block size. It comes before the failure test, so lines read
    // ahead of a failure are still printed.
    tell();
    if (!read.failure.empty()) return err << lead("journal") << Printable(read.failure) << "\n", ExitIo;
    if (!read.present)
        return err << lead("journal")
                   << Printable(Txt(Tx::tr("%1: %2 is missing").arg(q(dir), q(JournalFile)))) << "\n",
               ExitIo;
    // A filter that lets no line through says so: an empty answer would look
    // like a journal with nothing in it.
    if (printed == 0 && (who || since)) {
        // If the subject has no line, that alone is told, even when --since was given too, because
        // the time filter never came into play. Otherwise the message names the filter or filters
        // that were used.
        if (who && !anyOfWho)
            err << lead("journal") << Printable(Txt(Tx::tr("no line of the journal is by %1").arg(q(*who))))
                << "\n";
        else
            err << lead("journal")
                << Txt(Tx::tr("no line of the journal passes %1")
                           .arg(who ? Tx::tr("--subject and --since") : QStringLiteral("--since")))
                << "\n";
        return ExitFindings;
    }
    // Lines left out change the code even though the good ones were printed. If a filter let
    // nothing through, the return above has already given the same code.
    return torn ? ExitFindings : ExitOk;
}

// A CSV field, in double quotes when it holds the separator, a quote, a line
// break, or a blank at an end (which a spreadsheet would drop).
std::string csv(const std::string& field, char separator) {
    // The separator is part of the test, so the same field may need quotes in one table and none
    // in another: a;b is quoted when fields are parted by ';' and left bare when they are parted
    // by ','.
    const bool quote = field.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) return field;
    std::string out = "\"";
    // A quote inside the field is written twice, which is how CSV escapes it: a field of a"b comes
    // out as "a""b" with its outer quotes.
    for (const char c : field) out.append(c == '"' ? 2 : 1, c);
    return out + "\"";
}

std::string flat(std::string text) {
    // A load message may have several lines; put on one, it fits the single-line reports and table
    // fields it goes into.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The roster's entry of a folder: by the folder's name, or by its identity
// for a folder renamed; nullptr for none.
const RosterEntry* rosterEntryOf(const Roster& roster, const std::string& dir) {
    const std::filesystem::path path = std::filesystem::path(dir).lexically_normal();
    // A path that ends in a slash has an empty last part after normalising, so the name is taken
    // from the part above: both class/team1 and class/team1/ give team1.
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
    // The first foreign identity decides, even when the folder's own stands in the list too. With
    // entry A and the list A, B the loop passes over A and stops at B, so a journal written partly
    // elsewhere is not taken as the folder's own.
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
    // No foreign identity was found if control gets here, so the list is either empty or holds
    // just the folder's own. Empty means that no chained start line names an identity, and that is
    // not enough to accept the journal.
    if (std::find(named.begin(), named.end(), e->identity) == named.end()) {
        notOwn = Txt(Tx::tr("no start line names the identity of the folder %1 of %2")
                         .arg(q(e->folder), q(e->student)));
        return;
    }
    owner = Txt(Tx::tr("journal of %1, written in the folder %2").arg(q(e->student), q(e->folder)));
}

int grade(const Args& a, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (a.help) return out << GradeHelp() << WorksheetHelp(), ExitOk;
    if (!a.problem.empty()) return usage(err, "grade", a.problem);
    // The operand count is checked further down, once it is known whether a worksheet is filled
    // in, because that form takes exactly one folder and the other any number.
    if (!options(a, {"--csv"}, "grade", a.positional.size(), err, code)) return code;
    const auto sheetFile = a.values.find("--worksheet");
    const bool toSheet = sheetFile != a.values.end();
    const auto output = a.values.find("--output");
    if (!toSheet && output != a.values.end())
        return usage(err, "grade", Txt(Tx::tr("--output goes with --worksheet")));
    if (toSheet && has(a, "--csv"))
        return usage(err, "grade", Txt(Tx::tr("--worksheet fills in the worksheet: it takes no --csv")));
    // The default suits a Russian locale, as the help says. The option is refused without --csv,
    // so that it is not given in the belief that it has an effect.
    char separator = ';';
    if (const auto it = a.values.find("--separator"); it != a.values.end()) {
        if (!has(a, "--csv")) return usage(err, "grade", Txt(Tx::tr("--separator goes with --csv")));
        if (it->second == ";" || it->second == ",")
            separator = it->second[0];
        else if (it->second == "tab" || it->second == "\t")
            separator = '\t';
        else
            return usage(
                err, "grade",
                Txt(Tx::tr("--separator '%1': the separator is ';', ',' or tab").arg(q(it->second))));
    }
    if (a.positional.empty()) return usage(err, "grade", Txt(Tx::tr("the task file is missing")));
    if (a.positional.size() < 2)
        return usage(err, "grade", Txt(Tx::tr("no folder to grade: name one or more after the task")));
    if (toSheet && a.positional.size() > 2)
        return usage(err, "grade",
                     Txt(Tx::tr("--worksheet takes one folder after the task, that of the submissions")));
    const std::string& file = a.positional[0];
    const std::string shown = file == "-" ? "<stdin>" : file;
    std::string text;
    if (!readInput("grade", file, text, err)) return ExitIo;
    const Task task = ParseTask(text);
    if (!task.errors.empty()) {
        tellLines(err, shown, task.errors, task.moreErrors);
        err << lead("grade")
            << Txt(Tx::tr("%1; nothing was graded").arg(q(errorCount(task.errors.size() + task.moreErrors))))
            << "\n";
        return ExitFindings;
    }
    // A task of comments alone parses without an error but gives nothing to award; it is refused
    // here, before a table or a report of zero points could be printed.
    if (task.expectations.empty())
        return err << lead("grade")
                   << Txt(Tx::tr("%1 holds no expectation; nothing was graded").arg(q(Printable(shown))))
                   << "\n",
               ExitFindings;

    // With a roster each folder's journal must be its own.
    std::optional<Roster> roster;
    if (const auto it = a.values.find("--class"); it != a.values.end()) {
        std::string rosterText;
        // The task may already be read from standard input, so the roster has to be a file of its
        // own.
        if (it->second == "-")
            return usage(err, "grade", Txt(Tx::tr("--class takes a roster file, not standard input")));
        if (!readInput("grade", it->second, rosterText, err)) return ExitIo;
        roster = ParseRoster(rosterText);
        if (!roster->errors.empty()) {
            tellLines(err, it->second, roster->errors, 0);
            err << lead("grade")
                << Txt(Tx::tr("%1; nothing was graded").arg(q(errorCount(roster->errors.size())))) << "\n";
            return ExitFindings;
        }
    }
    // With a worksheet, the folders are the participants' work it finds.
    WorksheetGrading sheet;
    // open() sets code itself when it fails. Once it has succeeded, sheet.dirs() replaces the
    // operands as the list of folders, and all that follows works on dirs in either case.
    if (toSheet && !sheet.open(sheetFile->second, a.positional[1], err, code)) return code;
    const std::vector<std::string> dirs =
        toSheet ? sheet.dirs() : std::vector<std::string>(a.positional.begin() + 1, a.positional.end());
    warnOfTask(task, text, shown, dirs, err);

    const bool table = has(a, "--csv");
    // The byte-order mark tells a spreadsheet the table is UTF-8; without it
    // Excel and a double click in LibreOffice read the Cyrillic as Windows-1251.
    const std::string sep(1, separator);
    // The header goes out before grading, and its columns must match the rows written at the end,
    // the optional student column after the folder included. Rows end in CR LF, the usual line end
    // of CSV.
    if (table)
        out << "\xEF\xBB\xBF" << Txt(Tx::tr("folder")) << sep
            << (roster ? Txt(Tx::tr("student")) + sep : std::string()) << Txt(Tx::tr("status")) << sep
            << Txt(Tx::tr("points")) << sep << Txt(Tx::tr("max")) << sep << Txt(Tx::tr("failed")) << "\r\n";
    // Every folder is graded before any is told, so that each can be named
    // beside the others that hold the same work; a folder's journal is let go
    // once graded, so that a class's journals are never held all at once.
    struct Folder {
        // Not empty means the folder got no mark: the reason is told, and g keeps its default
        // value. The report below takes this as the one test of whether a folder was graded.
        std::string notGraded;
        Grade g;
        // True to begin with, since it is set only when a journal is there. A folder without one
        // is then not reported as having an untrusted journal.
        bool trusted = true;
        std::string problem;
        std::vector<std::string> notes;
        std::vector<std::string> work;  // WorkPrints
        // Kept per folder and printed after the workers are done; written to err directly,
        // messages of several folders could run into one another.
        std::string said;               // for the error stream
        std::string student;            // with a roster: whose the folder is
        std::string owner;              // with a roster: whose the journal is, told
        std::string notOwn;             // with a roster: why the journal is not the folder's own
    };
    // Sized before the workers start and never resized while they run. Each job writes to the
    // element of its own folder alone, so no lock is needed.
    std::vector<Folder> folders(dirs.size());
    // A folder graded into `f`. Its journal is read a block at a time, each
    // line checked, printed and graded as it comes: a class's journals take
    // no more memory than their workers' blocks.
    const auto gradeOne = [&](const std::string& dir, Folder& f) {
        Store s;
        const RosterEntry* entry = roster ? rosterEntryOf(*roster, dir) : nullptr;
        if (entry) f.student = entry->student;
        // The store as the program would load it: a folder it refuses is one
        // the student could not have worked in either.
        sys::FileInfo there;
        if (sys::Status(dir, there) != 0) {
            f.notGraded =
                errno == ENOENT || errno == ENOTDIR ? Txt(Tx::tr("no such folder")) : std::strerror(errno);
            return;
        }
        if (there.kind != sys::Kind::Directory) {
            f.notGraded = Txt(Tx::tr("not a folder"));
            return;
        }
        // The test comes before any file of the store is read, because a running program may
        // change the files during the grading.
        if (const FolderHolder holder = FolderInUse(dir); holder.pid != 0) {
            f.notGraded = runningText(holder);
            return;
        }
        std::ostringstream said;
        const SaveLeftOver left = LookAtInterruptedSave(dir);
        tellLeftOver("grade", dir, left, said);
        f.said = said.str();
        // The staged names come from the look just taken, so the store is loaded in the state the
        // next start would give it, without changing the folder.
        FinishedSource source(dir, left.staged);
        if (const LoadResult loaded = LoadStore(s, source); !loaded.ok) {
            f.notGraded = Txt(Tx::tr("the store does not load: %1").arg(q(flat(loaded.message))));
            return;
        }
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
                // The grader is fed while the chain is still being checked, as the journal is read
                // just once. Whether its journal points count is settled at the end, when finish()
                // is told of any distrust.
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
            // The streamed read broke off, so its print may lack lines. Reading the rows that can
            // be had gives the folder a print all the same, and it can still be named beside
            // another with the same work.
            ReadJournalRows(dir, rows);
            f.notGraded = Txt(Tx::tr("the journal cannot be read: %1")
                                  .arg(q(rows.failure.empty() ? read.failure : rows.failure)));
            f.work = WorkPrints(rows);
            return;
        }
        f.work = work.prints();
        if (read.present) {
            // The chain and the store files are judged together here, after the last row. Without
            // a journal this is skipped, and the grader learns of that through read.present.
            const JournalTrust trust = check.finish(dir);
            f.trusted = trust.trusted();
            f.problem = trust.problem;
            f.notes = trustNotes(trust);
        }
        if (roster && read.present) judgeOwner(*roster, entry, named, f.owner, f.notOwn);
        // A broken chain is given as the reason ahead of a foreign owner, since what an untrusted
        // journal says about its folder proves little. An empty text means that neither objection
        // holds.
        const std::string distrust = !f.trusted ? f.problem : f.notOwn;
        f.g = grader.finish(s, read.present, distrust);
    };
    // A class is graded by a few workers side by side, each folder by one of
    // them; what is told is told afterwards, in the folders' order.
    const auto inParallel = [](std::size_t count, const std::function<void(std::size_t)>& job) {
        std::atomic<std::size_t> next{0};
        std::exception_ptr thrown;
        std::mutex failing;
        const auto work = [&] {
            // next++ hands out each number once, whichever worker asks. With 3 jobs and 2 workers
            // the values 0, 1 and 2 are jobs, and each worker stops when it draws 3 or more.
            for (std::size_t n = next++; n < count; n = next++) {
                try {
                    job(n);
                } catch (...) {
                    // An exception that left a thread's function would end the whole program, so
                    // it is caught here. The first one is kept, under the mutex because several
                    // workers may fail at once, and the other jobs go on.
                    const std::lock_guard<std::mutex> hold(failing);
                    if (!thrown) thrown = std::current_exception();
                }
            }
        };
        // hardware_concurrency() may return 0 when the number is not known, and the clamp makes
        // that 1. On 16 cores 30 folders get 8 workers and 3 folders get 3.
        const std::size_t workers =
            std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::vector<std::thread> pool;
        // Counts from 1 because the calling thread is a worker too. With a single job no thread is
        // started, and with none the call below returns at once.
        for (std::size_t k = 1; k < workers; ++k) pool.emplace_back(work);
        work();
        // Joining comes before the rethrow: the threads use next, failing and job by reference,
        // and a std::thread destroyed while still joinable ends the program.
        for (std::thread& t : pool) t.join();
        if (thrown) std::rethrow_exception(thrown);
    };
    inParallel(dirs.size(), [&](std::size_t n) { gradeOne(dirs[n], folders[n]); });
    for (const Folder& f : folders) err << f.said;
    std::vector<std::vector<std::string>> prints;
    // Moved, as the report has no further use for them. The position in prints stays that of the
    // folder.
    for (Folder& f : folders) prints.push_back(std::move(f.work));
    // A folder whose print of its work another shares has its journal read
    // once more, for the digests that decide.
    const std::vector<bool> shared = PrintsShared(prints);
    // The positions of the folders to read again. The jobs are numbered 0, 1, 2 within this list,
    // and again[k] leads back to the folder: with folders 1 and 4 sharing a print, job 1 reads
    // dirs[4] and fills digests[4].
    std::vector<std::size_t> again;
    for (std::size_t n = 0; n < dirs.size(); ++n)
        if (shared[n]) again.push_back(n);
    std::vector<std::vector<std::string>> digests(dirs.size());
    inParallel(again.size(), [&](std::size_t k) {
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
    const std::vector<std::vector<std::size_t>> same = SameWork(digests);
    if (toSheet) {
        std::vector<FolderMark> marks;
        // A mark points to the Grade inside folders and does not copy it, so folders must stay
        // unchanged until sheet.finish() is done.
        for (std::size_t n = 0; n < dirs.size(); ++n)
            marks.push_back({folders[n].notGraded, folders[n].trusted ? std::string() : folders[n].problem,
                             &folders[n].g, same[n]});
        return sheet.finish(task, marks, output != a.values.end() ? output->second : std::string(), out, err);
    }

    std::size_t ungraded = 0;
    for (std::size_t n = 0; n < dirs.size(); ++n) {
        const std::string& dir = dirs[n];
        const Folder& f = folders[n];
        const bool graded = f.notGraded.empty();
        const bool trusted = f.trusted;
        const Grade& g = f.g;
        if (!graded) ++ungraded;
        // The remarks gathered here serve both forms of output: joined into one field in the
        // table, a line each in the text report.
        std::vector<std::string> told;
        if (!graded) told.push_back(Txt(Tx::tr("not graded: %1").arg(q(f.notGraded))));
        if (graded && !trusted) told.push_back(Txt(Tx::tr("journal not trusted: %1").arg(q(f.problem))));
        if (graded && !f.notOwn.empty())
            told.push_back(Txt(Tx::tr("journal not the folder's own: %1").arg(q(f.notOwn))));
        else if (graded && !f.owner.empty())
            told.push_back(f.owner);
        if (!same[n].empty()) told.push_back(sameWorkText(dirs, same[n]));
        if (table) {
            std::string failed = graded ? std::string() : f.notGraded;
            // For an ungraded folder told[0] repeats the reason that failed already holds, so the
            // loop starts behind it. For a graded one it starts at 0. Anything further, such as
            // shared work, is added in both cases.
            for (std::size_t k = graded ? 0 : 1; k < told.size(); ++k)
                failed.append(failed.empty() ? "" : " / ").append(told[k]);
            for (const Miss& m : g.missed)
                failed.append(failed.empty() ? "" : " / ").append(m.expectation->text);
            out << csv(Printable(dir), separator) << sep
                << (roster ? csv(Printable(f.student), separator) + sep : std::string())
                << (graded ? Txt(Tx::tr("graded")) : Txt(Tx::tr("not graded"))) << sep << g.points << sep
                << task.max << sep << csv(Printable(failed), separator) << "\r\n";
            continue;
        }
        out << Printable(Txt(
                   Tx::tr("%1: %2 of %3").arg(q(dir), QString::number(g.points), q(PointsText(task.max)))))
            << "\n";
        for (const std::string& line : told) out << "  " << Printable(line) << "\n";
        for (const std::string& note : f.notes) out << "  " << Printable(note) << "\n";
        for (const Miss& m : g.missed)
            out << "  "
                << Printable(Txt(Tx::tr("line %1, %2: %3")
                                     .arg(QString::number(m.expectation->line),
                                          q(PointsText(m.expectation->points)), q(m.expectation->text))))
                << "\n    " << Printable(m.found) << "\n";
    }
    // Lost points do not change the code; only a folder that could not be graded does. The others
    // have been reported in full by then.
    if (ungraded == 0) return ExitOk;
    const std::size_t count = dirs.size();
    err << lead("grade")
        << (count == 1
                ? Txt(Tx::tr("%1 of 1 folder not graded").arg(ungraded))
                : Txt(Tx::tr("%1 of %n folders not graded", nullptr, static_cast<int>(count)).arg(ungraded)))
        << "\n";
    return ExitIo;
}

}  // namespace

int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        // A call without a command is a usage error, so the help goes to err with ExitUsage; when
        // asked for, the same text goes to out with ExitOk.
        err << MainHelp();
        return ExitUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return out << MainHelp(), ExitOk;
    try {
        // The list names the options that take a value for this command. One that is not listed
        // would be sorted as a plain flag, its value would become an operand, and options() would
        // refuse the flag as unknown.
        const Args a = split(args, command == "journal" ? std::vector<std::string>{"--subject", "--since"}
                                   : command == "grade" ? std::vector<std::string>{"--separator", "--class",
                                                                                   "--worksheet", "--output"}
                                   : command == "build" ? std::vector<std::string>{"--class"}
                                   : command == "quiz"  ? std::vector<std::string>{"--count", "--seed"}
                                                        : std::vector<std::string>{});
        if (command == "dump") return dump(a, out, err);
        if (command == "build") return build(a, out, err);
        if (command == "check") return check(a, out, err);
        if (command == "dot") return dot(a, out, err);
        if (command == "journal") return journal(a, out, err);
        if (command == "grade") return grade(a, out, err);
        if (command == "quiz") return quiz(a, out, err);
    } catch (const std::exception& e) {
        // Also receives what the workers of grade rethrow. The command's name is not given, and
        // the code is the one for a failed read or write whatever the exception was.
        err << "tarvin-store: " << Printable(e.what()) << "\n";
        return ExitIo;
    }
    // Reached when none of the names above matched. The command passed on is empty, so the hint
    // points to the general help and not to that of a command that does not exist.
    return usage(err, "",
                 Txt(Tx::tr("unknown command '%1' (dump, build, check, dot, journal, grade or quiz)")
                         .arg(q(command))));
}

}  // namespace tarvin
