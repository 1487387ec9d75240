// Two-way bindings and size classes: what the window's views rely on when they share a value.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/observable_value.h"
#include "platform/ui/size_class.h"

namespace platform::ui {
namespace {

TEST(ObservableValue, NotifiesEveryObserverInOrderOnlyWhenTheValueChanges)
{
    ObservableValue<int> value(1);
    std::vector<std::string> calls;
    const Subscription a = value.observe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // An observer added through a binding is notified together with the ones on the value itself.
    const Subscription b = value.binding().observe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    value.set(1);  // unchanged: nobody hears
    value.set(2);
    value.binding().set(3);  // through a binding, the same
    // Each real change reaches the observers in subscription order, a before b, and the unchanged
    // set(1) adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a3", "b3"}));
    EXPECT_EQ(value.get(), 3);
    EXPECT_EQ(value.binding().get(), 3);
}

TEST(ObservableValue, ASubscriptionEndsWhenDestroyedOrReset)
{
    ObservableValue<bool> value(false);
    int heard = 0;
    {
        // The scoped subscription ends at the closing brace, so it hears only the set(true) inside
        // the block.
        const Subscription scoped = value.observe([&](bool) { ++heard; });
        value.set(true);
    }
    value.set(false);
    Subscription kept = value.observe([&](bool) { ++heard; });
    value.set(true);
    kept.reset();
    value.set(false);
    // heard is 2: once from the scoped observer inside the block and once from kept before its
    // reset, while set(false) after the block and the final set reach nobody.
    EXPECT_EQ(heard, 2);
}

TEST(ObservableValue, ObserversMayWriteBackAndUnsubscribeWhileBeingNotified)
{
    ObservableValue<int> value(0);
    Subscription second;
    std::vector<int> firstSaw, secondSaw;
    // The first observer clamps the value (a view writing its binding back) and cancels the
    // second, which then hears nothing more.
    const Subscription first = value.observe([&](int v) {
        firstSaw.push_back(v);
        if (v > 10) {
            second.reset();
            // This nested set happens while the value is still notifying about 50, and it notifies
            // again with 10.
            value.set(10);
        }
    });
    second = value.observe([&](int v) { secondSaw.push_back(v); });
    value.set(5);
    value.set(50);
    EXPECT_EQ(value.get(), 10);
    // firstSaw is 5, 50, then 10 from its own nested write back. second was reset during the 50
    // notification, so it heard only 5.
    EXPECT_EQ(firstSaw, (std::vector<int>{5, 50, 10}));
    EXPECT_EQ(secondSaw, (std::vector<int>{5}));
}

TEST(ObservableValue, BindingsAndSubscriptionsOutliveTheOwner)
{
    std::optional<Binding<std::optional<std::string>>> binding;
    Subscription subscription;
    int heard = 0;
    {
        ObservableValue<std::optional<std::string>> owner;
        binding = owner.binding();
        subscription = owner.observe([&](const auto&) { ++heard; });
    }
    binding->set(std::string("Gale"));  // the value lives on with the binding
    EXPECT_EQ(binding->get(), std::optional<std::string>("Gale"));
    // The owner is gone, yet the observer registered on it still fires, so the value and its
    // observer list are shared with the binding.
    EXPECT_EQ(heard, 1);
    subscription.reset();
    binding->set(std::nullopt);
    // After the reset the observer is gone, so heard stays 1.
    EXPECT_EQ(heard, 1);
}

TEST(ObservableValue, ADetachedBindingHoldsItsOwnValue)
{
    // A binding with no ObservableValue behind it still stores what is set. Because set is called
    // on a const Binding, the binding refers to its storage rather than holding the value
    // directly.
    const Binding<bool> alone = Binding<bool>::detached(true);
    EXPECT_TRUE(alone.get());
    alone.set(false);
    EXPECT_FALSE(alone.get());
}

TEST(SizeClasses, RegularFrom800By600Points)
{
    struct Case {
        QSize window;
        UserInterfaceSizeClass horizontal, vertical;
        bool wide;
    };
    using enum UserInterfaceSizeClass;
    // Each dimension is regular at or above its threshold of 800 wide and 600 tall. 799 by 600 is
    // compact horizontally, and 800 by 599 is compact vertically. wide holds only when both
    // dimensions are regular.
    const Case cases[] = {
        {{800, 600}, regular, regular, true},    {{799, 600}, compact, regular, false},
        {{800, 599}, regular, compact, false},   {{1920, 1080}, regular, regular, true},
        {{400, 900}, compact, regular, false},   {{0, 0}, compact, compact, false},
    };
    for (const Case& c : cases) {
        const SizeClasses classes = sizeClasses(c.window);
        EXPECT_EQ(classes.horizontal, c.horizontal) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(classes.vertical, c.vertical) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(classes.isRegularInBoth(), c.wide) << c.window.width() << "x" << c.window.height();
    }
}

}  // namespace
}  // namespace platform::ui
