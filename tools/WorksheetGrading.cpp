// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/WorksheetGrading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/Format.h"
#include "store/Io.h"
#include "tools/Printable.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// Starts each message that open and finish write to the error stream.
const std::string Lead = "tarvin-store grade: ";

// An empty `from` would be found at every place and never run out, hence the early return. The
// search goes on after the inserted text, so a replacement that contains `from` is not replaced
// again.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out.append(out.empty() ? "" : ", ").append(p);
    return out;
}

// Turns ReadWholeFile's result, 0 for success, into a bool and keeps the number for std::strerror.
bool readFile(const std::string& path, std::string& bytes, int& error) {
    return (error = ReadWholeFile(path, bytes)) == 0;
}

std::string refusalText(const HandIn& h) {
    // Names go into one arg() call together: Qt then fills all places at once, and a "%2" inside a
    // file name is not taken for a place to fill.
    const QString archive = q(h.source), entry = q(h.zip.entry);
    switch (h.zip.refusal) {
        case ZipRefusal::None:
            break;
        case ZipRefusal::Unreadable:
            return Txt(Tx::tr("%1 cannot be read as a zip archive: %2").arg(archive, q(h.zip.detail)));
        case ZipRefusal::Damaged:
            return Txt(Tx::tr("%1 is damaged at %2: %3").arg(archive, entry, q(h.zip.detail)));
        case ZipRefusal::UnsafeName:
            return Txt(Tx::tr("%1 is refused: its entry %2 points outside its folder").arg(archive, entry));
        case ZipRefusal::Link:
            return Txt(Tx::tr("%1 is refused: its entry %2 is a link").arg(archive, entry));
        case ZipRefusal::Special:
            return Txt(Tx::tr("%1 is refused: its entry %2 is not a file").arg(archive, entry));
        case ZipRefusal::Encrypted:
            return Txt(Tx::tr("%1 is refused: its entry %2 is encrypted").arg(archive, entry));
        // Here the limit is in bytes and is shown in MiB: 16777216 >> 20 is 16. For TooMany the
        // same field is a count of entries and is shown as it is.
        case ZipRefusal::TooLarge:
            return Txt(Tx::tr("%1 is refused: its entry %2 holds more than %3 MiB")
                           .arg(archive, entry, QString::number(h.zip.limit >> 20)));
        case ZipRefusal::TooMany:
            return Txt(Tx::tr("%1 is refused: it has more than %2 entries")
                           .arg(archive, QString::number(h.zip.limit)));
    }
    return {};
}

// Why a participant's work could not be graded; empty when it can be.
std::string problemText(const HandIn& h) {
    // There is no default, so a compiler can warn when a new HandInProblem has no text here. None
    // falls through to the empty string.
    switch (h.problem) {
        case HandInProblem::None:
            break;
        case HandInProblem::Nothing:
            return Txt(Tx::tr("%1 holds neither the store files nor a .zip of them").arg(q(h.source)));
        case HandInProblem::Several:
            return Txt(Tx::tr("more than one hand-in: %1; keep one").arg(q(joined(h.names))));
        // The hand-in was one archive that was refused; the reason is in h.zip, and refusalText
        // words it.
        case HandInProblem::Archive:
            return refusalText(h);
        case HandInProblem::ArchiveNoStore:
            return Txt(Tx::tr("%1 holds no store file (%2, %3, %4)")
                           .arg(q(h.source), q(SubjectsFile), q(ObjectsFile), q(MatrixFile)));
        case HandInProblem::ArchiveSeveral:
            return Txt(Tx::tr("%1 holds store files in more than one folder: %2")
                           .arg(q(h.source), q(joined(h.names))));
        case HandInProblem::Unpacked:
            return Txt(Tx::tr("the files of %1 could not be written out: %2")
                           .arg(q(h.source), q(std::strerror(h.error))));
    }
    return {};
}

}  // namespace

// Both are defined in this file, where HandIns is a complete type, as a unique_ptr needs to delete
// it.
WorksheetGrading::WorksheetGrading() = default;
WorksheetGrading::~WorksheetGrading() = default;

// Reads the worksheet, finds each row's work and gathers in dirs_ the folders to grade. On false
// the message has been written and `code` set: 3 when a file or folder cannot be read, 1 when the
// file is not a usable worksheet. On true `code` is left untouched.
bool WorksheetGrading::open(const std::string& sheetFile, const std::string& submissions, std::ostream& err,
                            int& code) {
    sheetFile_ = sheetFile;
    const std::string shown = Printable(sheetFile);
    std::string bytes;
    if (int error = 0; !readFile(sheetFile, bytes, error)) {
        err << Lead << shown << ": " << std::strerror(error) << "\n";
        code = 3;
        return false;
    }
    WorksheetRead read = ReadWorksheet(std::move(bytes));
    // The sheet is kept only after this test, since a failed read returns a Worksheet that is
    // filled in part.
    if (read.problem != WorksheetProblem::None) {
        std::string why;
        switch (read.problem) {
            case WorksheetProblem::NotUtf8:
                why = Txt(Tx::tr("%1:%2: not UTF-8, as Moodle writes its worksheet; a file saved in "
                                 "Windows-1251 is converted with: iconv -f cp1251 -t utf-8")
                              .arg(q(shown), QString::number(read.line)));
                break;
            case WorksheetProblem::UnendedQuote:
                why = Txt(Tx::tr("%1:%2: a field opened with a double quote is never closed")
                              .arg(q(shown), QString::number(read.line)));
                break;
            case WorksheetProblem::NoIdentifier:
                why = Txt(Tx::tr("%1: no column Identifier (Идентификатор): not a Moodle grading worksheet")
                              .arg(q(shown)));
                break;
            // None cannot get here, as the test above excludes it; it is listed to make the switch
            // complete.
            case WorksheetProblem::NoGrade:
            case WorksheetProblem::None:
                why = Txt(Tx::tr("%1: no column Grade (Оценка): the assignment gives no points to fill in")
                              .arg(q(shown)));
                break;
        }
        err << Lead << why << "\n";
        code = 1;
        return false;
    }
    sheet_ = std::move(read.sheet);
    handIns_ = std::make_unique<HandIns>(submissions);
    // An ENOTDIR on a name ending in ".zip" means the teacher gave the archive itself, and gets
    // advice in place of the bare system error. The ending is compared exactly, so ".ZIP" gets the
    // system error.
    if (handIns_->error() != 0) {
        // "Download all submissions" gives one .zip of the class: the
        // teacher's to unpack, with the tool the teacher trusts.
        const bool archive = handIns_->error() == ENOTDIR && submissions.size() > 4 &&
                             submissions.compare(submissions.size() - 4, 4, ".zip") == 0;
        err << Lead
            << (archive ? Printable(Txt(
                              Tx::tr("%1 is the archive of the submissions: unpack it into a folder first "
                                     "(unzip -d class %1) and name that folder")
                                  .arg(q(submissions))))
                        : Printable(submissions) + ": " + std::strerror(handIns_->error()))
            << "\n";
        code = 3;
        return false;
    }
    // One id for each row of rows_, repeated ones included, so that a place in `named` is also a
    // place in rows_; sameAs relies on it.
    std::vector<std::string> named;
    for (WorksheetStudent& s : WorksheetStudents(sheet_)) {
        // Starts with no work, no earlier row and no folder; -1 marks an index that is not set.
        Row row{std::move(s), std::nullopt, -1, -1};
        // A number twice would grade one work twice, and call it the same work as itself.
        if (const auto first = std::find(named.begin(), named.end(), row.student.id); first != named.end())
            row.sameAs = static_cast<int>(first - named.begin());
        named.push_back(row.student.id);
        // Work is looked up only for a row whose grade can be filled in. A repeated, locked or
        // short row keeps `work` empty, and finish has to tell these apart from a participant who
        // handed in nothing.
        if (row.sameAs < 0 && row.student.canChange && row.student.hasGrade) {
            row.work = handIns_->of(row.student.id);
            if (row.work && row.work->problem == HandInProblem::None) {
                // The index is taken before the push, so dirs_[row.dir] is this row's folder. A
                // hand-in with a problem keeps dir at -1 and is not graded, but its `work` stays
                // to explain why.
                row.dir = static_cast<int>(dirs_.size());
                dirs_.push_back(row.work->dir);
            }
        }
        rows_.push_back(std::move(row));
    }
    // Ids are compared as text. A locked or repeated row still counts as naming its participant,
    // so only work with no row at all is listed.
    for (const std::string& id : handIns_->ids())
        if (std::find(named.begin(), named.end(), id) == named.end()) unclaimed_.push_back(id);
    return true;
}

// Needs a successful open first, and `marks` in the order of dirs_, one for each folder. The
// filled worksheet goes to `out` or the output file, everything the teacher should know to `err`;
// the result is the exit code.
int WorksheetGrading::finish(const Task& task, const std::vector<FolderMark>& marks,
                             const std::string& output, std::ostream& out, std::ostream& err) {
    const auto label = [](const WorksheetStudent& s) {
        return s.fullName.empty() ? s.identifier : s.fullName + " (" + s.identifier + ")";
    };
    // The way back from a folder to its row, needed to name classmates with the same work. The
    // pointers stay valid because rows_ does not change here.
    std::vector<const Row*> byDir(dirs_.size(), nullptr);
    for (const Row& r : rows_)
        if (r.dir >= 0) byDir[static_cast<std::size_t>(r.dir)] = &r;
    std::vector<WorksheetFill> fills;
    std::vector<std::string> told;
    // Repeated, locked and short rows are in none of the three counts but do count as
    // participants, so the numbers of the summary need not add up. Ten rows with one locked may
    // give 6 graded, 2 with nothing and 1 not graded.
    std::size_t graded = 0, nothing = 0, ungraded = 0;
    // Told once for the whole sheet and not for each row.
    if (sheet_.columns.feedback < 0)
        told.push_back(Txt(Tx::tr(
            "the worksheet has no column Feedback comments (Отзыв в виде комментария): only the grades "
            "are filled in; the assignment's feedback settings turn it on")));
    for (const Row& r : rows_) {
        const WorksheetStudent& s = r.student;
        const std::string who = label(s);
        // This test and the next two must stay before the one for missing work: open looked up no
        // work for such rows, and they would be reported as nothing handed in.
        if (r.sameAs >= 0) {
            told.push_back(
                who + ": " +
                Txt(Tx::tr("the worksheet names this participant on line %1 already; this row is left "
                           "as it is")
                        .arg(sheet_.rows[rows_[static_cast<std::size_t>(r.sameAs)].student.row].line)));
            continue;
        }
        if (!s.hasGrade) {
            told.push_back(who + ": " +
                           Txt(Tx::tr("the row ends before the Grade column; it is left as it is")));
            continue;
        }
        if (!s.canChange) {
            told.push_back(who + ": " +
                           Txt(Tx::tr("the grade cannot be changed in Moodle; the row is left as it is")));
            continue;
        }
        // By now a lookup was made for this row, so an empty `work` does mean that none was found.
        // It does not raise the exit code.
        if (!r.work) {
            ++nothing;
            told.push_back(who + ": " + Txt(Tx::tr("nothing handed in; the row is left as it is")));
            continue;
        }
        // There is work, but open found a problem in it and gave it no folder.
        if (r.dir < 0) {
            ++ungraded;
            told.push_back(who + ": " + Txt(Tx::tr("not graded: %1").arg(q(problemText(*r.work)))));
            continue;
        }
        const FolderMark& m = marks[static_cast<std::size_t>(r.dir)];
        // The student reads the feedback: the folder the work was graded in
        // is the teacher's, and names no file the student knows.
        const std::string prefix = r.work->dir + "/";
        // Either sign is enough: a reason given, or no grade. Past this test m.grade may be
        // dereferenced. The folder's path in the reason is replaced by the name of the hand-in.
        if (!m.notGraded.empty() || m.grade == nullptr) {
            ++ungraded;
            told.push_back(
                who + ": " +
                Txt(Tx::tr("not graded: %1").arg(q(replacedAll(m.notGraded, prefix, r.work->source)))));
            continue;
        }
        ++graded;
        const Grade& g = *m.grade;
        // These lines become the feedback: first the total, then a warning if the journal is not
        // trusted, then two lines for each missed expectation, what the task asked and what was
        // found. The folder's path is cut from the texts that may name it.
        std::vector<std::string> lines{
            Txt(Tx::tr("%1 of %2").arg(QString::number(g.points), q(PointsText(task.max))))};
        if (!m.distrust.empty())
            lines.push_back(
                Txt(Tx::tr("journal not trusted: %1").arg(q(replacedAll(m.distrust, prefix, {})))));
        for (const Miss& miss : g.missed) {
            lines.push_back(
                Txt(Tx::tr("line %1, %2: %3")
                        .arg(QString::number(miss.expectation->line), q(PointsText(miss.expectation->points)),
                             q(miss.expectation->text))));
            lines.push_back(replacedAll(miss.found, prefix, {}));
        }
        WorksheetFill fill;
        // s.row counts the sheet's rows with the header as 0, unlike the row's place in rows_,
        // which skips rows without a number.
        fill.row = s.row;
        const bool maxColumn = sheet_.columns.maxGrade >= 0;
        // Null means that the sheet has no Maximum Grade column, and the points go in unscaled. A
        // row that is too short for an existing column passes an empty string, which is no number
        // and gives no grade.
        fill.grade = WorksheetGrade(g.points, task.max, maxColumn ? &s.maxGrade : nullptr);
        // With no value FilledWorksheet does not touch the Grade field; the fill is still added,
        // so the feedback is written.
        if (!fill.grade)
            told.push_back(
                who + ": " +
                Txt(Tx::tr("Maximum Grade %1 is not a number (a scale?): the grade is left empty, the "
                           "points are in the feedback")
                        .arg(q(s.maxGrade))));
        // Left unset when the sheet has no such column or the row does not reach it.
        if (s.hasFeedback) fill.feedback = WorksheetFeedback(lines);
        fills.push_back(std::move(fill));
        // sameWork holds folder indexes, which byDir turns into names. This goes only to the
        // teacher and is not among the feedback lines.
        if (!m.sameWork.empty()) {
            std::vector<std::string> others;
            for (const std::size_t k : m.sameWork)
                if (k < byDir.size() && byDir[k] != nullptr) others.push_back(label(byDir[k]->student));
            told.push_back(who + ": " + Txt(Tx::tr("same work as: %1").arg(q(joined(others)))));
        }
    }
    for (const std::string& id : unclaimed_)
        told.push_back(
            Txt(Tx::tr("work of participant %1 is in the submissions, but the worksheet has no row "
                       "for it; it was not graded")
                    .arg(q(id))));
    told.push_back(Txt(Tx::tr("participants: %1, graded: %2, nothing handed in: %3, not graded: %4")
                           .arg(QString::number(rows_.size()), QString::number(graded),
                                QString::number(nothing), QString::number(ungraded))));
    // Rows without a fill come out byte for byte as they were read, so one sheet can hold graded
    // and untouched participants.
    const std::string filled = FilledWorksheet(sheet_, fills);
    // One participant whose work could not be graded makes it 3, though the worksheet is still
    // written with the others' grades.
    int code = ungraded > 0 ? 3 : 0;
    if (output.empty()) {
        out << filled;
    } else if (const int error = ReplaceWhole(output, filled); error != 0) {
        // Added after the summary, so a failed write is the last line told.
        told.push_back(Printable(output) + ": " + std::strerror(error));
        code = 3;
    }
    // Written after the worksheet. Names, ids and task texts pass through Printable here, in one
    // place, before they reach the terminal.
    for (const std::string& line : told) err << Lead << Printable(line) << "\n";
    return code;
}

// Starts with a blank line and refers to "Exit codes as above", so it has to follow the general
// help. It is one message for the translation: Qt finds the Russian by the whole English text, and
// any change here needs the same change in the .ts, or the English is shown.
std::string WorksheetHelp() {
    return Txt(
        Tx::tr("\n"
               "With a Moodle assignment:\n"
               "  tarvin-store grade TASK --worksheet SHEET.csv [--output FILE] SUBMISSIONS\n"
               "fills in the offline grading worksheet SHEET.csv that the assignment gives\n"
               "('Download grading worksheet') from each participant's work in SUBMISSIONS,\n"
               "the folder 'Download all submissions' gives, unpacked: in each participant's\n"
               "folder ('Full Name_123456_assignsubmission_file_') the store files and the\n"
               "journal, or one .zip of them. Grade gets the points scaled to the row's\n"
               "Maximum Grade and written as Moodle writes that ('84,62' beside '100,00');\n"
               "Feedback comments the points and each failed task line with what was found,\n"
               "in HTML. A participant with nothing handed in keeps the row as it was. Every\n"
               "other column, the order of the rows, the encoding (UTF-8, with or without a\n"
               "byte-order mark), the separator (',', ';' or tab) and the quoting stay as\n"
               "they are. The worksheet goes to standard output, or to FILE with --output,\n"
               "for 'Upload grading worksheet'; its headers may be English or Russian.\n"
               "An archive with a link, an entry outside its folder, an encrypted entry or\n"
               "a store file or journal of more than 16 MiB is refused, and that participant\n"
               "is not graded. What the teacher should know (nothing handed in, work shared\n"
               "with a classmate, not graded) is told on standard error.\n"
               "\n"
               "Exit codes as above; 1 also when SHEET is not a Moodle grading worksheet,\n"
               "3 when a participant's work could not be graded or SHEET cannot be read.\n"));
}

}  // namespace tarvin
