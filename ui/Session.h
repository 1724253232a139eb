// SPDX-License-Identifier: GPL-3.0-or-later
// Who works and on which object: set at the login and at each choice in the
// workspace, read by every window of the subject and by the live view. A
// window shows the session; it never reads another window's fields for it.
// The training mode and its score live here too, so that the live view shows
// the score the workspace counts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/Connection.h"
#include "store/Store.h"

class Session {
public:
    // The name given at the last login, as store bytes, kept here alone (empty
    // before any login, or for a text the code page cannot hold).
    const std::string& subjectName() const { return subjectName_; }
    // The subject of that name (first match over all ten slots), or 0. Found
    // anew at each call: the administrator may have changed the table since.
    int subject(const tarvin::Store& s) const {
        return subjectName_.empty() ? 0 : tarvin::FindSubject(s, subjectName_);
    }
    // The chosen object's slot, or 0 when none is chosen or the object chosen
    // has gone from its slot since (a slot freed or reused no longer holds it).
    int object(const tarvin::Store& s) const {
        if (object_ == 0) return 0;
        const tarvin::TObjectRec& o = s.Object(object_);
        if (o.Name.empty() || !o.Name.equals(objectName_)) return 0;
        return object_;
    }
    // Whether the subject's workspace is open.
    bool working() const { return working_; }

    // Whether each access request first asks for a prediction of its answer.
    // The mode stays as set from one login to the next.
    bool training() const { return training_; }
    // The predictions of this login: how many were right, of how many.
    struct Score {
        int right = 0;
        int total = 0;
    };
    Score score() const { return score_; }
    // "Прогнозы: 7 из 9" (UTF-8).
    std::string scoreText() const {
        return std::string("Прогнозы: ")
            .append(std::to_string(score_.right))
            .append(" из ")
            .append(std::to_string(score_.total));
    }

    // A login is a new student's: the score starts at 0 of 0.
    void logIn(std::string name) {
        subjectName_ = std::move(name);
        score_ = {};
        tellScore();
    }
    void choose(const tarvin::Store& s, int slot) {
        object_ = slot;
        objectName_ = slot == 0 ? std::string() : s.Object(slot).Name.text();
    }
    void setWorking(bool working) {
        if (working_ == working) return;
        working_ = working;
        tell();
    }
    void setTraining(bool on) {
        if (training_ == on) return;
        training_ = on;
        tellScore();
    }
    // One prediction judged.
    void predicted(bool right) {
        ++score_.total;
        if (right) ++score_.right;
        tellScore();
    }
    // Whether the prediction window is open: the views then keep the last
    // decision's verdict out of sight. Told as the score is.
    bool awaitingPrediction() const { return awaiting_; }
    void setAwaitingPrediction(bool awaiting) {
        if (awaiting_ == awaiting) return;
        awaiting_ = awaiting;
        tellScore();
    }
    // The subject set its own current level: the workspace shows it.
    void levelSet(int level) { levelListeners_.tell(level); }

    // Each listener is told while its handle lives: a window keeps the
    // handle, so that its listener goes with it.
    // Told when the workspace opens or closes.
    [[nodiscard]] tarvin::Connection onWorking(std::function<void()> listener) {
        return listeners_.connect(std::move(listener));
    }
    [[nodiscard]] tarvin::Connection onLevelSet(std::function<void(int)> listener) {
        return levelListeners_.connect(std::move(listener));
    }
    // Told when the training mode is switched, the score changes or a
    // prediction is asked for or given.
    [[nodiscard]] tarvin::Connection onScore(std::function<void()> listener) {
        return scoreListeners_.connect(std::move(listener));
    }

private:
    void tell() const { listeners_.tell(); }
    void tellScore() const { scoreListeners_.tell(); }

    std::string subjectName_;
    int object_ = 0;
    std::string objectName_;
    bool working_ = false;
    bool training_ = false;
    bool awaiting_ = false;
    Score score_;
    tarvin::Listeners<> listeners_;
    tarvin::Listeners<int> levelListeners_;
    tarvin::Listeners<> scoreListeners_;
};
