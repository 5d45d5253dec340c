// Three counters of one shop doing random shop work at once against the real backend (bills,
// deletes, payment-status changes, returns, stock adjustments, ledger entries, purchase vouchers
// and their cancels), each through a relay that goes down and cuts answers, with one server
// restart in the middle; then all drain and pull, and every counter and the server are held to
// what was acknowledged: no acknowledged row lost, no acknowledged delete undone, no bill without
// its lines or its sales voucher, the same rows with the same amounts everywhere (ledger, cash
// book, vouchers and their lines, stock movements) and stock that is what the acknowledged work
// made it. A failing seed prints its steps.
//
// TALVORO_RANDOM_RUN_SEEDS (say "1,2,3") and TALVORO_RANDOM_RUN_STEPS make the longer run.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/notice_log.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/services/bill_return_edit.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/local_bills.h"
#include "support/backend_app_test.h"
#include "support/book_rows.h"
#include "support/faulty_proxy.h"
#include "support/money_printer.h"
#include "support/queue_drain.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Drives three application contexts in one process through a seeded series of shop actions and
// compares the outcome with a record kept beside them. openShop builds the counters, step performs
// one action per call and writes to the record only when the call reported success, and
// checkEverywhere compares that record with each counter's SQLite file and with SQL run on the
// server. The services are reached through instance(), which follows the current context, so a
// counter must be made current before work is done for it. Comparison makes sense only after the
// network is healed, the queues are drained and each counter has pulled.
constexpr double kOpeningStock = 1000;

// One till. For counter A the context belongs to the fixture and owned stays null; for B and C
// context points into owned. Moving a Counter into the vector keeps that pointer valid, because
// moving a unique_ptr does not move the object it holds.
struct Counter {
    AppContext* context = nullptr;
    std::unique_ptr<AppContext> owned;
    std::unique_ptr<test::FaultyProxy> proxy;
    QString name;
    void makeCurrent() { context->makeCurrent(); }
    // Goes through this counter's own context and not the current one, so checks can read any
    // counter's database without switching to it.
    SqliteConnection& db() { return context->service<OfflineDatabase>().connection(); }
};

// What the counters were told was stored.
struct Acknowledged {
    struct Bill {
        // Rows expected in invoice_items, not units: a sale of two lines starts at 2, and each
        // return booked on the bill adds one.
        int lines = 0;
        std::map<QString, double> sold; // product → quantity
        // Once set it is never cleared, even if another counter that has not heard of the delete
        // still works on the bill afterwards.
        bool deleted = false;
        // Used only to explain a failed line count, through whereLinesAre.
        QStringList lineIds{};
    };
    struct Purchase {
        QString product;
        double quantity = 0;
        bool cancelled = false;
    };
    std::map<QString, Bill> bills;
    std::map<QString, Purchase> purchases; // voucher → what it brought in
    std::map<QString, double> adjusted; // product → signed quantity
    // Starts from the opening stock and applies what still stands. A deleted bill or a cancelled
    // purchase is skipped whole, which means its goods are expected back in full. With 3 sold,
    // adjustments of +5 and -3, and a purchase of 4, the answer is 1000 - 3 + 2 + 4 = 1003. The
    // quantities in this run are whole numbers, so the doubles can be compared exactly.
    double expectedStock(const QString& product) const
    {
        double stock = kOpeningStock;
        for (const auto& [id, bill] : bills)
            if (!bill.deleted && bill.sold.count(product))
                stock -= bill.sold.at(product);
        if (adjusted.count(product))
            stock += adjusted.at(product);
        for (const auto& [id, purchase] : purchases)
            if (!purchase.cancelled && purchase.product == product)
                stock += purchase.quantity;
        return stock;
    }
};

QList<int> seedsToRun()
{
    // Empty parts between commas are dropped and blanks around a number are trimmed, so "1, 2,,3"
    // gives 1, 2 and 3. A part that is not a number becomes seed 0.
    QList<int> seeds;
    for (const QString& s : qEnvironmentVariable("TALVORO_RANDOM_RUN_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        seeds << s.trimmed().toInt();
    return seeds.isEmpty() ? QList<int>{20261219} : seeds;
}

int stepsToRun()
{
    // An unset variable or one that is not a number reads as 0, and that, like a negative value,
    // falls back to 90 steps.
    const int steps = qEnvironmentVariableIntValue("TALVORO_RANDOM_RUN_STEPS");
    return steps > 0 ? steps : 90;
}

// The parameter is the seed. It feeds both the choice of actions and the relays, but ids are fresh
// UUIDs and syncs run in the background, so repeating a seed repeats the draws and not necessarily
// the exact interleaving.
class ThreeCounterRandomRunTest : public test::BackendAppTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        // The fake connectivity is shared by the whole process, and a run may end while it is off;
        // the next test must not start offline.
        test::fakeConnectivity().set(true);
        for (Counter& c : counters)
            if (c.proxy)
                c.proxy->setDown(false);
        // B or C may be current when the run ends. A's context, which the fixture owns, has to
        // take over before theirs are destroyed. The list is empty when the test was skipped.
        if (!counters.empty())
            counters.front().makeCurrent();
        // The contexts go while their relays still exist; clearing the vector afterwards removes
        // the relays.
        for (Counter& c : counters)
            c.owned.reset();
        counters.clear();
        BackendAppTest::TearDown();
    }

    // Counter A signs the owner in and makes the shop with its products and a customer; B and C
    // are PCs of their own on the same account, each with its own relay to the server.
    void openShop(quint32 seed)
    {
        email = uniqueEmail("random");
        // The id is chosen here and not by the server, so that all three counters can name the
        // same shop.
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        for (int i = 0; i < 3; ++i) {
            Counter c;
            c.name = QString(QChar(u'A' + i));
            if (i == 0) {
                c.context = &context();
            } else {
                // The fake keyring is the process's: the counter before settles its fingerprint, which
                // then leaves the keyring, so this one draws its own (and numbers its bills apart).
                counters.back().makeCurrent();
                // Run with the previous counter current, so that its fingerprint has been read
                // before the shared keyring entry is removed.
                test::run(DeviceSessionService::instance().getDeviceFingerprint());
                test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
                c.owned = std::make_unique<AppContext>(home() + "/counter-" + c.name.toLower());
                c.context = c.owned.get();
            }
            // Each relay gets a seed of its own (seed, seed + 1, seed + 2), so the three do not
            // cut the same answers. It must exist before the client is initialized, since its
            // address is the one the client is given.
            c.proxy = std::make_unique<test::FaultyProxy>(harness->baseUrl(), seed + quint32(i));
            c.makeCurrent();
            test::run(BackendClient::instance().initialize(BuildSettings{c.proxy->url(), test::BackendHarness::publishableKey()}));
            test::run(ConnectivityService::instance().initialize());
            signInByCode(email);
            // A failed assertion leaves only openShop, so the test body has to look at
            // HasFatalFailure before going on.
            ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
            // Only A creates the shop row, and it does so with a direct insert instead of the
            // offline queue: the row is on the server before any counter makes the shop active.
            if (i == 0) {
                const QString uid = BackendClient::instance().auth().session()->user.id;
                ASSERT_TRUE(test::run(BackendClient::instance()
                                          .from("businesses")
                                          .insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Random Mart"}}, false)
                                          .execute())
                                .ok());
            }
            test::run(BusinessService::instance().setActiveBusinessId(business));
            SyncEngine::instance().initialize();
            test::run(DeviceSessionService::instance().getDeviceFingerprint());
            // The push may move the counters already stored, so no reference into the vector is
            // held across turns of this loop.
            counters.push_back(std::move(c));
        }
        Counter& a = counters.front();
        a.makeCurrent();
        for (const char* name : {"Chai", "Sugar", "Rice"}) {
            ProductModel p = ProductNotifier::draft();
            p.name = QString::fromLatin1(name);
            p.sellingPrice = test::rs(100);
            // Must be the same constant that expectedStock starts from.
            p.stockQuantity = kOpeningStock;
            ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        }
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
        ali = *customersProvider().state().listOrEmpty().first().id;
        for (const ProductModel& p : productsProvider().state().list())
            products << p.id;
        // A's products and customer have to reach the server before B and C can pull them.
        drainAll();
        for (Counter& c : counters) {
            c.makeCurrent();
            test::run(SyncEngine::instance().syncAll(true));
            // The wait is on the rows themselves, one for each name added above, so no counter
            // starts the run without products it can sell.
            ASSERT_TRUE(test::waitUntil([&] { return c.db().scalar("SELECT count(*) FROM products").toInt() == 3; })) << c.name.toStdString();
            // Fills the in-memory lists, which a sync into the database is not relied on to do
            // here.
            test::run(productsProvider().load());
            test::run(customersProvider().loadCustomers());
            test::run(invoicesProvider().loadInvoices());
        }
    }

    // Every counter's queue empties on a fault-free way to the server.
    void drainAll()
    {
        // Needs the relays up and the network on; otherwise a queue cannot empty and the assertion
        // below fails.
        for (Counter& c : counters) {
            c.makeCurrent();
            // The streamed details are gathered only on failure. The start index is clamped at 0:
            // with 40 notices the last 15 begin at 25, with 10 all of them are shown. The session
            // query leaves out its own connection and shows how many seconds each open transaction
            // has lasted, or "-" where there is none.
            ASSERT_TRUE(test::drainQueue()) << c.name.toStdString() << " still has changes waiting: " << test::waitingChanges()
                                             << "\nits last notices:\n" << notice_log::recent().mid(qMax(0, int(notice_log::recent().size()) - 15)).join('\n').toStdString()
                                             << "\nthe push notices:\n" << notice_log::withPrefix("SyncEngine push notice: ").join('\n').toStdString()
                                             << "\nthe server's sessions:\n"
                                             << harness->sql("SELECT string_agg(coalesce(state, '') || ' ' || coalesce(wait_event_type, '') || ' ' || "
                                                             "coalesce(extract(epoch FROM now() - xact_start)::int::text, '-') || 's ' || left(query, 160), E'\\n') "
                                                             "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()")
                                                    .toStdString();
        }
    }

    // The acknowledged bills of this counter's list that are not deleted as far as it knows.
    QStringList liveBillsHere(bool withCustomer = false)
    {
        QStringList ids;
        // Reads the current counter's bills, so that counter must be current. The deleted flag of
        // the record is not consulted: a bill deleted on another counter can still be picked here
        // until the delete arrives, which is how conflicting work comes about. A bill whose
        // creation was not acknowledged is never picked.
        for (const InvoiceModel& b : test::localBills())
            if (acked.bills.count(b.id) && (!withCustomer || (b.customerId && !b.customerId->isEmpty())))
                ids << b.id;
        return ids;
    }

    // Does one action on one counter. An action that finds nothing to work on returns early and
    // logs nothing, so the numbers in the printed steps can have gaps.
    void step(Counter& c, QRandomGenerator& random, int n, bool mayRestart)
    {
        c.makeCurrent();
        // A draw from 0 to 99 set against rising limits, so the width of each band is its share in
        // percent: 26 for sales, 10 for deletes, 10 for payment status and so on. A draw of 40
        // passes 26 and 36, falls under 46 and changes a payment status.
        const int pick = int(random.bounded(100));
        QString what;
        if (pick < 26) {
            NewSale s;
            const int lines = 1 + int(random.bounded(3));
            std::map<QString, double> sold;
            for (int i = 0; i < lines; ++i) {
                SaleLine l;
                l.productId = products[int(random.bounded(qsizetype(products.size())))];
                l.productName = QStringLiteral("Item");
                l.quantity = 1 + int(random.bounded(3));
                l.unitPrice = test::rs(100);
                // Lines may name the same product, so quantities are summed: lines of 2 and 3 Chai
                // give sold 5 while the line count stays 2.
                sold[l.productId] += l.quantity;
                s.subtotal += l.lineTotal();
                s.items << l;
            }
            s.totalAmount = s.subtotal;
            // Half of the sales go on credit to Ali and the others are paid in full without a
            // customer. Only the credit ones can be picked later for a change of payment status.
            if (random.bounded(2)) {
                s.customerId = ali;
                s.paymentMethod = "Credit";
                s.status = "unpaid";
                s.remainingBalance = s.totalAmount;
            } else {
                s.paidAmount = s.totalAmount;
            }
            const bool ok = test::run(invoicesProvider().createInvoice(s));
            // lastSaved is read only after a success, as it could otherwise name an earlier bill.
            // An empty id means nothing is recorded.
            const QString id = ok && invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
            // The line ids are read back at once from this counter's database, before any later
            // edit can change them.
            if (!id.isEmpty())
                acked.bills[id] = Acknowledged::Bill{lines, sold, false, idsOfLines(c, id)};
            what = QStringLiteral("sells %1 lines: %2").arg(lines).arg(ok ? id : QStringLiteral("not stored"));
        } else if (pick < 36) {
            const QStringList live = liveBillsHere();
            if (live.isEmpty())
                return;
            const QString id = live[int(random.bounded(qsizetype(live.size())))];
            // A refused delete leaves the record alone, so the bill is still expected everywhere.
            const bool ok = test::run(invoicesProvider().deleteInvoice(id));
            if (ok)
                acked.bills[id].deleted = true;
            what = QStringLiteral("deletes %1: %2").arg(id, ok ? "done" : "refused");
        } else if (pick < 46) {
            const QStringList live = liveBillsHere(true);
            if (live.isEmpty())
                return;
            const QString id = live[int(random.bounded(qsizetype(live.size())))];
            const QString status = random.bounded(2) ? QStringLiteral("paid") : QStringLiteral("unpaid");
            // Nothing goes into the record: a status change alters neither the lines of a bill nor
            // the stock.
            const bool ok = test::run(invoicesProvider().updatePaymentStatus(id, status));
            what = QStringLiteral("marks %1 %2: %3").arg(id, status, ok ? "done" : "refused");
        } else if (pick < 53) {
            what = returnOne(c, random);
            if (what.isEmpty())
                return;
        } else if (pick < 60) {
            const QString product = products[int(random.bounded(qsizetype(products.size())))];
            // Both directions occur, so an adjustment that is lost or applied twice shows in the
            // final stock.
            const double by = random.bounded(2) ? 5 : -3;
            const bool ok = test::run(productsProvider().adjustStock(product, by));
            if (ok)
                acked.adjusted[product] += by;
            what = QStringLiteral("adjusts %1 by %2: %3").arg(product).arg(by).arg(ok ? "done" : "refused");
        } else if (pick < 67) {
            const bool credit = random.bounded(2);
            // The entry is not recorded in acked; ledger rows are held against the server's by the
            // table comparison at the end.
            const bool ok = test::run(transactionsProvider().addTransaction(
                {.amount = test::rs(50), .customerId = ali, .notes = QStringLiteral("entry %1").arg(n),
                 .subType = credit ? TransactionSubType::creditEntry : TransactionSubType::paymentReceived}));
            what = QStringLiteral("enters %1 for Ali: %2").arg(credit ? "credit" : "a payment", ok ? "done" : "refused");
        } else if (pick < 76) {
            what = purchaseOrCancel(c, random);
            if (what.isEmpty())
                return;
        } else if (pick < 86) {
            // One time in three the switch shared by all counters flips; otherwise only this
            // counter's relay does. The two are independent, so a counter can stay cut off after
            // the shop's internet has returned.
            if (random.bounded(3) == 0) {
                // The shop's own connection: every counter's network goes, or comes back.
                const bool online = !test::fakeConnectivity().isOnline();
                test::fakeConnectivity().set(online);
                what = online ? QStringLiteral("(the shop's internet comes back)") : QStringLiteral("(the shop's internet goes)");
            } else {
                c.proxy->setDown(!c.proxy->isDown());
                what = c.proxy->isDown() ? QStringLiteral("goes offline") : QStringLiteral("comes back online");
            }
        } else if (pick < 95) {
            // Not waited for: the next steps, often on another counter, run while this sync is
            // still under way.
            startDetached(SyncEngine::instance().syncAll(random.bounded(2)));
            what = QStringLiteral("syncs");
        } else if (mayRestart) {
            // Happens at most once, because the caller stops allowing it when restarted is set. A
            // run whose draws never land in this band after the first third has no restart.
            harness->restartServer();
            what = QStringLiteral("(the server restarts)");
            restarted = true;
        } else {
            // The condition is never true, so the full 100 to 599 ms pass, giving work in the
            // background time to move.
            test::waitUntil([] { return false; }, std::chrono::milliseconds(100 + random.bounded(500)));
            what = QStringLiteral("waits");
        }
        // Name and text are filled in by one arg call, so a percent sign with a digit inside an
        // error message is not taken for a placeholder.
        log << QStringLiteral("%1. %2 %3").arg(n).arg(c.name, what);
    }

    static QStringList idsOfLines(Counter& c, const QString& bill)
    {
        QStringList ids;
        for (const QVariantMap& r : c.db().query("SELECT id FROM invoice_items WHERE invoice_id = ? ORDER BY id", {bill}))
            ids << r.value("id").toString();
        return ids;
    }
    // Where each acknowledged line of a bill is on the server: there, deleted there, or never came.
    std::string whereLinesAre(const QString& bill)
    {
        // Asks the server twice for each line, so it is meant for failure messages only. The bill
        // must be in the record, since at() throws for an unknown id.
        QStringList out;
        for (const QString& line : acked.bills.at(bill).lineIds) {
            const QString held = harness->sql("SELECT count(*) FROM invoice_items WHERE id = '" + line + "'");
            const QString gone = harness->sql("SELECT count(*) FROM tv_deleted_rows WHERE table_name = 'invoice_items' AND id = '" + line + "'");
            // The tombstone table is what tells a line that was deleted from one that never
            // arrived; both are simply absent from invoice_items.
            out << line + (held == "1" ? " there" : gone != "0" ? " deleted" : " never came");
            // For a missing line the notices that mention its id are added, as they may show what
            // became of its push.
            if (held != "1")
                for (const QString& n : notice_log::recent())
                    if (n.contains(line))
                        out << "  (" + n + ")";
        }
        return out.join(", ").toStdString();
    }

    // A bill here as its rows stand, with its lines.
    static InvoiceModel storedBill(Counter& c, const QString& id)
    {
        // Read from the tables and not from the notifier's list, so the lines are there too. A
        // missing or unreadable row gives an empty bill, in which returnOne finds nothing to
        // return.
        const QList<QVariantMap> rows = c.db().query("SELECT * FROM invoices WHERE id = ?", {id});
        InvoiceModel bill = rows.isEmpty() ? InvoiceModel{} : InvoiceModel::fromJson(QJsonObject::fromVariantMap(rows.first())).value_or(InvoiceModel{});
        QList<InvoiceItemModel> lines;
        for (const QVariantMap& row : c.db().query("SELECT * FROM invoice_items WHERE invoice_id = ? ORDER BY sort_order", {id}))
            if (const auto line = InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(row)))
                lines.append(*line);
        bill.items = lines;
        return bill;
    }

    // One unit of a line of a live bill comes back, as the return sheet books it; what was done,
    // or nothing when no bill here has a line of two or more.
    QString returnOne(Counter& c, QRandomGenerator& random)
    {
        const QStringList live = liveBillsHere();
        if (live.isEmpty())
            return {};
        const QString id = live[int(random.bounded(qsizetype(live.size())))];
        // Built from this counter's copy, which may be behind what other counters have done to the
        // same bill.
        const InvoiceModel bill = storedBill(c, id);
        QList<KeptLine> kept;
        std::optional<ReturnedLine> back;
        for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>())) {
            // A line at zero or below has no goods left to bring back, so it is neither kept nor
            // offered for return.
            if (line.quantity <= 0)
                continue;
            double stays = line.quantity;
            // Only the first line that qualifies gives a unit back, and the limit of 2 leaves at
            // least one on it. Lines of 3 and 1 become kept lines of 2 and 1 plus one returned
            // unit.
            if (!back && line.quantity >= 2) {
                back = ReturnedLine{.productId = line.productId.value_or(QString()), .name = line.productName, .quantity = 1, .unitPrice = line.unitPrice};
                stays -= 1;
            }
            kept << KeptLine{.id = line.id, .productId = line.productId.value_or(QString()), .name = line.productName, .quantity = stays,
                             .unitPrice = line.unitPrice};
        }
        if (!back)
            return {};
        // The refund and the new total are worked out from the stored bill and the reduced lines,
        // then handed to updateInvoice with the discount, the tax and the status as they were.
        const BillReturnFigures figures = BillReturnEdit::figuresOf(bill, kept);
        const QString status = c.db().scalar("SELECT status FROM invoices WHERE id = ?", {id}).toString();
        const bool ok = test::run(invoicesProvider().updateInvoice(id, kept, {*back}, status, bill.discount, figures.refund, bill.taxAmount, figures.newTotal));
        if (ok) {
            // One unit fewer counts as sold, so expected stock rises by one. The returned unit is
            // expected as a row of its own, hence one line more, and the ids are read again
            // because the edit may have changed them.
            acked.bills[id].sold[back->productId] -= 1;
            ++acked.bills[id].lines;
            acked.bills[id].lineIds = idsOfLines(c, id);
        }
        return QStringLiteral("takes 1 of %1 back on %2: %3").arg(back->productId, id, ok ? "done" : "refused");
    }

    // A cash purchase of goods, or the cancel of one this counter holds with its lines (a cancel
    // of a voucher whose lines have not arrived would give no goods back).
    QString purchaseOrCancel(Counter& c, QRandomGenerator& random)
    {
        // One call in three tries a cancel, the others buy. With nothing to cancel it returns an
        // empty text and the step is dropped, instead of turning into a purchase.
        if (random.bounded(3) == 0) {
            QStringList held;
            // Starts from every acknowledged purchase, whichever counter made it, and keeps those
            // that are here, not yet cancelled here and have lines. Another counter may have
            // cancelled one already without this one knowing.
            for (const auto& [id, purchase] : acked.purchases)
                if (!c.db().scalar("SELECT 1 FROM vouchers WHERE id = ? AND lower(status) <> 'cancelled' "
                                   "AND EXISTS (SELECT 1 FROM voucher_items WHERE voucher_id = vouchers.id)",
                                   {id})
                         .isNull())
                    held << id;
            if (held.isEmpty())
                return {};
            const QString id = held[int(random.bounded(qsizetype(held.size())))];
            const bool ok = test::run(VoucherRepository::instance().cancelOrReverseVoucher(id, business, QStringLiteral("never delivered"))).ok();
            if (ok)
                acked.purchases[id].cancelled = true;
            return QStringLiteral("cancels purchase %1: %2").arg(id, ok ? "done" : "refused");
        }
        VoucherModel v;
        v.businessId = business;
        v.voucherType = VoucherType::purchase;
        v.voucherDate = QDateTime::currentDateTime();
        v.paymentMethod = QStringLiteral("cash");
        v.accountId = VoucherModel::kCashInHand;
        v.accountName = QStringLiteral("Cash in Hand");
        VoucherItemModel goods;
        goods.productId = products[int(random.bounded(qsizetype(products.size())))];
        goods.productName = QStringLiteral("Item");
        goods.quantity = 1 + int(random.bounded(4));
        goods.rate = test::rs(60);
        // Quantities are whole, so the cast loses nothing: 3 units at 60 make 180, paid in full in
        // cash.
        goods.totalAmount = test::rs(qint64(60 * goods.quantity));
        v.items = {goods};
        v.totalAmount = v.paidAmount = goods.totalAmount;
        const VoucherSaveOutcome saved = test::run(VoucherRepository::instance().saveVoucher(v, true));
        // The id comes from the saved voucher, so a purchase is recorded only when the save
        // succeeded and returned one.
        if (saved.ok() && saved.voucher)
            acked.purchases[saved.voucher->id] = Acknowledged::Purchase{*goods.productId, goods.quantity, false};
        return QStringLiteral("buys %1 of %2: %3").arg(goods.quantity).arg(*goods.productId, saved.ok() ? saved.voucher->id : saved.error);
    }

    // The ids of a table's live rows of the shop on a counter, or on the server.
    QStringList idsOn(Counter& c, const QString& table, const QString& where = {})
    {
        QStringList ids;
        // The question mark in the scope is bound to the shop's id. Rows waiting to have their
        // delete pushed are still in the table, so they are filtered out. The extra condition is
        // appended as it stands and has to begin with its own AND.
        for (const QVariantMap& r : c.db().query(("SELECT id FROM " + table + " WHERE " + scopeOf(table)
                                                  + " AND coalesce(_sync_status, '') <> 'pending_delete'" + where + " ORDER BY id")
                                                     .toUtf8(),
                                                 {business}))
            ids << r.value("id").toString();
        return ids;
    }
    QStringList idsOnServer(const QString& table)
    {
        // harness->sql takes finished text without bound values, so the placeholder is replaced by
        // the quoted id.
        const QString scope = QString(scopeOf(table)).replace("?", "'" + business + "'");
        // string_agg over no rows gives NULL; coalesce makes that an empty text, and the split
        // then yields an empty list.
        return harness->sql("SELECT coalesce(string_agg(id, ' ' ORDER BY id), '') FROM " + table + " WHERE " + scope)
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    static std::string differences(const QStringList& held, const QStringList& wanted) { return test::book_rows::differences(held, wanted); }
    static QString scopeOf(const QString& table) { return test::book_rows::scopeOf(table); }

    // Uses EXPECT throughout, so one run reports every difference it finds and not just the first.
    // It reads each counter through db() and therefore needs none of them to be current.
    void checkEverywhere(int seed)
    {
        // Put into the failure messages so that the seed and the steps can be read from the test
        // output alone.
        const std::string steps = ("seed " + QString::number(seed) + ":\n" + log.join('\n')).toStdString();
        QStringList expected;
        for (const auto& [id, bill] : acked.bills)
            if (!bill.deleted)
                expected << id;
        expected.sort();
        // An empty difference means both lists agree, which covers two failures at once: a bill
        // that was lost and a deleted one that came back.
        EXPECT_EQ(differences(idsOnServer("invoices"), expected), "") << "the server's bills are not the acknowledged ones ("
            << harness->sql("SELECT coalesce(string_agg(id || ' ' || table_name, ', '), 'no tombstones') FROM tv_deleted_rows WHERE table_name = 'invoices'")
                   .toStdString()
            << ")\n" << steps;
        for (Counter& c : counters) {
            SCOPED_TRACE("counter " + c.name.toStdString());
            EXPECT_EQ(differences(idsOn(c, "invoices"), expected), "") << "the bills are not the acknowledged ones\n" << steps;
            // Exactly one voucher must match, found by the bill's number: 0 means the sale never
            // reached the books here, 2 that it was booked twice.
            for (const QString& id : expected) {
                // The books know the sale too: the bill's sales voucher is in force here.
                EXPECT_EQ(c.db().scalar("SELECT count(*) FROM vouchers v JOIN invoices i ON i.id = ? WHERE v.business_id = i.business_id "
                                        "AND v.voucher_type = 'sales' AND v.reference_no = i.invoice_number AND lower(v.status) <> 'cancelled'",
                                        {id}).toInt(),
                          1)
                    << "the sales voucher of " << id.toStdString() << ": "
                    << c.db()
                           .scalar("SELECT group_concat(v.id || ' ' || coalesce(v.voucher_number, '') || ' ' || coalesce(v.status, '') || ' ' "
                                   "|| coalesce(v.invoice_id, '') || ' \"' || coalesce(v.narration, '') || '\" ' || coalesce(v.created_at, ''), '; ') "
                                   "FROM vouchers v JOIN invoices i ON i.id = ? WHERE v.business_id = i.business_id AND v.voucher_type = 'sales' "
                                   "AND v.reference_no = i.invoice_number",
                                   {id})
                           .toString()
                           .toStdString()
                    << "\n" << steps;
                // Includes the rows that returns added, so a bill sold with 2 lines and returned
                // from once must show 3, both here and on the server.
                const int lines = acked.bills.at(id).lines;
                EXPECT_EQ(c.db().scalar("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {id}).toInt(), lines) << id.toStdString();
                EXPECT_EQ(harness->sql("SELECT count(*) FROM invoice_items WHERE invoice_id = '" + id + "'").toInt(), lines)
                    << "on the server: " << id.toStdString() << " has lines of "
                    << harness->sql("SELECT string_agg(product_id || ' ' || quantity, ', ') FROM invoice_items WHERE invoice_id = '" + id + "'").toStdString()
                    << "; the acknowledged lines: " << whereLinesAre(id) << "\n" << steps;
            }
            // Counters are compared with the server here, and the server with the record further
            // down, so a failure tells whether a counter lags behind or the server's own figure is
            // off.
            for (const QString& product : std::as_const(products))
                EXPECT_EQ(c.db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {product}).toDouble(),
                          harness->sql("SELECT stock_quantity FROM products WHERE id = '" + product + "'").toDouble())
                    << "the stock here is not the server's: " << product.toStdString() << "\n" << steps;
        }
        for (const QString& product : std::as_const(products))
            EXPECT_EQ(harness->sql("SELECT stock_quantity FROM products WHERE id = '" + product + "'").toDouble(), acked.expectedStock(product))
                << "the stock is not what the acknowledged work made it: " << product.toStdString() << "\n" << steps;
        // Every counter holds the rows the server holds, with the same amounts: the same ledger,
        // cash book, double-entry books and stock everywhere.
        for (const test::book_rows::Table& table : test::book_rows::kBooks) {
            // The rows arrive as one text joined by "~" and are split back into a list; an empty
            // table gives an empty list, not one blank row.
            const QStringList server = harness->sql(test::book_rows::serverRowsQuery(table, business)).split(QLatin1Char('~'), Qt::SkipEmptyParts);
            for (Counter& c : counters)
                EXPECT_EQ(differences(test::book_rows::rowsOn(c.db(), table, business), server), "")
                    << table.first.toStdString() << " on counter " << c.name.toStdString() << "\n" << steps;
        }
    }

    std::vector<Counter> counters;
    QString email, business, ali;
    QStringList products;
    Acknowledged acked;
    QStringList log;
    // Read by the test body to allow no second restart.
    bool restarted = false;
};

// Three phases: a shop opened without faults, the random steps with faults, then a healed network
// in which everything settles before it is compared.
TEST_P(ThreeCounterRandomRunTest, EveryCounterAndTheServerHoldWhatWasAcknowledged)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const int seed = GetParam();
    openShop(quint32(seed));
    if (HasFatalFailure())
        return;
    QRandomGenerator random{quint32(seed)};
    // Answers are cut only from here on, so building the shop cannot fail because of the relays.
    for (Counter& c : counters)
        c.proxy->setCutPercent(8);
    const int steps = stepsToRun();
    // Any counter can be drawn at each step. With 90 steps a restart is allowed from step 31, when
    // there is usually work behind it to lose.
    for (int n = 1; n <= steps; ++n)
        step(counters[random.bounded(3)], random, n, !restarted && n > steps / 3);
    // Both switches are put right, the shared one and each relay, before any queue is asked to
    // empty; either one alone could keep a counter offline.
    test::fakeConnectivity().set(true);
    for (Counter& c : counters) {
        c.proxy->setCutPercent(0);
        c.proxy->setDown(false);
        c.makeCurrent();
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); })) << c.name.toStdString();
    }
    // Twice round: a pull on one counter may follow a push from another.
    for (int round = 0; round < 2; ++round) {
        // All queues empty before the first pull, so a counter early in the order also sees what
        // later ones had waiting.
        drainAll();
        for (Counter& c : counters) {
            c.makeCurrent();
            // A sync started by the run may still be going: the pull here is one of its own.
            ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() != SyncStatus::syncing; }));
            test::run(SyncEngine::instance().pullRemoteChanges(business, true));
            test::run(invoicesProvider().loadInvoices());
        }
    }
    test::settle();
    checkEverywhere(seed);
}

// Tests are numbered by position in the seed list, not by seed; the seed itself stands at the head
// of the printed steps.
INSTANTIATE_TEST_SUITE_P(Seeds, ThreeCounterRandomRunTest, ::testing::ValuesIn(seedsToRun()));

} // namespace
} // namespace tv
