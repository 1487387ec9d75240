#pragma once
// A value that one view owns and other views share through two-way bindings.
//
//   ObservableValue<T>  the value itself, owned by the view that holds the state (the main window
//                       owns inspectorOpened, inspectorSheetOpened and the selected landmark).
//   Binding<T>          a copyable handle to an ObservableValue owned elsewhere: read it, write it,
//                       observe it. Views take Bindings in their constructors.
//   Subscription        returned by observe(); the observer is called until the Subscription is
//                       destroyed or reset. Keep it as a member of the observing object.
//
// Assigning a value that differs from the current one notifies every observer, in the order they
// subscribed, after the value is stored; assigning an equal value notifies nobody (so a reaction
// that writes the value back does not loop). Observers may write the value, subscribe or
// unsubscribe while being notified. A Binding keeps the value alive, so it stays valid whatever
// is destroyed first. Everything here is for the GUI thread only.
//
// Example:
//   platform::ui::ObservableValue<bool> inspectorOpened{false};         // the window's state
//   DetailsSceneView details(coordinator, inspectorOpened.binding(), ...);
//   auto subscription = inspectorOpened.observe([](bool open) { ... });

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Stops the notifications now.
    void reset()
    {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

template <typename T>
class Binding;

template <typename T>
class ObservableValue {
public:
    using Observer = std::function<void(const T&)>;

    explicit ObservableValue(T initial = T()) : state_(std::make_shared<State>(std::move(initial))) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    const T& get() const { return state_->value; }
    // Stores `value`; notifies the observers when it differs from the current value.
    void set(T value) { assign(state_, std::move(value)); }

    [[nodiscard]] Subscription observe(Observer observer) const { return subscribe(state_, std::move(observer)); }
    Binding<T> binding() const { return Binding<T>(state_); }

private:
    friend class Binding<T>;

    struct Entry {
        std::size_t id;
        Observer observer;
        bool cancelled = false;
    };
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        std::vector<std::shared_ptr<Entry>> entries;
        std::size_t nextId = 0;
    };

    static void assign(const std::shared_ptr<State>& state, T value)
    {
        if (state->value == value) return;
        state->value = std::move(value);
        // A copy: observers may subscribe or unsubscribe meanwhile. Each sees the value as it is
        // when its turn comes (a nested write has notified everyone of the newer value already).
        const std::vector<std::shared_ptr<Entry>> entries = state->entries;
        for (const std::shared_ptr<Entry>& entry : entries) {
            if (!entry->cancelled) entry->observer(state->value);
        }
    }

    static Subscription subscribe(const std::shared_ptr<State>& state, Observer observer)
    {
        auto entry = std::make_shared<Entry>(Entry{state->nextId++, std::move(observer)});
        state->entries.push_back(entry);
        std::weak_ptr<State> weak = state;
        return Subscription([weak, entry] {
            entry->cancelled = true;
            if (const std::shared_ptr<State> alive = weak.lock()) {
                std::erase(alive->entries, entry);
            }
        });
    }

    std::shared_ptr<State> state_;
};

template <typename T>
class Binding {
public:
    using Observer = typename ObservableValue<T>::Observer;

    // A binding to a value of its own that no view owns: for a view shown alone, whose host does
    // not keep the value.
    static Binding detached(T value) { return Binding(std::make_shared<State>(std::move(value))); }

    Binding(const ObservableValue<T>& value) : state_(value.state_) {}  // NOLINT: implicit on purpose

    const T& get() const { return state_->value; }
    void set(T value) const { ObservableValue<T>::assign(state_, std::move(value)); }
    [[nodiscard]] Subscription observe(Observer observer) const
    {
        return ObservableValue<T>::subscribe(state_, std::move(observer));
    }

private:
    friend class ObservableValue<T>;
    using State = typename ObservableValue<T>::State;
    explicit Binding(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace platform::ui
