// The desktop ledger pane of a customer with 10,000 entries: the entries with their running
// balance from the ledger engine, the ledger search over them, and the pane opened on them (its
// model filled, laid out and painted at 1366 x 768). Each figure is a median of rounds beside its
// goal: all of it runs on the GUI thread as the pane opens, so each is held to the GUI's gap. An
// error notice during the work prints FAILED instead of the figures.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "error_notice_count.h"
#include "core/app_context.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/ledger_view_query.h"
#include "features/parties/widgets/party_desk_ledger_pane.h"
#include "core/platform/plugin_registry.h"
#include "support/fake_plugins.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kEntries = 10000;
constexpr int kRounds = 11;

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorNoticeCount errors;
    // The platform services the pane's parts ask for, as the other benches register them.
    test::installFakePlugins();
    // The pane's picture looks in the context's caches; a context of its own in a fresh folder.
    QTemporaryDir home;
    AppContext context(home.path());
    std::printf("party_desk_bench: one customer with %d entries\n", kEntries);

    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, {LedgerParty{.id = QStringLiteral("c-0"), .name = QStringLiteral("Green Valley Store")}});
    QList<TransactionModel> entries;
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
    for (int i = kEntries - 1; i >= 0; --i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        t.customerId = QStringLiteral("c-0");
        t.amount = Money::fromRupees(100 + (i * 37) % 5000);
        t.subType = i % 3 ? TransactionSubType::creditEntry : TransactionSubType::paymentReceived;
        t.notes = i % 4 ? QStringLiteral("Rice bags %1 [Category:Sales]").arg(i) : QStringLiteral("Cash payment");
        t.transactionDate = start.addSecs(i * 3600LL);
        entries.append(t);
    }
    ledger.setEntries(entries);

    // The pane as the view holds it: built once, shown again for each opening.
    PartyDeskLedgerPane pane(PartyKind::customer);
    pane.resize(996, 768);
    pane.show();
    app.processEvents();
    PartyBookRow party;
    party.name = QStringLiteral("Green Valley Store");

    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        QList<LedgerRow> rows;
        r.time("engine rows", [&] { rows = ledger.runningBalanceOf(PartyKind::customer, QStringLiteral("c-0")); });
        r.time("ledger search \"1500\"", [&] { (void)LedgerViewQuery{.search = QStringLiteral("1500")}.visibleRows(rows); });
        r.time("pane opened (rows, fill, paint)", [&] {
            QList<LedgerRow> shown = ledger.runningBalanceOf(PartyKind::customer, QStringLiteral("c-0"));
            pane.showParty(party, ledger.balanceOf(PartyKind::customer, QStringLiteral("c-0")), std::move(shown), QStringLiteral("Rs."));
            (void)pane.grab();
        });
    });
    PluginRegistry::instance().clear();
    if (errors.count() > 0) {
        std::printf("FAILED: %d error notices during the work (above); no figures\n", errors.count());
        return 1;
    }
    for (const char* figure : {"engine rows", "ledger search \"1500\"", "pane opened (rows, fill, paint)"})
        std::printf("  %-34s %-44s goal < 50 ms (on the GUI thread)\n", figure, describe(rounds.spread(figure)).c_str());
    return 0;
}
