// The voucher book of a busy shop, 100,000 vouchers with 300,000 ledger lines: the trial balance
// read on the database worker beside one plain GROUP BY over the same lines on that worker (goal:
// at most twice the GROUP BY), the register read a page at a time (goal: no query per row, the
// lines of a page read with one query per line table), and the register on screen read again
// after a booked voucher, as a sale does (goal: the GUI thread never waits 50 ms). Each figure is the median of rounds
// with the GUI thread's longest gap beside it; printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/vouchers/data/voucher_mirror_document.h"
#include "features/vouchers/data/voucher_books.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"
#include "core/providers/provider_scope.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kVouchers = 100000;
constexpr int kLinesPerVoucher = 3;
constexpr int kAccounts = 400;
constexpr int kPage = 50;
constexpr int kRounds = 9;
constexpr int kTickMs = 4;
const QString kBusiness = QStringLiteral("55555555-5555-4555-8555-555555555555");

void writeRow(RowWriter& writer, const QJsonObject& row)
{
    const QVariantMap values = row.toVariantMap();
    writer.replace(values.keys(), values.values());
}

// Mostly approved, a few drafts and cancellations, dated over the last year.
void fill(SqliteConnection& c)
{
    QRandomGenerator rng(11);
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    SqliteTransaction tx(c);
    RowWriter headers(c, QStringLiteral("vouchers"));
    RowWriter items(c, QStringLiteral("voucher_items"));
    RowWriter entries(c, QStringLiteral("voucher_entries"));
    RowWriter audits(c, QStringLiteral("voucher_audit_logs"));
    for (int i = 0; i < kVouchers; ++i) {
        VoucherModel v;
        v.id = QStringLiteral("v-%1").arg(i);
        v.businessId = kBusiness;
        v.voucherNumber = QStringLiteral("JV-%1").arg(i);
        v.voucherType = VoucherType::journal;
        v.voucherDate = start.addSecs(i * 300);
        v.createdAt = v.voucherDate;
        v.status = i % 50 == 0 ? VoucherModel::kDraft : i % 97 == 0 ? VoucherModel::kCancelled : VoucherModel::kApproved;
        v.partyName = QStringLiteral("Party %1").arg(i % 900);
        const Money amount = Money::fromPaisas(100 + rng.bounded(500000));
        v.totalAmount = amount * 2;
        writeRow(headers, v.toMap());

        VoucherItemModel item;
        item.id = v.id + QStringLiteral("-i");
        item.voucherId = v.id;
        item.businessId = kBusiness;
        item.productName = QStringLiteral("Item %1").arg(i % 300);
        item.quantity = 2;
        item.rate = amount;
        item.totalAmount = amount * 2;
        writeRow(items, item.toMap());

        for (int k = 0; k < kLinesPerVoucher; ++k) {
            VoucherEntryModel line;
            line.id = v.id + QStringLiteral("-e%1").arg(k);
            line.voucherId = v.id;
            line.businessId = kBusiness;
            const int account = rng.bounded(kAccounts);
            line.accountId = QStringLiteral("acc-%1").arg(account);
            line.accountName = QStringLiteral("Account %1").arg(account);
            line.accountType = VoucherAccountType(account % 4);
            (k == 0 ? line.debit : line.credit) = k == 0 ? amount * 2 : amount;
            line.entryDate = v.voucherDate;
            writeRow(entries, line.toMap());
        }

        VoucherAuditModel audit;
        audit.id = v.id + QStringLiteral("-a");
        audit.voucherId = v.id;
        audit.businessId = kBusiness;
        audit.action = VoucherAuditModel::kCreatedAndPosted;
        audit.timestamp = v.createdAt;
        writeRow(audits, audit.toMap());
    }
    tx.commit();
    c.exec("ANALYZE");
}

int countQuery(unsigned, void* count, void*, void* text)
{
    if (QByteArrayView(static_cast<const char*>(text)).startsWith("SELECT"))
        ++*static_cast<int*>(count);
    return 0;
}

// The queries one read of a page runs (its snapshot's savepoint aside), counted on a connection
// of its own.
int statementsOfPage(const QString& path, const VoucherFilter& page)
{
    SqliteConnection c(path);
    int count = 0;
    sqlite3_trace_v2(c.raw(), SQLITE_TRACE_STMT, countQuery, &count);
    voucher_books::vouchers(c, kBusiness, page);
    sqlite3_trace_v2(c.raw(), 0, nullptr, nullptr);
    return count;
}

QCoro::Task<int> plainGroupBy(OfflineDatabase& database)
{
    std::function<int(SqliteConnection&)> job = [](SqliteConnection& c) {
        int accounts = 0;
        // The book holds one business: the whole table is its lines, read in the plainest way.
        c.eachRow("SELECT account_id, SUM(debit), SUM(credit) FROM voucher_entries GROUP BY account_id", {},
                  [&accounts](const SqliteCells&) { ++accounts; });
        return accounts;
    };
    const int accounts = co_await DatabaseWorker::run(database, std::move(job));
    co_return accounts;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();

    QTemporaryDir home;
    AppContext device(home.path());
    OfflineDatabase& database = device.service<OfflineDatabase>();
    QCoro::waitFor(database.database());
    QCoro::waitFor(device.service<BusinessService>().setActiveBusinessId(kBusiness));
    fill(database.connection());
    VoucherRepository& repository = device.service<VoucherRepository>();
    std::printf("voucher_books_bench: %d vouchers, %d ledger lines over %d accounts\n", kVouchers, kVouchers * kLinesPerVoucher, kAccounts);

    int accounts = 0;
    int rows = 0;
    const auto [plain, trial] = runAlternating(
        kRounds,
        [&](Rounds& r) {
            GuiGapWatch watch(kTickMs);
            r.time("read", [&] { accounts = QCoro::waitFor(plainGroupBy(database)); });
            r.record("stall", watch.stop());
        },
        [&](Rounds& r) {
            GuiGapWatch watch(kTickMs);
            r.time("read", [&] { rows = int(QCoro::waitFor(repository.getTrialBalance(kBusiness)).value.value_or(QList<TrialBalanceRow>()).size()); });
            r.record("stall", watch.stop());
        });
    const double ratio = trial.spread("read").median / plain.spread("read").median;
    std::printf("  plain GROUP BY (%d accounts):   %s\n", accounts, describe(plain.spread("read")).c_str());
    std::printf("  trial balance (%d rows):        %s, %.2fx the GROUP BY (goal <= 2x)\n", rows, describe(trial.spread("read")).c_str(), ratio);
    std::printf("  GUI thread's longest gap between %d ms ticks during the trial balance: %s (goal < 50 ms)\n", kTickMs,
                describe(trial.spread("stall")).c_str());

    // The run's first read of the register takes the cloud mirror over once: its document is
    // empty here, so the whole book is written into it first.
    {
        VoucherFilter page;
        page.limit = kPage;
        QueryOutcome<QList<VoucherModel>> first;
        GuiGapWatch watch(kTickMs);
        const double ms = millisecondsOf([&] { first = QCoro::waitFor(repository.getVouchers(kBusiness, page)); });
        const double gap = watch.stop();
        const QJsonValue held = QCoro::waitFor(device.service<RetailCloudMirror>().loadDomain(kBusiness, voucher_mirror::kDomain, false));
        const qsizetype mirrored = voucher_mirror::vouchersOf(held).size();
        if (!first.ok() || first.value->size() != kPage || mirrored != kVouchers) {
            std::printf("FAILED: the first register page read %lld vouchers (%s) and the mirror holds %lld of %d; no figure\n",
                        qlonglong(first.value ? first.value->size() : 0), qPrintable(first.ok() ? QStringLiteral("no error") : first.error),
                        qlonglong(mirrored), kVouchers);
            return 1;
        }
        std::printf("  first register page of the run, the mirror's document filled from the whole book: %.0f ms, GUI thread's longest gap %.1f ms (goal < 50 ms)\n",
                    ms, gap);
    }

    const QString path = database.connection().path();
    const int offsets[] = {0, kVouchers / 2, kVouchers - kPage};
    for (int offset : offsets) {
        VoucherFilter page;
        page.limit = kPage;
        page.offset = offset;
        int listed = 0;
        const Rounds pages = runRounds(kRounds, [&](Rounds& r) {
            GuiGapWatch watch(kTickMs);
            r.time("page", [&] { listed = int(QCoro::waitFor(repository.getVouchers(kBusiness, page)).value.value_or(QList<VoucherModel>()).size()); });
            r.record("stall", watch.stop());
        });
        std::printf("  register page of %d at offset %d: %s, %d queries (goal: no query per row, 1 + one per line table = 4), GUI gap %s (goal < 50 ms)\n",
                    listed, offset, describe(pages.spread("page")).c_str(), statementsOfPage(path, page),
                    describe(pages.spread("stall")).c_str());
    }

    // What a booked sale does to the register on screen: it reads its page again, off the GUI thread.
    ProviderScope& scope = device.scope();
    VouchersListNotifier& shown = vouchersListProvider(scope);
    QObject screen;
    QObject::connect(&shown, &Notifier::changed, &screen, [] {});
    const auto settle = [&shown] {
        while (shown.state().isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    settle();
    const Rounds rereads = runRounds(kRounds, [&](Rounds& r) {
        GuiGapWatch watch(kTickMs);
        r.time("reread", [&] {
            voucherRegisterChanged(scope);
            settle();
        });
        r.record("stall", watch.stop());
    });
    if (shown.state().error || shown.state().listOrEmpty().size() != VouchersListNotifier::kPage) {
        std::printf("FAILED: the register's page read %lld vouchers (%s); no figure\n", qlonglong(shown.state().listOrEmpty().size()),
                    qPrintable(shown.state().error.value_or(QStringLiteral("no error"))));
        return 1;
    }
    std::printf("  register on screen read again after a booked voucher: %s, GUI gap %s (goal < 50 ms)\n",
                describe(rereads.spread("reread")).c_str(), describe(rereads.spread("stall")).c_str());
    return 0;
}
