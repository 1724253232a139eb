// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/GradeReport.h"

#include "tools/JournalChain.h"
#include "tools/Printable.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// A CSV field, in double quotes when it holds the separator, a quote, a line
// break, or a blank at an end (which a spreadsheet would drop).
std::string csv(const std::string& field, char separator) {
    // A separator counts only when it is this table's own: with ';' the field "a,b" stays bare,
    // with ',' it is quoted. An empty field is never quoted, and the check for empty must come
    // before front() and back().
    const bool quote = field.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) return field;
    std::string out = "\"";
    // Each inner quote is written twice, so a"b comes out as "a""b".
    for (const char c : field) out.append(c == '"' ? 2 : 1, c);
    return out + "\"";
}

}  // namespace

// Goes to the stream once, before WriteReport, since the byte-order mark has to be the first bytes
// of the table. The plain text form has no head.
void WriteReportHead(std::ostream& out, const ReportForm& form) {
    if (!form.table) return;
    // The byte-order mark tells a spreadsheet the table is UTF-8; without it
    // Excel and a double click in LibreOffice read the Cyrillic as Windows-1251.
    const std::string sep(1, form.separator);
    // The columns here and their order must match the rows of WriteReport, the student column
    // under the same form.roster test.
    out << "\xEF\xBB\xBF" << Txt(Tx::tr("folder")) << sep
        << (form.roster ? Txt(Tx::tr("student")) + sep : std::string()) << Txt(Tx::tr("status")) << sep
        << Txt(Tx::tr("points")) << sep << Txt(Tx::tr("max")) << sep << Txt(Tx::tr("failed")) << "\r\n";
}

// Returns how many folders were not graded. `dirs`, `grading.folders` and `grading.same` are read
// by one index with no size check, so they must run parallel. The misses point at expectations, so
// the task they were graded against must still be alive.
std::size_t WriteReport(std::ostream& out, const ReportForm& form, const Task& task,
                        const std::vector<std::string>& dirs, const GradedClass& grading) {
    const std::string sep(1, form.separator);
    std::size_t ungraded = 0;
    for (std::size_t n = 0; n < dirs.size(); ++n) {
        const std::string& dir = dirs[n];
        const GradedFolder& f = grading.folders[n];
        const bool graded = f.notGraded.empty();
        const bool trusted = f.trusted;
        const Grade& g = f.g;
        if (!graded) ++ungraded;
        std::vector<std::string> told;
        if (!graded) told.push_back(Txt(Tx::tr("not graded: %1").arg(q(f.notGraded))));
        if (graded && !trusted) told.push_back(Txt(Tx::tr("journal not trusted: %1").arg(q(f.problem))));
        if (graded && !f.notOwn.empty())
            told.push_back(Txt(Tx::tr("journal not the folder's own: %1").arg(q(f.notOwn))));
        else if (graded && !f.owner.empty())
            told.push_back(f.owner);
        if (!grading.same[n].empty()) told.push_back(SameWorkText(dirs, grading.same[n]));
        if (form.table) {
            std::string failed = graded ? std::string() : f.notGraded;
            // For an ungraded folder told[0] is the "not graded" line; it is skipped because the
            // status column says so and `failed` already starts with the bare reason.
            for (std::size_t k = graded ? 0 : 1; k < told.size(); ++k)
                failed.append(failed.empty() ? "" : " / ").append(told[k]);
            for (const Miss& m : g.missed)
                failed.append(failed.empty() ? "" : " / ").append(m.expectation->text);
            // Printable runs before csv, so the quoting is decided on the text that is really
            // written.
            out << csv(Printable(dir), form.separator) << sep
                << (form.roster ? csv(Printable(f.student), form.separator) + sep : std::string())
                << (graded ? Txt(Tx::tr("graded")) : Txt(Tx::tr("not graded"))) << sep << g.points << sep
                << task.max << sep << csv(Printable(failed), form.separator) << "\r\n";
            continue;
        }
        // One arg call fills all three places in a single pass, so a folder named "%2" is not
        // itself replaced.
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
    return ungraded;
}

}  // namespace tarvin
