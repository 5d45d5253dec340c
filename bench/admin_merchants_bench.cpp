// The operator console's merchants over 10,000 merchants: each keystroke of the search refilters
// the whole list and binds the rows in sight; the time from the key to the repainted list is
// printed beside its goal, never checked.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "features/admin/screens/admin_dashboard_screen.h"
#include "features/admin/services/operator_session.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using namespace tv;

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, QStringLiteral("b-bench"));
    operator_session::begin();
    AdminState state = adminProvider().state();
    for (int i = 0; i < 10000; ++i)
        state.merchants << AdminMerchant{.id = QStringLiteral("m%1").arg(i),
                                         .name = QStringLiteral("Shop %1 Traders").arg(i),
                                         .phone = QStringLiteral("0300%1").arg(i, 7, 10, QLatin1Char('0')),
                                         .businessType = QStringLiteral("General"),
                                         .status = i % 7 ? QStringLiteral("Active") : QStringLiteral("Blocked"),
                                         .createdAt = QDateTime::currentDateTime(),
                                         .totalVolume = Money{}};
    adminProvider().setState(state);
    AdminDashboardScreen console;
    console.resize(1366, 768);
    console.show();
    console.selectView(admin::ConsoleViewIndex::merchants);
    QApplication::processEvents();
    auto* search = console.shownView()->findChild<QLineEdit*>("merchantSearch");
    if (!search) {
        std::printf("FAILED: no search field\n");
        return 1;
    }
    std::printf("Console merchants: %lld merchants\n", qlonglong(adminProvider().state().merchants.size()));
    // A query typed and erased key by key: by name, then by phone digits.
    const QStringList queries{QStringLiteral("shop 12"), QStringLiteral("03000099")};
    const auto rounds = bench::runRounds(5, [&](bench::Rounds& out) {
        for (const QString& query : queries) {
            for (int n = 1; n <= query.size(); ++n) {
                QElapsedTimer t;
                t.start();
                search->setText(query.left(n));
                console.repaint();
                out.record("keystroke", t.nsecsElapsed() / 1e6);
            }
            search->clear();
            QApplication::processEvents();
        }
    });
    bench::printGoalFigure("keystroke: refilter 10,000 and repaint", rounds.spread("keystroke"), "<= 16 ms");
    operator_session::end();
    return 0;
}
