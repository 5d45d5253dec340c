// The installments ledger of a shop with 5,000 plans: how long one search keystroke takes to
// refilter the list and repaint the page (the key's handling, the rows picked, the cards in sight
// rebound, the layout and the paint; and the refilter alone), and how long a new list from the store takes to show (the
// figures and the search's texts worked out once). Each printed beside its goal; a round that
// never showed what it waited for prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "features/installments/screens/installments_screen.h"
#include "features/installments/state/installment_notifier.h"
#include "features/installments/widgets/installment_card_list.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("5b8f3c1e-2a4d-4e6f-9b7a-1c3d5e7f9a21");
constexpr int kPlans = 5000;
constexpr int kRounds = 5;

QList<InstallmentModel> plans()
{
    const char* items[] = {"Haier Fridge", "Honda CD70", "Samsung A15", "LED TV", "Dawlance AC", "Sewing Machine"};
    const char* frequencies[] = {"monthly", "weekly", "bi_weekly", "daily"};
    QList<InstallmentModel> list;
    list.reserve(kPlans);
    const QDateTime start(QDate(2025, 1, 5), QTime(0, 0));
    for (int i = 0; i < kPlans; ++i) {
        InstallmentModel p;
        p.id = QStringLiteral("plan-%1").arg(i, 5, 10, QLatin1Char('0'));
        p.businessId = kBusiness;
        p.customerName = QStringLiteral("Customer %1 Khan").arg(i);
        p.customerPhone = QStringLiteral("0300-%1").arg(1000000 + i);
        p.itemName = QString::fromLatin1(items[i % 6]);
        if (i % 4 == 0)
            p.guarantorName = QStringLiteral("Guarantor %1").arg(i);
        p.totalAmount = Money::fromRupees(60000 + (i % 50) * 1000);
        p.downPayment = Money::fromRupees(10000);
        p.financedAmount = p.totalAmount - p.downPayment;
        p.installmentCount = 10;
        p.amountPerInstallment = p.financedAmount.dividedBy(10);
        p.paidCount = i % 11;
        p.paidAmount = p.amountPerInstallment * std::min(10, i % 11);
        p.frequency = QString::fromLatin1(frequencies[i % 4]);
        p.status = p.paidCount >= 10 ? InstallmentModel::kCompleted : InstallmentModel::kActive;
        p.startDate = start.addDays(i % 60);
        if (p.status == InstallmentModel::kActive)
            p.nextDueDate = start.addDays(30 + i % 120);
        p.createdAt = p.startDate;
        list.append(std::move(p));
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    std::printf("installments_screen_bench: %d plans, the ledger at 1366x768\n", kPlans);
    // The store's own load of the empty device first; then the book is the store's list.
    QCoro::waitFor(installmentsProvider().load());
    const QList<InstallmentModel> book = plans();
    installmentsProvider().setState(ListState<InstallmentModel>::data(book));

    auto* screen = new InstallmentsScreen;
    screen->resize(1366, 768);
    screen->show();
    paintNow(app, *screen);
    if (screen->cardList()->planCount() != kPlans) {
        std::printf("  %-52s FAILED: the ledger did not list its %d plans\n", "opening the ledger", kPlans);
        return 1;
    }

    // Typing "customer 12" and back, a key at a time: each key picks the rows anew.
    QLineEdit* search = screen->searchBox();
    const QString typed = QStringLiteral("customer 12");
    bool failed = false;
    const Rounds typing = runRounds(kRounds, [&](Rounds& r) {
        search->clear();
        paintNow(app, *screen);
        double worst = 0;
        for (QChar letter : typed) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(search, &press);
            paintNow(app, *screen);
            worst = std::max(worst, double(key.nsecsElapsed()) / 1e6);
        }
        // Customer 12, 120-129, 1200-1299: 111 plans.
        if (screen->cardList()->planCount() != 111)
            failed = true;
        r.record("key", worst);
    });
    if (failed) {
        std::printf("  %-52s FAILED: the search did not find its 111 plans\n", "a search keystroke over 5,000 plans");
        return 1;
    }
    printGoalFigure("a search keystroke over 5,000 plans (worst key)", typing.spread("key"), "<= 16 ms");
    search->clear();
    paintNow(app, *screen);

    // The same keys with the screen's own work alone (the rows picked and the cards in sight
    // rebound), the layout and paint left out: what of the frame is the search's, not Qt's drawing.
    const Rounds refiltering = runRounds(kRounds, [&](Rounds& r) {
        screen->setSearchQuery(QString());
        paintNow(app, *screen);
        double worst = 0;
        for (int length = 1; length <= typed.size(); ++length) {
            QElapsedTimer key;
            key.start();
            screen->setSearchQuery(typed.left(length));
            worst = std::max(worst, double(key.nsecsElapsed()) / 1e6);
            paintNow(app, *screen);
        }
        if (screen->cardList()->planCount() != 111)
            failed = true;
        r.record("refilter", worst);
    });
    if (failed) {
        std::printf("  %-52s FAILED: the search did not find its 111 plans\n", "a keystroke's refilter alone");
        return 1;
    }
    printGoalFigure("a keystroke's refilter alone (worst key)", refiltering.spread("refilter"), "part of the 16 ms");
    screen->setSearchQuery(QString());
    paintNow(app, *screen);

    // A new list from the store (one plan paid): the figures, counts and search texts once.
    const Rounds republishing = runRounds(kRounds, [&](Rounds& r) {
        QList<InstallmentModel> changed = book;
        changed[0].paidCount += 1;
        QElapsedTimer shown;
        shown.start();
        installmentsProvider().setState(ListState<InstallmentModel>::data(std::move(changed)));
        paintNow(app, *screen);
        r.record("list", double(shown.nsecsElapsed()) / 1e6);
        if (screen->cardList()->planCount() != kPlans)
            failed = true;
    });
    if (failed) {
        std::printf("  %-52s FAILED: the new list did not show its %d plans\n", "a new list of 5,000 plans", kPlans);
        return 1;
    }
    printGoalFigure("a new list of 5,000 plans shown", republishing.spread("list"), "<= 50 ms");
    delete screen;
    return 0;
}
