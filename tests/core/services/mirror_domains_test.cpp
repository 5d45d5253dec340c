// The registry of the cloud mirror's documents: the core's own are there from the start, and a
// second registration of a name replaces the first where it stood.
#include "core/services/cashier_roster.h"
#include "core/services/entity_media_service.h"
#include "core/services/mirror_domains.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(MirrorDomains, TheCoresOwnDocumentsAreKnownAndNotRefreshed)
{
    for (const QString& name : {EntityMediaService::kMirrorDomain, CashierRoster::kDomain, QStringLiteral("device_pins")}) {
        EXPECT_TRUE(MirrorDomains::has(name)) << name.toStdString();
        EXPECT_FALSE(MirrorDomains::refreshed().contains(name)) << name.toStdString();
        EXPECT_FALSE(MirrorDomains::isAnnouncedOnly(name)) << name.toStdString();
    }
    EXPECT_FALSE(MirrorDomains::has(QStringLiteral("retail_notes")));
    EXPECT_FALSE(MirrorDomains::isAnnouncedOnly(QStringLiteral("retail_notes")));
}

TEST(MirrorDomains, ASecondRegistrationReplacesTheFirstInItsPlace)
{
    // The start-up registered the features' domains; one of them is changed and put back.
    const QStringList names = MirrorDomains::names();
    const QStringList refreshed = MirrorDomains::refreshed();
    ASSERT_GE(refreshed.size(), 3);
    const QString middle = refreshed.at(1);
    struct Restore {
        QString name;
        ~Restore() { MirrorDomains::add({.name = name, .refreshed = true}); }
    } restore{middle};

    MirrorDomains::add({.name = middle, .refreshed = false, .announcedOnly = true});
    EXPECT_EQ(MirrorDomains::names(), names) << "no second entry, no move";
    EXPECT_FALSE(MirrorDomains::refreshed().contains(middle));
    EXPECT_TRUE(MirrorDomains::isAnnouncedOnly(middle));

    MirrorDomains::add({.name = middle, .refreshed = true});
    EXPECT_EQ(MirrorDomains::refreshed(), refreshed) << "back in its place in the refresh";
    EXPECT_FALSE(MirrorDomains::isAnnouncedOnly(middle));
}

} // namespace
} // namespace tv
