// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store as a teacher uses it: scenarios built into store files, dumped
// back and compared; every scenario error and every check finding with its
// line or record; nothing written when a scenario is wrong.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <utility>

#include "store/Commit.h"
#include "store/FolderLock.h"
#include "tests/tools/ToolTest.h"
#include "tools/Scenario.h"
#include "tools/StoreCheck.h"
#include "tools/StoreImage.h"
#include "tools/StoreTool.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// The full text a plain dump of the demo must give, held in a raw literal so the quotes need no
// escapes. Rights come in order of subject slot, then object slot, with letters in the order r, e,
// w, a, c. The comparison is exact, so a change to a heading or a space in the dump must be made
// here too. The same text is a valid scenario and is built again below.
const char* DemoDump = R"(# Tarvin store, written by tarvin-store dump

# Subjects: slot, name, base level (1..4), categories
subject 1 "Иванов" level 4 categories atomic military other
subject 2 "Петров" level 3 categories military
subject 3 "Сидорова" level 2 categories atomic other
subject 4 "Гость" level 1 categories none

# Objects: slot, name, level (1..4), categories, parent (none for a root)
object 1 "Архив" level 4 categories atomic military other
object 2 "Приказы" level 3 categories military parent "Архив"
object 3 "Приказ №17" level 2 categories military parent "Приказы"
object 4 "Отчёты" level 2 categories atomic other parent "Архив"
object 5 "Объявления" level 1 categories none

# Rights: subject, object, rights (r read, e execute, w write, a modify, c control)
rights "Иванов" "Архив" rewac
rights "Иванов" "Приказы" rwac
rights "Иванов" "Приказ №17" rwc
rights "Петров" "Приказы" rw
rights "Петров" "Приказ №17" r
rights "Сидорова" "Отчёты" rwa
rights "Сидорова" "Объявления" r
rights "Гость" "Объявления" re

# Grantors: subject, object, right, the subject that passed it
grantor "Петров" "Приказ №17" r by "Иванов"
)";

// The picture of a store: Graphviz reads it, and it says what the store holds.
TEST_F(StoreTool, DotDrawsTheDemoAndAFullStoreAsGraphsGraphvizReads) {
    const fs::path demo = dir("demo");
    ASSERT_EQ(run({"build", DEMO_SCENARIO, demo}).code, ExitOk);
    const Outcome drawn = run({"dot", demo});
    ASSERT_EQ(drawn.code, ExitOk) << drawn.err;
    // Each entry is one whole line of the graph, with its newline, so a longer line cannot match
    // by its beginning. A parent edge runs from the child: Приказ №17 is object 3 and its parent
    // Приказы object 2, hence o3 -> o2. The C++ \\n leaves a backslash and an n in the output,
    // which Graphviz turns into a line break in the label.
    for (const char* line : {
             "  o1 [shape=box, label=\"Архив\\nсовершенно секретно\\nатомная, военная, другие\"];\n",
             "  o3 -> o2;\n",
             "  o5 [shape=box, label=\"Объявления\\nнесекретно\\nнет\"];\n",
             "  s2 [shape=ellipse, label=\"Петров\\nдопуск: секретно\\nвоенная\"];\n",
             "  s1 -> o1 [style=dotted, label=\"rewac\"];\n",
             "  s4 -> o5 [style=dotted, label=\"re\"];\n",
         })
        EXPECT_NE(drawn.out.find(line), std::string::npos) << line;
    // Гость holds no right on Архив, so no dotted edge may join them. An edge with an empty label
    // would show here.
    EXPECT_EQ(drawn.out.find("s4 -> o1"), std::string::npos);

    // Ten subjects, twenty objects, every right; names with quotes and a
    // backslash, a parent that names no object and a cycle of parents.
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "subject \"С\\\"" + std::to_string(i) + "\\\\\" level 4\n";
    for (int j = 1; j <= 20; ++j) {
        text += "object \"О" + std::to_string(j) + "\" level 1";
        // Objects 2 to 17 form one chain, each under the one before it. Object 1 stays a root, and
        // 18 to 20 get no parent here because their parent names are put into the records below.
        if (j > 1 && j < 18) text += " parent \"О" + std::to_string(j - 1) + "\"";
        text += "\n";
    }
    std::string raw;
    // Parents the scenario cannot give: 18 names a missing object, 19 and 20 each other.
    const Store full = [&] {
        ScenarioResult parsed = ParseScenario(text);
        EXPECT_TRUE(parsed.errors.empty());
        Store st = parsed.store;
        st.Object(18).DadName.assign(cp("Нет такого"));
        st.Object(19).DadName.assign(cp("О20"));
        st.Object(20).DadName.assign(cp("О19"));
        // Sets all 20 * 10 * 5 = 1000 cells, so the graph has an edge from every subject to every
        // object, each labelled rewac.
        for (int j = 1; j <= 20; ++j)
            for (int i = 1; i <= 10; ++i)
                for (int k = 1; k <= 5; ++k) st.Matrix(j, i, k) = 1;
        return st;
    }();
    const fs::path big = dir("full");
    writeImage(big, EncodeStore(full));
    const Outcome fullDrawn = run({"dot", big});
    ASSERT_EQ(fullDrawn.code, ExitOk) << fullDrawn.err;
    EXPECT_NE(fullDrawn.out.find("  s10 [shape=ellipse, label=\"С\\\"10\\\\\\nдопуск"), std::string::npos);
    // A parent name that no object bears gets a dashed node of its own, m1, and the edge from
    // object 18 goes there. The picture thus shows the broken link and does not drop it.
    EXPECT_NE(fullDrawn.out.find(
                  "  m1 [shape=box, style=dashed, label=\"Нет такого\"];\n  o18 -> m1 [style=dashed];\n"),
              std::string::npos);
    // Both edges of the cycle are expected, so the drawing must take each object's parent link by
    // itself and not walk up to a root, which these two do not have.
    EXPECT_NE(fullDrawn.out.find("  o19 -> o20;\n"), std::string::npos);
    EXPECT_NE(fullDrawn.out.find("  o20 -> o19;\n"), std::string::npos);
    EXPECT_NE(fullDrawn.out.find("  s10 -> o20 [style=dotted, label=\"rewac\"];\n"), std::string::npos);

    // Graphviz's own reader: both graphs lay out without a complaint (a
    // Windows build has no Graphviz of its own to run).
#ifndef _WIN32
    for (const auto& [name, graph] :
         {std::pair{"demo.dot", drawn.out}, std::pair{"full.dot", fullDrawn.out}}) {
        // Standard error goes to a file of its own because Graphviz can print a warning and still
        // return 0. The empty .err file is what proves there was no complaint, and the <svg text
        // proves that a picture came out.
        writeFile(root / name, graph);
        const std::string cmd = "dot -Tsvg '" + (root / name).string() + "' -o '" + (root / name).string() +
                                ".svg' 2>'" + (root / name).string() + ".err'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << readFile(root / (std::string(name) + ".err"));
        EXPECT_EQ(readFile(root / (std::string(name) + ".err")), "") << name;
        EXPECT_NE(readFile(root / (std::string(name) + ".svg")).find("<svg"), std::string::npos) << name;
    }
#endif

    // A damaged store is refused as dump refuses it.
    fs::resize_file(demo / "objects.txt", 100);
    // The 100 bytes left are fewer than one object record of 112, so already the first record is
    // cut. The output must be empty as well, so no half graph is printed before the damage is
    // noticed.
    const Outcome damaged = run({"dot", demo});
    EXPECT_EQ(damaged.code, ExitFindings);
    EXPECT_EQ(damaged.out, "");
}

// Follows the demo through the whole circle: scenario to files, files checked at fixed offsets,
// files loaded and asked for access, then dumped and built again. The offsets are written as plain
// numbers, not taken from the format headers, so that a slip in the layout cannot hide in both the
// code and its check.
TEST_F(StoreTool, DemoBuildsIntoTheRecordsItDescribesAndDumpsBackTheSame) {
    const fs::path a = dir("a");
    Outcome r = run({"build", DEMO_SCENARIO, a});
    ASSERT_EQ(r.code, ExitOk) << r.err;
    EXPECT_EQ(r.out, "Wrote subjects.txt, objects.txt and matrix.txt into " + a.string() + "\n");
    // The tables have a fixed size however few slots are used: 10 subjects of 5172 bytes, 20
    // objects of 112, and 20 * 10 * 5 = 1000 matrix cells of one byte.
    EXPECT_EQ(fs::file_size(a / "subjects.txt"), 51720u);
    EXPECT_EQ(fs::file_size(a / "objects.txt"), 2240u);
    EXPECT_EQ(fs::file_size(a / "matrix.txt"), 1000u);

    // The bytes the program reads: names in Windows-1251, levels, flags, cells, grantors.
    const std::string subjects = readFile(a / "subjects.txt");
    const std::string objects = readFile(a / "objects.txt");
    const std::string matrix = readFile(a / "matrix.txt");
    const std::string ivanov = cp("Иванов");
    // A name field starts with a length byte, followed by the text. The length counts Windows-1251
    // bytes, so Иванов is 6, though the same name takes 12 bytes in UTF-8.
    EXPECT_EQ(subjects.substr(0, 1 + ivanov.size()), std::string(1, char(6)) + ivanov);
    // The three category flags follow the 51 bytes of the name (one for the length, 50 for the
    // text), in the order atomic, military, other.
    EXPECT_EQ(subjects.substr(51, 3), std::string("\1\1\1"));
    EXPECT_EQ(getInt32(reinterpret_cast<const std::uint8_t*>(subjects.data()) + 5172 + 56), 3);  // Петров
    // Петров has only the military category, so the middle flag alone is 1. The length 3 must be
    // given: without it the string would end at its first zero byte and be empty.
    EXPECT_EQ(subjects.substr(5172 + 51, 3), std::string("\0\1\0", 3));
    for (int i = 0; i < 10; ++i)  // every slot, free ones too, is saved with TekLev 1
        EXPECT_EQ(getInt32(reinterpret_cast<const std::uint8_t*>(subjects.data()) + 5172 * i + 64), 1) << i;
    const std::string order = cp("Приказ №17");
    // Records are counted from zero in the file, so object 3 starts at 2 * 112 = 224.
    EXPECT_EQ(objects.substr(2 * 112, 1 + order.size()), std::string(1, char(order.size())) + order);
    // The parent is kept as a name, not as a slot number: a second name field at offset 60 of the
    // object record, here the length 7 and the seven letters of Приказы.
    EXPECT_EQ(objects.substr(2 * 112 + 60, 8), std::string(1, char(7)) + cp("Приказы"));
    EXPECT_EQ(objects.substr(4 * 112 + 60, 1), std::string(1, '\0'));  // a root
    // Петров (subject 2) holds r on Приказ №17 (object 3), passed by Иванов.
    EXPECT_EQ(matrix.substr(2 * 50 + 1 * 5, 5), std::string("\1\0\0\0\0", 5));
    // The cells run by object, then subject, then right, so the first five bytes are the rights of
    // subject 1 on object 1.
    EXPECT_EQ(matrix.substr(0, 5), std::string("\1\1\1\1\1"));
    // Grantor names start at offset 72 of the subject record, with five fields of 51 bytes, 255 in
    // all, for each object. Object 3 therefore begins at 72 + 2 * 255 = 582, and its first field
    // belongs to the right r.
    EXPECT_EQ(subjects.substr(5172 + 72 + 2 * 255, 7), std::string(1, char(6)) + ivanov);
    // The terms are the numbers of letters in the eight rights lines of the demo, from rewac (5)
    // down to re (2), 21 in all. A stray cell anywhere in the table would raise the count.
    EXPECT_EQ(std::count(matrix.begin(), matrix.end(), '\1'), 5 + 4 + 3 + 2 + 1 + 3 + 1 + 2);

    // The program loads it and the demo's pass works as a pass: Петров, his
    // current level raised to the order's, may read the order Иванов passed him;
    // Гость may not read the archive.
    Store loaded;
    ASSERT_TRUE(LoadStore(loaded, text(a)).ok);
    EXPECT_EQ(SubjectNames(loaded),
              (std::vector<std::string>{ivanov, cp("Петров"), cp("Сидорова"), cp("Гость")}));
    loaded.Subject(2).TekLev = 2;
    EXPECT_TRUE(AccessRequest(loaded, RequestKind::Read, 2, 3).granted);
    // Subject 4 asks for object 1, and the matrix has no r for that pair. The test looks at this
    // one reason, not merely at a refusal, since Гость also lacks the level.
    EXPECT_TRUE(AccessRequest(loaded, RequestKind::Read, 4, 1).matrixMissing);

    r = run({"dump", a});
    ASSERT_EQ(r.code, ExitOk) << r.err;
    EXPECT_EQ(r.out, DemoDump);
    EXPECT_EQ(run({"check", a}).out, "No findings.\n");

    const fs::path b = dir("b");
    ASSERT_EQ(run({"build", scenario(r.out, "dump.tarvin"), b}).code, ExitOk);
    // The two stores are compared as files, not as text: the scenario written by the dump must
    // lead to the same bytes as the one written by hand.
    EXPECT_EQ(bytes(b), bytes(a));
    // With --all the heading of the raw section is printed even when nothing follows it. The demo
    // was built into fresh files, so no bytes are left over to tell.
    EXPECT_EQ(
        run({"dump", "--all", b}).out,
        std::string(DemoDump) +
            "\n# Bytes the lines above do not hold: table, slot, +offset in the record, bytes in hex\n");
}

// A store as the program leaves it after a while: reused slots keep bytes
// behind shorter names, free slots keep their old records and matrix cells.
Store usedStore() {
    // The records are changed in the way a running program changes them: assigning a shorter name
    // leaves the old tail in place. The expected dump of the next test lists each leftover at its
    // offset, so a change here must be carried over there.
    Store s;
    // Free slots get level 1 too, as a save would leave them. Any other value would bring raw
    // lines at +64 into the dump.
    for (int i = 1; i <= MaxSubjects; ++i) s.Subject(i).TekLev = 1;
    TSubjectRec& a = s.Subject(1);
    a.Name.assign("Alexandrova");
    a.Name.assign("Ann");  // "xandrova" stays behind the name
    a.BaseLev = 2;
    a.setCat(2, true);
    TSubjectRec& gone = s.Subject(2);  // deleted: name emptied, the rest kept
    gone.Name.assign("Boris");
    gone.Name.assign("");
    gone.BaseLev = 3;
    // Holds what a quoted name cannot carry as it stands: a quote, a backslash, a control byte, a
    // byte Windows-1251 gives no character, and a no-break space. The dump must write the last
    // three as \xHH so that the build gets the same bytes back.
    s.Subject(3).Name.assign("Q\"uo\\te \x01\x98\xA0");
    s.Subject(3).BaseLev = 4;
    // Object 2 is in use and the matter is plain to a reader, so this one comes out as a grantor
    // line. The next one, on free slot 7, has no name to be told by and comes out raw at 72 + 6 *
    // 255 = 1602.
    s.Subject(3).Grantor(2, RightWrite).assign("Ann");
    s.Subject(3).Grantor(7, RightRead).assign("Ann");  // on a free object slot
    s.Subject(3).reserved1 = {1, 2, 3, 4};
    s.Object(2).Name.assign("Root");
    s.Object(2).Lev = 3;
    // A byte between the name and the level, at offset 51, that no word of a scenario describes.
    // It must survive through a raw line.
    s.Object(2).gap1 = 9;
    s.Object(4).Name.assign("Leaf");
    s.Object(4).Lev = 1;
    s.Object(4).setCat(3, true);
    s.Object(4).DadName.assign("Root");
    s.Object(6).Lev = 2;  // free, with an old level
    s.Matrix(2, 1, RightRead) = 1;
    s.Matrix(2, 3, RightWrite) = 1;
    s.Matrix(4, 3, RightControl) = 1;
    // The cell lies at 5 * 50 + 0 * 5 + 1 = 251 and the next one at 3 * 50 + 1 * 5 + 0 = 155. Raw
    // matrix lines go by offset, so in the dump 155 comes first.
    s.Matrix(6, 1, RightExec) = 1;  // a free object's row
    s.Matrix(4, 2, RightRead) = 1;  // a free subject's column
    return s;
}

// Builds the same used store twice: from the full dump, which must give equal files, and from the
// plain dump, which must give different files that still dump to the same text. Together these
// show that the raw section holds exactly what the other lines leave out.
TEST_F(StoreTool, DumpAllBuildsBackEveryByteOfAUsedStore) {
    const fs::path a = dir("a"), b = dir("b"), c = dir("c");
    writeImage(a, EncodeStore(usedStore()));

    Outcome all = run({"dump", "--all", a});
    ASSERT_EQ(all.code, ExitOk) << all.err;
    // In this raw literal \x01 is four characters, as the dump prints it, not one byte. Raw lines
    // tell runs of bytes that differ from what a build would leave: the old level 3 of subject 2
    // is a four-byte number, but only its low byte is told, as +56 03, since the other three are
    // zero.
    EXPECT_EQ(all.out, R"(# Tarvin store, written by tarvin-store dump

# Subjects: slot, name, base level (1..4), categories
subject 1 "Ann" level 2 categories military
subject 3 "Q\"uo\\te \x01\x98\xa0" level 4 categories none

# Objects: slot, name, level (1..4), categories, parent (none for a root)
object 2 "Root" level 3 categories none
object 4 "Leaf" level 1 categories other parent "Root"

# Rights: subject, object, rights (r read, e execute, w write, a modify, c control)
rights "Ann" "Root" r
rights "Q\"uo\\te \x01\x98\xa0" "Root" w
rights "Q\"uo\\te \x01\x98\xa0" "Leaf" c

# Grantors: subject, object, right, the subject that passed it
grantor "Q\"uo\\te \x01\x98\xa0" "Root" w by "Ann"

# Bytes the lines above do not hold: table, slot, +offset in the record, bytes in hex
raw subject 1 +4 78616e64726f7661
raw subject 2 +1 426f726973
raw subject 2 +56 03
raw subject 3 +60 01020304
raw subject 3 +1602 03416e6e
raw object 2 +51 09
raw object 6 +52 02
raw matrix +155 01
raw matrix +251 01
)");
    ASSERT_EQ(run({"build", scenario(all.out), b}).code, ExitOk);
    EXPECT_EQ(bytes(b), bytes(a));

    // Without --all only what the lines say comes back: the free slots and the
    // bytes behind names are empty.
    Outcome plain = run({"dump", a});
    ASSERT_EQ(run({"build", scenario(plain.out, "plain.tarvin"), c}).code, ExitOk);
    // The files must differ here. If they were equal, the store would hold no leftovers and the
    // comparison of the full dump above would prove nothing.
    EXPECT_NE(bytes(c), bytes(a));
    EXPECT_EQ(run({"dump", c}).out, plain.out);
    EXPECT_EQ(run({"dump", "--all", c}).out.substr(plain.out.size()),
              "\n# Bytes the lines above do not hold: table, slot, +offset in the record, bytes in hex\n");
}

// Slot 2 is claimed first, so "A" takes 1 and "C" skips the used slot and takes 3. The numbers in
// "rights 3 1 ra" mean slots and not the order of lines: the third slot is "C", which the dump
// must show by name. The scenario also has remarks after # at the end of a line.
TEST_F(StoreTool, SlotsLeftOutTakeTheNextFreeOneAndSlotNumbersReferToRecords) {
    const fs::path a = dir("a");
    ASSERT_EQ(run({"build",
                   scenario("subject 2 \"B\" level 1\n"
                            "subject \"A\" level 1   # takes slot 1\n"
                            "subject \"C\" level 1   # takes slot 3\n"
                            "object \"O\" level 1\n"
                            "rights 3 1 ra\n"),
                   a})
                  .code,
              ExitOk);
    const std::string out = run({"dump", a}).out;
    EXPECT_NE(out.find("subject 1 \"A\" level 1 categories none\n"
                       "subject 2 \"B\" level 1 categories none\n"
                       "subject 3 \"C\" level 1 categories none\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("rights \"C\" \"O\" ra\n"), std::string::npos) << out;
}

// One scenario and all the errors it must bring, in order. The word CONVERT in an error stands for
// the two file paths of the conversion command, which are known only when the test runs.
struct ErrorCase {
    const char* what;
    std::string text;
    std::vector<std::string> errors;  // "LINE: text"
};

class ScenarioErrors : public StoreTool, public ::testing::WithParamInterface<ErrorCase> {};

const std::string Base =
    "subject 1 \"Ann\" level 2 categories military\n"  // line 1
    "object 1 \"Root\" level 3\n";                     // line 2

// The whole of standard error is compared, not searched, so an extra error that merely follows
// from another one makes a case fail. The build is then repeated over an existing file to show
// that the scenario is judged before the folder is touched.
TEST_P(ScenarioErrors, AreToldWithTheirLineAndNothingIsWritten) {
    const ErrorCase& c = GetParam();
    const fs::path d = dir("d");
    const fs::path s = scenario(c.text);
    Outcome r = run({"build", s, d});
    std::string want;
    for (const std::string& e : c.errors) {
        const std::size_t convert = e.find("CONVERT");
        // Puts the path of the scenario before each error. For the Windows-1251 case, CONVERT
        // becomes the scenario's path, a > and a new name ending in -utf8.tarvin beside it, so the
        // command told can be run as it stands.
        want += s.string() + ":" +
                (convert == std::string::npos
                     ? e
                     : e.substr(0, convert) + s.string() + " > " + (root / "s-utf8.tarvin").string()) +
                "\n";
    }
    want += "tarvin-store build: " + std::to_string(c.errors.size()) +
            (c.errors.size() == 1 ? " error" : " errors") + "; nothing was written\n";
    EXPECT_EQ(r.err, want);
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_TRUE(fs::is_empty(d));

    // Over an existing store, even with --force, the old files stay as they were.
    writeFile(d / "matrix.txt", "old");
    // The option --force permits replacing files, but not building from a wrong scenario: the code
    // stays that of the errors, the old bytes stay, and the two files that were not there are not
    // made.
    EXPECT_EQ(run({"build", "--force", s, d}).code, ExitFindings);
    EXPECT_EQ(readFile(d / "matrix.txt"), "old");
    EXPECT_FALSE(fs::exists(d / "subjects.txt"));
}

// One character over the 50 a name field can hold. The message shows the first 50 and then three
// dots.
const std::string Long51(51, 'x');

// Errors are given as line:column. Columns count characters from 1, not bytes: in subject "Анна 日"
// the last letter is at 15, though the four Cyrillic letters before it take two bytes each.
// Something missing at the end is told one past the last character, so a line of 31 characters
// gives column 32. Lines that only suffer from an earlier error, such as rights for a record whose
// line was broken, must add nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioErrors,
    ::testing::Values(
        ErrorCase{"UnknownLevel",
                  Base + "subject 2 \"Bob\" level high\n",
                  {"3:23: unknown level 'high': a level is 1 unclassified, 2 confidential, 3 secret or 4 top "
                   "secret"}},
        ErrorCase{
            "LevelPastInt32",
            Base + "subject 2 \"Bob\" level 2147483648\n",
            {"3:23: unknown level '2147483648': a level is 1 unclassified, 2 confidential, 3 secret or 4 "
             "top secret"}},
        // A control character typed into a name is refused at its column.
        ErrorCase{
            "NulInName",
            Base + std::string("subject \"a\0b\" level 1\n", 22),
            {"3:11: the name holds the control character U+0000 at column 11 (write a byte of the store as "
             "\\xHH)"}},
        ErrorCase{
            "CarriageReturnInName",
            "object \"Счёт\r\" level 1\r\n",
            {"1:13: the name holds the control character U+000D at column 13 (write a byte of the store as "
             "\\xHH)"}},
        ErrorCase{"LevelMissing",
                  "subject \"Bob\" categories atomic\n",
                  {"1:32: the subject's level is missing (level 1..4)"}},
        ErrorCase{"NameOver50",
                  Base + "object \"" + Long51 + "\" level 1\n",
                  {"3:8: the object's name has 51 characters, over 50: \"" + std::string(50, 'x') + "\"..."}},
        ErrorCase{"NotInWindows1251",
                  "subject \"Анна 日\" level 1\n",
                  {"1:15: the character '日' (U+65E5) has no place in Windows-1251"}},
        ErrorCase{"NotUtf8", "subject \"Ann\x80\" level 1\n", {"1:13: the line is not valid UTF-8"}},
        // A file saved in Windows-1251 is one error, not one for each name.
        ErrorCase{
            "Cp1251File",
            "# \xd3\xf7\xe5\xe1\xed\xe0\xff \xec\xee\xe4\xe5\xeb\xfc\n"
            "subject \"\xc8\xe2\xe0\xed\xee\xe2\" level 1\nobject \"\xc4\xe5\xeb\xee\" level 1\n",
            {"1:3: the file is in Windows-1251 (cp1251), not UTF-8; convert it with: iconv -f cp1251 -t "
             "utf-8 CONVERT"}},
        ErrorCase{
            "UnclosedQuote", "subject \"Ann level 1\n", {"1:9: a name's closing double quote is missing"}},
        ErrorCase{"EmptyName",
                  "object \"\" level 1\n",
                  {"1:8: the object's name is empty: an empty name marks a free slot"}},
        // The lines naming what a misspelt line would have made are not told.
        ErrorCase{
            "UnknownWord",
            Base +
                "subjekt \"Bob\" level 1\nrights \"Bob\" \"Root\" r\ngrantor \"Ann\" \"Root\" r by \"Bob\"\n",
            {"3:1: unknown word 'subjekt': a line begins with subject, object, rights, grantor or raw"}},
        ErrorCase{"UnknownCategory",
                  "subject \"Bob\" level 1 categories nuclear\n",
                  {"1:34: unknown category 'nuclear': categories are atomic, military, other or none"}},
        ErrorCase{"SlotUsedTwice",
                  Base + "\n# again\nsubject 1 \"Bob\" level 1\n",
                  {"5:9: subject slot 1 is already used at line 1"}},
        ErrorCase{"SlotPastTable",
                  "object 21 \"X\" level 1\n",
                  {"1:8: object slot 21 is past the table's 20 slots"}},
        ErrorCase{"TableOverItsSize",
                  [] {
                      std::string text;
                      for (int i = 1; i <= 11; ++i)
                          text += "subject \"S" + std::to_string(i) + "\" level 1\n";
                      return text;
                  }(),
                  {"11:9: the table of subjects is full: it has 10 slots"}},
        ErrorCase{
            "RightsOfNothing",
            Base + "rights \"Ann\" \"Leaf\" r\nrights 2 1 r\n",
            {"3:14: object \"Leaf\" is not in the scenario", "4:8: subject slot 2 is not in the scenario"}},
        ErrorCase{"UnknownRight",
                  Base + "rights \"Ann\" \"Root\" rx\n",
                  {"3:21: unknown right 'x': rights are r read, e execute, w write, a modify, c control"}},
        ErrorCase{"CellTwice",
                  Base + "rights \"Ann\" \"Root\" r\nrights 1 1 w\n",
                  {"4:1: the rights of subject 1 on object 1 are already given at line 3"}},
        ErrorCase{"RawLongName",
                  Base + "raw object 1 +0 40\n",
                  {"3:1: name length 64 is over 50 (the program refuses to load the file)"}},
        ErrorCase{"RawPastRecord",
                  "raw object 1 +110 000000\n",
                  {"1:19: the bytes run past the end of the object record (112 bytes)"}},
        ErrorCase{"EveryErrorInLineOrder",
                  "subject \"A\" level zero\nobject \"B\" level 1 colour red\n# fine\nrights \"A\"\n",
                  {"1:19: unknown level 'zero': a level is 1 unclassified, 2 confidential, 3 secret or 4 top "
                   "secret",
                   "2:20: unknown word 'colour' in a object line (expected level, categories, parent)",
                   "4:11: the object is missing (a name in double quotes or a slot number)"}},
        // Slots, references and the store check run in the same run as the line errors.
        ErrorCase{"EveryStageInOneRun",
                  "subject \"Ann\" level 2 categories military\n"
                  "subject 11 \"Bob\" level 1\n"
                  "object \"Root\" level 3 colour red\n"
                  "object \"Leaf\" level 1 parent \"Rot\"\n"
                  "rights \"Ann\" \"Nothing\" r\n"
                  "grantor \"Ann\" \"Leaf\" r by \"Nobody\"\n",
                  {"2:9: subject slot 11 is past the table's 10 slots",
                   "3:23: unknown word 'colour' in a object line (expected level, categories, parent)",
                   "5:14: object \"Nothing\" is not in the scenario"}},
        // A broken record keeps its slot and name: the lines that name it, by
        // name or by slot, and the slots after it bring no errors of their own.
        ErrorCase{
            "NoErrorsFromLinesNamingABrokenRecord",
            "subject \"Ann\" level V\n"
            "subject \"Bob\" level 1\n"
            "object \"Root\" level 3\n"
            "object \"Leaf\" level IX parent \"Root\"\n"
            "object \"Note\" level 1 parent \"Leaf\"\n"
            "rights \"Ann\" \"Root\" r\n"
            "rights 2 3 w\n"
            "grantor 2 3 w by \"Ann\"\n"
            "rights \"Bob\" \"Nothing\" r\n",
            {"1:21: unknown level 'V': a level is 1 unclassified, 2 confidential, 3 secret or 4 top secret",
             "4:21: unknown level 'IX': a level is 1 unclassified, 2 confidential, 3 secret or 4 top secret",
             "9:14: object \"Nothing\" is not in the scenario"}},
        // A name that cannot be read may be any name; its slot still counts.
        ErrorCase{"NoErrorsFromLinesThatMayNameAnUnreadableRecord",
                  "subject \"Ann\" level 1\n"
                  "object \"Root\" level 2\n"
                  "object \"Bad\\q\" level 1\n"
                  "object \"Leaf\" level 1 parent \"Root\"\n"
                  "rights \"Ann\" 3 r\n"
                  "rights \"Ann\" \"Bad\" r\n"
                  "rights \"Ann\" 2 r\n"
                  "rights \"Ann\" 5 r\n",
                  {"3:12: unknown escape \\q in a name (write \\\", \\\\ or \\xHH)",
                   "8:14: object slot 5 is not in the scenario"}}),
    [](const auto& row) { return std::string(row.param.what); });

// One damaged store and what check must say of it. Either function may be null and is then
// skipped. The first changes records through the Store; the second works on the encoded files, for
// damage such as a wrong file size or a missing file.
struct CheckCase {
    const char* what;
    std::function<void(Store&)> change;      // on a sound store
    std::function<void(StoreImage&)> bytes;  // then on its files
    std::vector<std::string> findings;
};

// Two subjects, a root and a child, a right passed from one to the other.
Store soundStore() {
    Store s;
    // The current level is set in the free slots too, because a dump tells any value other than 1
    // there. Tests that use this store can then count on a plain dump without raw lines.
    for (int i = 1; i <= MaxSubjects; ++i) s.Subject(i).TekLev = 1;
    s.Subject(1).Name.assign("Ann");
    s.Subject(1).BaseLev = 3;
    s.Subject(2).Name.assign("Bob");
    s.Subject(2).BaseLev = 1;
    s.Object(1).Name.assign("Root");
    s.Object(1).Lev = 2;
    // Slot 2 is left free on purpose, so slot numbers and the order of used records differ. Code
    // that numbered only the used objects would tell findings of Leaf under the wrong record.
    s.Object(3).Name.assign("Leaf");
    s.Object(3).Lev = 1;
    s.Object(3).DadName.assign("Root");
    s.Matrix(3, 2, RightRead) = 1;
    // The grantor and the matrix cell belong together: the cell says Bob may read Leaf, the name
    // says Ann passed it to him. Since the link is a name, it breaks when Ann is renamed or
    // deleted, which a case below uses.
    s.Subject(2).Grantor(3, RightRead).assign("Ann");
    return s;
}

class CheckFindings : public StoreTool, public ::testing::WithParamInterface<CheckCase> {};

// Starts from the sound store, so every finding comes from the change the case made. The order
// matters: the store is changed first, then encoded, then its bytes are damaged, since encoding
// afterwards would write the damage over.
TEST_P(CheckFindings, AreToldWithTheirFileAndRecord) {
    const CheckCase& c = GetParam();
    Store s = soundStore();
    if (c.change) c.change(s);
    StoreImage img = EncodeStore(s);
    if (c.bytes) c.bytes(img);
    const fs::path d = dir("d");
    writeImage(d, img);
    Outcome r = run({"check", d});
    std::string want;
    for (const std::string& f : c.findings) want += f + "\n";
    // The closing line agrees with the number of findings: "No findings.", "1 finding." or "2
    // findings.". The exit code follows the same count, so a script can go by it alone.
    want += c.findings.empty() ? "No findings.\n"
                               : std::to_string(c.findings.size()) +
                                     (c.findings.size() == 1 ? " finding.\n" : " findings.\n");
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.code, c.findings.empty() ? ExitOk : ExitFindings);
}

// Overwrites only the length byte at the start of a name field and leaves its text as it was. The
// files can thus hold a length over 50.
void setLen(FileImage& f, std::size_t at, std::uint8_t len) { f.bytes[at] = len; }

// Findings are expected by file and then by record, counted from 1. The sizes follow from the
// records: 3 * 5172 + 100 = 15616 bytes end inside record 4, while 5 * 112 = 560 end exactly after
// record 5 and are told in other words. In the matrix each byte is a record, so the last cell is
// record 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFindings,
    ::testing::Values(
        CheckCase{"Sound", nullptr, nullptr, {}},
        CheckCase{"MissingFile",
                  nullptr,
                  [](StoreImage& i) { i.objects.present = false; },
                  {"objects.txt: the file is missing"}},
        CheckCase{
            "ShortFile",
            nullptr,
            [](StoreImage& i) { i.subjects.bytes.resize(3 * 5172 + 100); },
            {"subjects.txt: the file is 15616 bytes, short of 51720: record 4 ends after 100 of its 5172 "
             "bytes; the program stops loading there"}},
        CheckCase{
            "ShortAtRecordEnd",
            nullptr,
            [](StoreImage& i) { i.objects.bytes.resize(112 * 5); },
            {"objects.txt: the file is 560 bytes, short of 2240: it ends after record 5; the program stops "
             "loading there"}},
        CheckCase{"LongFile",
                  nullptr,
                  [](StoreImage& i) { i.matrix.bytes.resize(1200); },
                  {"matrix.txt: the file is 1200 bytes: the 200 bytes after record 1000 are never read; the "
                   "program keeps the whole file as a .bak copy when it saves"}},
        CheckCase{"NameOver50",
                  nullptr,
                  [](StoreImage& i) {
                      // Offset 5172 * 6 is the start of record 7, whose slot is free. The load
                      // checks the length there all the same, so check must not pass over free
                      // slots for this fault.
                      setLen(i.subjects, 5172 * 6, 60);     // a free slot's name too: the load stops there
                      // Record 3 starts at 112 * 2 and its parent name lies 60 bytes further. The
                      // value 51 is the smallest that is too long.
                      setLen(i.objects, 112 * 2 + 60, 51);  // a parent name
                  },
                  {"subjects.txt, record 7: name length 60 is over 50 (the program refuses to load the file)",
                   "objects.txt, record 3: parent name length 51 is over 50 (the program refuses to load the "
                   "file)"}},
        CheckCase{
            "GrantorOver50",
            nullptr,
            [](StoreImage& i) { setLen(i.subjects, TSubjectRec::grantorOffset(20, 5), 77); },
            {"subjects.txt, record 1: grantor of right c on object slot 20 length 77 is over 50 (the program "
             "refuses to load the file)"}},
        CheckCase{"LevelsAndFlags",
                  [](Store& s) {
                      s.Subject(1).BaseLev = 5;
                      s.Subject(2).TekLev = 0;
                      // The index counts from 0 but the finding from 1, so Cat[2] is told as
                      // category 3.
                      s.Subject(2).Cat[2] = 2;
                      // The level is a signed number, hence -1 in the message. Leaf at level 1 now
                      // stands above its parent, yet no finding about that is expected: a level
                      // out of range is told once and not compared any further.
                      s.Object(1).Lev = -1;
                      s.Object(3).Cat[0] = 255;
                      s.Object(5).Lev = 9;  // free: not significant
                  },
                  nullptr,
                  {"subjects.txt, record 1: base level 5 is out of range 1..4",
                   "subjects.txt, record 2: current level 0 is out of range 1..4",
                   "subjects.txt, record 2: category 3 flag is 2, not 0 or 1",
                   "objects.txt, record 1: level -1 is out of range 1..4",
                   "objects.txt, record 3: category 1 flag is 255, not 0 or 1"}},
        CheckCase{"MatrixByte",
                  [](Store& s) { s.Matrix(20, 10, RightControl) = 7; },
                  nullptr,
                  {"matrix.txt, record 1000: object slot 20, subject slot 10, right c holds 7, not 0 or 1"}},
        CheckCase{"DuplicatesAndSharedName",
                  [](Store& s) {
                      // Subjects and objects share one set of names: "Bob" as an object clashes
                      // with the subject in slot 2. The later record bears the finding and names
                      // the earlier one.
                      s.Subject(5).Name.assign("Ann");
                      // The added records get a level from 1 to 4, so that the shared name is the
                      // one thing wrong with them.
                      s.Subject(5).BaseLev = 1;
                      s.Object(7).Name.assign("Root");
                      s.Object(7).Lev = 1;
                      s.Object(8).Name.assign("Bob");
                      s.Object(8).Lev = 1;
                  },
                  nullptr,
                  {"subjects.txt, record 5: name \"Ann\" is also borne by subject 1",
                   "objects.txt, record 7: name \"Root\" is also borne by object 1",
                   "objects.txt, record 8: name \"Bob\" is also borne by subject 2"}},
        CheckCase{"TreeLinks",
                  [](Store& s) {
                      // Leaf is now above Root's new level 1, but its parent name is misspelt as
                      // "Rot". With no parent found there is nothing to compare it with, so the
                      // missing parent is the only finding for this record.
                      s.Object(3).Lev = 2;
                      s.Object(3).DadName.assign("Rot");
                      s.Object(1).Lev = 1;
                      s.Object(4).Name.assign("Twig");
                      s.Object(4).Lev = 4;
                      // Level 4 under a parent at level 1: this link does lead to an object, so
                      // here the comparison is made and told.
                      s.Object(4).DadName.assign("Root");
                  },
                  nullptr,
                  {"objects.txt, record 3: parent \"Rot\" names no object",
                   "objects.txt, record 4: level 4 is above level 1 of its parent \"Root\" (object 1)"}},
        CheckCase{
            "Cycles",
            [](Store& s) {
                // The new link also puts Root, at level 2, under Leaf, at level 1. That is why
                // record 1 has two findings, one for the level and one for the cycle.
                s.Object(1).DadName.assign("Leaf");  // Root <-> Leaf
                s.Object(5).Name.assign("X");
                s.Object(5).Lev = 1;
                s.Object(5).DadName.assign("Y");
                s.Object(6).Name.assign("Y");
                s.Object(6).Lev = 1;
                s.Object(6).DadName.assign("Z");
                s.Object(2).Name.assign("Z");
                s.Object(2).Lev = 1;
                // Closes the ring X -> Y -> Z -> X, which lies in slots 5, 6 and 2. A cycle is
                // told once, at its lowest slot, and the path starts there: from slot 2 it reads
                // "Z" -> "X" -> "Y" -> "Z".
                s.Object(2).DadName.assign("X");
                s.Object(9).Name.assign("Self");
                s.Object(9).Lev = 1;
                // A cycle of one object has its own wording, as a path "Self" -> "Self" would say
                // little.
                s.Object(9).DadName.assign("Self");
            },
            nullptr,
            {"objects.txt, record 1: level 2 is above level 1 of its parent \"Leaf\" (object 3)",
             "objects.txt, record 1: objects 1 and 3 form a cycle of parents: \"Root\" -> \"Leaf\" -> "
             "\"Root\"",
             "objects.txt, record 2: objects 2, 5 and 6 form a cycle of parents: \"Z\" -> \"X\" -> \"Y\" -> "
             "\"Z\"",
             "objects.txt, record 9: object \"Self\" names itself as its parent"}},
        CheckCase{
            "GrantorNamesNoSubject",
            [](Store& s) {
                s.Subject(1).Name.assign("");                          // Ann deleted after passing the right
                s.Subject(2).Grantor(12, RightWrite).assign("Ghost");  // on a free object slot
            },
            nullptr,
            {"subjects.txt, record 2: grantor \"Ann\" of right r on object slot 3 names no subject",
             "subjects.txt, record 2: grantor \"Ghost\" of right w on object slot 12 names no subject"}}),
    [](const auto& row) { return std::string(row.param.what); });

// Mistakes in the arguments have their own exit code, apart from findings and from failures to
// read or write. The messages go to standard error and standard output stays empty, so a pipe that
// reads the tool's output gets nothing to misread.
TEST_F(StoreTool, CommandLineMistakesAreUsageErrors) {
    const fs::path d = dir("d");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The paths in these cases, such as "a", "b" or "lab.task", need not exist, because the
    // arguments are judged before a file is opened. Both ways of giving a value, --subject=A and
    // --subject B, count as the same option when it is given twice.
    const std::vector<Case> cases = {
        {{"frobnicate"},
         "tarvin-store: unknown command 'frobnicate' (dump, build, check, dot, journal, grade or quiz)\nTry "
         "'tarvin-store --help'.\n"},
        {{"dump", "--al"}, "tarvin-store dump: unknown option '--al'\nTry 'tarvin-store dump --help'.\n"},
        {{"check", "a", "b"},
         "tarvin-store check: too many arguments (unexpected 'b')\nTry 'tarvin-store check --help'.\n"},
        {{"build"}, "tarvin-store build: the scenario file is missing\nTry 'tarvin-store build --help'.\n"},
        {{"build", "--all", "x"},
         "tarvin-store build: unknown option '--all'\nTry 'tarvin-store build --help'.\n"},
        {{"journal", "--since"},
         "tarvin-store journal: option '--since' needs a value\nTry 'tarvin-store journal --help'.\n"},
        {{"journal", "--subject=A", "--subject", "B"},
         "tarvin-store journal: option '--subject' is given twice\nTry 'tarvin-store journal --help'.\n"},
        {{"journal", "--csv"},
         "tarvin-store journal: unknown option '--csv'\nTry 'tarvin-store journal --help'.\n"},
        {{"grade"}, "tarvin-store grade: the task file is missing\nTry 'tarvin-store grade --help'.\n"},
        {{"grade", "lab.task"},
         "tarvin-store grade: no folder to grade: name one or more after the task\nTry 'tarvin-store grade "
         "--help'.\n"},
        {{"grade", "--since", "2026-12-30", "lab.task", "d"},
         "tarvin-store grade: unknown option '--since'\nTry 'tarvin-store grade --help'.\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.code, ExitUsage) << c.args[0];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // Without arguments the usage text goes to standard error with the code of a mistake. Asked
    // for with --help, the same text goes to standard output with success.
    Outcome none = run({});
    EXPECT_EQ(none.code, ExitUsage);
    // Calling rfind with position 0 can match only at the very start, so this tests for a prefix
    // without searching the whole text.
    EXPECT_EQ(none.err.rfind("Usage: tarvin-store COMMAND", 0), 0u);
    for (const char* cmd : {"dump", "build", "check", "dot", "journal", "grade"}) {
        Outcome h = run({cmd, "--help"});
        EXPECT_EQ(h.code, ExitOk);
        EXPECT_EQ(h.out.rfind(std::string("Usage: tarvin-store ") + cmd, 0), 0u) << h.out;
    }
    EXPECT_EQ(run({"--help"}).out.rfind("Usage: tarvin-store COMMAND", 0), 0u);
    Outcome v = run({"--version"});
    EXPECT_EQ(v.code, ExitOk);
    EXPECT_EQ(v.out, "tarvin-store " TARVIN_VERSION "\n");
    EXPECT_EQ(v.err, "");
}

TEST_F(StoreTool, BuildLeavesAnExistingStoreAloneUnlessForced) {
    const fs::path d = dir("d");
    // One file of the three is enough to stop the build, and it need not be a valid store file.
    // The message names the file that was found.
    writeFile(d / "objects.txt", "keep");
    const fs::path s = scenario(Base);
    Outcome r = run({"build", s, d});
    EXPECT_EQ(r.code, ExitUsage);
    EXPECT_EQ(r.err, "tarvin-store build: " + d.string() +
                         " already holds objects.txt; nothing was written (--force replaces them)\n");
    EXPECT_EQ(readFile(d / "objects.txt"), "keep");
    // The refusal comes before the first write: files that were not in the way are not made
    // either, or the folder would hold parts of two stores.
    EXPECT_FALSE(fs::exists(d / "matrix.txt"));

    ASSERT_EQ(run({"build", "--force", s, d}).code, ExitOk);
    // The four bytes "keep" have given way to a whole table, so --force replaces the file and does
    // not write into it.
    EXPECT_EQ(fs::file_size(d / "objects.txt"), 2240u);
    EXPECT_EQ(fs::file_size(d / "subjects.txt"), 51720u);
}

// The program saves after every change; a build under it would be lost at its
// next save, so a folder whose lock is held is refused and left as it is.
TEST_F(StoreTool, BuildRefusesAFolderWhereTheProgramRuns) {
    const fs::path d = dir("d");
    const fs::path s = scenario(Base);
    ASSERT_EQ(run({"build", s, d}).code, ExitOk);
    const std::string before = bytes(d);
    // Plays the part of the running program by holding the folder's lock. It must stay in scope
    // until the build has been tried.
    FolderLock running;
    ASSERT_TRUE(running.take(d.string()).ok);
    // The scenario is valid and differs from the first, and --force is given, so the held lock is
    // the only thing left that can stop the build. Had it gone through, the bytes compared below
    // would have changed.
    const Outcome r = run({"build", "--force", scenario("subject \"B\" level 1\n", "other.tarvin"), d});
    EXPECT_EQ(r.code, ExitUsage);
    EXPECT_EQ(r.err,
              "tarvin-store build: " + d.string() +
                  ": the program is running in this folder (.tarvin.lock is held); nothing was written. "
                  "Close the program there, then build again.\n");
    EXPECT_EQ(bytes(d), before);
}

// A link in one file's place: the build replaces none of the three.
TEST_F(StoreTool, BuildReplacesNoFileWhenOneCannotBe) {
#ifdef _WIN32
    GTEST_SKIP() << "a symbolic link needs a privilege a Windows user seldom has (and Wine makes none)";
#endif
    // On Windows the skip above returns from the test, so nothing from here on runs there.
    const fs::path d = dir("d");
    ASSERT_EQ(run({"build", scenario(Base), d}).code, ExitOk);
    const std::string before = bytes(d);
    fs::remove(d / "objects.txt");
    // The link points to a name that does not exist. Anything written through it would create that
    // file, which the last line of the test looks for.
    fs::create_symlink(root / "elsewhere", d / "objects.txt");
    const Outcome r = run({"build", "--force", scenario("subject \"B\" level 1\n", "other.tarvin"), d});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_NE(r.err.find("Ничего не заменено"), std::string::npos) << r.err;
    // The snapshot joins the three files with | in the order subjects, objects, matrix. Cutting it
    // before the first bar and after the last leaves subjects and matrix, the two files that must
    // be unchanged. Objects is left out because the test itself replaced it.
    EXPECT_EQ(readFile(d / "subjects.txt") + readFile(d / "matrix.txt"),
              before.substr(0, before.find('|')) + before.substr(before.rfind('|') + 1));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

// A save cut short after its commit marker is finished before the tool reads
// the folder: it sees the three files of that save, never a mix.
namespace {

// Every entry of a folder with its bytes ("name/" for a folder), to show
// that a command changed nothing.
std::map<std::string, std::string> entries(const fs::path& d) {
    std::map<std::string, std::string> all;
    // Looks at one level only and does not go into folders. The slash keeps an empty file and a
    // folder of the same name apart, and the map sorts by name, so two snapshots can be compared
    // whatever order the system lists the entries in.
    for (const auto& e : fs::directory_iterator(d))
        all[e.path().filename().string() + (e.is_directory() ? "/" : "")] =
            e.is_regular_file() ? readFile(e.path()) : std::string();
    return all;
}

}  // namespace

// The commands that only read take the save as the next start will finish
// it, and leave the folder for the program to finish.
TEST_F(StoreTool, ReadingTakesASaveCutShortAsTheStartWillFinishItAndChangesNothing) {
    // The folder d holds an old store and is then left in the middle of a save that leads to the
    // store in next. What a command should print about d is not written out: it is got by running
    // the same command on next, where that save is already complete.
    const fs::path d = dir("d");
    ASSERT_EQ(run({"build", scenario(Base), d}).code, ExitOk);
    const fs::path next = dir("next");
    ASSERT_EQ(
        run({"build", scenario("subject \"B\" level 1\nobject \"O\" level 1\n", "other.tarvin"), next}).code,
        ExitOk);
    cutShortSave(d, next);
    const std::map<std::string, std::string> before = entries(d);
    // Six entries against the three of a finished store. This makes sure that the cut save really
    // left something behind, as otherwise the comparisons below would show nothing.
    ASSERT_EQ(before.size(), 6u);

    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"dump"}, {"dot"}, {"check"}, {"quiz", "--count", "3"}}) {
        std::vector<std::string> args = command;
        args.push_back(d.string());
        const Outcome r = run(args);
        std::vector<std::string> same = command;
        same.push_back(next.string());
        const Outcome want = run(same);
        EXPECT_EQ(r.code, want.code) << command[0] << ": " << r.err;
        // The quiz names its folder.
        std::string wanted = want.out;
        // Puts the path of d in place of the path of next. The search starts anew each time, and
        // it ends because the path of d does not contain that of next. For the quiz this
        // comparison also means that the same store must bring the same questions from either
        // folder.
        for (std::size_t at; (at = wanted.find(next.string())) != std::string::npos;)
            wanted.replace(at, next.string().size(), d.string());
        EXPECT_EQ(r.out, wanted) << command[0];
        EXPECT_EQ(r.err, want.err) << command[0];
        // Checked after each command, so a command that finished the save itself fails here and
        // cannot hide behind the ones that follow.
        EXPECT_EQ(entries(d), before) << command[0];
    }
    // The start finishes it into the very files they read.
    ASSERT_TRUE(FinishInterruptedSave(d.string()).ok);
    // Finishing the save is left to the program's own function. It must arrive at the bytes the
    // commands have already shown, and the three extra entries must be gone afterwards.
    EXPECT_EQ(bytes(d), bytes(next));
    EXPECT_EQ(entries(d).size(), 3u);
}

// A save the start cannot finish, and a folder at a staging name, in which
// no save of the program gets through: check says so, and fails.
TEST_F(StoreTool, CheckToldASaveThatCannotBeFinishedAndAFolderAtAStagingName) {
    const fs::path d = dir("d");
    ASSERT_EQ(run({"build", scenario(Base), d}).code, ExitOk);
    const fs::path next = dir("next");
    ASSERT_EQ(run({"build", scenario("subject \"B\" level 1\n", "other.tarvin"), next}).code, ExitOk);
    cutShortSave(d, next);
    // Spoils the staged copy of objects.txt. The new scenario has no objects and the old one has
    // "Root", so the file in place does not hold the marked bytes either. If both scenarios had
    // the same objects, the save could still be finished.
    writeFile(d / "objects.txt.new", "not what the marker names");
    const std::map<std::string, std::string> before = entries(d);
    Outcome r = run({"check", d});
    EXPECT_EQ(
        r.out,
        ".tarvin.commit: it marks a save that was cut short, and objects.txt holds neither the marked bytes "
        "nor a staged copy of them: the save cannot be finished, and the store files may come from two "
        "saves\n1 finding.\n");
    EXPECT_EQ(r.code, ExitFindings);
    // The same state stops dump with a shorter message, as its output would otherwise mix records
    // of two saves. Neither command may tidy up the folder, which the next comparison shows.
    r = run({"dump", d});
    EXPECT_EQ(r.err,
              "tarvin-store dump: " + d.string() +
                  ": a save that was cut short could not be finished; the files may come from two saves\n");
    EXPECT_EQ(entries(d), before);

    const fs::path e = dir("e");
    ASSERT_EQ(run({"build", scenario(Base), e}).code, ExitOk);
    // This store is whole and no save was cut short. The folder only takes the name the next save
    // needs for its staged copy of the matrix, so the trouble lies ahead, and check must tell it
    // although a load would succeed.
    fs::create_directory(e / "matrix.txt.new");
    r = run({"check", e});
    EXPECT_EQ(r.out,
              "matrix.txt.new: not a regular file: every save of the program fails while it stands there\n"
              "1 finding.\n");
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_TRUE(fs::is_directory(e / "matrix.txt.new"));
}

// Every case here ends with the code for read and write failures, which differs from that of a
// wrong argument or a damaged store. The order counts: the name "nowhere" must be absent for the
// first cases and is made a plain file only for the last.
TEST_F(StoreTool, ReadAndWriteFailuresAreIoErrors) {
    const fs::path d = dir("d");
    Outcome r = run({"dump", (root / "nowhere").string()});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store dump: " + (root / "nowhere").string() + ": no such folder\n");
    // The folder exists but is empty, so dump names the first file it lacks. It counts as a
    // failure to read here, whereas check, given a store with one file gone, tells it as a
    // finding.
    r = run({"dump", d});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store dump: " + d.string() + ": subjects.txt is missing\n");
    r = run({"check", (root / "nowhere").string()});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store check: " + (root / "nowhere").string() + ": no such folder\n");
    r = run({"build", (root / "none.tarvin").string(), d});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err,
              "tarvin-store build: " + (root / "none.tarvin").string() + ": No such file or directory\n");
    writeFile(root / "nowhere", "a file, not a folder");
    r = run({"build", scenario(Base), (root / "nowhere").string()});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, "tarvin-store build: " + (root / "nowhere").string() + ": not a folder\n");
    // The plain file in the folder's place must keep its text: the build may not remove it to make
    // room for a folder.
    EXPECT_EQ(readFile(root / "nowhere"), "a file, not a folder");
}

TEST_F(StoreTool, BuildMakesAFolderThatIsNotThereYet) {
    // Neither "class" nor "lab1" exists, so the build has to make the parent folder as well.
    const fs::path d = root / "class" / "lab1";
    Outcome r = run({"build", scenario(Base), d});
    ASSERT_EQ(r.code, ExitOk) << r.err;
    EXPECT_EQ(fs::file_size(d / "subjects.txt"), 51720u);
    EXPECT_EQ(run({"check", d}).out, "No findings.\n");

    // A scenario with errors makes no folder either.
    const fs::path none = root / "none";
    // The scenario is read and judged before the folder is made, so a wrong one leaves no empty
    // folder behind.
    EXPECT_EQ(run({"build", scenario("subject \"A\" level nine\n", "bad.tarvin"), none}).code, ExitFindings);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(StoreTool, DumpRefusesADamagedStore) {
    const fs::path d = dir("d");
    StoreImage img = EncodeStore(soundStore());
    // Two whole records take 224 of the 300 bytes, which leaves 76 of the 112 bytes of record 3,
    // as the message says. Dump tells what stops the load and sends the reader to check for the
    // rest.
    img.objects.bytes.resize(300);
    writeImage(d, img);
    Outcome r = run({"dump", d});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        "tarvin-store dump: objects.txt: the file is 300 bytes, short of 2240: record 3 ends after 76 of its "
        "112 bytes; the program stops loading there\n"
        "tarvin-store dump: the store is damaged; 'tarvin-store check' tells all that is wrong\n");
}

// A ruined store tells the first 100 of what stops its load, and a count of
// the rest, in each command that reads it whole.
TEST_F(StoreTool, ADamagedStoreTellsItsFirstHundredFaultsAndACount) {
    StoreImage img = EncodeStore(soundStore());
    // Spoils 20 * 5 = 100 grantor names. The offsets are used without a record base, so all of
    // them fall into the first subject.
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k)
            img.subjects.bytes[format::subject::grantorOffset(j, k)] = 60;  // 100 names over 50 in subject 1
    // The first byte after record 1 is the length of Bob's own name. It makes fault number 101,
    // the one past the limit.
    img.subjects.bytes[TSubjectRec::Size] = 70;                             // and subject 2's own
    const fs::path d = dir("d");
    writeImage(d, img);
    for (const char* command : {"dump", "dot", "quiz"}) {
        const Outcome r = run({command, d.string()});
        EXPECT_EQ(r.code, ExitFindings) << command;
        EXPECT_EQ(r.out, "") << command;
        const std::string lead = std::string("tarvin-store ") + command + ": ";
        // A hundred faults, the line "... and 1 more" and the closing line about check make 102.
        // Counting newlines spares the test from writing out every message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 102) << command;
        EXPECT_NE(r.err.find(lead + "... and 1 more\n" + lead +
                             "the store is damaged; 'tarvin-store check' tells all that is wrong\n"),
                  std::string::npos)
            << command << r.err.substr(r.err.size() - std::min<std::size_t>(r.err.size(), 400));
    }
}

// What the program loads but its windows cannot make: built with a warning on
// its line, so that the teacher keeps the very store that shows the case.
struct WarningCase {
    // A scenario that builds in spite of the warnings listed here. They carry line and column like
    // errors do, and the word "warning" is put in by the test.
    const char* what;
    std::string text;
    std::vector<std::string> warnings;  // "LINE: text"
};

class ScenarioWarnings : public StoreTool, public ::testing::WithParamInterface<WarningCase> {};

// A warning must not change what is written or the exit code. The store is then loaded, dumped in
// full and built again, so that each odd case is shown to survive the whole way and not just the
// first build.
TEST_P(ScenarioWarnings, AreToldWithTheirLineAndTheStoreIsWrittenAndDumpsBackTheSame) {
    const WarningCase& c = GetParam();
    const fs::path a = root / "a", b = root / "b";
    const fs::path s = scenario(c.text);
    const Outcome r = run({"build", s, a});
    std::string want;
    // Splits each entry at its first colon followed by a space, which comes right after the
    // column: "3:1: level -1 is..." turns into "3:1: warning: level -1 is..." behind the path.
    // Later colons in the text do not matter.
    for (const std::string& w : c.warnings)
        want +=
            s.string() + ":" + w.substr(0, w.find(": ")) + ": warning:" + w.substr(w.find(": ") + 1) + "\n";
    EXPECT_EQ(r.err, want);
    EXPECT_EQ(r.code, ExitOk);
    Store loaded;
    EXPECT_TRUE(LoadStore(loaded, a.string()).ok);
    const Outcome all = run({"dump", "--all", a});
    ASSERT_EQ(all.code, ExitOk) << all.err;
    ASSERT_EQ(run({"build", scenario(all.out, "again.tarvin"), b}).code, ExitOk);
    EXPECT_EQ(bytes(b), bytes(a));
}

// Warnings about a record point to column 1 of its line, while the one about the administrator's
// name points to the name itself. The namesakes case gives its rights by slot number, since "Ann"
// would fit more than one record. In the last case +7 is object 1, subject 2, right w: 0 * 50 + 1
// * 5 + 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioWarnings,
    ::testing::Values(
        WarningCase{"LevelOutOfRange",
                    Base + "subject 2 \"Bob\" level 5\nobject 2 \"Low\" level -1\n",
                    {"3:1: base level 5 is out of range 1..4", "4:1: level -1 is out of range 1..4"}},
        WarningCase{"ParentNamesNothing",
                    Base + "object \"Leaf\" level 1 parent \"Rot\"\n",
                    {"3:1: parent \"Rot\" names no object"}},
        WarningCase{"GrantorNamesNothing",
                    Base + "grantor \"Ann\" \"Root\" r by \"Nobody\"\n",
                    {"3:1: grantor \"Nobody\" of right r on object slot 1 names no subject"}},
        WarningCase{
            "Namesakes",
            Base + "subject 3 \"Ann\" level 1\nobject \"Ann\" level 1\nrights 3 1 r\n",
            {"3:1: name \"Ann\" is also borne by subject 1", "4:1: name \"Ann\" is also borne by subject 1"}},
        WarningCase{"ChildAboveParent",
                    Base + "object \"Leaf\" level 4 parent \"Root\"\n",
                    {"3:1: level 4 is above level 3 of its parent \"Root\" (object 1)"}},
        WarningCase{"Cycle",
                    "object 1 \"A\" level 1 parent \"B\"\nobject 2 \"B\" level 1 parent \"A\"\n"
                    "object 3 \"C\" level 1 parent \"C\"\n",
                    {"1:1: objects 1 and 2 form a cycle of parents: \"A\" -> \"B\" -> \"A\"",
                     "3:1: object \"C\" names itself as its parent"}},
        WarningCase{"RawCurrentLevel",
                    Base + "raw subject 4 +64 03000000\n",
                    {"3:1: the current level (bytes +64..+67) is not 1: the program saves it as 1"}},
        WarningCase{
            "SubjectNamedAsTheAdministrator",
            "subject 2 \"Администратор\" level 1\n",
            {"1:11: a subject named \"Администратор\" can never log in: the login window takes the name "
             "for the administrator"}},
        WarningCase{"RawMatrixByte",
                    Base + "raw matrix +7 02\n",
                    {"3:1: object slot 1, subject slot 2, right w holds 2, not 0 or 1"}}),
    [](const auto& row) { return std::string(row.param.what); });

// A store the program loads, made by other means than build (an old program,
// a hand edit), with every case a window cannot make: dump, then build, gives
// back the very same files, with --all and without.
TEST_F(StoreTool, DumpThenBuildGivesBackAnyStoreTheProgramLoads) {
    Store s;
    for (int i = 1; i <= MaxSubjects; ++i) s.Subject(i).TekLev = 1;
    const auto subject = [&](int slot, const char* name, std::int32_t level) {
        s.Subject(slot).Name.assign(name);
        s.Subject(slot).BaseLev = level;
    };
    const auto object = [&](int slot, const char* name, std::int32_t level, const char* dad) {
        s.Object(slot).Name.assign(name);
        s.Object(slot).Lev = level;
        s.Object(slot).DadName.assign(dad);
    };
    subject(1, "Ann", 2);
    subject(2, "Ann", 7);  // a namesake above the levels
    subject(3, "Bob", -1);
    object(1, "Root", 3, "");
    object(2, "Orphan", 1, "Gone");  // a parent that names no object
    object(3, "A", 2, "B");          // a cycle
    object(4, "B", 2, "A");
    object(5, "Ann", 0, "Root");  // bears a subject's name, level 0
    // Subject 2 is the second "Ann". A dump that wrote this right by name would hand it to slot 1
    // when built again, so the dump has to tell the two apart.
    s.Matrix(1, 2, RightRead) = 1;
    s.Matrix(5, 1, RightWrite) = 1;
    s.Subject(2).Grantor(1, RightRead).assign("Nobody");
    const fs::path a = dir("a"), b = root / "b", c = root / "c";
    // Written by the program's own save, not by the test's image helper, so the files are those a
    // real folder would hold.
    ASSERT_TRUE(SaveStore(s, a.string()).ok);
    Store loaded;
    ASSERT_TRUE(LoadStore(loaded, a.string()).ok);

    // The first round uses the plain dump and the second the full one. Scenario files are named
    // after their target, b.tarvin and c.tarvin, so neither round writes over the other's file.
    for (const auto& [args, to] : {std::pair{std::vector<std::string>{"dump", text(a)}, b},
                                   std::pair{std::vector<std::string>{"dump", "--all", text(a)}, c}}) {
        const Outcome dumped = run(args);
        ASSERT_EQ(dumped.code, ExitOk) << dumped.err;
        const Outcome built = run({"build", scenario(dumped.out, to.filename().string() + ".tarvin"), to});
        EXPECT_EQ(built.code, ExitOk) << built.err;
        // The cycle of "A" and "B" must still be told as a warning, which shows that the build
        // noticed it and went on.
        EXPECT_NE(built.err.find(": warning: objects 3 and 4 form a cycle of parents"), std::string::npos)
            << built.err;
        EXPECT_EQ(bytes(to), bytes(a));
    }
}

// A store of an older program leaves 0 as the current level of its free
// slots, which no save writes: a plain dump tells those bytes, so that its
// build gives back the very files.
TEST_F(StoreTool, DumpKeepsCurrentLevelsTheProgramNeverSaves) {
    Store s = soundStore();
    for (int i = 3; i <= MaxSubjects; ++i) s.Subject(i).TekLev = 0;
    // Subject 2 is in use, unlike the slots above, so the test covers a level other than 1 in both
    // kinds of slot.
    s.Subject(2).TekLev = 3;
    const fs::path a = dir("a"), b = root / "b";
    writeImage(a, EncodeStore(s));
    const Outcome plain = run({"dump", a});
    ASSERT_EQ(plain.code, ExitOk) << plain.err;
    std::string levels =
        "\n# Current levels other than 1, which the program never saves: slot, +offset, bytes in hex\n"
        "raw subject 2 +64 03\n";
    // A zero has to be written out here, though raw lines otherwise leave zero bytes untold: a
    // build puts 1 into this field, so silence would bring back 1 and not 0.
    for (int i = 3; i <= MaxSubjects; ++i) levels += "raw subject " + std::to_string(i) + " +64 00\n";
    // Compares the end of the output only. The minimum keeps the start position from wrapping
    // round when the output is shorter than expected, so the test then fails with a message and
    // does not throw.
    EXPECT_EQ(plain.out.substr(plain.out.size() - std::min(levels.size(), plain.out.size())), levels);
    ASSERT_EQ(run({"build", scenario(plain.out), b}).code, ExitOk);
    EXPECT_EQ(bytes(b), bytes(a));
}

// Any store the program loads, whatever its bytes beside the names, comes
// back byte for byte from its full dump: the scenarios of the examples and
// the fuzzers' seeds, and random stores whose names fit.
TEST_F(StoreTool, DumpAllThenBuildGivesBackEveryLoadableStoreByteForByte) {
    std::vector<fs::path> scenarios = {DEMO_SCENARIO};
    for (const fs::directory_entry& e : fs::directory_iterator(TOOL_SEEDS))
        if (e.path().extension() == ".tarvin") scenarios.push_back(e.path());
    std::size_t seeds = 0;
    for (const fs::path& from : scenarios) {
        // Appended, not added: GCC 12 at -O3 warns falsely of an overlap in "s" + std::to_string(…).
        const std::string n = std::to_string(seeds);
        const fs::path a = root / std::string("s").append(n), b = root / std::string("t").append(n);
        // Some seeds are wrong on purpose and build nothing. They are passed over before the count
        // goes up, so their folder number is used again by the next scenario.
        if (run({"build", from.string(), a.string()}).code != ExitOk) continue;  // a seed of errors
        ++seeds;
        const Outcome all = run({"dump", "--all", a});
        ASSERT_EQ(all.code, ExitOk) << from << all.err;
        ASSERT_EQ(run({"build", scenario(all.out, "again.tarvin"), b}).code, ExitOk) << from;
        EXPECT_EQ(bytes(b), bytes(a)) << from;
    }
    // Guards against a loop that checks nothing: the demo and at least one seed must have gone the
    // whole way.
    EXPECT_GE(seeds, 2u);

    // The seed is fixed, so each run makes the same sixty stores and a failing round can be
    // repeated by its number.
    std::mt19937 random(34);
    // The second argument is a percentage: with 95, a draw from 0 to 94 gives a zero and one from
    // 95 to 99 gives a random byte, which may itself be zero.
    const auto fill = [&](std::vector<std::uint8_t>& bytes, int zeroes) {
        // Mostly zeroes, as a real store is, with bytes of every value among them.
        for (std::uint8_t& b : bytes)
            b = static_cast<int>(random() % 100) < zeroes ? 0 : static_cast<std::uint8_t>(random());
    };
    // Brings a length into 0..50 by taking the remainder of 51: 50 stays 50, 51 becomes 0 and 60
    // becomes 9. The bytes after the length stay random, so most fields also hold leftovers behind
    // the name.
    const auto fitName = [&](std::vector<std::uint8_t>& bytes, std::size_t at) {
        bytes[at] = static_cast<std::uint8_t>(bytes[at] % (NameLen + 1));
    };
    for (int round = 0; round < 60; ++round) {
        // The empty store is encoded only to get three files of the right size. The fills below
        // write over every byte of them.
        StoreImage img = EncodeStore(Store());
        // Odd rounds are sparse and even ones dense, and the matrix changes its density every
        // third round, so sparse and dense tables meet in different pairings.
        fill(img.subjects.bytes, round % 2 ? 95 : 60);
        fill(img.objects.bytes, round % 2 ? 80 : 30);
        fill(img.matrix.bytes, round % 3 ? 90 : 10);
        for (int i = 0; i < MaxSubjects; ++i) {
            const std::size_t rec = static_cast<std::size_t>(i) * TSubjectRec::Size;
            fitName(img.subjects.bytes, rec);
            // Each subject has 100 grantor names besides its own. All their lengths must fit,
            // since a single one over 50 would make the program refuse the file.
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k)
                    fitName(img.subjects.bytes, rec + format::subject::grantorOffset(j, k));
        }
        for (int j = 0; j < MaxObjects; ++j) {
            const std::size_t rec = static_cast<std::size_t>(j) * TObjectRec::Size;
            fitName(img.objects.bytes, rec);
            fitName(img.objects.bytes, rec + format::object::DadName.offset);
        }
        const std::string n = std::to_string(round);
        const fs::path a = dir(std::string("a").append(n)), b = root / std::string("b").append(n);
        writeImage(a, img);
        Store loaded;
        ASSERT_TRUE(LoadStore(loaded, a.string()).ok) << round;
        const Outcome all = run({"dump", "--all", a});
        ASSERT_EQ(all.code, ExitOk) << round << all.err;
        const Outcome built = run({"build", scenario(all.out, "r.tarvin"), b});
        // Random levels, flags and names bring many warnings, but none of them may stop the build.
        // The message is cut at 2000 characters to keep a failure readable.
        ASSERT_EQ(built.code, ExitOk) << round << built.err.substr(0, 2000);
        EXPECT_EQ(bytes(b), bytes(a)) << round;
    }
}

// Before a class is graded, a name no folder holds is told at its line and
// column, but not one the task itself expects made, which a folder without
// it has simply not made yet.
TEST_F(StoreTool, GradeWarnsOfNamesNoFolderHoldsBeforeGrading) {
    const fs::path a = root / "a", b = root / "b";
    ASSERT_EQ(run({"build", DEMO_SCENARIO, a.string()}).code, ExitOk);
    ASSERT_EQ(run({"build", DEMO_SCENARIO, b.string()}).code, ExitOk);
    const fs::path task = scenario(
        "expect object \"Приказ №18\" parent \"Приказы\"\n"
        "expect rights \"Гость\" \"Приказ №18\" r\n"
        "expect rights \"Гость\" \"Приказ №19\" r\n"
        "expect journal \"Гостья\" login\n",
        "t.task");
    const Outcome r = run({"grade", task.string(), a.string(), b.string()});
    EXPECT_EQ(r.code, ExitOk);
    // Two folders are graded, yet each warning comes once: it concerns the whole class, and is
    // given when no folder at all holds the name.
    EXPECT_EQ(r.err,
              task.string() +
                  ":3:23: warning: no folder holds an object named \"Приказ №19\": the line cannot be met\n" +
                  task.string() +
                  ":4:16: warning: no folder holds a subject named \"Гостья\": the line cannot be met\n");
    // Both folders hold the untouched demo, so none of the four lines is met. A result of no
    // points is still a finished grading, hence the code for success above.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), a.string() + ": 0 of 4 points");
}

// A file of many bad lines tells the first 100 errors and how many more:
// a screenful, not a million lines.
TEST_F(StoreTool, ManyErrorsAreCutAtTheFirstHundredWithACountOfTheRest) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "subjekt \"A\" level 1\n";
    const fs::path s = scenario(text);
    const Outcome r = run({"build", s, root / "d"});
    EXPECT_EQ(r.code, ExitFindings);
    std::string want;
    for (int i = 1; i <= 100; ++i)
        want += s.string() + ":" + std::to_string(i) +
                ":1: unknown word 'subjekt': a line begins with subject, object, rights, grantor or raw\n";
    // Only the printing stops at 100. The closing count is still the full 20000, so all lines were
    // read, and 20000 - 100 = 19900 are summed up in one line.
    want += s.string() + ": ... and 19900 more\ntarvin-store build: 20000 errors; nothing was written\n";
    EXPECT_EQ(r.err, want);

    std::string task;
    for (int i = 0; i < 150; ++i) task += "expect colour\n";
    // The folder given is the test's own root and holds no store. That does not matter, because
    // the errors in the task end the command before a folder is graded.
    const Outcome g = run({"grade", scenario(task, "t.task").string(), root.string()});
    EXPECT_EQ(g.code, ExitFindings);
    EXPECT_NE(g.err.find("t.task:100: "), std::string::npos);
    EXPECT_EQ(g.err.find("t.task:101:"), std::string::npos);
    EXPECT_NE(g.err.find(": ... and 50 more\ntarvin-store grade: 150 errors; nothing was graded\n"),
              std::string::npos)
        << g.err;
}

// Control characters from a file or the command line reach the terminal
// escaped: an ESC or a BEL in a scenario cannot drive it.
TEST_F(StoreTool, ControlCharactersInMessagesAreShownEscaped) {
    // Holds an ESC inside the first word and a BEL after the level. A column counts such a
    // character as one, though the message shows it as the four characters \x07: the BEL stands at
    // column 20.
    const fs::path s = scenario("subj\x1b[2Ject \"A\" level 1\nobject \"B\" level 1 \x07\n");
    const Outcome r = run({"build", s, root / "d"});
    EXPECT_EQ(r.err,
              s.string() +
                  ":1:1: unknown word 'subj\\x1b[2Ject': a line begins with subject, object, rights, grantor "
                  "or raw\n" +
                  s.string() +
                  ":2:20: unknown word '\\x07' in a object line (expected level, categories, parent)\n"
                  "tarvin-store build: 2 errors; nothing was written\n");
    // The same rule for text that comes from the arguments and not from a file: the option is
    // repeated in the message with its ESC and BEL written out.
    const Outcome u = run({"dump", "--b\x1b]0;x\x07"});
    EXPECT_EQ(u.err,
              "tarvin-store dump: unknown option '--b\\x1b]0;x\\x07'\nTry 'tarvin-store dump --help'.\n");
}

}  // namespace
