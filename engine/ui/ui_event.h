#pragma once
// A list of listeners called in the order they were added (button clicks, value changes).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    /// Returns a token for RemoveListener.
    int AddListener(Listener fn) {
        std::erase_if(listeners_, [](const auto& e) { return !e->fn; });
        listeners_.push_back(std::make_shared<Entry>(Entry{next_, std::move(fn)}));
        return next_++;
    }
    void RemoveListener(int token) {
        for (auto& l : listeners_)
            if (l->token == token) l->fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l->fn = nullptr;
    }
    [[nodiscard]] int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l->fn ? 1 : 0;
        return n;
    }
    /// Calls every listener in order. Listeners added meanwhile wait for the next call; removed ones are
    /// skipped. A listener may destroy the event's owner: nothing of it is touched after a call.
    void Invoke(Args... args) {
        const auto snapshot = listeners_;
        for (const auto& e : snapshot) {
            if (!e->fn) continue;
            Listener fn = e->fn;  // a copy: the listener may remove itself while it runs
            fn(args...);
        }
    }

  private:
    struct Entry {
        int token;
        Listener fn;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    int next_ = 1;
};

}  // namespace eng
