// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for the administrator's windows: opens them as the menu does,
// clicks radio items and reads memos as a user sees them, and takes a byte
// image of the whole store so that "nothing changed" can be asserted.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "tests/support/WindowTest.h"
#include "ui/Names.h"
#include "ui/RadioGroup.h"

namespace tarvin::test {

inline const Box EnterSubject = Error(QStringLiteral("Введите имя субъекта!"));
inline const Box EnterObject = Error(QStringLiteral("Введите имя объекта!"));
inline const Box NoSuchSubject = Warning(QStringLiteral("Такого субъекта не существует"));
inline const Box NoSuchObject = Warning(QStringLiteral("Такого объекта не существует"));

// The memo's lines as shown; an empty memo has none.
inline QStringList memoLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The ticks of check boxes, in the order given.
inline std::vector<bool> ticks(std::initializer_list<const QCheckBox*> boxes) {
    std::vector<bool> out;
    for (const QCheckBox* b : boxes) out.push_back(b->isChecked());
    return out;
}

// Every byte of the store's tables, the current-access list included.
inline std::vector<std::uint8_t> image(const Store& s) {
    std::vector<std::uint8_t> out;
    for (const TSubjectRec& r : s.subjects) {
        std::vector<std::uint8_t> b(TSubjectRec::Size);
        r.encode(b.data());
        out.insert(out.end(), b.begin(), b.end());
    }
    for (const TObjectRec& r : s.objects) {
        std::vector<std::uint8_t> b(TObjectRec::Size);
        r.encode(b.data());
        out.insert(out.end(), b.begin(), b.end());
    }
    out.insert(out.end(), s.matrix.begin(), s.matrix.end());
    for (const TAccessRec& e : s.tekDostup) {
        std::uint8_t b[2 * ShortName::Size];
        e.ObjName.encode(b);
        e.SubName.encode(b + ShortName::Size);
        out.insert(out.end(), std::begin(b), std::end(b));
        out.push_back(static_cast<std::uint8_t>(e.Mode));
    }
    return out;
}

class AdminTest : public WindowTest {
protected:
    // Opens a window as the menu does: its show handler runs, then it opens.
    template <typename W>
    W& open(W* form) {
        w->showModal(*form);
        opener.take();
        return *form;
    }
    template <typename W>
    W& open(const Lazy<W>& form) {
        return open(form.get());
    }
    // Gives subject `sub` all five rights on object `obj`.
    void grantAll(int obj, int sub) {
        for (int k = 1; k <= RightCount; ++k) store.Matrix(obj, sub, k) = 1;
    }
    bool rowEmpty(int obj) const { return rowClear(obj); }
    bool columnEmpty(int sub) const {
        for (int j = 1; j <= MaxObjects; ++j)
            for (int k = 1; k <= RightCount; ++k)
                if (store.Matrix(j, sub, k) != 0) return false;
        return true;
    }
};

inline const char* answerName(Answer a) {
    switch (a) {
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        case Answer::Closed:
            return "Closed";
    }
    return "?";
}

}  // namespace tarvin::test
