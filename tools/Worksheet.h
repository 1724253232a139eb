// SPDX-License-Identifier: GPL-3.0-or-later
// Moodle's offline grading worksheet: the CSV file an assignment hands the
// teacher ("Download grading worksheet") and takes back ("Upload grading
// worksheet"). One row a participant, under a header row whose names are in
// the site's language:
//
//   Identifier      Идентификатор                 "Participant 123456", "Участник123456"
//   Full name       Полное имя
//   Email address   Адрес электронной почты
//   Status          Статус
//   Grade           Оценка                        what is filled in
//   Maximum Grade   Максимальная оценка           "100.00", "100,00"
//   Grade can be changed  Оценка может быть изменена   Yes / No, Да / Нет
//   Last modified (submission)  Последнее изменение (ответ)
//   Last modified (grade)       Последнее изменение (оценка)
//   Feedback comments  Отзыв в виде комментария   what is filled in (HTML)
//
// The file is read as it stands and written back byte for byte but for the
// two fields filled in: its byte-order mark, its separator, its quoting, its
// line ends and the order of its rows and columns stay.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvin {

struct WorksheetField {
    std::size_t begin = 0, end = 0;  // its bytes in the file, quotes included
    std::string value;               // unquoted
    bool quoted = false;
};

struct WorksheetRow {
    int line = 0;  // of its first byte, 1-based
    std::vector<WorksheetField> fields;
};

// The columns the tool reads or fills, by the index of their field; -1 where
// the header has no such column.
struct WorksheetColumns {
    int identifier = -1, fullName = -1, grade = -1, maxGrade = -1, canChange = -1, feedback = -1;
};

struct Worksheet {
    std::string bytes;  // the file whole
    bool bom = false;
    char separator = ',';
    std::vector<WorksheetRow> rows;  // the header first
    WorksheetColumns columns;
    // How the file quotes: every header field in quotes, or fields with a
    // blank in them (as PHP's fputcsv does); a filled field follows suit.
    bool quotesAll = false, quotesBlanks = false;
};

enum class WorksheetProblem {
    None,
    NotUtf8,       // the bytes are not UTF-8: `line`
    UnendedQuote,  // a quoted field runs to the end of the file: `line`
    NoIdentifier,  // no header names Identifier (in either language)
    NoGrade,       // no header names Grade
};

struct WorksheetRead {
    WorksheetProblem problem = WorksheetProblem::None;
    int line = 0;
    Worksheet sheet;
};

// Reads the worksheet's bytes. The separator is the first of ',', ';' and
// tab that parts the header into a field named Identifier.
WorksheetRead ReadWorksheet(std::string bytes);

// A participant's row.
struct WorksheetStudent {
    std::size_t row = 0;  // in Worksheet::rows
    std::string id;       // the participant's number, the digits that end Identifier
    std::string identifier, fullName, maxGrade;
    bool canChange = true;     // "Grade can be changed" says neither No nor Нет
    bool hasGrade = false;     // the row reaches the Grade column
    bool hasFeedback = false;  // and the Feedback comments column
};

// Every row after the header whose Identifier ends in a number, in order.
std::vector<WorksheetStudent> WorksheetStudents(const Worksheet& sheet);

// The Grade of `points` out of `max` as Moodle takes it back: scaled to the
// row's Maximum Grade and written as Moodle writes that (its decimals and its
// decimal mark, "84,62" beside "100,00"), rounded half up. Without a Maximum
// Grade column (`maxGrade` null) the points themselves. Nothing when the
// Maximum Grade is not a number (a scale grades in words).
std::optional<std::string> WorksheetGrade(long long points, long long max, const std::string* maxGrade);

// Feedback lines as Moodle keeps a comment: HTML, the text escaped, a line
// each.
std::string WorksheetFeedback(const std::vector<std::string>& lines);

// What is written into a row's Grade and Feedback comments fields; a field
// left empty here stays as it was.
struct WorksheetFill {
    std::size_t row = 0;
    std::optional<std::string> grade, feedback;
};

// The worksheet's bytes with those fields replaced, each quoted as the file
// quotes its fields (and wherever its text needs it).
std::string FilledWorksheet(const Worksheet& sheet, const std::vector<WorksheetFill>& fills);

}  // namespace tarvin
