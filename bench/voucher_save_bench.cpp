// The voucher of a POS sale against a book that already holds thousands: saveVoucher (numbering,
// generated lines, balance check, one transaction) beside the same rows written raw in one
// transaction, taking turns; and the rewrite of the business's mirror document, which runs after
// the save, off the checkout's path. Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "features/vouchers/data/voucher_repository.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kBook = 3000;
constexpr int kRounds = 40;
constexpr int kRewriteRounds = 7;
const QString kBusiness = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

VoucherModel sale()
{
    VoucherModel v;
    v.businessId = kBusiness;
    v.voucherType = VoucherType::sales;
    v.voucherDate = QDateTime::currentDateTime();
    v.partyType = QStringLiteral("customer");
    v.partyName = QStringLiteral("Walk-in");
    v.accountId = VoucherModel::kCashInHand;
    v.accountName = QStringLiteral("Cash in Hand");
    v.narration = QStringLiteral("Sales Invoice INV-1 (Cash)");
    v.totalAmount = Money::fromRupees(750);
    v.paidAmount = Money::fromRupees(750);
    VoucherItemModel line;
    line.productId = QStringLiteral("p1");
    line.productName = QStringLiteral("Chai");
    line.quantity = 3;
    line.rate = Money::fromRupees(250);
    line.totalAmount = Money::fromRupees(750);
    v.items = {line};
    return v;
}

void write(SqliteConnection& c, const QString& table, const QJsonObject& row)
{
    const QVariantMap values = row.toVariantMap();
    RowWriter(c, table).replace(values.keys(), values.values());
}

// The rows a sale's voucher save stores, written as they are: header, item line, two ledger
// lines and the audit row.
void writeRaw(SqliteConnection& c, int n, const QString& prefix)
{
    VoucherModel v = sale();
    v.id = newId();
    v.voucherNumber = prefix + QString::number(n);
    v.createdAt = v.voucherDate;
    v.updatedAt = QDateTime::currentDateTimeUtc();
    VoucherEntryModel cash, revenue;
    cash.accountId = VoucherModel::kCashInHand;
    cash.accountName = QStringLiteral("Cash in Hand");
    cash.debit = v.totalAmount;
    revenue.accountId = QStringLiteral("sales_revenue");
    revenue.accountName = QStringLiteral("Sales Account");
    revenue.accountType = VoucherAccountType::revenue;
    revenue.credit = v.totalAmount;
    VoucherAuditModel audit;
    audit.id = newId();
    audit.voucherId = v.id;
    audit.businessId = kBusiness;
    audit.action = VoucherAuditModel::kCreatedAndPosted;
    audit.timestamp = v.createdAt;
    SqliteTransaction tx(c);
    write(c, QStringLiteral("vouchers"), v.toMap());
    VoucherItemModel item = v.items.first();
    item.id = newId();
    item.voucherId = v.id;
    item.businessId = kBusiness;
    write(c, QStringLiteral("voucher_items"), item.toMap());
    for (VoucherEntryModel* line : {&cash, &revenue}) {
        line->id = newId();
        line->voucherId = v.id;
        line->businessId = kBusiness;
        line->entryDate = v.voucherDate;
        write(c, QStringLiteral("voucher_entries"), line->toMap());
    }
    write(c, QStringLiteral("voucher_audit_logs"), audit.toMap());
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        // A counter off the network: uploads wait, as they do in a shop whose line is down.
        test::fakeConnectivity().set(false);
        QCoro::waitFor(ConnectivityService::instance().initialize());
        SqliteConnection& c = *QCoro::waitFor(OfflineDatabase::instance().database());
        for (int i = 0; i < kBook; ++i)
            writeRaw(c, i, QStringLiteral("SV-OLD-"));
        VoucherRepository& repository = context.service<VoucherRepository>();
        // The counter's tag is read once, at its first save.
        QCoro::waitFor(repository.saveVoucher(sale()));

        int raw = 0;
        int refused = 0;
        const auto rounds = runAlternating(
            kRounds, [&](Rounds& r) { r.time("raw", [&] { writeRaw(c, raw++, QStringLiteral("SV-RAW-")); }); },
            [&](Rounds& r) {
                r.time("save", [&] {
                    if (!QCoro::waitFor(repository.saveVoucher(sale())).ok())
                        ++refused;
                });
            });
        const Spread rawSpread = rounds.first.spread("raw");
        const Spread saveSpread = rounds.second.spread("save");
        std::printf("a sale's voucher save with %d vouchers in the book: %s; the same rows raw in one transaction %s; "
                    "ratio %.2fx (goal <= 3x)%s\n",
                    kBook, describe(saveSpread).c_str(), describe(rawSpread).c_str(), saveSpread.median / rawSpread.median,
                    refused ? " SOME SAVES FAILED" : "");

        // What follows the saves, outside them: the first rewrite of a run writes the whole
        // book; later ones set only the vouchers saved since into the document.
        const Rounds whole = runRounds(kRewriteRounds, [&](Rounds& r) {
            r.time("rewrite", [&] { QCoro::waitFor(repository.mirrorBusinessVouchers(kBusiness)); });
        });
        const Rounds after = runRounds(kRewriteRounds, [&](Rounds& r) {
            QCoro::waitFor(repository.saveVoucher(sale()));
            r.time("rewrite", [&] { QCoro::waitFor(repository.flushMirrorRewrites()); });
        });
        std::printf("the mirror document with %d vouchers, written after the saves and never inside one: the whole book %s, "
                    "after one more sale %s (goal < 100 ms after a sale)\n",
                    kBook + kRounds * 2 + 1, describe(whole.spread("rewrite")).c_str(), describe(after.spread("rewrite")).c_str());
    }
    PluginRegistry::instance().clear();
    return 0;
}
