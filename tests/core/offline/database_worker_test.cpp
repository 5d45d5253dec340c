// A job on the database worker gives the memory it freed back to the system when it ends: a read
// of a big book would otherwise leave its pages and rows with the process for the rest of the run.
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "support/test_app.h"

#include <QtCore/QFile>

#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace tv {
namespace {

// The process's resident memory in kB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

class DatabaseWorkerTest : public test::AppTest {};

TEST_F(DatabaseWorkerTest, AJobsFreedMemoryGoesBackWhenItEnds)
{
    auto& database = OfflineDatabase::instance();
    test::run(database.database());
    // About 100 MB of small rows, a few of them kept past the job, as a read's answer outlives
    // its scratch: the kept ones are spread out, so none of the freed memory lies at a heap's end.
    constexpr int kRows = 200'000;
    constexpr int kRowBytes = 512;
    auto kept = std::make_shared<std::vector<std::unique_ptr<char[]>>>();
    const long before = residentKb();
    ASSERT_GT(before, 0);
    test::run(DatabaseWorker::run(database, [kept](SqliteConnection&) {
        std::vector<std::unique_ptr<char[]>> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            rows.emplace_back(new char[kRowBytes]);
            std::memset(rows.back().get(), 1, kRowBytes);
        }
        for (int i = 0; i < kRows; i += 256)
            kept->push_back(std::move(rows[i]));
        return 0;
    }));
    const long grown = residentKb() - before;
    EXPECT_LT(grown, 40 * 1024) << "kB the job's freed rows still hold after it ended: " << grown;
    EXPECT_EQ(kept->size(), std::size_t(kRows / 256 + 1));
}

} // namespace
} // namespace tv
