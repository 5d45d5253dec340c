/*
 * A provider scope hands out notifiers by type and, for families, by an argument as well: the
 * first get runs the factory, later ones return the same object until resetAll drops those not
 * marked KeepAlive::yes. The notifiers hold one value and announce its changes.
 */
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "support/test_app.h"

namespace tv {
namespace {

class CounterNotifier : public StateNotifier<int> {
public:
    using StateNotifier::StateNotifier;
};

class SettingNotifier : public StateNotifier<QString> {
public:
    using StateNotifier::StateNotifier;
};

TEST(ProviderScopeTest, CreatesOnceAndResetsAllButKeptAlive)
{
    ProviderScope scope;
    int created = 0;
    auto counter = [&] { ++created; return new CounterNotifier(0); };
    auto& a = scope.get<CounterNotifier>(counter);
    a.setState(5);
    EXPECT_EQ(&scope.get<CounterNotifier>(counter), &a);
    EXPECT_EQ(created, 1);

    auto& kept = scope.get<SettingNotifier>([] { return new SettingNotifier(QStringLiteral("dark")); }, KeepAlive::yes);
    kept.setState(QStringLiteral("light"));

    scope.resetAll();
    EXPECT_EQ(scope.get<CounterNotifier>(counter).state(), 0) << "a reset notifier starts fresh";
    EXPECT_EQ(created, 2);
    // This factory would give an empty setting, so "light" shows that the kept notifier answered
    // and the factory's value was not used.
    EXPECT_EQ(scope.get<SettingNotifier>([] { return new SettingNotifier; }).state(), QStringLiteral("light"));
}

TEST(ProviderScopeTest, FamiliesAreKeyedByTheirArgument)
{
    ProviderScope scope;
    auto make = [] { return new CounterNotifier(0); };
    scope.get<CounterNotifier>(make, KeepAlive::no, QStringLiteral("biz-1")).setState(1);
    scope.get<CounterNotifier>(make, KeepAlive::no, QStringLiteral("biz-2")).setState(2);
    EXPECT_EQ(scope.get<CounterNotifier>(make, KeepAlive::no, QStringLiteral("biz-1")).state(), 1);
    EXPECT_EQ(scope.get<CounterNotifier>(make, KeepAlive::no, QStringLiteral("biz-2")).state(), 2);
    EXPECT_EQ(scope.size(), 2);
}

TEST(ProviderScopeTest, SetStateAnnouncesChange)
{
    CounterNotifier n(0);
    int seen = 0;
    // The handler reads the state itself, so 7 is seen only if setState stores the value before it
    // emits changed.
    QObject::connect(&n, &Notifier::changed, [&] { seen = n.state(); });
    n.setState(7);
    EXPECT_EQ(seen, 7);
}

} // namespace
} // namespace tv
