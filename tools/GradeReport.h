// SPDX-License-Identifier: GPL-3.0-or-later
// The report of `tarvin-store grade`: for each folder its points, what is
// told of its journal and of its work, and each lost expectation with what
// the folder holds instead; or, with --csv, one row a folder of a class table.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tools/FolderGrader.h"

namespace tarvin {

struct ReportForm {
    bool table = false;    // --csv
    char separator = ';';  // of the table's fields
    bool roster = false;   // --class: the table has a column of the students
};

// The table's head, its byte-order mark first; nothing for the report.
void WriteReportHead(std::ostream& out, const ReportForm& form);

// The folders of `dirs` as `grading` found them, in their order; returns how
// many were not graded.
std::size_t WriteReport(std::ostream& out, const ReportForm& form, const Task& task,
                        const std::vector<std::string>& dirs, const GradedClass& grading);

}  // namespace tarvin
