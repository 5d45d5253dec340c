// The customer list of 20,000 customers: the rows it opens with (each customer with its balance
// from the ledger engine, over 200,000 entries) and the rows shown after each keystroke of a
// search, by name and by phone, with and without a balance filter. The engine's balances are warm,
// as they are once the shop's data is loaded; the cold first pass is printed once beside them.
// Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "features/customers/models/customer_model.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/party_book.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kCustomers = 20000;
constexpr int kEntries = 200000;
constexpr int kRounds = 15;

const TransactionSubType kBookSubTypes[] = {TransactionSubType::creditEntry, TransactionSubType::paymentReceived};

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::printf("party_book_bench: %d customers, %d entries\n", kCustomers, kEntries);
    QRandomGenerator rng(7);
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    QList<CustomerModel> customers;
    QList<LedgerParty> parties;
    for (int i = 0; i < kCustomers; ++i) {
        CustomerModel c;
        c.id = QStringLiteral("c-%1").arg(i);
        c.name = QStringLiteral("Customer %1 %2").arg(i).arg(i % 7 ? "Traders" : "Grocers");
        c.phoneNumber = QStringLiteral("0300%1").arg(1000000 + i);
        c.isArchived = i % 50 == 0;
        c.createdAt = start.addSecs(i * 60);
        customers.append(c);
        parties.append(c.toLedgerParty());
    }
    QList<TransactionModel> entries;
    for (int i = 0; i < kEntries; ++i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        t.customerId = QStringLiteral("c-%1").arg(rng.bounded(kCustomers));
        t.amount = Money::fromRupees(1 + rng.bounded(5000));
        t.subType = kBookSubTypes[rng.bounded(2)];
        t.transactionDate = start.addSecs(i * 30);
        entries.append(t);
    }
    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, parties);
    ledger.setEntries(entries);
    const double cold = millisecondsOf([&] { party_book::rowsOf(customers, &ledger); });
    std::printf("  first balances of every customer (once per load): %.1f ms\n", cold);

    const PartyBookQuery opening{"", PartyBookFilter::all, false};
    QList<PartyBookRow> rows;
    const Rounds open = runRounds(kRounds, [&](Rounds& r) {
        r.time("open", [&] {
            rows = party_book::rowsOf(customers, &ledger);
            party_book::shown(rows, opening);
        });
    });
    std::printf("  list opened (rows with balances, shown rows): %s (bound 200 ms)\n", describe(open.spread("open")).c_str());

    struct Typing {
        const char* what;
        const char* text;
        PartyBookFilter filter;
    };
    const Typing typings[] = {
        {"name", "customer 1234 traders", PartyBookFilter::all},
        {"phone", "03001012345", PartyBookFilter::all},
        {"name, receivable", "grocers", PartyBookFilter::receivable},
    };
    for (const Typing& t : typings) {
        const QString text = QString::fromLatin1(t.text);
        const Rounds typed = runRounds(kRounds, [&](Rounds& r) {
            for (int n = 1; n <= text.size(); ++n)
                r.time("key", [&] { party_book::shown(rows, {text.left(n), t.filter, false}); });
        });
        std::printf("  per keystroke, %-18s %s (bound 16 ms)\n", t.what, describe(typed.spread("key")).c_str());
    }
    return 0;
}
