// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TaskCheck.h"

#include <algorithm>
#include <map>
#include <optional>

#include "store/Cp1251.h"
#include "store/JournalLine.h"
#include "tools/Tokens.h"
#include "tools/Tr.h"

namespace tarvin {

// Warns about task lines that cannot be met, by holding the names and journal claims of an already
// parsed task against known stores and a fixed table of journal acts. KnownNames is filled first,
// one add() per store, and the sets grow into a union. CheckTask() then builds a Checker for a
// single run: its constructor gathers the names the task itself expects made, run() pairs
// expectations with their source lines by number and splits each such line into tokens again, and
// check() sends it to name() or journal(). The tokens are needed because a warning carries the
// column of the token it is about.
void KnownNames::add(const Store& s) {
    // Set even when the store turns out to hold no names, so that an empty model still makes
    // name() check and warn.
    any = true;
    for (int i = 1; i <= MaxSubjects; ++i)
        if (!s.Subject(i).Name.empty()) subjects.insert(s.Subject(i).Name.text());
    for (int j = 1; j <= MaxObjects; ++j)
        if (!s.Object(j).Name.empty()) objects.insert(s.Object(j).Name.text());
}

namespace {

// Who writes a journal line. A writer that is neither the administrator nor the program counts as
// a subject in journal().
enum class Who { Program, Administrator, Subject };

// The acts each writer's journal lines can name, and the verdicts and the
// rules each act's line can tell, as the program writes them.
struct ActRule {
    Act act;
    std::vector<Who> by;
    std::vector<Verdict> verdicts;
    // Empty when the act's line names no rule; a rule given as reason for such an act is then told
    // in a wording of its own.
    std::vector<std::string> rules;  // of ReasonKeys()
};

// The table journal() judges a line by. An act without a row here is passed over without a warning
// and is missing from the lists actsOf() makes, so a new act needs a row to be checked. As a
// worked case, an Execute line with the reason "level" is warned about, since its row has only
// "matrix" and "categories".
const std::vector<ActRule>& ActRules() {
    using enum Who;
    using enum Verdict;
    static const std::vector<ActRule> rules = {
        {Act::Start, {Program}, {Done, Failed}, {}},
        {Act::Save, {Program}, {Done, Failed}, {}},
        {Act::Login, {Administrator, Subject}, {Granted, Refused}, {}},
        {Act::Read, {Subject}, {Granted, Refused}, {"level", "matrix", "categories"}},
        {Act::Write, {Subject}, {Granted, Refused}, {"level", "matrix", "categories"}},
        {Act::Modify, {Subject}, {Granted, Refused}, {"level", "matrix", "categories"}},
        // No level rule bears on an execute request.
        {Act::Execute, {Subject}, {Granted, Refused}, {"matrix", "categories"}},
        {Act::Control, {Subject}, {Granted, Refused}, {"matrix", "categories"}},
        {Act::CreateObject, {Administrator, Subject}, {Granted, Refused, Done}, {"level", "categories"}},
        {Act::ReplaceObject, {Administrator}, {Done}, {"level"}},
        {Act::DeleteObject, {Administrator, Subject}, {Granted, Refused, Done}, {}},
        {Act::CreateSubject, {Administrator}, {Done, Refused}, {"level"}},
        {Act::ReplaceSubject, {Administrator}, {Done}, {"level"}},
        {Act::DeleteSubject, {Administrator}, {Done}, {}},
        {Act::Rights, {Administrator}, {Done}, {}},
        {Act::Pass, {Subject}, {Done}, {}},
        {Act::Withdraw, {Subject}, {Done}, {}},
        {Act::Release, {Subject}, {Done, Refused}, {}},
        {Act::Level, {Subject}, {Granted, Refused}, {"level"}},
        {Act::Predict, {Subject}, {Right, Wrong}, {"level"}},
    };
    return rules;
}

// Follows the order of JournalVerdicts(), not that of the argument, so the same set reads the same
// way in each message.
std::string keysOf(const std::vector<Verdict>& verdicts) {
    std::string out;
    for (const VerdictWords& w : JournalVerdicts())
        if (std::find(verdicts.begin(), verdicts.end(), w.verdict) != verdicts.end())
            out.append(out.empty() ? "" : ", ").append(w.key);
    return out;
}

// Goes through both tables: ActRules() tells which acts the writer has and sets their order,
// JournalActs() gives the key to show.
std::string actsOf(Who who) {
    std::string out;
    for (const ActRule& r : ActRules())
        if (std::find(r.by.begin(), r.by.end(), who) != r.by.end())
            for (const ActWords& w : JournalActs())
                if (w.act == r.act) out.append(out.empty() ? "" : ", ").append(w.key);
    return out;
}

// Serves one run over one task. It keeps references to the task and the known names, so both must
// outlive it, while line_ and tokens_ describe just the line being checked at the moment.
class Checker {
public:
    Checker(const Task& task, const KnownNames& known, KnownFrom from)
        : task_(task), known_(known), from_(from) {
        // What the task itself expects made, a student can make: a folder
        // without it has not done the step, which its grade tells.
        for (const Expectation& e : task_.expectations) {
            // Only these two kinds add a name; being mentioned in a rights or journal line does
            // not make a name one that a student is expected to create.
            if (e.kind == Expectation::Kind::Subject) made_.subjects.insert(e.name);
            if (e.kind == Expectation::Kind::Object) made_.objects.insert(e.name);
        }
    }

    std::vector<TaskWarning> run(const std::string& text) {
        std::map<int, const Expectation*> byLine;
        // Should two expectations carry the same line number, the later one replaces the earlier
        // here and is the one checked.
        for (const Expectation& e : task_.expectations) byLine[e.line] = &e;
        ForEachLine(text, [&](int n, std::string_view line) {
            const auto it = byLine.find(n);
            if (it == byLine.end()) return;
            line_ = line;
            // Tokenize() appends, so tokens left from the previous line would shift the positions
            // check() counts on.
            tokens_.clear();
            std::string why;
            // A line that does not split into tokens is left without a warning; the reason in
            // `why` is dropped.
            if (!Tokenize(line, tokens_, why)) return;
            check(n, *it->second);
        });
        // Moves the member out, which is why a Checker is good for one run only.
        return std::move(warnings_);
    }

private:
    const Task& task_;
    const KnownNames& known_;
    const KnownFrom from_;
    KnownNames made_;
    std::string_view line_;
    std::vector<Token> tokens_;
    std::vector<TaskWarning> warnings_;

    // Turns a token's byte offset into a 1-based count of characters. In the line "Да" x, the x
    // begins at byte 7, since each Cyrillic letter takes two bytes, and the result is 6. An
    // undecodable byte is stepped over by hand and counts as one character. An index past the last
    // token gives column 1.
    int column(std::size_t i) const {
        if (i >= tokens_.size()) return 1;
        int c = 1;
        for (std::size_t at = 0; at < tokens_[i].begin; ++c)
            if (!cp1251::nextUtf8(line_, at)) ++at;
        return c;
    }
    void warn(int line, std::size_t i, std::string text) {
        warnings_.push_back({line, column(i), std::move(text)});
    }
    bool quoted(std::size_t i) const { return i < tokens_.size() && tokens_[i].quoted; }
    // A quoted token never matches, so an object named "parent" is not taken for the keyword.
    bool word(std::size_t i, std::string_view w) const {
        return i < tokens_.size() && !tokens_[i].quoted && tokens_[i].text == w;
    }
    // Gives tokens_.size() when the word is absent. Callers may still add 1 to it, as quoted() and
    // column() check the range.
    std::size_t find(std::size_t from, std::string_view w) const {
        while (from < tokens_.size() && !word(from, w)) ++from;
        return from;
    }

    // t[i], a name, as a subject or an object that must be there.
    void name(int line, std::size_t i, bool object) {
        // A missing or unquoted token is let through, so callers can pass a fixed position without
        // first testing what stands there.
        if (!quoted(i) || !known_.any) return;
        const std::string& n = tokens_[i].text;
        const std::set<std::string>& in = object ? known_.objects : known_.subjects;
        const std::set<std::string>& made = object ? made_.objects : made_.subjects;
        if (in.count(n) || made.count(n)) return;
        // The test is the same for both sources; `from_` picks only the wording.
        if (from_ == KnownFrom::Folders)
            warn(line, i,
                 Txt(q(object ? Txt(Tx::tr("no folder holds an object named %1: the line cannot be met"))
                              : Txt(Tx::tr("no folder holds a subject named %1: the line cannot be met")))
                         .arg(q(QuoteName(n)))));
        else
            warn(line, i,
                 Txt(q(object ? Txt(Tx::tr("the model holds no object named %1, and no line of the task "
                                           "expects one made"))
                              : Txt(Tx::tr("the model holds no subject named %1, and no line of the task "
                                           "expects one made")))
                         .arg(q(QuoteName(n)))));
    }

    void check(int n, const Expectation& e) {
        using K = Expectation::Kind;
        // Token 0 is "expect" and the kind follows it, or follows "no". For expect subject "A" the
        // name is at 2, for expect no subject "A" at 3.
        const std::size_t kind = word(1, "no") ? 2 : 1;
        const std::size_t at = kind + 1;  // the first word after the kind
        switch (e.kind) {
            case K::Subject:
                name(n, at, false);
                break;
            case K::Object:
                name(n, at, true);
                // The search starts after the object's own name. Without a parent clause p + 1
                // lies past the end and nothing is checked.
                if (const std::size_t p = find(at + 1, "parent"); quoted(p + 1)) name(n, p + 1, true);
                break;
            case K::Rights:
                name(n, at, false);
                name(n, at + 1, true);
                break;
            case K::Grantor:
                name(n, at, false);
                name(n, at + 1, true);
                // The grantor's name stands four tokens after the subject's; the two tokens
                // between the object and the grantor are not names to look up here.
                name(n, at + 4, false);
                break;
            case K::Prediction:
                name(n, at, false);
                name(n, at + 2, true);
                break;
            case K::Predictions:
                name(n, at, false);
                break;
            case K::Journal:
                journal(n, e, at);
                break;
            default:  // what is not there is met by any folder without it
                break;
        }
    }

    // Takes the line from left to right: writer, act, name, verdict, reason. `next` moves along
    // the tokens so that a warning lands on the word at fault. With a subject writer at 2 the act
    // is at 3, a name at 4 and the verdict at 5, or at 4 when no name is given.
    void journal(int n, const Expectation& e, std::size_t at) {
        const Who who = e.who == AdministratorWho ? Who::Administrator
                        : e.who == ProgramWho     ? Who::Program
                                                  : Who::Subject;
        if (who == Who::Subject) name(n, at, false);
        // The task's spelling of an act is matched on `word`, while messages show `key`.
        const auto act = std::find_if(JournalActs().begin(), JournalActs().end(),
                                      [&](const ActWords& w) { return e.act == w.word; });
        if (act == JournalActs().end()) return;
        const auto rule = std::find_if(ActRules().begin(), ActRules().end(),
                                       [&](const ActRule& r) { return r.act == act->act; });
        if (rule == ActRules().end()) return;
        const std::size_t actAt = at + 1;
        if (std::find(rule->by.begin(), rule->by.end(), who) == rule->by.end()) {
            const QString text =
                who == Who::Program ? Tx::tr("the program writes no %1 line: its lines are %2")
                : who == Who::Administrator
                    ? Tx::tr("the administrator writes no %1 line: the administrator's lines are %2")
                    : Tx::tr("a subject writes no %1 line: a subject's lines are %2");
            warn(n, actAt, Txt(text.arg(q(act->key), q(actsOf(who)))));
            // Stops here, because the act's verdicts and rules say nothing useful once the writer
            // cannot write such a line at all.
            return;
        }
        std::size_t next = actAt + 1;
        if (quoted(next)) {
            // An object, but for a subject's login and the administrator's
            // acts on subjects, which name a subject.
            const bool subject = act->act == Act::Login || act->act == Act::CreateSubject ||
                                 act->act == Act::ReplaceSubject || act->act == Act::DeleteSubject;
            // A subject that a class deletes or an object it creates need be in no store.
            const bool gone = act->act == Act::DeleteSubject || act->act == Act::DeleteObject ||
                              act->act == Act::CreateSubject || act->act == Act::CreateObject;
            if (!gone) name(n, next, !subject);
            // Stepped over even when the name was not looked up, or the verdict warning would
            // point at the name.
            ++next;
        }
        if (e.verdict) {
            const auto v = std::find_if(JournalVerdicts().begin(), JournalVerdicts().end(),
                                        [&](const VerdictWords& w) { return *e.verdict == w.word; });
            // A verdict word not found in JournalVerdicts() gets no warning.
            if (v != JournalVerdicts().end() &&
                std::find(rule->verdicts.begin(), rule->verdicts.end(), v->verdict) == rule->verdicts.end())
                warn(n, next,
                     Txt(Tx::tr("no %1 line is %2: its verdict is one of %3")
                             .arg(q(act->key), q(v->key), q(keysOf(rule->verdicts)))));
        }
        // A reason that begins with a double quote is not compared with the rule names.
        if (e.because && (*e.because)[0] != '"' &&
            std::find(rule->rules.begin(), rule->rules.end(), *e.because) == rule->rules.end()) {
            // Finds the unquoted keyword after the act, so an object named "because" cannot draw
            // the column to itself; the rule is the token after it.
            const std::size_t b = find(actAt, "because") + 1;
            warn(n, b,
                 Txt(rule->rules.empty() ? Tx::tr("no %1 line names a rule as its reason, %2 or another")
                                               .arg(q(act->key), q(*e.because))
                                         : Tx::tr("no %1 line names the %2 rule as its reason")
                                               .arg(q(act->key), q(*e.because))));
        }
    }
};

}  // namespace

// `text` must be the text the task was parsed from, since lines are matched by number alone.
// Warnings come in line order, and within a line in the order the checks are made.
std::vector<TaskWarning> CheckTask(const Task& task, const std::string& text, const KnownNames& known,
                                   KnownFrom from) {
    return Checker(task, known, from).run(text);
}

}  // namespace tarvin
