// The registry keeps the order of registration, which the runners' shared order is checked by.
#include "core/platform/plugin_registry.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>

namespace tv {
namespace {

TEST(PluginRegistryTest, NamesFollowTheOrderOfRegistrationAndAReplacedPluginIsDeleted)
{
    // The registry is one shared instance, so it is emptied first, and the guard empties it again
    // on every way out of the test.
    auto& registry = PluginRegistry::instance();
    registry.clear();
    const auto cleared = qScopeGuard([&registry] { registry.clear(); });

    registry.registerPlugin("share", new QObject);
    registry.registerPlugin("app_links", new QObject);
    // A QPointer turns null once its object is deleted, so the deletion can be checked without
    // touching the freed plugin.
    QPointer<QObject> first = new QObject;
    registry.registerPlugin("printing", first);
    EXPECT_EQ(registry.registeredNames(), QStringList({"share", "app_links", "printing"}));

    registry.registerPlugin("printing", new QObject);
    EXPECT_TRUE(first.isNull()) << "the plugin it replaced is deleted";
    registry.registerPlugin("share", new QObject);
    EXPECT_EQ(registry.registeredNames(), QStringList({"app_links", "printing", "share"}))
        << "a name registered again counts from its latest registration";

    // Registering null takes the name out: it leaves the order as well as the lookup, and the
    // other two keep their places.
    registry.registerPlugin("app_links", nullptr);
    EXPECT_FALSE(registry.has("app_links"));
    EXPECT_EQ(registry.registeredNames(), QStringList({"printing", "share"}));

    registry.clear();
    EXPECT_TRUE(registry.registeredNames().isEmpty());
}

} // namespace
} // namespace tv
