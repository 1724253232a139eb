// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Quiz.h"

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "store/Cp1251.h"
#include "store/Entries.h"
#include "store/Words.h"
#include "tools/Tokens.h"
#include "tools/Tr.h"

namespace tarvin {

RequestResult AnswerOf(const Store& s, int sub, int level, int obj, RequestKind kind) {
    Store copy = s;
    copy.Subject(sub).TekLev = level;
    return AccessRequest(copy, kind, sub, obj);
}

namespace {

constexpr std::array<RequestKind, 4> Requests{RequestKind::Read, RequestKind::Write, RequestKind::Modify,
                                              RequestKind::Execute};

// A number below `n` from the generator. The standard's distributions differ
// from one library to the next; this draw, by rejection so that each number
// is as likely, gives the same quiz for a seed wherever the tool is built.
std::size_t draw(std::mt19937_64& rng, std::size_t n) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t span = n;
    const std::uint64_t limit = top - top % span;
    for (;;)
        if (const std::uint64_t x = rng(); x < limit) return static_cast<std::size_t>(x % span);
}

// The group of a result: the bits of the tests that refused it, 0 for a grant.
unsigned keyOf(const RefusalSet& tests) {
    unsigned key = 0;
    for (std::size_t i = 0; i < RefusalTests.size(); ++i)
        if (tests.has(RefusalTests[i])) key |= 1u << i;
    return key;
}

RefusalSet testsOfKey(unsigned key) {
    RefusalSet tests;
    for (std::size_t i = 0; i < RefusalTests.size(); ++i)
        if ((key & (1u << i)) != 0) tests.set(RefusalTests[i]);
    return tests;
}

void addKinds(QuizKinds& kinds, unsigned key) {
    if (key == 0) kinds.grant = true;
    for (const RefusalTest t : testsOfKey(key).tests()) kinds.tests.set(t);
}

// How many kinds of answer a group brings that `held` lacks.
int gain(const QuizKinds& held, unsigned key) {
    if (key == 0) return held.grant ? 0 : 1;
    int n = 0;
    for (const RefusalTest t : testsOfKey(key).tests()) n += held.tests.has(t) ? 0 : 1;
    return n;
}

// The share of the questions drawn after the first ones that ask of a right
// the subject holds, while there are such.
constexpr std::size_t HeldRightShare = 3, HeldRightOutOf = 4;

bool lacksRight(unsigned key) { return testsOfKey(key).has(RefusalTest::Matrix); }

int popcount(unsigned key) {
    int n = 0;
    for (; key != 0; key &= key - 1) ++n;
    return n;
}

// The slots a request can name: a live slot, the first of its name (a
// namesake behind it could not be told apart in a question), and for an
// object no subject's name, as the workspace's choice box leaves those out.
std::vector<int> askableSubjects(const Store& s) {
    std::vector<int> out;
    for (int sub = 1; sub <= MaxSubjects; ++sub) {
        const std::string name = s.Subject(sub).Name.text();
        if (!name.empty() && FindSubject(s, name) == sub) out.push_back(sub);
    }
    return out;
}

std::vector<int> askableObjects(const Store& s) {
    std::vector<int> out;
    for (int obj = 1; obj <= MaxObjects; ++obj) {
        const std::string name = s.Object(obj).Name.text();
        if (!name.empty() && FindObject(s, name) == obj && FindSubject(s, name) == 0) out.push_back(obj);
    }
    return out;
}

}  // namespace

Quiz MakeQuiz(const Store& s, int count, std::uint64_t seed) {
    std::vector<QuizQuestion> all;
    const std::vector<int> objects = askableObjects(s);
    for (const int sub : askableSubjects(s)) {
        // A current level from 1 up to the clearance, as the subject may set
        // it; a clearance out of 1..4 (a damaged record) bounds it to those.
        const int top = std::clamp<int>(s.Subject(sub).BaseLev, 1, 4);
        for (int level = 1; level <= top; ++level)
            for (const int obj : objects)
                for (const RequestKind kind : Requests)
                    all.push_back({sub, level, obj, kind, AnswerOf(s, sub, level, obj, kind)});
    }

    Quiz quiz;
    quiz.asked = count;
    quiz.candidates = all.size();
    std::map<unsigned, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < all.size(); ++i) groups[keyOf(RefusedBy(all[i].result))].push_back(i);
    for (const auto& [key, members] : groups) addKinds(quiz.possible, key);

    // The groups a question is first taken from: each next the one that brings
    // the most kinds of answer not held yet, then one where the subject holds
    // the right, then the one of fewer tests; until every kind is held.
    std::vector<unsigned> left;
    for (const auto& [key, members] : groups) left.push_back(key);
    std::vector<unsigned> order;
    QuizKinds held;
    while (!left.empty()) {
        const auto best = std::min_element(left.begin(), left.end(), [&](unsigned a, unsigned b) {
            if (gain(held, a) != gain(held, b)) return gain(held, a) > gain(held, b);
            if (lacksRight(a) != lacksRight(b)) return lacksRight(b);
            if (popcount(a) != popcount(b)) return popcount(a) < popcount(b);
            return a < b;
        });
        if (gain(held, *best) == 0) break;
        addKinds(held, *best);
        order.push_back(*best);
        left.erase(best);
    }

    std::mt19937_64 rng(seed);
    std::vector<std::size_t> picked;
    const std::size_t want = std::min(count > 0 ? static_cast<std::size_t>(count) : 0, all.size());
    std::vector<bool> taken(all.size(), false);
    // A subject, an object and a request asked once already, at another
    // current level, is asked again only when no other is left.
    std::set<std::tuple<int, int, RequestKind>> asked;
    const auto triple = [&](std::size_t i) { return std::tuple{all[i].sub, all[i].obj, all[i].kind}; };
    // One of `pool` not taken: of the requests on a right the subject holds
    // (the refusals worth asking are the levels' and the categories', not the
    // empty cell's) HeldRightShare in HeldRightOutOf draws while there are any.
    const auto pick = [&](const std::vector<std::size_t>& pool) {
        std::vector<std::size_t> onHeld, lacking;
        for (const bool fresh : {true, false}) {
            for (const std::size_t i : pool)
                if (!taken[i] && (!fresh || !asked.count(triple(i))))
                    (RefusedBy(all[i].result).has(RefusalTest::Matrix) ? lacking : onHeld).push_back(i);
            if (!onHeld.empty() || !lacking.empty()) break;
        }
        if (onHeld.empty() && lacking.empty()) return false;
        const bool ofHeld =
            lacking.empty() || (!onHeld.empty() && draw(rng, HeldRightOutOf) < HeldRightShare);
        const std::vector<std::size_t>& from = ofHeld ? onHeld : lacking;
        const std::size_t chosen = from[draw(rng, from.size())];
        taken[chosen] = true;
        asked.insert(triple(chosen));
        picked.push_back(chosen);
        return true;
    };
    // First one of each of those groups, so that every kind of answer comes
    // up as soon as the count allows; then any, by weight, so that the
    // quizzes of two seeds differ in their make-up too.
    for (const unsigned key : order)
        if (picked.size() < want) pick(groups[key]);
    std::vector<std::size_t> every(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) every[i] = i;
    while (picked.size() < want && pick(every)) {
    }
    // The turns put the kinds in a fixed order; the questions are shuffled so
    // that a place in the quiz tells nothing of its answer.
    for (std::size_t i = picked.size(); i > 1; --i) std::swap(picked[i - 1], picked[draw(rng, i)]);
    for (const std::size_t i : picked) {
        quiz.questions.push_back(all[i]);
        addKinds(quiz.included, keyOf(RefusedBy(all[i].result)));
    }
    return quiz;
}

namespace {

// A whole number of decimal digits alone, at most `max`.
bool wholeNumber(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

}  // namespace

std::string ReadQuizCount(const std::string& text, int& count) {
    std::uint64_t v = 0;
    if (!wholeNumber(text, QuizMaxCount, v) || v < 1)
        return Txt(Tx::tr("--count '%1': the number of questions is a whole number from 1 to %2")
                       .arg(q(text), QString::number(QuizMaxCount)));
    count = static_cast<int>(v);
    return {};
}

std::string ReadQuizSeed(const std::string& text, std::uint64_t& seed) {
    if (!wholeNumber(text, std::numeric_limits<std::uint64_t>::max(), seed))
        return Txt(Tx::tr("--seed '%1': the seed is a whole number from 0 to %2")
                       .arg(q(text), QString::number(std::numeric_limits<std::uint64_t>::max())));
    return {};
}

namespace {

QString requestWords(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return Tx::tr("read", "a request");
        case RequestKind::Write:
            return Tx::tr("write", "a request");
        case RequestKind::Modify:
            return Tx::tr("modify", "a request");
        case RequestKind::Execute:
            return Tx::tr("execute", "a request");
    }
    return {};
}

// The test's name, as the prediction window names it.
QString testWords(RefusalTest t) {
    switch (t) {
        case RefusalTest::Matrix:
            return Tx::tr("the right in the access matrix", "a test");
        case RefusalTest::Categories:
            return Tx::tr("categories", "a test");
        case RefusalTest::BaseLevel:
            return Tx::tr("base level", "a test");
        case RefusalTest::CurrentLevel:
            return Tx::tr("current level", "a test");
        case RefusalTest::FullList:
            return Tx::tr("full list of current accesses", "a test");
    }
    return {};
}

std::string levelText(std::int32_t level) {
    return std::to_string(level).append(" (").append(LevelWords(level)) + ")";
}

// A question as its lines, for either page.
struct Shown {
    std::string subject, level, object, rights, request;
    std::string namesake;              // when another object bears the object's name
    std::vector<std::string> choices;  // the tests the request can be refused by
    std::string verdict;               // with answers
    std::vector<std::string> reasons;  // the monitor's words for its answer
};

Shown show(const Store& s, const QuizQuestion& question) {
    const TSubjectRec& u = s.Subject(question.sub);
    const TObjectRec& o = s.Object(question.obj);
    Shown out;
    out.subject =
        Txt(Tx::tr("Subject %1: base level %2, categories: %3.")
                .arg(q(QuoteName(u.Name.text())), q(levelText(u.BaseLev)), q(CategoryWords(u.cats()))));
    out.level = Txt(Tx::tr("Its current level: %1.").arg(q(levelText(question.level))));
    out.object = Txt(Tx::tr("Object %1: level %2, categories: %3.")
                         .arg(q(QuoteName(o.Name.text())), q(levelText(o.Lev)), q(CategoryWords(o.cats()))));
    for (int other = 1; other <= MaxObjects; ++other)
        if (other != question.obj && !s.Object(other).Name.empty() &&
            s.Object(other).Name.equals(o.Name.text())) {
            out.namesake =
                Txt(Tx::tr("Another object bears this name too (slot %1): the request names the first "
                           "of them, slot %2.")
                        .arg(QString::number(other), QString::number(question.obj)));
            break;
        }
    const std::string held = RightLetters(CellRights(s, question.obj, question.sub));
    out.rights = Txt(Tx::tr("Rights of the subject on the object in the matrix: %1.")
                         .arg(held.empty() ? Tx::tr("none") : q(held)));
    out.request = Txt(Tx::tr("Request: %1.").arg(requestWords(question.kind)));
    for (const RefusalTest t : TestsOf(question.kind))
        if (std::find(QuizTests.begin(), QuizTests.end(), t) != QuizTests.end())
            out.choices.push_back(Txt(testWords(t)));
    const RequestResult& r = question.result;
    if (r.granted) {
        out.verdict = Txt(Tx::tr("granted"));
    } else {
        QString tests;
        for (const RefusalTest t : RefusedBy(r).tests())
            tests += (tests.isEmpty() ? QString() : QStringLiteral(", ")) + testWords(t);
        out.verdict = Txt(Tx::tr("refused by: %1").arg(tests));
    }
    out.reasons = RequestReasons(r);
    return out;
}

std::string heading(const QuizPage& page) {
    const QString title =
        Tx::tr("Quiz on the model in %1 (seed %2)").arg(q(Printable(page.dir)), QString::number(page.seed));
    return Txt(page.answers ? Tx::tr("%1: answers").arg(title) : title);
}

std::string countLine(const Quiz& quiz) {
    return Txt(Tx::tr("Questions: %1").arg(QString::number(static_cast<qulonglong>(quiz.questions.size()))));
}

// Three lines: what to do, the letters of the rights, and the order of the
// tests, which decides which of them a refusal names.
std::array<std::string, 3> intro() {
    return {
        Txt(Tx::tr("For each request tell whether the security monitor grants it and, when it refuses it, "
                   "which tests refuse it.")),
        Txt(Tx::tr("Rights in the matrix: r read, e execute, w write, a modify, c control.")),
        Txt(Tx::tr("A read or a write that the matrix right or the categories refuse runs no level test, so "
                   "its refusal names no level; a modify runs the current-level test in any case; an execute "
                   "has no level test."))};
}

std::string kindList(const QuizKinds& kinds) {
    QString out;
    const auto add = [&out](const QString& word) {
        out += (out.isEmpty() ? QString() : QStringLiteral(", ")) + word;
    };
    if (kinds.grant) add(Tx::tr("a grant"));
    for (const RefusalTest t : kinds.tests.tests()) add(Tx::tr("a refusal by %1").arg(testWords(t)));
    return Txt(out);
}

// The kinds `of` holds that `in` lacks.
QuizKinds lacking(const QuizKinds& of, const QuizKinds& in) {
    QuizKinds out;
    out.grant = of.grant && !in.grant;
    for (const RefusalTest t : of.tests.tests()) out.tests.set(t, !in.tests.has(t));
    return out;
}

bool none(const QuizKinds& k) { return !k.grant && k.tests.empty(); }

}  // namespace

std::vector<std::string> QuizNotes(const Quiz& quiz) {
    const int count = quiz.asked;
    std::vector<std::string> notes;
    QuizKinds every;
    every.grant = true;
    for (const RefusalTest t : QuizTests) every.tests.set(t);
    if (const QuizKinds absent = lacking(every, quiz.possible); !none(absent))
        notes.push_back(Txt(
            Tx::tr("Not in this quiz, since the model gives no such answer: %1.").arg(q(kindList(absent)))));
    if (const QuizKinds cut = lacking(quiz.possible, quiz.included); !none(cut))
        notes.push_back(Txt(Tx::tr("Not in this quiz, for want of questions (--count %1): %2.")
                                .arg(QString::number(count), q(kindList(cut)))));
    if (quiz.questions.size() < static_cast<std::size_t>(count))
        notes.push_back(Txt(Tx::tr("Fewer questions than asked for: the model gives %1 different ones.")
                                .arg(QString::number(static_cast<qulonglong>(quiz.candidates)))));
    return notes;
}

std::string QuizText(const Store& s, const Quiz& quiz, const QuizPage& page) {
    std::ostringstream out;
    out << heading(page) << "\n" << countLine(quiz) << "\n";
    if (!page.answers) out << Txt(Tx::tr("Name:")) << " ______________________________\n";
    out << "\n" << intro()[0] << "\n" << intro()[1] << "\n" << intro()[2] << "\n";
    const QString answerLabel = Tx::tr("Answer:");
    const std::string under(static_cast<std::size_t>(4 + answerLabel.size() + 2), ' ');
    for (std::size_t n = 0; n < quiz.questions.size(); ++n) {
        const Shown shown = show(s, quiz.questions[n]);
        out << "\n"
            << n + 1 << ". " << shown.subject << "\n    " << shown.level << "\n    " << shown.object
            << (shown.namesake.empty() ? "" : "\n    " + shown.namesake) << "\n    " << shown.rights
            << "\n    " << shown.request << "\n    " << Txt(answerLabel) << "  ";
        if (page.answers) {
            out << shown.verdict << "\n";
            for (const std::string& reason : shown.reasons) out << under << reason << "\n";
            continue;
        }
        out << "[ ] " << Txt(Tx::tr("granted")) << "\n"
            << under << "[ ] " << Txt(Tx::tr("refused by:")) << "\n"
            << under << "    ";
        for (std::size_t k = 0; k < shown.choices.size(); ++k)
            out << (k == 0 ? "" : "  ") << "[ ] " << shown.choices[k];
        out << "\n";
    }
    if (page.answers) {
        const std::vector<std::string> notes = QuizNotes(quiz);
        if (!notes.empty()) out << "\n";
        for (const std::string& note : notes) out << note << "\n";
    }
    return out.str();
}

namespace {

// Text for an HTML page: a name comes from outside and may hold any of these.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

const char* const PageStyle = R"(body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  font-size: 11pt; line-height: 1.35; color: #000; background: #fff; max-width: 48em; margin: 2em auto;
  padding: 0 1em; }
h1 { font-size: 15pt; margin: 0 0 0.3em; }
p { margin: 0.15em 0; }
.name .blank { display: inline-block; width: 20em; border-bottom: 1px solid #000; }
.intro { margin: 0.8em 0 1em; }
ol.quiz { padding-left: 1.8em; }
ol.quiz > li { margin-bottom: 1em; break-inside: avoid; page-break-inside: avoid; }
.answer { margin-top: 0.3em; }
.box { display: inline-block; width: 0.8em; height: 0.8em; border: 1px solid #000;
  vertical-align: -0.1em; margin: 0 0.3em 0 0.8em; }
.key { margin-top: 0.3em; padding-left: 0.6em; border-left: 3px solid #000; }
.key ul { margin: 0.1em 0; padding-left: 1.2em; }
.notes { margin-top: 1.5em; font-style: italic; }
@media print {
  body { margin: 0; max-width: none; font-size: 10pt; }
  @page { margin: 15mm; }
}
)";

}  // namespace

std::string QuizHtml(const Store& s, const Quiz& quiz, const QuizPage& page) {
    std::ostringstream out;
    // The page's language, as the tool's texts are in.
    const std::string lang = Txt(Tx::tr("en", "the language of the quiz page"));
    out << "<!DOCTYPE html>\n<html lang=\"" << escaped(lang) << "\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << escaped(heading(page)) << "</title>\n<style>\n"
        << PageStyle << "</style>\n</head>\n<body>\n"
        << "<h1>" << escaped(heading(page)) << "</h1>\n<p>" << escaped(countLine(quiz)) << "</p>\n";
    if (!page.answers)
        out << "<p class=\"name\">" << escaped(Txt(Tx::tr("Name:")))
            << " <span class=\"blank\"></span></p>\n";
    out << "<div class=\"intro\">\n<p>" << escaped(intro()[0]) << "</p>\n<p>" << escaped(intro()[1])
        << "</p>\n<p>" << escaped(intro()[2]) << "</p>\n</div>\n<ol class=\"quiz\">\n";
    for (const QuizQuestion& question : quiz.questions) {
        const Shown shown = show(s, question);
        out << "<li>\n<p>" << escaped(shown.subject) << "</p>\n<p>" << escaped(shown.level) << "</p>\n<p>"
            << escaped(shown.object) << "</p>\n<p>"
            << (shown.namesake.empty() ? "" : escaped(shown.namesake) + "</p>\n<p>") << escaped(shown.rights)
            << "</p>\n<p>" << escaped(shown.request) << "</p>\n";
        if (page.answers) {
            out << "<div class=\"key\">\n<p><strong>" << escaped(Txt(Tx::tr("Answer:"))) << " "
                << escaped(shown.verdict) << "</strong></p>\n";
            if (!shown.reasons.empty()) {
                out << "<ul>\n";
                for (const std::string& reason : shown.reasons) out << "<li>" << escaped(reason) << "</li>\n";
                out << "</ul>\n";
            }
            out << "</div>\n</li>\n";
            continue;
        }
        out << "<p class=\"answer\">" << escaped(Txt(Tx::tr("Answer:"))) << "<span class=\"box\"></span>"
            << escaped(Txt(Tx::tr("granted"))) << "<span class=\"box\"></span>"
            << escaped(Txt(Tx::tr("refused by:")));
        for (const std::string& test : shown.choices) out << "<span class=\"box\"></span>" << escaped(test);
        out << "</p>\n</li>\n";
    }
    out << "</ol>\n";
    if (page.answers) {
        const std::vector<std::string> notes = QuizNotes(quiz);
        if (!notes.empty()) {
            out << "<div class=\"notes\">\n";
            for (const std::string& note : notes) out << "<p>" << escaped(note) << "</p>\n";
            out << "</div>\n";
        }
    }
    out << "</body>\n</html>\n";
    return out.str();
}

}  // namespace tarvin
