// A backup of 100,000 customers written to its document and restored into a second device's empty
// database (every row queued for the backend), as the backup service runs them: the database work
// on its worker, the GUI thread free. Per round: the time each takes, and the longest the GUI
// thread's event loop went without running (a timer ticking every 4 ms measures the gaps).
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "features/backup/services/google_drive_backup_service.h"
#include "offline_bench_rows.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// Fills one device's database with customers marked synced, then in each round has that device
// build its backup document and a newly made second device restore it. The document's bytes pass
// between them in memory, and the restore counts only if the rows it wrote and the rows it left
// queued both equal kRows. Times and stalls collect under four figure names, which the printing at
// the end must spell identically, since an unknown name yields an empty spread.
constexpr int kRows = 100000;
constexpr int kRounds = 3;
const QString kBusiness = QStringLiteral("44444444-4444-4444-8444-444444444444");

void fill(SqliteConnection& c)
{
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("customers"));
    for (int i = 0; i < kRows; ++i) {
        QVariantMap row = customerRow(kBusiness, i);
        row.insert(QStringLiteral("id"), QStringLiteral("c-%1").arg(i));
        row.insert(sync_columns::kStatus, QStringLiteral("synced"));
        row.insert(sync_columns::kUpdated, utcNowText());
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();

    // Declared before the context that uses its path, so it is destroyed after it and the
    // directory outlives the open database.
    QTemporaryDir home;
    AppContext device(home.path());
    QCoro::waitFor(OfflineDatabase::instance().database());
    QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kBusiness));
    fill(OfflineDatabase::instance().connection());

    int progressReports = 0;
    qsizetype bytes = 0;
    QString failure;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        // The previous round made another context, so the first device is made current again
        // before its service runs.
        device.makeCurrent();
        BackupSnapshot snapshot;
        StallMeter meter;
        meter.start();
        r.time("backup", [&] {
            // waitFor spins an event loop until the task ends, which lets the meter's timer tick
            // while the backup runs.
            snapshot = QCoro::waitFor(device.service<GoogleDriveBackupService>().generateBackupPayload([&](const BackupProgress&) { ++progressReports; }));
        });
        r.record("backup stall", meter.stop());
        bytes = snapshot.json.size();

        // A new directory each round keeps every restore starting from an empty database.
        QTemporaryDir otherHome;
        AppContext second(otherHome.path());
        QCoro::waitFor(second.service<OfflineDatabase>().database());
        QCoro::waitFor(second.service<BusinessService>().setActiveBusinessId(kBusiness));
        // Started again only now, so opening the second device's database does not count towards
        // the restore's stall.
        meter.start();
        RestoreOutcome out;
        r.time("restore", [&] { out = QCoro::waitFor(second.service<GoogleDriveBackupService>().restoreFromBackupBytes(snapshot.json)); });
        r.record("restore stall", meter.stop());
        // The text is never cleared, so one short round, say 99,999 rows written, fails the whole
        // run even when later rounds are complete.
        if (out.written() != kRows || second.service<SyncQueue>().getPendingCount() != kRows)
            failure = QStringLiteral("the restore wrote %1 rows and queued %2, expected %3 of each")
                          .arg(out.written())
                          .arg(second.service<SyncQueue>().getPendingCount())
                          .arg(kRows);
    });
    // Figures of a restore that lost rows would say nothing.
    if (!failure.isEmpty()) {
        std::printf("FAILED: %s; no figures\n", qPrintable(failure));
        return 1;
    }

    std::printf("backup of %d rows (%.1f MB document): %s\n", kRows, double(bytes) / 1048576.0, describe(rounds.spread("backup")).c_str());
    std::printf("  longest GUI-thread stall while backing up: %s\n", describe(rounds.spread("backup stall")).c_str());
    std::printf("restore of %d rows into an empty device, each queued: %s\n", kRows, describe(rounds.spread("restore")).c_str());
    std::printf("  longest GUI-thread stall while restoring: %s\n", describe(rounds.spread("restore stall")).c_str());
    // The counter runs across all rounds and the division drops the remainder: 302 reports over 3
    // rounds print as 100.
    std::printf("  progress reports per backup: %d\n", progressReports / kRounds);
    return 0;
}
