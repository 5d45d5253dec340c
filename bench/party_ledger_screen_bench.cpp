// Opening a customer's ledger of 10,000 entries on a narrow window: the screen built, its rows
// worked out from the stores (running balances, the listed order) and the first picture painted,
// before the reload of the stores it starts (the entries here live in memory only).
// Also a keystroke in its search. Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/services/ledger_view_query.h"
#include "features/parties/widgets/party_ledger_rows_model.h"
#include "support/fake_plugins.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kEntries = 10000;
constexpr int kRounds = 9;

QList<TransactionModel> ledgerOf(const QString& customer)
{
    const TransactionSubType kinds[] = {TransactionSubType::creditEntry, TransactionSubType::paymentReceived};
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
    QList<TransactionModel> entries;
    entries.reserve(kEntries);
    for (int i = kEntries - 1; i >= 0; --i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        t.businessId = QStringLiteral("b1");
        t.customerId = customer;
        t.amount = Money::fromRupees(100 + i % 900);
        t.subType = kinds[i % 2];
        t.type = typeOf(t.subType);
        t.notes = i % 3 ? QStringLiteral("Rice %1 kg [Category:Sales]").arg(i % 50) : QStringLiteral("Paid");
        t.transactionDate = start.addSecs(qint64(i) * 3600);
        t.createdAt = t.transactionDate;
        entries.append(t);
    }
    return entries;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::installFakePlugins();
    QTemporaryDir home;
    AppContext context(home.path());
    const QString id = QStringLiteral("c-1");
    CustomerModel ali;
    ali.id = id;
    ali.businessId = QStringLiteral("b1");
    ali.name = QStringLiteral("Ali Raza");
    ali.phoneNumber = QStringLiteral("03001234567");
    customersProvider().setState(CustomerNotifier::State::data({ali}));
    transactionsProvider().setState(TransactionState::data(ledgerOf(id)));
    QCoreApplication::processEvents();
    std::printf("ledger of %d entries, in the engine: %d\n", kEntries, partyLedgerProvider().ledger().entryCount());

    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        QList<LedgerRow> rows;
        r.time("running balances", [&] { rows = partyLedgerProvider().runningBalance(PartyKind::customer, id); });
        r.time("listed order", [&] { rows = LedgerViewQuery{}.visibleRows(rows); });
        CustomerDetailScreen* screen = nullptr;
        r.time("open", [&] {
            screen = new CustomerDetailScreen(id);
            screen->resize(420, 820);
            screen->show();
            screen->grab();
        });
        if (screen->rowsModel()->rowCount() != kEntries)
            std::printf("unexpected rows: %d\n", screen->rowsModel()->rowCount());
        r.time("keystroke", [&] {
            screen->searchField()->setText(QStringLiteral("50"));
            screen->grab();
        });
        // Gone before its queued reload of the stores would replace the bench's entries.
        delete screen;
    });
    std::printf("running balances of the ledger:            %s\n", describe(rounds.spread("running balances")).c_str());
    std::printf("listed order (newest first):               %s\n", describe(rounds.spread("listed order")).c_str());
    std::printf("open the ledger (build, rows, first paint): %s\n", describe(rounds.spread("open")).c_str());
    std::printf("search keystroke (filter, paint):          %s\n", describe(rounds.spread("keystroke")).c_str());
    return 0;
}
