// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the teacher's readers: the first byte chooses the
// scenario reader of build, the lab-task reader of grade, or the journal-line
// reader, and the rest is the text. A scenario that builds is dumped and built
// again: both dumps, with --all and without, must build without an error, the
// one with --all to the very same bytes. Any crash, sanitizer report or broken
// check is a finding.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/Grade.h"
#include "tools/JournalRows.h"
#include "tools/Scenario.h"
#include "tools/StoreImage.h"
#include "tools/TaskCheck.h"
#include "tools/Tokens.h"

namespace {

using namespace tarvin;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "tool fuzzer: %s\n", what);
        __builtin_trap();
    }
}

bool sameBytes(const StoreImage& a, const StoreImage& b) {
    return a.subjects.bytes == b.subjects.bytes && a.objects.bytes == b.objects.bytes &&
           a.matrix.bytes == b.matrix.bytes;
}

// Every message is one line a terminal shows as it is.
void printable(const std::string& text) {
    const std::string shown = Printable(text);
    for (const char c : shown)
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte in a message");
}

void scenario(const std::string& text) {
    const ScenarioResult parsed = ParseScenario(text);
    check(parsed.errors.size() <= KeptErrors && parsed.warnings.size() <= KeptErrors,
          "more errors kept than told");
    for (const ScenarioError& e : parsed.errors) {
        printable(e.text);
        check(e.line >= 1 && e.column >= 1, "a scenario error without its place");
    }
    if (!parsed.errors.empty()) return;
    const StoreImage built = EncodeStore(parsed.store);
    const ScenarioResult all = ParseScenario(DumpScenario(built, true));
    check(all.errors.empty(), "a dump --all of a built store does not build");
    check(sameBytes(EncodeStore(all.store), built), "a dump --all builds other bytes");
    const ScenarioResult plain = ParseScenario(DumpScenario(built, false));
    check(plain.errors.empty(), "a dump of a built store does not build");
    // Without the raw lines only what the lines say comes back, and says it the same.
    check(DumpScenario(EncodeStore(plain.store), false) == DumpScenario(built, false),
          "a dump built again dumps otherwise");
}

void task(const std::string& text) {
    const Task t = ParseTask(text);
    check(t.errors.size() <= 100, "more task errors kept than told");
    for (const TaskError& e : t.errors) printable(e.text);
    long long max = 0;
    for (const Expectation& e : t.expectations) max += e.points;
    check(max == t.max, "the task's points do not add up");
    if (!t.errors.empty() || t.expectations.empty()) return;
    // Graded against an empty store and no journal, nothing may break.
    static const Store empty;
    const Grade g = GradeFolder(t, empty, JournalRows{});
    check(g.points <= t.max, "more points than the task has");
    // Checked against a model, each warning is of a line of the task.
    KnownNames known;
    known.add(empty);
    for (const TaskWarning& w : CheckTask(t, text, known, KnownFrom::Model)) {
        printable(w.text);
        check(w.line >= 1 && w.column >= 1, "a task warning without its place");
    }
}

void journal(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (const std::optional<JournalLine> l = ParseJournalLine(line)) {
            check(l->time.size() == 19 && !l->reason.empty(),
                  "a journal line read without its time or reason");
            for (const ReasonKey& k : ReasonKeys()) (void)ReasonMatches(k.key, l->reason);
        }
        (void)JournalTime(line);
        std::string why;
        if (!JournalWho(line, why)) printable(why);
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            scenario(text);
            break;
        case 1:
            task(text);
            break;
        default:
            journal(text);
            break;
    }
    return 0;
}
