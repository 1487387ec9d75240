// The app-wide model, a window's scene data and its event subjects.

#include "app_state/event_subject.h"
#include "app_state/scene_data.h"
#include "app_state/scene_global_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace app {
namespace {

// The willChange handler reads the model itself, so its entry shows the flag before the write,
// while refreshDataFlagChanged carries the value after it; each write leaves one pair of entries,
// in that order.
TEST(SceneGlobalModel, EveryWriteNotifiesBeforeAndAfterEvenWhenUnchanged)
{
    SceneGlobalModel model;
    EXPECT_FALSE(model.refreshDataFlag());
    std::vector<std::string> seen;
    QObject::connect(&model, &SceneGlobalModel::willChange, [&] {
        seen.push_back(std::string("will ") + (model.refreshDataFlag() ? "true" : "false"));
    });
    QObject::connect(&model, &SceneGlobalModel::refreshDataFlagChanged,
                     [&](bool flag) { seen.push_back(std::string("did ") + (flag ? "true" : "false")); });

    model.setRefreshDataFlag(false);  // unchanged, still two notifications
    model.toggleRefreshDataFlag();
    model.toggleRefreshDataFlag();
    // Traced from false: the equal write gives "will false, did false", the first toggle "will
    // false, did true", the second "will true, did false".
    EXPECT_EQ(seen, (std::vector<std::string>{"will false", "did false", "will false", "did true", "will true",
                                              "did false"}));
    EXPECT_FALSE(model.refreshDataFlag());
}

TEST(SceneData, StartsWithTheWindowFactoryValues)
{
    // Each construction makes a fresh id, so the id is never nil; the other fields start at red,
    // false flags and position 0.
    SceneData data("test", "test");
    EXPECT_FALSE(data.id().isNil());
    EXPECT_EQ(data.name(), "test");
    EXPECT_EQ(data.feature(), "test");
    EXPECT_EQ(data.color(), QColor(Qt::red));
    EXPECT_FALSE(data.inspectorOpened);
    EXPECT_FALSE(data.inspectorSheetOpened);
    EXPECT_FALSE(data.sceneSelectedTag);
    EXPECT_EQ(data.selectedMap, 0);
    EXPECT_EQ(data.selectedCategory, 0);
}

TEST(SceneData, IdentityComesFromTheIdNotFromTheNames)
{
    SceneData a("test", "test");
    SceneData b("test", "test");
    // Built from the same strings, the two still differ: equality goes by the generated id, and
    // each object gets its own.
    EXPECT_NE(a.id(), b.id());
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);
    // The mutable fields take no part in the hash: writing them keeps the object equal to itself
    // and its place in a hashed set.
    const std::size_t before = a.hashValue();
    a.inspectorOpened = true;
    a.selectedCategory = 3;
    EXPECT_EQ(a.hashValue(), before);
    // The two ids hash to distinct values through std::hash, so both objects can share one hashed
    // set.
    std::unordered_set<std::size_t> hashes{std::hash<SceneData>()(a), std::hash<SceneData>()(b)};
    EXPECT_EQ(hashes.size(), 2u);
}

TEST(EventSubject, DeliversSynchronouslyToTheSubscribersOfTheMomentOnly)
{
    EventSubject<int> subject;
    std::vector<std::string> calls;
    subject.send(1);  // nobody listens: lost, never replayed
    // Handlers run inside send, in the order they subscribed, before send returns, so the calls
    // can be checked right after.
    EventSubscription first = subject.subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
    EventSubscription late;
    EventSubscription second = subject.subscribe([&](int v) {
        calls.push_back("second " + std::to_string(v));
        // Added during a delivery: not called for this value.
        if (v == 2) late = subject.subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    // At value 2 the second handler subscribes late; only the subscribers present when send began
    // are called.
    subject.send(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2"}));
    calls.clear();
    subject.send(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second 3", "late 3"}));
}

TEST(EventSubject, AnUnsubscribedHandlerIsNotCalledEvenDuringTheDelivery)
{
    EventSubject<> subject;
    int firstCalls = 0;
    int secondCalls = 0;
    EventSubscription second;
    EventSubscription first = subject.subscribe([&] {
        ++firstCalls;
        second.cancel();  // removed while the value is being delivered
    });
    // second is assigned after first subscribes, so first's handler cancels it through the
    // captured reference during the first send.
    second = subject.subscribe([&] { ++secondCalls; });
    subject.send();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    // The cancelled subscription is removed at once, which leaves only first.
    EXPECT_EQ(subject.subscriberCount(), 1u);
    {
        EventSubscription scoped = subject.subscribe([&] { ++secondCalls; });
        EXPECT_EQ(subject.subscriberCount(), 2u);
    }
    // Destroying the scoped EventSubscription at the end of its block unsubscribes it.
    EXPECT_EQ(subject.subscriberCount(), 1u);
    subject.send();
    EXPECT_EQ(secondCalls, 0);
}

TEST(EventSubject, ASubscriptionMayOutliveItsSubject)
{
    EventSubscription kept;
    {
        EventSubject<> subject;
        kept = subject.subscribe([] {});
    }
    // The subject no longer exists; cancelling afterwards must not reach it, and the test passes
    // if the call returns.
    kept.cancel();  // harmless
    SUCCEED();
}

}  // namespace
}  // namespace app
