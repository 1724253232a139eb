// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store quiz as a teacher uses it: the same quiz for the same seed,
// every answer the one the monitor gives when the request is run in the test,
// every kind of refusal the model can give, the kinds it cannot named, the
// page printable with names escaped, bad options and damaged folders refused.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "store/Cp1251.h"
#include "store/Entries.h"
#include "store/Prediction.h"
#include "store/Store.h"
#include "store/Words.h"
#include "tests/tools/ToolTest.h"
#include "tools/Quiz.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// A model small enough to read, in which every kind of answer occurs: Анна
// holds rights on an object above her clearance (the base level refuses a
// write there), writes below her current level once she has raised it (the
// current level), reads an object of a category she lacks (the categories),
// and modifies with no right (the matrix). The third object's name holds the
// characters an HTML page must escape.
const char* const Model = R"(subject "Анна" level 2 categories military
subject "Борис" level 1 categories none
object "План" level 1 categories military
object "Сводка" level 3 categories military
object "Доклад <&\"> №1" level 2 categories atomic
rights "Анна" "План" rewa
rights "Анна" "Сводка" rw
rights "Анна" "Доклад <&\"> №1" r
rights "Борис" "План" r
)";

// The English names of the tests, as the answers name them.
const std::map<RefusalTest, std::string> TestNames = {
    {RefusalTest::Matrix, "the right in the access matrix"},
    {RefusalTest::Categories, "categories"},
    {RefusalTest::BaseLevel, "base level"},
    {RefusalTest::CurrentLevel, "current level"},
};

// Spelled out here and not taken from the program, so a changed word in the quiz is noticed. There
// is no default case, which lets a compiler warn when a kind of request is added.
const char* requestName(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return "read";
        case RequestKind::Write:
            return "write";
        case RequestKind::Modify:
            return "modify";
        case RequestKind::Execute:
            return "execute";
    }
    // Reached only by a value outside the four kinds; it keeps a return on every path.
    return "?";
}

// The blocks of a text quiz, one for each question, from its number on.
std::vector<std::string> blocks(const std::string& text) {
    // Numbers are looked for in turn from 1, and the first one not found ends the search. The size
    // of the result is therefore the number of questions, as long as their numbering has no gap.
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
        // The newline in front ties the number to the start of a line, so "1. " is not found
        // inside "11. " or in the middle of a sentence.
        const std::string head = std::string("\n").append(std::to_string(n)).append(". ");
        const std::size_t at = text.find(head);
        if (at == std::string::npos) return out;
        // The search begins after the newline that belongs to the head. With the head at 10 and
        // the blank line at 50, the block starts at 11 and is 39 characters long.
        const std::size_t end = text.find("\n\n", at + 1);
        std::string block = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // The last block may have no blank line after it and then ends with the newline of the
        // output; it is dropped so that this block compares like the others.
        if (!block.empty() && block.back() == '\n') block.pop_back();
        out.push_back(block);
    }
}

// Gives the tests two views of one model: the folder the tool works on, and the same folder loaded
// in the test's own process. What the tool prints can then be held against direct calls on the
// same data.
class Quizzes : public StoreTool {
protected:
    // The name serves for both the scenario file and the folder, so a test that needs several
    // models must give each its own.
    fs::path model(const std::string& text = Model, const std::string& name = "m") {
        const fs::path d = dir(name);
        const Outcome built = run({"build", scenario(text, name + ".tarvin"), d});
        EXPECT_EQ(built.code, ExitOk) << built.err;
        return d;
    }
    // The store as the program loads it.
    static Store loaded(const fs::path& d) {
        // Returned by value: each test has a store of its own and can change copies of it without
        // touching the folder.
        Store s;
        EXPECT_TRUE(LoadStore(s, d.string()).ok);
        return s;
    }
};

TEST_F(Quizzes, TheSameSeedGivesTheSameBytesAndTheAnswersAreTheMonitors) {
    const fs::path d = model();
    const Outcome first = run({"quiz", d, "--seed", "7", "--answers"});
    ASSERT_EQ(first.code, ExitOk) << first.err;
    EXPECT_EQ(first.err, "");
    // The order of the options and the two ways to write a value must not matter, and nothing that
    // differs between two runs, such as the time, may enter the output.
    for (const std::vector<std::string>& again :
         {std::vector<std::string>{"quiz", text(d), "--seed", "7", "--answers"},
          std::vector<std::string>{"quiz", "--answers", "--seed=7", text(d)}}) {
        const Outcome second = run(again);
        EXPECT_EQ(second.code, ExitOk);
        EXPECT_EQ(second.out, first.out);
    }
    // The handout holds the same questions in the same order, without answers.
    const Outcome handout = run({"quiz", d, "--seed", "7"});
    ASSERT_EQ(handout.code, ExitOk);
    EXPECT_NE(run({"quiz", d, "--seed", "8", "--answers"}).out, first.out);
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
              "Quiz on the model in " + d.string() + " (seed 7): answers");
    EXPECT_EQ(handout.out.substr(0, handout.out.find('\n')),
              "Quiz on the model in " + d.string() + " (seed 7)");

    const Store s = loaded(d);
    const std::vector<std::string> answered = blocks(first.out);
    const std::vector<std::string> asked = blocks(handout.out);
    // These sizes are asserted because the loop below uses one index for the two texts and the
    // quiz; a shorter one would be read past its end.
    ASSERT_EQ(answered.size(), static_cast<std::size_t>(QuizDefaultCount));
    ASSERT_EQ(asked.size(), answered.size());
    // The same quiz made in this process. Count and seed must equal those of the runs above, or
    // question n would not be the one in block n.
    const Quiz quiz = MakeQuiz(s, QuizDefaultCount, 7);
    ASSERT_EQ(quiz.questions.size(), answered.size());
    std::set<std::string> distinct;
    for (std::size_t n = 0; n < answered.size(); ++n) {
        const QuizQuestion& question = quiz.questions[n];
        const TSubjectRec& u = s.Subject(question.sub);
        const TObjectRec& o = s.Object(question.obj);
        // Any failure below prints the whole block, since an index alone would say little.
        SCOPED_TRACE(answered[n]);
        ASSERT_GE(question.level, 1);
        // A question may put the subject at any level from 1 up to its base level, never above it.
        ASSERT_LE(question.level, u.BaseLev);
        // The request run here on a copy at the question's current level.
        Store copy = s;
        // The level is set on a fresh copy for each question, so that neither this change nor
        // anything the request does to the store reaches the next one.
        copy.Subject(question.sub).TekLev = question.level;
        const RequestResult r = AccessRequest(copy, question.kind, question.sub, question.obj);
        std::string verdict = "granted";
        if (!r.granted) {
            verdict = "refused by: ";
            // The text ends in a space only right after "refused by: ", so the first test gets no
            // comma: two tests give "refused by: categories, base level". A test without an entry
            // in TestNames throws here and does not pass unnoticed.
            for (const RefusalTest t : RefusedBy(r).tests())
                verdict += (verdict.back() == ' ' ? "" : ", ") + TestNames.at(t);
        }
        // Built from the loaded records and not from the quiz's own text. The words for levels and
        // categories come from the shared helpers and are Russian even in an English quiz, as the
        // test on namesakes shows with "несекретно" and "нет".
        std::string expected = std::to_string(n + 1) + ". Subject " + QuoteName(u.Name.text()) +
                               ": base level " + std::to_string(u.BaseLev) + " (" + LevelWords(u.BaseLev) +
                               "), categories: " + CategoryWords(u.cats()) +
                               ".\n    Its current level: " + std::to_string(question.level) + " (" +
                               LevelWords(question.level) + ").\n    Object " + QuoteName(o.Name.text()) +
                               ": level " + std::to_string(o.Lev) + " (" + LevelWords(o.Lev) +
                               "), categories: " + CategoryWords(o.cats()) +
                               ".\n    Rights of the subject on the object in the matrix: ";
        // The object comes first here and the subject second, the other way round than in the
        // request above. Swapping them would read another cell.
        const std::string held = RightLetters(CellRights(s, question.obj, question.sub));
        expected += (held.empty() ? "none" : held) + ".\n    Request: " + requestName(question.kind) + ".\n";
        // Only the start of the handout's block is compared; what follows the request there is
        // left open. The block with answers has to match to its last character.
        EXPECT_EQ(asked[n].substr(0, expected.size()), expected);
        expected += "    Answer:  " + verdict;
        // The monitor's reasons go under the answer, one to a line, in the order the request gives
        // them.
        for (const std::string& reason : RequestReasons(r)) expected += "\n             " + reason;
        EXPECT_EQ(answered[n], expected);
        distinct.insert(expected);
    }
    EXPECT_EQ(distinct.size(), answered.size()) << "a question asked twice";
}

// Which kinds of answer a quiz holds, as the test runs its requests.
QuizKinds kindsOf(const Store& s, const Quiz& quiz) {
    // Gathers over all questions. One refusal can come from several tests and then marks each of
    // them, so a quiz can hold more kinds than it has questions.
    QuizKinds k;
    for (const QuizQuestion& question : quiz.questions) {
        Store copy = s;
        copy.Subject(question.sub).TekLev = question.level;
        const RequestResult r = AccessRequest(copy, question.kind, question.sub, question.obj);
        k.grant = k.grant || r.granted;
        for (const RefusalTest t : RefusedBy(r).tests()) k.tests.set(t);
    }
    return k;
}

TEST_F(Quizzes, EveryKindOfAnswerTheModelGivesComesUpAndTheOthersAreNamed) {
    const Store s = loaded(model());
    // A grant and the four tests: five kinds, which is why five questions are asked for below. The
    // model at the top of the file is made so that each of them occurs.
    const QuizKinds every{
        true,
        {RefusalTest::Matrix, RefusalTest::Categories, RefusalTest::BaseLevel, RefusalTest::CurrentLevel}};
    // As few questions as there are kinds hold them all, whatever the seed.
    for (const std::uint64_t seed : {1ull, 2ull, 3ull, 99ull, 18446744073709551615ull}) {
        // The seeds include 18446744073709551615, the largest 64-bit value, so the promise is
        // tried at the edge of the range too.
        SCOPED_TRACE(seed);
        EXPECT_EQ(kindsOf(s, MakeQuiz(s, 5, seed)), every);
        EXPECT_EQ(kindsOf(s, MakeQuiz(s, QuizDefaultCount, seed)), every);
        // With every kind present there is nothing to tell, so the list of notes is empty.
        EXPECT_EQ(QuizNotes(MakeQuiz(s, QuizDefaultCount, seed)), std::vector<std::string>{});
    }

    // One model with the options of a run and what must come of it. The questions are counted in
    // the handout, and the notes are in the order they are told.
    struct Case {
        const char* what;
        std::string scenario;
        std::vector<std::string> args;
        std::size_t questions;
        std::vector<std::string> notes;  // the last lines of the answers, on stderr for the handout
    };
    // In the first case two questions cover all four tests, since a refusal can name several, and
    // only the grant is left out. In the last, one subject at its single level and one object
    // allow four requests, so asking for 200 gives 4. The subject lacks the object's category,
    // hence no grant, and with everything at level 1 no level refuses.
    const std::vector<Case> cases = {
        {"too few questions for every kind",
         Model,
         {"--count", "2"},
         2,
         {"Not in this quiz, for want of questions (--count 2): a grant."}},
        {"the demo, where no right reaches above a clearance",
         readFile(DEMO_SCENARIO),
         {},
         10,
         {"Not in this quiz, since the model gives no such answer: a refusal by base level."}},
        {"one subject and one object give four questions, none refused by a level",
         "subject \"С\" level 1 categories none\nobject \"О\" level 1 categories military\n"
         "rights \"С\" \"О\" r\n",
         {"--count", "200"},
         4,
         {"Not in this quiz, since the model gives no such answer: a grant, a refusal by base level, a "
          "refusal "
          "by current level.",
          "Fewer questions than asked for: the model gives 4 different ones."}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case a folder of its own, case1, case2 and so on, so no case
        // builds over the model of another.
        const fs::path d = model(c.scenario, std::string("case").append(std::to_string(++n)));
        std::vector<std::string> args = {"quiz", d.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome handout = run(args);
        args.push_back("--answers");
        const Outcome answers = run(args);
        ASSERT_EQ(handout.code, ExitOk) << handout.err;
        ASSERT_EQ(answers.code, ExitOk) << answers.err;
        EXPECT_EQ(blocks(handout.out).size(), c.questions);
        // The same notes in two forms: with the program's name before each for stderr, and bare as
        // the last lines of the answers.
        std::string told, last;
        for (const std::string& note : c.notes) {
            told += "tarvin-store quiz: " + note + "\n";
            last += note + "\n";
        }
        EXPECT_EQ(handout.err, told);
        EXPECT_EQ(answers.err, "");
        // The notes say something about the answers, so the page given to the class must not hold
        // them; with --answers they are in the output and stderr stays empty.
        EXPECT_EQ(handout.out.find("Not in this quiz"), std::string::npos);
        ASSERT_GE(answers.out.size(), last.size());
        // Checked first because the subtraction below is unsigned and would wrap round on a
        // shorter output. The 2 is the blank line that parts the notes from the last question.
        ASSERT_GT(answers.out.size(), last.size() + 2);
        EXPECT_EQ(answers.out.substr(answers.out.size() - last.size() - 2), "\n\n" + last);
    }
}

// A quiz a teacher would hand out: most questions on a right the subject
// holds, no subject, object and request asked twice while others remain,
// quizzes of other seeds made up otherwise.
TEST_F(Quizzes, QuestionsAreMostlyOnHeldRightsAndNeverAskTheSameRequestTwice) {
    const fs::path d = model();
    const Store s = loaded(d);
    std::size_t questions = 0, onHeld = 0;
    // A make-up is a multiset: how often each kind of answer occurs, whatever the order. Two
    // quizzes with the same kinds in another order count as one.
    std::set<std::multiset<std::string>> makeUps;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const Quiz quiz = MakeQuiz(s, 10, seed);
        ASSERT_EQ(quiz.questions.size(), 10u);
        // The level is not part of the key, so the same request at two levels counts as asked
        // twice. The model has 24 requests, and 10 questions can do without repeating one.
        std::set<std::tuple<int, int, RequestKind>> asked;
        std::multiset<std::string> makeUp;
        for (const QuizQuestion& question : quiz.questions) {
            EXPECT_TRUE(asked.insert({question.sub, question.obj, question.kind}).second)
                << "seed " << seed << ": subject " << question.sub << ", object " << question.obj << ", "
                << requestName(question.kind) << " asked twice";
            ++questions;
            // A request is on a held right when the matrix is not among the tests that refuse it,
            // so grants count as well as refusals by category or level. Drawn evenly, 9 of 24
            // would be under two fifths; the test wants more than half.
            if (!RefusedBy(question.result).has(RefusalTest::Matrix)) ++onHeld;
            // The kind is the full list of refusing tests, such as "categories,base level,", so a
            // refusal by two tests differs from a refusal by either alone.
            std::string kind = question.result.granted ? "grant" : "";
            for (const RefusalTest t : RefusedBy(question.result).tests()) kind += TestNames.at(t) + ",";
            makeUp.insert(kind);
        }
        makeUps.insert(makeUp);
    }
    // The model holds a right in 9 of its 24 cells of a request.
    EXPECT_GT(onHeld * 2, questions) << onHeld << " of " << questions;
    // The 20 seeds must give at least six different make-ups; a quiz filled to one fixed pattern
    // would give a single one.
    EXPECT_GT(makeUps.size(), 5u);

    // Past the distinct requests, a request comes back at another level.
    const Quiz all = MakeQuiz(s, 200, 1);
    std::set<std::tuple<int, int, RequestKind>> distinct;
    for (std::size_t n = 0; n < all.questions.size(); ++n) {
        const QuizQuestion& question = all.questions[n];
        distinct.insert({question.sub, question.obj, question.kind});
    }
    // Anna can be at two levels and Boris at one, which with 3 objects and 4 requests makes 36
    // questions. That is fewer than the 200 asked for, so the quiz holds every candidate.
    EXPECT_EQ(all.questions.size(), all.candidates);
    // Without the levels there remain 2 subjects, 3 objects and 4 requests, 2 x 3 x 4 = 24, and
    // all of them must occur.
    EXPECT_EQ(distinct.size(), 24u);
}

// An object whose name another bears is asked by the first of them, and the
// question says so; the introduction tells which tests a refusal can name.
TEST_F(Quizzes, AQuestionOnANamesakeSaysSoAndTheIntroductionTellsTheOrderOfTheTests) {
    // The numbers after `object` are slots. Slots 1 and 3 share a name and slot 2 stays free, so
    // the note must quote the real slot and not a running count. The right is given by slot too,
    // as the name would not tell the two apart.
    const fs::path d = model(
        "subject \"Анна\" level 1\nobject 1 \"План\" level 1\nobject 3 \"План\" level 1\n"
        "rights \"Анна\" 1 r\n");
    const Outcome r = run({"quiz", d, "--count", "4"});
    ASSERT_EQ(r.code, ExitOk) << r.err;
    EXPECT_NE(
        r.out.find("\nA read or a write that the matrix right or the categories refuse runs no level test, "
                   "so its refusal names no level; a modify runs the current-level test in any case; an "
                   "execute has no level test.\n"),
        std::string::npos)
        << r.out;
    const std::vector<std::string> asked = blocks(r.out);
    // One subject at level 1, the first object and four requests make exactly four questions, so
    // each request must carry the note about the other object.
    ASSERT_EQ(asked.size(), 4u);
    for (const std::string& question : asked)
        EXPECT_NE(
            question.find("\n    Object \"План\": level 1 (несекретно), categories: нет.\n"
                          "    Another object bears this name too (slot 3): the request names the first "
                          "of them, slot 1.\n"),
            std::string::npos)
            << question;
}

TEST_F(Quizzes, TheHtmlPageIsSelfContainedAndEscapesEveryName) {
    const fs::path d = model();
    // The page for the class and the one for the teacher go through the same checks; only the last
    // two differ.
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers);
        // 30 is under the 36 questions this model can give, so the page must hold exactly that
        // many.
        std::vector<std::string> args = {"quiz", d.string(), "--html", "--count", "30"};
        if (answers) args.push_back("--answers");
        const Outcome page = run(args);
        ASSERT_EQ(page.code, ExitOk) << page.err;
        const std::string head =
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Quiz";
        EXPECT_EQ(page.out.substr(0, head.size()), head);
        EXPECT_EQ(page.err, "");
        // The closing lines are 16 bytes long: two tags of 7 characters and two newlines. Nothing
        // may come after them.
        EXPECT_EQ(page.out.substr(page.out.size() - 16), "</body>\n</html>\n");
        EXPECT_NE(page.out.find("@media print"), std::string::npos);
        EXPECT_EQ(page.out.find("Доклад <"), std::string::npos);
        // The name passes through two steps, and their order shows: it is quoted first, which puts
        // a backslash before its inner quote, and only then escaped for HTML. The inner quote thus
        // appears as a backslash followed by &quot;.
        EXPECT_NE(page.out.find("<p>Object &quot;Доклад &lt;&amp;\\&quot;&gt; №1&quot;: level 2"),
                  std::string::npos);
        // The page has to work from a single file with no network, so nothing in it may load a
        // script, a style sheet or an image from elsewhere.
        for (const char* outside : {"<script", "<link", "src=", "http"})
            EXPECT_EQ(page.out.find(outside), std::string::npos) << outside;
        // The same questions as the text, one item each.
        std::size_t items = 0;
        // The position moves on by one after each hit; otherwise the same item would be found for
        // ever.
        for (std::size_t at = 0; (at = page.out.find("<li>\n<p>Subject ", at)) != std::string::npos; ++at)
            ++items;
        EXPECT_EQ(items, 30u);
        // The full tag is searched for, so a style rule that merely names the class does not
        // count. The key belongs to the teacher's page, the empty boxes to the handout.
        EXPECT_EQ(page.out.find("<div class=\"key\">") != std::string::npos, answers);
        EXPECT_EQ(page.out.find("<span class=\"box\"></span>") != std::string::npos, !answers);
    }
}

TEST_F(Quizzes, BadOptionsAndDamagedFoldersAreRefused) {
    const fs::path d = model();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // Begins with the closing quote of the value, so each row below writes the option and the
    // value and adds this end.
    const std::string countError =
        "': the number of questions is a whole number from 1 to 200\nTry 'tarvin-store quiz --help'.\n";
    const std::string seedError =
        "': the seed is a whole number from 0 to 18446744073709551615\nTry 'tarvin-store quiz --help'.\n";
    // The rows mark out what a number may look like: digits only, so neither "1e2" nor a leading
    // space is accepted, and a value too long for 64 bits is refused and not wrapped round. The
    // seed one above the largest fails for the same reason. "--count=" has an empty value, which
    // is a bad number, while "--count" with nothing after it has no value at all; the two messages
    // differ.
    const std::vector<Case> cases = {
        {{"--count", "0"}, ExitUsage, "tarvin-store quiz: --count '0" + countError},
        {{"--count", "201"}, ExitUsage, "tarvin-store quiz: --count '201" + countError},
        {{"--count", "-3"}, ExitUsage, "tarvin-store quiz: --count '-3" + countError},
        {{"--count", "1e2"}, ExitUsage, "tarvin-store quiz: --count '1e2" + countError},
        {{"--count", "99999999999999999999999"},
         ExitUsage,
         "tarvin-store quiz: --count '99999999999999999999999" + countError},
        {{"--count="}, ExitUsage, "tarvin-store quiz: --count '" + countError},
        {{"--seed", "18446744073709551616"},
         ExitUsage,
         "tarvin-store quiz: --seed '18446744073709551616" + seedError},
        {{"--seed", " 5"}, ExitUsage, "tarvin-store quiz: --seed ' 5" + seedError},
        {{"--count"},
         ExitUsage,
         "tarvin-store quiz: option '--count' needs a value\nTry 'tarvin-store quiz --help'.\n"},
        {{"--count", "3", "--count", "4"},
         ExitUsage,
         "tarvin-store quiz: option '--count' is given twice\nTry 'tarvin-store quiz --help'.\n"},
        {{"--answer"},
         ExitUsage,
         "tarvin-store quiz: unknown option '--answer'\nTry 'tarvin-store quiz --help'.\n"},
        {{"extra"},
         ExitUsage,
         "tarvin-store quiz: too many arguments (unexpected 'extra')\nTry 'tarvin-store quiz --help'.\n"},
    };
    // The folder is a good one in each row, so the options alone cause the refusal, and nothing of
    // a quiz may be printed before it.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"quiz", d.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.code, c.code) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // Both bounds are allowed.
    EXPECT_EQ(blocks(run({"quiz", d, "--count", "1"}).out).size(), 1u);
    // The demo gives 200 different questions: 10 levels of its subjects, 5 objects, 4 requests.
    const fs::path demo = model(readFile(DEMO_SCENARIO), "demo");
    // Also takes the seed 0, the lower bound. All 200 questions are there, so no note says that
    // there are fewer; only the kind the demo cannot give is told.
    const Outcome most = run({"quiz", demo, "--count", "200", "--seed", "0"});
    EXPECT_EQ(blocks(most.out).size(), 200u);
    EXPECT_EQ(most.err,
              "tarvin-store quiz: Not in this quiz, since the model gives no such answer: a refusal by "
              "base level.\n");

    // A folder the program would not load, one with a file missing, none at all.
    fs::resize_file(d / "objects.txt", 300);
    // Records are 112 bytes: two whole ones take 224, so of 300 bytes 76 are left for the third.
    // The full file of 2240 bytes is 20 records.
    Outcome r = run({"quiz", d});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        "tarvin-store quiz: objects.txt: the file is 300 bytes, short of 2240: record 3 ends after 76 of its "
        "112 bytes; the program stops loading there\n"
        "tarvin-store quiz: the store is damaged; 'tarvin-store check' tells all that is wrong\n");
    // objects.txt is still cut short here, yet the absent file is the only thing told, and the
    // exit code changes from ExitFindings to ExitIo. A folder with a file gone is a failure to
    // read, not a damaged store.
    fs::remove(d / "matrix.txt");
    r = run({"quiz", d});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store quiz: " + d.string() + ": matrix.txt is missing\n");
    r = run({"quiz", (root / "nowhere").string()});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store quiz: " + (root / "nowhere").string() + ": no such folder\n");

    // A model with subjects and no object gives no question.
    const fs::path empty = model("subject \"С\" level 2\n", "empty");
    // The folder loads without error, so this counts as a finding about the model and not as a
    // failure to read.
    r = run({"quiz", empty});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tarvin-store quiz: " + empty.string() +
                         ": the model holds no subject or no object to ask about\n");
}

// Under a Russian locale the installed program speaks Russian, and the tests
// it names are the prediction window's own names of them.
TEST_F(Quizzes, UnderARussianLocaleTheQuizIsInRussianWithTheMonitorsNames) {
    TARVIN_SKIP_ON_WINDOWS_LANGUAGE();
    const fs::path d = model();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These three could outweigh LANG, which is then set on its own. The program is started here
    // directly because the test needs an environment of its own for it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVIN_STORE),
            {QStringLiteral("quiz"), QString::fromStdString(d.string()), QStringLiteral("--answers")});
    // Asserted, since neither the exit code nor the output means anything before the program has
    // ended.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), ExitOk) << p.readAllStandardError().toStdString();
    const std::string out = p.readAllStandardOutput().toStdString();
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "Тест по модели в папке " + d.string() + " (начальное число 1): ответы");

    const Store s = loaded(d);
    // The run above gives neither a count nor a seed, so the defaults are used here as well; the
    // title shows the default seed as 1.
    const Quiz quiz = MakeQuiz(s, QuizDefaultCount, QuizDefaultSeed);
    const std::vector<std::string> answered = blocks(out);
    ASSERT_EQ(answered.size(), quiz.questions.size());
    for (std::size_t n = 0; n < answered.size(); ++n) {
        // The result stored with the question is used as it is; an earlier test runs the requests
        // again and compares the answers.
        const RequestResult& r = quiz.questions[n].result;
        std::string verdict = "    Ответ:  монитор разрешит";
        if (!r.granted) {
            verdict = "    Ответ:  монитор откажет, по проверкам: ";
            // The names come from TestWords and not from the table at the top, which is English.
            // The comma is left out after the space that ends the opening words.
            for (const RefusalTest t : RefusedBy(r).tests())
                verdict += std::string(verdict.back() == ' ' ? "" : ", ") + TestWords(t);
        }
        // The block has lost its last newline, so one is added to both sides. The verdict must
        // then end its line, and an answer that named one test more would not match.
        EXPECT_NE((answered[n] + "\n").find(verdict + "\n"), std::string::npos) << answered[n];
        EXPECT_NE(answered[n].find("\n    Запрос: "), std::string::npos);
    }
}

}  // namespace
