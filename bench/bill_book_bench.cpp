// The bill book of a busy shop: 200,000 bills of three lines each held by the invoice store as
// after a start, the "/bill_book" screen opened on them at a shop PC's 1366 x 768 (built, filled
// and first painted), the first search (which builds the bills' search text), the keystrokes
// after it, a change of the status and of the cashier filter, and this month's total over the
// whole book; then the bill preview of a 40-line bill reopened from the book (built, receipt laid
// out and first painted). Each figure is a median of rounds, printed beside its goal; nothing is
// checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "screen_bench_app.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "features/bill_book/screens/bill_book_screen.h"
#include "features/bill_book/screens/bill_preview_screen.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "features/pos/state/invoice_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kBills = 200000;
constexpr int kRounds = 7;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const char* const kGoods[] = {"Milk 1L", "Basmati Rice 5kg", "Sugar 1kg", "Tapal Danedar 950g", "Dalda Ghee", "Lux Soap",
                              "Sunsilk Shampoo", "Peek Freans Biscuit", "Atta 10kg", "Cooking Oil 1L"};
const char* const kCashiers[] = {"Bilal", "Counter 2", "owner", "", "Sana", "POS Cashier"};

QList<InvoiceModel> bookOfBills()
{
    QList<InvoiceModel> bills;
    bills.reserve(kBills);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kBills; ++i) {
        InvoiceModel bill;
        bill.id = QStringLiteral("bill-%1").arg(i);
        bill.businessId = kBusiness;
        bill.invoiceNumber = QStringLiteral("INV-K7Q2-%1").arg(kBills - i, 6, 10, QLatin1Char('0'));
        bill.createdAt = now.addSecs(-qint64(i) * 150);
        bill.status = i % 7 == 0 ? InvoiceStatus::unpaid : i % 23 == 0 ? InvoiceStatus::partial : InvoiceStatus::paid;
        bill.cashierName = QString::fromLatin1(kCashiers[i % 6]);
        if (i % 3 == 0) {
            bill.partyName = QStringLiteral("Customer %1").arg(i % 900);
            bill.partyPhone = QStringLiteral("0300%1").arg(1000000 + i % 900);
        }
        QList<InvoiceItemModel> lines;
        Money total;
        for (int l = 0; l < 3; ++l) {
            InvoiceItemModel line;
            line.productName = QString::fromLatin1(kGoods[(i + l * 3) % 10]);
            line.quantity = 1 + l;
            line.unitPrice = Money::fromPaisas(12050 + (i % 40) * 100);
            total += line.lineValue();
            lines.append(line);
        }
        bill.items = lines;
        bill.totalAmount = total;
        bill.paidAmount = bill.status == InvoiceStatus::paid ? total : Money{};
        bills.append(std::move(bill));
    }
    return bills;
}

void chooseItem(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    {
        // The store's own first load ends before the book is handed to it.
        QCoro::waitFor(invoicesProvider().loadInvoices());
        const QList<InvoiceModel> bills = bookOfBills();
        invoicesProvider().setState(InvoicesState::data(bills));
        app.processEvents();
        std::printf("bill_book_bench: %lld bills of 3 lines in the invoice store, the bill book at 1366 x 768\n",
                    static_cast<long long>(bills.size()));

        qsizetype listed = 0;
        const Rounds open = runRounds(kRounds, [&](Rounds& r) {
            BillBookScreen* screen = nullptr;
            r.time("open", [&] {
                screen = new BillBookScreen(true, true);
                screen->resize(1366, 768);
                screen->show();
                (void)screen->grab();
            });
            listed = screen->listModel()->rowCount();
            delete screen;
            app.processEvents();
        });
        std::printf("opened with %lld bills listed\n", static_cast<long long>(listed));
        printGoalFigure("open \"/bill_book\" (build, fill, first paint)", open.spread("open"), "< 100 ms");

        BillBookScreen screen(true, true);
        screen.resize(1366, 768);
        screen.show();
        (void)screen.grab();
        auto* search = screen.findChild<QLineEdit*>("billBookSearch");
        auto* status = screen.findChild<QComboBox*>("billBookStatus");
        auto* cashier = screen.findChild<QComboBox*>("billBookCashier");
        const QStringList typed{"i", "in", "inv", "inv-", "inv-k7q2-0012", "sugar", "customer 12", "0300100", "#inv-k7q2-1999"};
        qsizetype hits = 0;
        // A new list of the store (a sale elsewhere): its own data, so the search text is built anew.
        auto publishAfresh = [&] {
            QList<InvoiceModel> fresh = bills;
            fresh.detach();
            invoicesProvider().setState(InvoicesState::data(std::move(fresh)));
        };
        const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
            search->clear();
            publishAfresh();
            (void)screen.grab();
            // Typed at once, before the pool thread is done: the search builds the text itself.
            r.time("first at once", [&] {
                search->setText(QStringLiteral("t"));
                (void)screen.grab();
            });
            search->clear();
            publishAfresh();
            r.time("background build", [&] {
                while (!screen.searchTextReady())
                    app.processEvents(QEventLoop::WaitForMoreEvents, 5);
            });
            r.time("first", [&] {
                search->setText(QStringLiteral("t"));
                (void)screen.grab();
            });
            for (const QString& text : typed)
                r.time("keystroke", [&] {
                    search->setText(text);
                    (void)screen.grab();
                });
            hits = screen.listModel()->rowCount();
            search->clear();
            (void)screen.grab();
            r.time("status", [&] {
                chooseItem(status, 2);
                (void)screen.grab();
            });
            chooseItem(status, 0);
            r.time("cashier", [&] {
                chooseItem(cashier, 2);
                (void)screen.grab();
            });
            chooseItem(cashier, 0);
            (void)screen.grab();
        });
        std::printf("the last search listed %lld bills\n", static_cast<long long>(hits));
        printGoalFigure("first keystroke as the list arrives (builds)", rounds.spread("first at once"), "< 50 ms");
        printGoalFigure("search text built off the GUI thread", rounds.spread("background build"), "none (not on the GUI thread)");
        printGoalFigure("first keystroke once the text is built", rounds.spread("first"), "< 50 ms");
        printGoalFigure("search keystroke (filter, list, paint)", rounds.spread("keystroke"), "< 50 ms");
        printGoalFigure("status filter change (Unpaid)", rounds.spread("status"), "< 50 ms");
        printGoalFigure("cashier filter change", rounds.spread("cashier"), "< 50 ms");

        Money total;
        const Rounds month = runRounds(kRounds, [&](Rounds& r) {
            r.time("month", [&] { total = monthlySalesTotal(bills, Clock::instance().now()); });
        });
        std::printf("this month's sales: %s\n", qPrintable(QString::number(total.paisas() / 100)));
        printGoalFigure("month total (one pass over the book)", month.spread("month"), "< 50 ms");

        InvoiceModel big = bills.front();
        QList<InvoiceItemModel> lines;
        for (int l = 0; l < 40; ++l) {
            InvoiceItemModel line;
            line.productName = QString::fromLatin1(kGoods[l % 10]) + QStringLiteral(" #%1").arg(l + 1);
            line.quantity = 1 + l % 4;
            line.unitPrice = Money::fromPaisas(9950 + l * 125);
            lines.append(line);
        }
        big.items = lines;
        const QVariantMap args = buildBillPreviewExtra(big);
        const Rounds preview = runRounds(kRounds, [&](Rounds& r) {
            BillPreviewScreen* shown = nullptr;
            r.time("preview", [&] {
                shown = new BillPreviewScreen(args);
                shown->resize(1366, 768);
                shown->show();
                (void)shown->grab();
            });
            delete shown;
            app.processEvents();
        });
        printGoalFigure("open \"/bill_preview\" of a 40-line bill", preview.spread("preview"), "< 50 ms");
    }
    return 0;
}
