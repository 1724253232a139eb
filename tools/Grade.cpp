// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Grade.h"

#include <algorithm>

#include "store/Cp1251.h"
#include "store/Reasons.h"
#include "store/Words.h"
#include "tools/Tokens.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out.append(out.empty() ? "" : ", ").append(p);
    return out;
}

// The requests a student predicts the monitor's answer to.
bool isRequest(Act a) { return a == Act::Read || a == Act::Write || a == Act::Modify || a == Act::Execute; }

// Read from the same tables the parser searches, so a message lists just the words it accepts.
std::string keyList(bool acts) {
    std::string out;
    if (acts) {
        for (const ActWords& a : JournalActs()) out.append(out.empty() ? "" : ", ").append(a.key);
    } else {
        for (const VerdictWords& v : JournalVerdicts()) out.append(out.empty() ? "" : ", ").append(v.key);
    }
    return out;
}

std::string reasonList() {
    std::string out;
    for (const ReasonKey& r : ReasonKeys()) out.append(out.empty() ? "" : ", ").append(r.key);
    return out;
}

// Turns a task text into expectations, a line at a time. Each line is cut into tokens, loses its
// points clause, and then goes to the method of its kind, which fills the Expectation and returns
// false at a fault. Good for one run, since run() moves the task out.
class TaskParser {
public:
    Task run(const std::string& text) {
        ForEachLine(text, [this](int n, std::string_view line) { parseLine(n, line); });
        // Only lines that parsed to their end are in the list, so a faulty line adds an error and
        // nothing to the maximum.
        for (const Expectation& e : task_.expectations) task_.max += e.points;
        return std::move(task_);
    }

private:
    Task task_;
    int line_ = 0;

    // Every check below stops its line at the first fault: the rest of the
    // line may mean something else once that is mended.
    bool fail(std::string text) {
        // The first 100 faults keep their texts and later ones are only counted. The result is
        // false so that a check can report and leave in one return.
        if (task_.errors.size() < 100)
            task_.errors.push_back({line_, std::move(text)});
        else
            ++task_.moreErrors;
        return false;
    }

    void parseLine(int n, std::string_view line) {
        line_ = n;
        std::vector<Token> t;
        std::string why;
        if (!Tokenize(line, t, why)) {
            fail(why);
            return;
        }
        if (t.empty()) return;
        // Keywords are recognised only without quotes: a quoted "expect" is a name.
        if (t[0].quoted || t[0].text != "expect") {
            fail(t[0].quoted
                     ? Txt(Tx::tr("a task line begins with expect, not a name"))
                     : Txt(Tx::tr("unknown word '%1': a task line begins with expect").arg(q(t[0].text))));
            return;
        }
        Expectation e;
        e.line = n;
        // Taken before points() shortens `t`, so that the span is asked for with all the line's
        // tokens.
        e.text = std::string(TokenSpan(line, t));
        // The points clause goes first; otherwise the kinds' own checks would meet it as an
        // unexpected word at the end.
        if (!points(t, e)) return;
        if (expectation(t, e)) task_.expectations.push_back(std::move(e));
    }

    // Takes the trailing "points N" off the tokens.
    bool points(std::vector<Token>& t, Expectation& e) {
        // A quoted "points" is a name and is passed over. In expect subject "points" points 5 the
        // clause is found at index 3, the 5 is read at index 4, and the tokens are cut back to the
        // first three.
        const auto at = std::find_if(t.begin() + 1, t.end(),
                                     [](const Token& k) { return !k.quoted && k.text == "points"; });
        // Without the clause, e.points keeps the value a new Expectation has.
        if (at == t.end()) return true;
        const std::size_t k = static_cast<std::size_t>(at - t.begin());
        if (k + 1 >= t.size()) return fail(Txt(Tx::tr("points needs a whole number, 0 or more")));
        if (!IsNumber(t[k + 1]))
            return fail(
                Txt(Tx::tr("points needs a whole number, 0 or more, found %1").arg(q(Describe(t[k + 1])))));
        if (k + 2 < t.size())
            return fail(
                Txt(Tx::tr("unexpected %1: points comes last on the line").arg(q(Describe(t[k + 2])))));
        e.points = std::stoll(t[k + 1].text);
        t.resize(k);
        return true;
    }

    // Callers pass an index that may lie past the last token. The token is read only after
    // NameProblem has found no fault, so a missing name has to be reported there. `what` is the
    // noun the message uses.
    bool name(const std::vector<Token>& t, std::size_t i, const std::string& what, std::string& out) {
        if (std::string why = NameProblem(t, i, what); !why.empty()) return fail(why);
        if (t[i].text.empty()) return fail(Txt(Tx::tr("%1 is empty").arg(q(what))));
        out = t[i].text;
        return true;
    }

    bool nothingAfter(const std::vector<Token>& t, std::size_t i, const std::string& what) {
        if (i < t.size()) return fail(Txt(Tx::tr("unexpected %1 after %2").arg(q(Describe(t[i])), q(what))));
        return true;
    }

    // Chooses the method by the word after expect or expect no. The index handed on already points
    // past that word.
    bool expectation(const std::vector<Token>& t, Expectation& e) {
        std::size_t i = 1;
        const bool no = i < t.size() && !t[i].quoted && t[i].text == "no";
        if (no) ++i;
        if (i >= t.size() || t[i].quoted)
            return fail(
                Txt((no ? Tx::tr("expect no needs subject, object, rights or journal%1")
                        : Tx::tr("expect needs subject, object, rights, grantor, journal, prediction or "
                                 "predictions%1"))
                        .arg(i < t.size() ? Tx::tr(", found %1").arg(q(Describe(t[i]))) : QString())));
        const std::string& kind = t[i++].text;
        if (kind == "subject" || kind == "object") return record(t, i, kind == "object", no, e);
        if (kind == "rights") return rights(t, i, no, e);
        // grantor, prediction and predictions have no negative form: after expect no they fall
        // through to the unknown-word message, which lists only the kinds that do.
        if (kind == "grantor" && !no) return grantor(t, i, e);
        if (kind == "journal") return journal(t, i, no, e);
        if (kind == "prediction" && !no) return prediction(t, i, e);
        if (kind == "predictions" && !no) return predictions(t, i, e);
        return fail(
            Txt((no ? Tx::tr("unknown word '%1' after expect no: subject, object, rights or journal")
                    : Tx::tr("unknown word '%1' after expect: subject, object, rights, grantor, journal, "
                             "prediction or predictions"))
                    .arg(q(kind))));
    }

    // The form is: prediction "subject" write "object" right. All four parts are required, so
    // add() may read e.on and e.verdict without checking that they are set.
    bool prediction(const std::vector<Token>& t, std::size_t i, Expectation& e) {
        e.kind = Expectation::Kind::Prediction;
        std::string who, on;
        if (!name(t, i++, Txt(Tx::tr("the subject's name")), who)) return false;
        // Names meant for the journal are kept in its quoted form, so that they compare directly
        // with a line's fields. Names looked up in the store stay as typed.
        e.who = QuoteName(who);
        if (i >= t.size() || t[i].quoted)
            return fail(
                Txt(Tx::tr("the request is missing after the subject's name: read, write, modify or "
                           "execute")));
        const std::string& request = t[i++].text;
        // The act table also holds acts that are no requests, so the word alone is not enough: the
        // entry must pass isRequest too.
        const auto a = std::find_if(JournalActs().begin(), JournalActs().end(),
                                    [&](const ActWords& w) { return isRequest(w.act) && request == w.key; });
        if (a == JournalActs().end())
            return fail(Txt(Tx::tr("unknown request '%1': read, write, modify or execute").arg(q(request))));
        // The key is what the student's report shows; the word is what predictsRequest looks for
        // at the start of a line's reason.
        e.requestKey = a->key;
        e.request = a->word;
        if (!name(t, i++, Txt(Tx::tr("the object's name")), on)) return false;
        e.on = QuoteName(on);
        if (i >= t.size() || t[i].quoted)
            return fail(Txt(Tx::tr("the verdict is missing after the object's name: right or wrong")));
        const std::string& verdict = t[i++].text;
        const auto v =
            std::find_if(JournalVerdicts().begin(), JournalVerdicts().end(), [&](const VerdictWords& w) {
                // The journal knows other verdicts, but a prediction can only turn out right or
                // wrong.
                return (w.verdict == Verdict::Right || w.verdict == Verdict::Wrong) && verdict == w.key;
            });
        if (v == JournalVerdicts().end())
            return fail(Txt(Tx::tr("unknown verdict '%1' of a prediction: right or wrong").arg(q(verdict))));
        e.verdict = v->word;
        return nothingAfter(t, i, Txt(Tx::tr("the verdict")));
    }

    bool predictions(const std::vector<Token>& t, std::size_t i, Expectation& e) {
        e.kind = Expectation::Kind::Predictions;
        std::string who;
        if (!name(t, i++, Txt(Tx::tr("the subject's name")), who)) return false;
        e.who = QuoteName(who);
        const auto word = [&](std::size_t k, const char* w) {
            return k < t.size() && !t[k].quoted && t[k].text == w;
        };
        // The helper checks the bounds itself, so asking for the token at i + 1 is fine even when
        // the line ends at i.
        if (!word(i, "at") || !word(i + 1, "least"))
            return fail(Txt(
                Tx::tr("expected 'at least' and a share after the subject's name, such as at least "
                       "80%1")
                    .arg(i < t.size() ? Tx::tr("%, found %1").arg(q(Describe(t[i]))) : QStringLiteral("%"))));
        i += 2;
        if (i >= t.size())
            return fail(
                Txt(Tx::tr("at least needs a share: a whole percentage from 0% to 100%, such as 80%")));
        const Token& share = t[i++];
        Token number = share;
        // A lone % is refused here, so taking the sign off always leaves at least one character.
        const bool percent = !share.quoted && share.text.size() > 1 && share.text.back() == '%';
        if (percent) number.text.pop_back();
        // The length is checked before std::stoi runs, so the conversion cannot overflow. 100%
        // passes, 101% fails by value and 0080% by its four digits.
        if (!percent || !IsNumber(number) || number.text.size() > 3 || std::stoi(number.text) > 100)
            return fail(Txt(Tx::tr("unknown share %1: a whole percentage from 0% to 100%, such as 80%")
                                .arg(q(Describe(share)))));
        e.share = std::stoi(number.text);
        return nothingAfter(t, i, Txt(Tx::tr("the share")));
    }

    // Reads a subject or object line. After the name come the attributes, in any order and each at
    // most once. One that is not given stays unset, and recordFound then does not compare it.
    bool record(const std::vector<Token>& t, std::size_t i, bool object, bool no, Expectation& e) {
        const std::string what =
            object ? Txt(Tx::tr("the object's name")) : Txt(Tx::tr("the subject's name"));
        e.kind = object ? (no ? Expectation::Kind::NoObject : Expectation::Kind::Object)
                        : (no ? Expectation::Kind::NoSubject : Expectation::Kind::Subject);
        if (!name(t, i++, what, e.name)) return false;
        if (no) return nothingAfter(t, i, what);
        while (i < t.size()) {
            const Token& key = t[i++];
            if (key.quoted) return fail(Txt(Tx::tr("unexpected name %1").arg(q(Describe(key)))));
            if (key.text == "level") {
                if (e.level) return fail(Txt(Tx::tr("level is given twice")));
                int level = 0;
                // The loop does not step over the value itself, so it counts on ReadLevel, and
                // likewise ReadCategories, to move `i` past what they read.
                if (std::string why = ReadLevel(t, i, level); !why.empty()) return fail(why);
                e.level = level;
            } else if (key.text == "categories") {
                if (e.cats) return fail(Txt(Tx::tr("categories are given twice")));
                std::array<std::uint8_t, 3> cat{};
                if (std::string why = ReadCategories(t, i, cat, {"level", "categories", "parent"});
                    !why.empty())
                    return fail(why);
                e.cats = cat;
            } else if (object && key.text == "parent") {
                if (e.parent) return fail(Txt(Tx::tr("parent is given twice")));
                // Unquoted none asks for a root and is stored as an empty name, which differs from
                // an unset parent, where nothing is asked. A quoted "none" is an object of that
                // name.
                if (i < t.size() && !t[i].quoted && t[i].text == "none") {
                    e.parent = std::string();
                    ++i;
                    continue;
                }
                std::string parent;
                if (!name(t, i++, Txt(Tx::tr("the parent's name (or none for a root)")), parent))
                    return false;
                e.parent = parent;
            } else {
                return fail(
                    Txt((object ? Tx::tr("unknown word '%1' in an expect object line (expected level, "
                                         "categories, parent or points)")
                                : Tx::tr("unknown word '%1' in an expect subject line (expected level, "
                                         "categories or points)"))
                            .arg(q(key.text))));
            }
        }
        return true;
    }

    // The letters given are the whole set: found() compares for equality, so a right too many
    // misses as surely as one too few.
    bool rights(const std::vector<Token>& t, std::size_t i, bool no, Expectation& e) {
        e.kind = no ? Expectation::Kind::NoRights : Expectation::Kind::Rights;
        // The || keeps the order: the second name is read only if the first was good, so one line
        // never reports two faults.
        if (!name(t, i++, Txt(Tx::tr("the subject's name")), e.name) ||
            !name(t, i++, Txt(Tx::tr("the object's name")), e.object))
            return false;
        if (no) return nothingAfter(t, i, Txt(Tx::tr("the object's name")));
        if (i >= t.size() || t[i].quoted)
            return fail(
                Txt(Tx::tr("the rights are missing (letters of r e w a c; expect no rights for none)")));
        if (std::string why = ReadRights(t[i++], e.rights); !why.empty()) return fail(why);
        return nothingAfter(t, i, Txt(Tx::tr("the rights")));
    }

    // The form is: grantor "subject" "object" w by "grantor", for one right at a time.
    bool grantor(const std::vector<Token>& t, std::size_t i, Expectation& e) {
        e.kind = Expectation::Kind::Grantor;
        if (!name(t, i++, Txt(Tx::tr("the subject's name")), e.name) ||
            !name(t, i++, Txt(Tx::tr("the object's name")), e.object))
            return false;
        // RightIndex gives 0 for a character that is no right. The length is checked first, so
        // that text[0] exists and a word such as rw is refused rather than read as r.
        if (i >= t.size() || t[i].quoted || t[i].text.size() != 1 || RightIndex(t[i].text[0]) == 0)
            return fail(Txt(Tx::tr("expected one right letter (r, e, w, a or c) after the object")));
        e.right = RightIndex(t[i++].text[0]);
        if (i >= t.size() || t[i].quoted || t[i].text != "by")
            return fail(Txt(Tx::tr("expected 'by' and the name of the subject that passed the right")));
        // Steps over by. `i` then stays on the grantor's name, which is why the check below starts
        // at i + 1.
        if (!name(t, ++i, Txt(Tx::tr("the grantor's name")), e.by)) return false;
        return nothingAfter(t, i + 1, Txt(Tx::tr("the grantor's name")));
    }

    // Reads who and act, then up to three optional parts in fixed order: a quoted object, a
    // verdict, and because with a reason. A part left out stays unset, and matches() accepts any
    // value for it.
    bool journal(const std::vector<Token>& t, std::size_t i, bool no, Expectation& e) {
        e.kind = no ? Expectation::Kind::NoJournal : Expectation::Kind::Journal;
        // Only the unquoted words mean these two; in quotes they are the names of subjects.
        if (i < t.size() && !t[i].quoted && (t[i].text == "administrator" || t[i].text == "program")) {
            e.who = t[i++].text == "administrator" ? AdministratorWho : ProgramWho;
        } else if (i < t.size() && !t[i].quoted) {
            return fail(
                Txt(Tx::tr("expected who: a subject's name in double quotes, administrator or program, "
                           "found %1")
                        .arg(q(Describe(t[i])))));
        } else {
            // Also reached when the line ends after journal, so that name() reports what is
            // missing.
            std::string who;
            if (!name(t, i++, Txt(Tx::tr("the subject's name")), who)) return false;
            e.who = QuoteName(who);
        }
        if (i >= t.size() || t[i].quoted)
            return fail(Txt(Tx::tr("the act is missing after who: one of %1").arg(q(keyList(true)))));
        const std::string& act = t[i++].text;
        const auto a = std::find_if(JournalActs().begin(), JournalActs().end(),
                                    [&](const ActWords& w) { return act == w.key; });
        if (a == JournalActs().end())
            return fail(Txt(Tx::tr("unknown act '%1': one of %2").arg(q(act), q(keyList(true)))));
        e.act = a->word;
        if (i < t.size() && t[i].quoted) {
            std::string on;
            if (!name(t, i++, Txt(Tx::tr("the object's name")), on)) return false;
            e.on = QuoteName(on);
        }
        // An unquoted word here is a verdict unless it is because, which opens the next part.
        if (i < t.size() && !t[i].quoted) {
            const std::string& verdict = t[i++].text;
            if (verdict != "because") {
                const auto v = std::find_if(JournalVerdicts().begin(), JournalVerdicts().end(),
                                            [&](const VerdictWords& w) { return verdict == w.key; });
                if (v == JournalVerdicts().end())
                    return fail(Txt(Tx::tr("unknown verdict '%1': %2").arg(q(verdict), q(keyList(false)))));
                e.verdict = v->word;
            } else {
                // The word was because: give it back, so that the test below finds it. This is how
                // a line may carry a reason without a verdict.
                --i;
            }
        }
        if (i < t.size() && !t[i].quoted && t[i].text == "because") {
            if (++i >= t.size())
                return fail(Txt(
                    Tx::tr("because needs a reason: %1 or a text in double quotes").arg(q(reasonList()))));
            if (t[i].quoted) {
                if (t[i].text.empty()) return fail(Txt(Tx::tr("the reason's text is empty")));
                // Names and texts arrive from the tokens as Windows-1251 bytes, while a journal
                // line's reason is searched as UTF-8, so the text is converted byte by byte.
                std::string utf8;
                for (const char c : t[i].text)
                    utf8 += cp1251::utf8Of(cp1251::toUnicode(static_cast<unsigned char>(c)));
                // The leading quote marks free text, and there is no closing one. It keeps because
                // "matrix", a search for that word, apart from the key matrix, which names a rule.
                // ReasonMatches takes it off again.
                e.because = "\"" + utf8;
            } else {
                const auto k = std::find_if(ReasonKeys().begin(), ReasonKeys().end(),
                                            [&](const ReasonKey& r) { return t[i].text == r.key; });
                if (k == ReasonKeys().end())
                    return fail(Txt(Tx::tr("unknown reason '%1': %2 or a text in double quotes")
                                        .arg(q(t[i].text), q(reasonList()))));
                e.because = k->key;
            }
            ++i;
        }
        // The message names the last part that was given: the reason if there is one, else the
        // verdict, the object or the act.
        return nothingAfter(t, i,
                            Txt(e.because   ? Tx::tr("the reason")
                                : e.verdict ? Tx::tr("the verdict")
                                : e.on      ? Tx::tr("the object's name")
                                            : Tx::tr("the act")));
    }
};

// ---- Grading -----------------------------------------------------------------

std::array<std::uint8_t, 3> held(const std::array<std::uint8_t, 3>& cat) {
    // Any non-zero value counts as held: {3, 0, 1} becomes {1, 0, 1}. The expectation's side is
    // compared as it is, so it has to hold zeros and ones already.
    return {std::uint8_t(cat[0] != 0), std::uint8_t(cat[1] != 0), std::uint8_t(cat[2] != 0)};
}

// What a record holds that the expectation does not ask for; empty when it
// holds all that is asked.
template <typename Rec>
std::string recordFound(const Expectation& e, const Rec& r, std::int32_t level, const std::string* parent) {
    // Gathers every difference rather than the first, so the report shows them all at once. The
    // level comes as an argument because subjects keep it in BaseLev and objects in Lev; `parent`
    // is null for subjects, which have none.
    std::vector<std::string> differ;
    if (e.level && *e.level != level) differ.push_back(Txt(Tx::tr("level %1").arg(level)));
    if (e.cats && *e.cats != held(r.Cat))
        differ.push_back(Txt(Tx::tr("categories %1").arg(q(CategoryKeys(held(r.Cat))))));
    if (parent && e.parent && *e.parent != *parent)
        differ.push_back(
            Txt(Tx::tr("parent %1").arg(q(parent->empty() ? std::string("none") : QuoteName(*parent)))));
    return differ.empty() ? std::string() : Txt(Tx::tr("found %1").arg(q(joined(differ))));
}

// Who and act must be equal; the object, verdict and reason count only where the task gave them.
bool matches(const Expectation& e, const JournalLineView& l) {
    return l.who == e.who && l.what == e.act && (!e.on || l.on == *e.on) &&
           (!e.verdict || l.verdict == *e.verdict) && (!e.because || ReasonMatches(*e.because, l.reason));
}

// A prediction line's reason begins with its request's word and a ';'.
bool predictsRequest(const Expectation& e, const JournalLineView& l) {
    // The length test comes first and is strict, so the character after the word exists. Asking
    // for the ';' there keeps the word from matching the beginning of a longer one.
    return l.reason.size() > e.request.size() && l.reason.starts_with(e.request) &&
           l.reason[e.request.size()] == ';';
}

// The constructor and finish() both sort by this test, and finish() pairs expectations with what
// was seen purely by order. A new journal kind must be added here and to the switches in add() and
// finish().
bool fromJournal(const Expectation& e) {
    using K = Expectation::Kind;
    return e.kind == K::Journal || e.kind == K::NoJournal || e.kind == K::Prediction ||
           e.kind == K::Predictions;
}

// What the store holds instead of a store expectation; empty when it holds.
std::string found(const Expectation& e, const Store& s) {
    using K = Expectation::Kind;
    switch (e.kind) {
        case K::Subject:
        case K::NoSubject: {
            // Index 0 means not found, for subjects and objects alike.
            const int sub = FindSubject(s, e.name);
            if (e.kind == K::NoSubject) return sub == 0 ? std::string() : Txt(Tx::tr("the subject is there"));
            if (sub == 0) return Txt(Tx::tr("no such subject"));
            return recordFound(e, s.Subject(sub), s.Subject(sub).BaseLev, nullptr);
        }
        case K::Object:
        case K::NoObject: {
            const int obj = FindObject(s, e.name);
            if (e.kind == K::NoObject) return obj == 0 ? std::string() : Txt(Tx::tr("the object is there"));
            if (obj == 0) return Txt(Tx::tr("no such object"));
            // A root's parent name is empty, which is what parent none was stored as. The copy
            // lives until the call below returns.
            const std::string parent = s.Object(obj).DadName.text();
            return recordFound(e, s.Object(obj), s.Object(obj).Lev, &parent);
        }
        case K::Rights:
        case K::NoRights:
        case K::Grantor: {
            const int sub = FindSubject(s, e.name);
            const int obj = FindObject(s, e.object);
            // This holds for expect no rights as well: a deleted subject or object does not pass
            // for one whose rights are empty.
            if (sub == 0 || obj == 0)
                return Txt(sub == 0 && obj == 0 ? Tx::tr("no such subject, no such object")
                           : sub == 0           ? Tx::tr("no such subject")
                                                : Tx::tr("no such object"));
            if (e.kind == K::Grantor) {
                // A grantor outlives the right it came with (a withdrawal or
                // the matrix editor leaves it): only a held right has one.
                if (!s.Holds(obj, sub, e.right))
                    return Txt(Tx::tr("found no right %1").arg(QChar::fromLatin1(RightLetter(e.right))));
                const std::string by = s.Subject(sub).Grantor(obj, e.right).text();
                if (by == e.by) return {};
                return by.empty() ? Txt(Tx::tr("found no grantor"))
                                  : Txt(Tx::tr("found grantor %1").arg(q(QuoteName(by))));
            }
            const RightSet cell = CellRights(s, obj, sub);
            // expect no rights is the same comparison with the empty set.
            const RightSet want = e.kind == K::Rights ? RightSet(e.rights) : RightSet();
            if (cell == want) return {};
            const std::string found = RightLetters(cell);
            return found.empty() ? Txt(Tx::tr("found no rights"))
                                 : Txt(Tx::tr("found rights %1").arg(q(found)));
        }
        case K::Journal:
        case K::NoJournal:
        case K::Prediction:
        case K::Predictions:
            break;
    }
    // Empty means the expectation holds. finish() sends journal kinds elsewhere, so a kind that
    // fell through to here would be awarded its points.
    return {};
}

}  // namespace

const std::vector<ReasonKey>& ReasonKeys() {
    // One lasting vector: callers take begin() and end() from separate calls, which is valid only
    // because both refer to the same object.
    static const std::vector<ReasonKey> keys = {
        {"level"},  // "уровень объекта 2 ниже текущего уровня субъекта 3"
        {"matrix"},  // "нет права w в матрице"
        {"categories"},  // "категории субъекта (...) не покрывают категорий объекта (...)"

    };
    return keys;
}

bool ReasonMatches(const std::string& because, std::string_view reason) {
    // Free text is sought anywhere in the reason, letter for letter: "права w" is found in "нет
    // права w в матрице".
    if (!because.empty() && because[0] == '"')
        return reason.find(std::string_view(because).substr(1)) != std::string_view::npos;
    // A rule is told by a part of the reason in one of the journal's own
    // forms, never by a word found somewhere in it.
    return ReasonTells(reason, RuleOfKey(because));
}

std::string NotTrustedFound() { return Txt(Tx::tr("not awarded: the journal is not trusted")); }

Task ParseTask(const std::string& text) { return TaskParser().run(text); }

// Grades from rows already read whole, with the same JournalGrader that others feed line by line.
// The lines of a distrusted journal are not added, because finish() answers every journal
// expectation with NotTrustedFound() whatever they say. Rows that did not parse are passed over.
Grade GradeFolder(const Task& task, const Store& s, const JournalRows& journal, const std::string& distrust) {
    JournalGrader grader(task);
    if (distrust.empty() || !journal.present)
        for (const JournalRow& r : journal.rows)
            if (r.line) grader.add(*r.line);
    return grader.finish(s, journal.present, distrust);
}

// What the lines read so far show of a journal expectation.
struct JournalGrader::Seen {
    explicit Seen(const Expectation& of) : e(&of) {}
    const Expectation* e;
    // A journal expectation: a line matched (a prediction: with that verdict).
    bool matched = false;
    // The first line that matched a `no journal`, or the student's nearest
    // try, the line shown; `tried` when there is one.
    std::string line;
    bool tried = false;
    bool sameObject = false;       // the nearest try is on the expectation's object
    long long all = 0, right = 0;  // predictions: the subject's, the right ones
};

// Makes one Seen for each journal expectation, in the task's order, which finish() relies on. Each
// points at its expectation, so the task must outlive the grader and its list must not change
// meanwhile.
JournalGrader::JournalGrader(const Task& task) : task_(task) {
    for (const Expectation& e : task.expectations)
        if (fromJournal(e)) seen_.emplace_back(e);
}

// Defined here because Seen is only complete in this file, and destroying the list needs the whole
// type.
JournalGrader::~JournalGrader() = default;

// Shows one journal line to every journal expectation. Lines must come in the journal's order,
// since the last failed try is the one reported. Text to be shown is copied: a view's bytes belong
// to the caller, who may reuse them.
void JournalGrader::add(const JournalLineView& l) {
    // These views are kept for the whole run, so WordOf must hand out text that stays in place.
    static const std::string_view predict = WordOf(Act::Predict), right = WordOf(Verdict::Right);
    using K = Expectation::Kind;
    for (Seen& seen : seen_) {
        const Expectation& e = *seen.e;
        switch (e.kind) {
            case K::Journal:
            case K::NoJournal:
                // The first match settles the matter: it satisfies a journal expectation for good,
                // and for a no journal one it stays the line that is reported.
                if (seen.matched || l.who != e.who || l.what != e.act) break;
                if (matches(e, l)) {
                    seen.matched = true;
                    if (e.kind == K::NoJournal) seen.line.assign(l.shown);
                } else if (e.kind == K::Journal) {
                    // The student's nearest try: the last line of the same
                    // who and act, on the same object when there is one.
                    const bool same = !e.on || l.on == *e.on;
                    // Say the object asked for is "B" and the failed lines are on "A", "B" and
                    // "A". The first is kept for want of a better one, the second replaces it, and
                    // the third is ignored because sameObject is now set. With no object asked
                    // for, each line counts as the same and the last one wins.
                    if (same || !seen.sameObject) {
                        seen.line.assign(l.shown);
                        seen.tried = true;
                    }
                    seen.sameObject = seen.sameObject || same;
                }
                break;
            case K::Prediction:
                if (seen.matched || l.who != e.who || l.what != predict || l.on != *e.on ||
                    !predictsRequest(e, l))
                    break;
                // One prediction with the expected verdict is enough, even after failed ones;
                // until then the latest failed one is kept as the nearest.
                if (l.verdict == *e.verdict) {
                    seen.matched = true;
                } else {
                    seen.line.assign(l.shown);
                    seen.tried = true;
                }
                break;
            case K::Predictions:
                if (l.who != e.who || l.what != predict) break;
                // Every prediction by the subject counts, whatever the request or object, and a
                // repeated one counts again.
                ++seen.all;
                if (l.verdict == right) ++seen.right;
                break;
            default:
                break;
        }
    }
}

// Goes through the task in order, answering store expectations from `s` and the others from what
// add() gathered. Call it after the last line has been added.
Grade JournalGrader::finish(const Store& s, bool present, const std::string& distrust) {
    using K = Expectation::Kind;
    const auto journalFound = [&](const Seen& seen) -> std::string {
        const Expectation& e = *seen.e;
        switch (e.kind) {
            case K::NoJournal:
                return seen.matched ? Txt(Tx::tr("found %1").arg(q(seen.line))) : std::string();
            case K::Journal:
                if (seen.matched) return {};
                if (!present) return Txt(Tx::tr("no journal in the folder"));
                return seen.tried ? Txt(Tx::tr("no matching journal line; the nearest: %1").arg(q(seen.line)))
                                  : Txt(Tx::tr("no matching journal line"));
            case K::Prediction:
                if (seen.matched) return {};
                if (!present) return Txt(Tx::tr("no journal in the folder"));
                return seen.tried ? Txt(Tx::tr("no matching prediction; the nearest: %1").arg(q(seen.line)))
                                  : Txt(Tx::tr("no prediction of %1 on %2 for %3 in the journal")
                                            .arg(q(e.who), q(*e.on), q(e.requestKey)));
            case K::Predictions:
            default:
                // Compared by multiplying, so that no rounding decides. With a share of 80, 4 of 5
                // passes (400 >= 400) and 7 of 9 fails (700 < 720), shown below as 77%. Without
                // the first test, no predictions at all would pass as 0 >= 0.
                if (seen.all > 0 && seen.right * 100 >= e.share * seen.all) return {};
                if (!present) return Txt(Tx::tr("no journal in the folder"));
                if (seen.all == 0)
                    return Txt(Tx::tr("no prediction of %1 in the journal: there is no share to take")
                                   .arg(q(e.who)));
                return Txt(Tx::tr("found %1 of %2 predictions right, %3%")
                               .arg(QString::number(seen.right), QString::number(seen.all),
                                    QString::number(seen.right * 100 / seen.all)));
        }
    };
    Grade g;
    auto seen = seen_.begin();
    for (const Expectation& e : task_.expectations) {
        std::string what;
        if (!fromJournal(e)) {
            what = found(e, s);
        } else {
            // Advanced for every journal expectation, even when the journal is absent or
            // distrusted; otherwise the later ones would be paired with the wrong lines.
            const Seen& lines = *seen++;
            // A journal that is not there, or cannot be trusted, proves
            // neither a line nor its absence: a student who deletes the
            // journal gains no "did not do" point.
            what = !present            ? Txt(Tx::tr("no journal in the folder"))
                   : !distrust.empty() ? NotTrustedFound()
                                       : journalFound(lines);
        }
        // An empty text is the sign that the expectation holds. A miss keeps the expectation's
        // address, so the expectations must outlive the Grade.
        if (what.empty())
            g.points += e.points;
        else
            g.missed.push_back({&e, std::move(what)});
    }
    return g;
}

std::string PointsText(long long points) {
    if (points == 1) return Txt(Tx::tr("1 point"));
    // A plural form goes by the number's last two digits, so a number past an
    // int's range takes the form of one that ends alike.
    const int n = points <= 1'000'000 ? static_cast<int>(points) : static_cast<int>(points % 100 + 100);
    QString text = Tx::tr("%n points", nullptr, n);
    if (n != points) text.replace(QString::number(n), QString::number(points));
    return Txt(text);
}

}  // namespace tarvin
