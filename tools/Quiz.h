// SPDX-License-Identifier: GPL-3.0-or-later
// Quizzes made from a model (`tarvin-store quiz`): access requests of the
// model's subjects on its objects, each answered by the monitor itself on a
// copy of the store, picked so that every kind of answer the model can give
// comes up, the same ones for the same seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/Prediction.h"
#include "store/Store.h"

namespace tarvin {

inline constexpr int QuizDefaultCount = 10;
inline constexpr int QuizMaxCount = 200;
inline constexpr std::uint64_t QuizDefaultSeed = 1;

// The refusals a quiz can hold: every test but the full list of current
// accesses, which the store files never hold (the list is not saved, so a
// model read from them starts with it empty).
inline constexpr std::array<RefusalTest, 4> QuizTests{RefusalTest::Matrix, RefusalTest::Categories,
                                                      RefusalTest::BaseLevel, RefusalTest::CurrentLevel};

struct QuizQuestion {
    int sub = 0;
    int level = 1;  // the subject's current level the question assumes
    int obj = 0;
    RequestKind kind = RequestKind::Read;
    RequestResult result;  // the monitor's answer, on a copy of the store at that level
};

// The kinds of answer: a grant, or a refusal in which a test of QuizTests took part.
struct QuizKinds {
    bool grant = false;
    RefusalSet tests;
    bool operator==(const QuizKinds&) const = default;
};

struct Quiz {
    std::vector<QuizQuestion> questions;
    int asked = 0;               // how many were asked for
    std::size_t candidates = 0;  // how many different questions the model gives
    QuizKinds possible;          // the kinds the model can give at all
    QuizKinds included;          // the kinds the questions hold
};

// The monitor's answer to a request of subject `sub` at current level `level`:
// AccessRequest on a copy of `s`, so that the store asked is left as it was.
RequestResult AnswerOf(const Store& s, int sub, int level, int obj, RequestKind kind);

// `count` questions (fewer when the model gives fewer), chosen by a generator
// seeded with `seed` alone: every candidate request is grouped by the tests
// that refuse it, and one of each group is taken, first those that bring a
// kind of answer not yet held, so that every kind the model gives comes up as
// soon as `count` allows; the rest are drawn from all, a request on a right
// the subject holds more likely than one on a right it lacks. A subject, an
// object and a request come back at another current level only when no other
// is left. Subjects and objects are those a request can name:
// a live slot, the first of its name, and an object that bears no subject's
// name; the current level runs from 1 up to the subject's base level.
Quiz MakeQuiz(const Store& s, int count, std::uint64_t seed);

// --count and --seed read from the command line; an error text when the value
// is not one.
std::string ReadQuizCount(const std::string& text, int& count);
std::string ReadQuizSeed(const std::string& text, std::uint64_t& seed);

// The page: a heading naming `dir` and the seed, then the questions, each
// with a place for the answer, or with `answers` the monitor's answer and its
// reasons in its own words. Text in UTF-8, or a self-contained HTML page.
struct QuizPage {
    std::string dir;
    std::uint64_t seed = QuizDefaultSeed;
    bool answers = false;
};
std::string QuizText(const Store& s, const Quiz& quiz, const QuizPage& page);
std::string QuizHtml(const Store& s, const Quiz& quiz, const QuizPage& page);

// What the teacher should know of the quiz: the kinds of answer it could not
// hold and why, and fewer questions than asked for. Empty when nothing is left out.
std::vector<std::string> QuizNotes(const Quiz& quiz);

}  // namespace tarvin
