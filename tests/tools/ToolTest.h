// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of tarvin-store share: the tool run in-process on a command
// line, files read and written whole, and a fresh folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The tool's language comes from LC_ALL, LC_MESSAGES or LANG on Linux, and
// from the user's own language on Windows, where these variables say nothing:
// a case that sets them asks for Linux's way.
#ifdef _WIN32
#define TARVIN_SKIP_ON_WINDOWS_LANGUAGE() \
    GTEST_SKIP() << "the language is the Windows user's, not LANG's or LC_ALL's"
#else
#define TARVIN_SKIP_ON_WINDOWS_LANGUAGE() static_cast<void>(0)
#endif

#include "store/Commit.h"
#include "store/ErrorWords.h"
#include "store/Platform.h"
#include "tools/Scenario.h"
#include "tools/StoreImage.h"
#include "tools/StoreTool.h"

namespace tarvin::test {

struct Outcome {
    int code;
    std::string out, err;
};

// A path as the tool takes it on its command line: UTF-8 text. (Windows'
// own paths are wide, and converting them to a narrow string is not allowed.)
inline std::string text(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// One word of a command line, a path or text.
struct Arg {
    std::string word;
    Arg(const char* w) : word(w) {}
    Arg(std::string w) : word(std::move(w)) {}
    Arg(const std::filesystem::path& p) : word(text(p)) {}
};

// A command line made beforehand, word by word. (A template, so that a braced
// list goes to the one below.)
template <class = void>
inline Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunStoreTool(args, out, err);
    return {code, out.str(), err.str()};
}

inline Outcome run(const std::vector<Arg>& words) {
    std::vector<std::string> args;
    for (const Arg& a : words) args.push_back(a.word);
    std::ostringstream out, err;
    const int code = RunStoreTool(args, out, err);
    return {code, out.str(), err.str()};
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Windows-1251 bytes of a UTF-8 literal, the way the store keeps names.
inline std::string cp(const std::string& utf8) {
    ScenarioResult r = ParseScenario("subject 1 \"" + utf8 + "\" level 1");
    EXPECT_TRUE(r.errors.empty());
    return r.store.Subject(1).Name.text();
}

#ifdef DEMO_LAB
// The example lab without its part 2, the training: what the tests that
// play the first part's steps grade against. Written into `dir`.
inline std::string LabFirstPart(const std::filesystem::path& dir) {
    const std::string lab = readFile(DEMO_LAB);
    const std::size_t at = lab.find("\n# Часть 2.");
    EXPECT_NE(at, std::string::npos);
    writeFile(dir / "demo-lab-1.task", lab.substr(0, at + 1));
    return text(dir / "demo-lab-1.task");
}
#endif

// A save of the store of `next` into `d` cut short after its marker, with the
// matrix already renamed and the other two still staged.
inline void cutShortSave(const std::filesystem::path& d, const std::filesystem::path& next) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const char* f : {"matrix.txt", "objects.txt", "subjects.txt"}) {
        const std::string b = readFile(next / f);
        images.emplace_back(b.begin(), b.end());
    }
    tarvin::Cause why;
    for (std::size_t n = 0; n < 3; ++n) {
        const char* f = std::array{"matrix.txt", "objects.txt", "subjects.txt"}[n];
        ASSERT_TRUE(stageFile(text(d), f, images[n], why)) << tarvin::CauseWords(why);
    }
    ASSERT_TRUE(writeCommitMarker(
        text(d), {{"matrix.txt", &images[0]}, {"objects.txt", &images[1]}, {"subjects.txt", &images[2]}},
        why))
        << tarvin::CauseWords(why);
    std::filesystem::rename(d / "matrix.txt.new", d / "matrix.txt");
}

class StoreTool : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        const std::string made = sys::MakeTemporaryFolder("storetool-");
        ASSERT_FALSE(made.empty());
        root = std::filesystem::path(std::u8string(made.begin(), made.end()));
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path dir(const std::string& name) {
        std::filesystem::create_directories(root / name);
        return root / name;
    }
    std::filesystem::path scenario(const std::string& text, const std::string& name = "s.tarvin") {
        writeFile(root / name, text);
        return root / name;
    }
    static std::string bytes(const std::filesystem::path& d) {
        return readFile(d / "subjects.txt") + "|" + readFile(d / "objects.txt") + "|" +
               readFile(d / "matrix.txt");
    }
    // Writes the three files of a store image as they stand.
    static void writeImage(const std::filesystem::path& d, const StoreImage& img) {
        for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix})
            if (img.of(f).present)
                writeFile(d / FileName(f), std::string(img.of(f).bytes.begin(), img.of(f).bytes.end()));
    }
};

}  // namespace tarvin::test
