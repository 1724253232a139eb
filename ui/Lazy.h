// SPDX-License-Identifier: GPL-3.0-or-later
// A window built the first time it is asked for, and kept after.
#pragma once

#include <functional>

// It reads as a pointer to the window; `built` tells the window without
// building it.
template <typename T>
class Lazy {
public:
    T* get() const {
        if (!window_ && build) window_ = build();
        return window_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    T* built() const { return window_; }

    std::function<T*()> build;

private:
    mutable T* window_ = nullptr;
};
