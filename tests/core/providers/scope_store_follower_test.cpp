// Following the stores of a scope: a store made into it is followed before it can publish, so a
// write it makes at once (before the event loop turns) is never missed by the figures that
// follow it.
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class MadeStore : public StateNotifier<int> {
public:
    MadeStore() : StateNotifier<int>(0) {}
};

// Joins the scope from its own constructor, before its Notifier part is made.
class EarlyStore : public StateNotifier<int> {
public:
    explicit EarlyStore(QObject* scope) : StateNotifier<int>(0, scope) {}
};

// Counts what the stores it follows publish.
class Follower : public QObject {
public:
    void hit() { ++published; }
    int published = 0;
};

class ScopeStoreFollowerTest : public test::AppTest {};

TEST_F(ScopeStoreFollowerTest, AStoreMadeLaterIsFollowedBeforeItsFirstPublish)
{
    ProviderScope& scope = context().scope();
    MadeStore& before = scope.get<MadeStore>([] { return new MadeStore; });
    Follower owner;
    const int& published = owner.published;
    new ScopeStoreFollower(
        scope,
        [&](QObject* store) {
            if (auto* n = qobject_cast<Notifier*>(store))
                QObject::connect(n, &Notifier::changed, &owner, &Follower::hit, Qt::UniqueConnection);
        },
        &owner);

    before.setState(1);
    EXPECT_EQ(published, 1) << "a store already in the scope";

    // Made and writing in one go, the way a screen's first save makes its store.
    scope.get<EarlyStore>([&scope] { return new EarlyStore(nullptr); }).setState(1);
    EXPECT_EQ(published, 2) << "a store handed to the scope whole is followed at once";

    auto* early = new EarlyStore(&scope);
    test::settle();
    early->setState(1);
    EXPECT_EQ(published, 3) << "a store that joined from its constructor is followed once the loop turned";
    early->setState(2);
    EXPECT_EQ(published, 4) << "followed once, not once per look";
}

} // namespace
} // namespace tv
