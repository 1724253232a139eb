// SPDX-License-Identifier: GPL-3.0-or-later
// A list of listeners that a signal tells in the order they came, and the
// handle each listener is given: while the handle lives the listener is told;
// when it goes (its window goes) the listener leaves the list. A signal that
// goes first leaves its handles with nothing to do.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarvin {

// A listener's place in a signal's list: move-only, it takes the listener off
// the list when it is destroyed or `disconnect`ed.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <typename... Args>
class Listeners {
public:
    Listeners() = default;
    // A copy (of a store, say) starts with nobody listening: the listeners
    // asked to be told of the original.
    Listeners(const Listeners&) : Listeners() {}
    Listeners& operator=(const Listeners&) { return *this; }

    [[nodiscard]] Connection connect(std::function<void(Args...)> listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        list_->push_back(slot);
        return Connection([list = std::weak_ptr<List>(list_), weak = std::weak_ptr<Slot>(slot)] {
            const std::shared_ptr<Slot> s = weak.lock();
            if (!s) return;
            s->live = false;
            if (const std::shared_ptr<List> l = list.lock()) std::erase(*l, s);
        });
    }

    // Tells every listener. One that leaves meanwhile (its window destroyed by
    // another's call) is not told; one that comes meanwhile is told next time.
    void tell(Args... args) const {
        if (list_->empty()) return;
        const List now = *list_;
        for (const std::shared_ptr<Slot>& s : now)
            if (s->live) s->listener(args...);
    }

    std::size_t count() const { return list_->size(); }

private:
    struct Slot {
        std::function<void(Args...)> listener;
        bool live;
    };
    using List = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace tarvin
