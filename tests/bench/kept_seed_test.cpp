// The start bench's kept folder of seeded books is used again only by a bench that would seed the
// same books into the same layout.
#include "kept_seed.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tv::bench {
namespace {

// A folder seeded by an earlier seed, into another layout, or by a run whose mark named no
// version is seeded again; one seeded by this seed into this build's layout is used as it is.
TEST(KeptSeedTest, AKeptFolderIsUsedOnlyByTheSeedAndLayoutThatMadeIt)
{
    const QByteArray current = kept_seed::versionOf(2);
    QTemporaryDir scratch;
    const std::unique_ptr<SqliteConnection> later = OfflineDatabase::openFile(scratch.filePath(QStringLiteral("later.db")));
    later->exec("CREATE INDEX idx_products_later ON products (name, barcode)");
    const QByteArray laterLayout = "seed 2 layout " + kept_seed::layoutOf(*later);
    const struct {
        const char* name;
        std::optional<QByteArray> mark;
        bool used;
    } cases[] = {
        {"never seeded whole", std::nullopt, false},
        {"seeded by a run whose mark named no version", QByteArray(), false},
        {"seeded by an earlier seed", kept_seed::versionOf(1), false},
        {"seeded into a layout with one index more", laterLayout, false},
        {"seeded by this seed into this layout", current, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (c.mark) {
            QFile mark(QDir(folder.path()).filePath(kept_seed::kMark));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
            mark.write(*c.mark);
        }
        EXPECT_EQ(kept_seed::isCurrent(folder.path(), current), c.used);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(kept_seed::mark(folder.path(), current));
    EXPECT_TRUE(kept_seed::isCurrent(folder.path(), current)) << "a folder this run marks is used by the next";
}

} // namespace
} // namespace tv::bench
