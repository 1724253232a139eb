// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HeldBoxes.h"

#include <QTimer>
#include <type_traits>

template <typename Show>
auto HeldBoxes::shown(Show show) {
    ++open_;
    const auto showing = [&] {
        try {
            return show();
        } catch (...) {
            --open_;
            throw;
        }
    };
    if constexpr (std::is_void_v<decltype(show())>) {
        showing();
        closed();
    } else {
        auto answer = showing();
        closed();
        return answer;
    }
}

void HeldBoxes::closed() {
    // Counted closed before what was held shows, which counts itself.
    if (--open_ == 0) flush();
}

void HeldBoxes::error(const QString& text) {
    shown([&] { to_.error(text); });
}

void HeldBoxes::warning(const QString& text) {
    shown([&] { to_.warning(text); });
}

void HeldBoxes::information(const QString& text) {
    shown([&] { to_.information(text); });
}

Answer HeldBoxes::askYesNo(const QString& text) {
    return shown([&] { return to_.askYesNo(text); });
}

void HeldBoxes::sessionEnded() {
    held_.clear();
    to_.sessionEnded();
}

void HeldBoxes::hold(BoxKind kind, const QString& text) {
    held_.emplace_back(kind, text);
    // A box's own event loop runs this too: it waits for that box to close.
    QTimer::singleShot(0, &context_, [this] {
        if (open_ == 0) flush();
    });
}

void HeldBoxes::flush() {
    while (!held_.empty()) {
        const auto [kind, text] = held_.front();
        held_.erase(held_.begin());
        // Shown as any other box, so that one held meanwhile waits for it.
        ++open_;
        switch (kind) {
            case BoxKind::Error:
                to_.error(text);
                break;
            case BoxKind::Warning:
                to_.warning(text);
                break;
            case BoxKind::Information:
            case BoxKind::YesNo:
                to_.information(text);
                break;
        }
        --open_;
    }
}
