#pragma once
// A fire-and-forget event subject: send() delivers the value synchronously, during the call, to
// the subscribers it has at that moment. It keeps no value, replays nothing to later
// subscribers, and never completes or fails.
//
// A subscriber added during a delivery does not get the value being delivered; one removed
// during a delivery is not called after its removal. Main thread only.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace app {

// Keeps a subscription alive; destroying it (or cancel()) unsubscribes. Movable, not copyable.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    EventSubscription(EventSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

// Payload... is empty for a plain event, or one value (an integer position, for instance).
template <typename... Payload>
class EventSubject {
public:
    using Handler = std::function<void(Payload...)>;

    EventSubject() = default;
    EventSubject(const EventSubject&) = delete;
    EventSubject& operator=(const EventSubject&) = delete;

    // The subscription must not outlive the subject's owner by design; if it does, cancelling
    // it is harmless (the subject's list is shared with it).
    [[nodiscard]] EventSubscription subscribe(Handler handler)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> state = state_;
        return EventSubscription([state, entry] {
            entry->active = false;
            if (auto s = state.lock()) {
                auto& list = s->entries;
                list.erase(std::remove(list.begin(), list.end(), entry), list.end());
            }
        });
    }

    void send(Payload... value) const
    {
        // The subscribers of this moment; the list may change while they run.
        const std::vector<std::shared_ptr<Entry>> current = state_->entries;
        for (const auto& entry : current) {
            if (entry->active) entry->handler(value...);
        }
    }

    std::size_t subscriberCount() const { return state_->entries.size(); }

private:
    struct Entry {
        Handler handler;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace app
