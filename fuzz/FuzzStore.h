// SPDX-License-Identifier: GPL-3.0-or-later
// What both store fuzz targets share: the input's files as the loader's file
// source in memory, the checks every load result must pass, the tables as
// bytes for comparing two stores, and the steps: the store's operations as the
// windows call them, with the checks each must pass.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "store/ErrorWords.h"
#include "store/Store.h"

namespace fuzzstore {

using namespace tarvin;
using fuzzinput::Kind;

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "store fuzzer: %s\n", what);
        __builtin_trap();
    }
}

inline int fileIndex(const char* file) {
    for (int n = 0; n < 3; ++n)
        if (std::strcmp(file, fuzzinput::Files[n]) == 0) return n;
    check(false, "the loader asks for a file that is not a store file");
    return 0;
}

// The three files of an input, handed to the loader as a directory would.
class MemoryFiles final : public FileSource {
public:
    explicit MemoryFiles(const fuzzinput::StoreFiles& files) : files_(files) {}

    FileBytes read(const char* file, std::size_t limit) override {
        const int n = fileIndex(file);
        check(!asked_[n], "the loader reads a file twice");
        asked_[n] = true;
        FileBytes found;
        switch (files_.kind[n]) {
            case Kind::Nothing:
            case Kind::DanglingLink:
                found.state = FileBytes::State::LookupFailed;
                found.error = ENOENT;
                return found;
            case Kind::LinkLoop:
                found.state = FileBytes::State::LookupFailed;
                found.error = ELOOP;
                return found;
            case Kind::Directory:
                found.state = FileBytes::State::Directory;
                return found;
            case Kind::Pipe:
                found.state = FileBytes::State::NotRegular;
                return found;
            case Kind::Unopenable:
                found.state = FileBytes::State::OpenFailed;
                found.error = EACCES;
                return found;
            case Kind::File:
            case Kind::ReadFails:
                break;
        }
        const std::span<const std::uint8_t> bytes(files_.bytes[n]);
        found.bytes = bytes.first(std::min(limit, bytes.size()));
        if (files_.kind[n] == Kind::ReadFails && bytes.size() < limit) found.error = EIO;
        return found;
    }

    bool exists(const char* file) override { return files_.kind[fileIndex(file)] != Kind::Nothing; }

    // Whether the loader read the file (objects, subjects, matrix).
    bool asked(int n) const { return asked_[n]; }

private:
    const fuzzinput::StoreFiles& files_;
    bool asked_[3] = {false, false, false};
};

// The size of each whole file, in the order of the input's files.
inline constexpr std::size_t FileSizes[3] = {FileSize(StoreFile::Objects), FileSize(StoreFile::Subjects),
                                             FileSize(StoreFile::Matrix)};

// The tables as the three files hold them, back to back (TekLev as it stands).
inline std::vector<std::uint8_t> tables(const Store& s) {
    std::vector<std::uint8_t> out;
    for (StoreFile f : {StoreFile::Objects, StoreFile::Subjects, StoreFile::Matrix}) {
        const std::vector<std::uint8_t> bytes = EncodeFile(s, f);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// What every load must tell, whatever the files held.
inline void checkLoaded(const LoadResult& loaded, const Store& s) {
    if (loaded.ok) {
        check(loaded.file.empty(), "a successful load reports a failure");
        // A successful load warns only of files longer than their records.
        check(LoadFailureWords(loaded).empty(), "a successful load reports a failure");
        check(loaded.longer.empty() == !(s.unloaded.objects || s.unloaded.subjects || s.unloaded.matrix),
              "a longer file is told but not kept, or kept but not told");
    } else {
        const std::string message = LoadFailureWords(loaded);
        check(!message.empty(), "a failed load gives no message");
        check(loaded.fault.file == loaded.file, "the fault names another file than the load");
        check(message.find("\"" + loaded.file + "\"") != std::string::npos, "the message names no file");
        if (loaded.record > 0)
            check(loaded.fault.record == loaded.record &&
                      message.find(std::to_string(loaded.record)) != std::string::npos,
                  "the message names no record");
    }
}

// More steps find little that fewer do not, and each one costs time; a
// request step may repeat itself, so that a few fill the current-access list.
inline constexpr std::size_t MaxSteps = 32;

// One step: `op` picks the operation, `a` and `b` its slots and values.
inline void step(Store& s, std::uint8_t op, std::uint8_t a, std::uint8_t b) {
    const int sub = 1 + a % MaxSubjects;
    const int obj = 1 + b % MaxObjects;
    switch (static_cast<fuzzinput::Op>(op % fuzzinput::OpCount)) {
        case fuzzinput::Request: {
            // a / 10: read, write, modify, execute; b / 20: made 1 to 13 times over.
            const RequestKind kinds[] = {RequestKind::Read, RequestKind::Write, RequestKind::Modify,
                                         RequestKind::Execute};
            for (int n = 0; n <= b / MaxObjects; ++n)
                (void)AccessRequest(s, kinds[(a / MaxSubjects) % 4], sub, obj);
            break;
        }
        case fuzzinput::Level: {
            // A level change as the subject's window makes it: only when allowed.
            const int level = static_cast<int>(b % 7) - 1;
            if (CheckLevelChange(s, sub, level)) s.Subject(sub).TekLev = level;
            break;
        }
        case fuzzinput::Listing:
            for (const std::string& line : ListAccesses(s))
                check(FindAccessLine(s, line) != 0, "a listed line is not found");
            break;
        case fuzzinput::WriteHeld:
            (void)HoldsWriteAccess(s, s.Subject(sub).Name.text(), s.Object(obj).Name.text());
            break;
        case fuzzinput::Tree: {
            const TObjectRec& o = s.Object(obj);
            (void)ParentLevel(s, o.DadName.text());
            if (o.Name.empty()) break;
            DescendantList list;
            CollectDescendants(s, obj, false, list);
            check(list[0] == o.Name.text(), "the list does not start with its object");
            break;
        }
        case fuzzinput::Pass: {
            // Only a holder of the control right passes a right on.
            const int target = 1 + (a / MaxSubjects) % MaxSubjects;
            const int right = 1 + (b / MaxObjects) % RightCount;
            if (s.Matrix(obj, sub, RightControl) != 0)
                PassRight(s, obj, target, right, s.Subject(sub).Name.text());
            break;
        }
        case fuzzinput::Withdraw:
            WithdrawRight(s, obj, sub, 1 + (a / MaxSubjects) % RightCount);
            break;
        case fuzzinput::Delete: {
            // Deleting an object with its subtree frees exactly the collected
            // slots: a namesake elsewhere stays.
            if (s.Object(obj).Name.empty()) break;
            std::array<bool, MaxObjects> occupied{};
            for (int m = 1; m <= MaxObjects; ++m)
                occupied[static_cast<std::size_t>(m - 1)] = !s.Object(m).Name.empty();
            DescendantList list;
            CollectDescendants(s, obj, true, list);
            RemoveCollected(s, list, true);
            check(s.Object(obj).Name.empty(), "the start object was not removed");
            for (int m = 1; m <= MaxObjects; ++m) {
                const bool collected =
                    std::find(list.objSlots.begin(), list.objSlots.end(), m) != list.objSlots.end();
                check(s.Object(m).Name.empty() == (collected || !occupied[static_cast<std::size_t>(m - 1)]),
                      "a slot outside the collection was freed, or a collected one kept");
            }
            break;
        }
        case fuzzinput::Release:
        case fuzzinput::OpCount:
            ReleaseEntry(s.Entry(1 + a % MaxAccess));
            (void)FillObjectChoices(s);
            (void)SubjectNames(s);
            (void)SubjectNamesBeforeFree(s);
            break;
    }
}

// Runs the input's steps in order, at most MaxSteps of them.
inline void runSteps(Store& s, std::span<const std::uint8_t> steps) {
    const std::size_t count = std::min(steps.size() / fuzzinput::StepSize, MaxSteps);
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t* p = steps.data() + n * fuzzinput::StepSize;
        step(s, p[0], p[1], p[2]);
    }
}

}  // namespace fuzzstore
