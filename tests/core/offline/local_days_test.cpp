// A stored date as local wall-clock text in SQL: by its instant when the text carries its zone,
// as written when it does not, whatever form the writer gave it.
#include "core/offline/local_days.h"
#include "features/dashboard/dashboard_fixed_zone.h"

#include "core/offline/sqlite_connection.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(LocalDaysTest, StoredDatesReadAsLocalWallClockText)
{
    test::DashboardFixedZone zone{"PKT-5"};
    SqliteConnection c(QStringLiteral(":memory:"));
    struct Case {
        const char* stored;
        std::optional<QString> wall;
    };
    const Case cases[] = {
        {"2026-01-15T10:00:00.000", QStringLiteral("2026-01-15T10:00:00.000")},
        {"2026-01-15T10:00:00", QStringLiteral("2026-01-15T10:00:00.000")},
        {"2026-01-15 10:00:00.250", QStringLiteral("2026-01-15T10:00:00.250")},
        {"2026-01-15", QStringLiteral("2026-01-15T00:00:00.000")},
        {"2026-01-14T19:30:00Z", QStringLiteral("2026-01-15T00:30:00.000")},
        {"2026-01-14T19:30:00.000+00:00", QStringLiteral("2026-01-15T00:30:00.000")},
        {"2026-01-15T10:00:00.000+05:00", QStringLiteral("2026-01-15T10:00:00.000")},
        {"soon", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        const QVariant got = c.scalar("SELECT " + local_days::wallClock("d") + " FROM (SELECT ? AS d)", {QString::fromLatin1(k.stored)});
        EXPECT_EQ(got.isNull() ? std::nullopt : std::optional(got.toString()), k.wall);
    }
    EXPECT_EQ(local_days::wallClockText(QDateTime(QDate(2026, 1, 14), QTime(19, 30), Qt::UTC)), QStringLiteral("2026-01-15T00:30:00.000"));
}

} // namespace
} // namespace tv
