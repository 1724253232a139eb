// SPDX-License-Identifier: GPL-3.0-or-later
// A lab task read for what no folder can ever meet: a name in no model, a
// journal line that the program, the administrator or a subject never writes,
// a verdict the act never has, a rule the act never tests. Each is told with
// its line and column before a class is graded, so that a typo in the task
// does not cost every student the line.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "store/Store.h"
#include "tools/Grade.h"

namespace tarvin {

struct TaskWarning {
    int line = 0;
    int column = 0;  // 1-based, in characters
    std::string text;
};

// The live subjects' and objects' names (store bytes) of the models a task
// is checked against.
struct KnownNames {
    std::set<std::string> subjects, objects;
    bool any = false;  // whether a model was added: with none, no name is checked
    void add(const Store& s);
};

// Against either, a name the task's own lines expect made (expect subject,
// expect object) is one a student can make.
enum class KnownFrom {
    Model,    // the teacher's model, before the class
    Folders,  // the students' folders: a name none of them holds
};

// `text` is the task as it was read, for the columns.
std::vector<TaskWarning> CheckTask(const Task& task, const std::string& text, const KnownNames& known,
                                   KnownFrom from);

}  // namespace tarvin
