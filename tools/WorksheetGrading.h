// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvin-store grade TASK --worksheet SHEET.csv SUBMISSIONS`: the marks of a
// class straight into Moodle. The worksheet names the participants; each one's
// work is found in the submissions folder (Submissions.h) and graded as any
// folder is, and the worksheet comes back with Grade and Feedback comments
// filled in (Worksheet.h), ready to upload. A participant with no work keeps
// the row as it was, an empty grade staying empty.
//
// The feedback is for the student: the points and each failed task line with
// what was found, and why the journal was not trusted where it was not.
// Which classmates' work a journal shares is the teacher's to judge: it is
// told on standard error, never in a student's feedback.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/Grade.h"
#include "tools/Submissions.h"
#include "tools/Worksheet.h"

namespace tarvin {

// What grading made of one folder of WorksheetGrading::dirs().
struct FolderMark {
    std::string notGraded;  // why it could not be graded; empty when it was
    std::string distrust;   // why its journal is not trusted; empty when it is
    const Grade* grade = nullptr;
    std::vector<std::size_t> sameWork;  // the other folders of dirs() with the same work
};

class WorksheetGrading {
public:
    WorksheetGrading();
    ~WorksheetGrading();

    // Reads the worksheet and finds each participant's work in
    // `submissions`; false after telling `err`, with the exit code set.
    bool open(const std::string& sheetFile, const std::string& submissions, std::ostream& err, int& code);
    // The folders to grade, one for each participant whose work was found.
    const std::vector<std::string>& dirs() const { return dirs_; }
    // Fills the worksheet from the marks of dirs(), in their order, and writes
    // it to `output` (replaced whole) or, when that is empty, to `out`; tells
    // on `err` what the teacher should know. Returns the exit code.
    int finish(const Task& task, const std::vector<FolderMark>& marks, const std::string& output,
               std::ostream& out, std::ostream& err);

private:
    struct Row {
        WorksheetStudent student;
        std::optional<HandIn> work;
        int dir = -1;     // in dirs_
        int sameAs = -1;  // the earlier row of the same participant's number
    };
    Worksheet sheet_;
    std::string sheetFile_;
    std::unique_ptr<HandIns> handIns_;
    std::vector<Row> rows_;
    std::vector<std::string> dirs_;
    std::vector<std::string> unclaimed_;  // numbers of work the worksheet has no row for
};

// The help of the worksheet's form of grade, after grade's own.
std::string WorksheetHelp();

}  // namespace tarvin
