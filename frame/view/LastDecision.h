// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's bottom line: the last decision the journal tells, in plain
// words.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "store/JournalLine.h"

namespace modelview {

// The journal line in plain words, for the line at the bottom.
QString plainWords(const std::string& line);
// A line that follows a decision and changes nothing of its own: the
// program's save, which only writes what the change did, and a training
// prediction, which the score tells. The decision before it stays the last.
bool followsADecision(const std::optional<tarvin::JournalLine>& l);
// The bottom line's words: the last decision, or only that one waits for a
// prediction, whose answer the last verdict might give away.
QString lastWords(const std::string& dir, bool awaitingPrediction);

}  // namespace modelview
