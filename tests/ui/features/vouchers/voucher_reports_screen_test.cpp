// The accounting reports screen over the small book of the reports' tests: what each tab shows
// and totals, drafts marked and not counted, the trial-balance banner's edge cases, the period
// labels, books read again after a save or a cancel (and let go when closed), an account of an
// unknown type kept out of the statements, exports that wait for their rows, a failed print said in a red snack, and the pictures
// of every tab on a phone and a shop PC, in English and in Urdu.
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_session_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/vouchers/accounting_book_fixture.h"
#include "features/vouchers/screens/voucher_detail_cancel.h"
#include "features/vouchers/screens/voucher_reports_list.h"
#include "features/vouchers/screens/voucher_reports_screen.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/held_worker.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

using test::labelText;
using test::namedChild;

const QDate kDay(2026, 1, 5);

class VoucherReportsScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Clock::setInstance(&clock);
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        registerVoucherReportsPage();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        test::AccountingBook{business, kDay}.seed(context().service<VoucherRepository>());
        printing().jobs.clear();
    }
    void TearDown() override
    {
        screen.reset();
        test::settle();
        test::chooseLanguage(QStringLiteral("en"));
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    static test::FakePrinting& printing() { return *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // Every tab's rows read.
    static bool loaded(VoucherReportsScreen& s)
    {
        for (const char* name : {"reportStates"})
            for (auto* states : s.findChildren<QStackedWidget*>(QLatin1String(name)))
                if (states->currentIndex() == 0)
                    return false;
        return true;
    }
    VoucherReportsScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<VoucherReportsScreen>();
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(test::waitUntil([this] { return loaded(*screen); }));
        return *screen;
    }
    static QStringList titles(ReportListModel* model)
    {
        QStringList out;
        for (const ReportListRow& r : model->rows())
            out << r.title + (r.mark.isEmpty() ? QString() : u' ' + r.mark);
        return out;
    }
    QWidget* page(VoucherReportsScreen::Tab tab) const { return namedChild(screen.get(), QStringLiteral("reportsPage%1").arg(int(tab)).toLatin1().constData()); }
    QString pageText(VoucherReportsScreen::Tab tab, const char* name) const { return labelText(page(tab), name); }
    int pageState(VoucherReportsScreen::Tab tab) const { return namedChild<QStackedWidget>(page(tab), "reportStates")->currentIndex(); }
    QStringList statementTexts(VoucherReportsScreen::Tab tab) const
    {
        QStringList out;
        for (auto* line : page(tab)->findChildren<QWidget*>("statementLine")) {
            QStringList parts;
            for (auto* l : line->findChildren<QLabel*>())
                parts << l->text();
            out << parts.join(u' ');
        }
        return out;
    }
    static void setSession() { DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}}); }
    // Cancels through the detail screen's question, answered with a reason.
    std::optional<bool> cancel(const VoucherModel& voucher)
    {
        QWidget host;
        host.show();
        auto done = std::make_shared<std::optional<bool>>();
        startDetached([](QWidget* on, VoucherModel v, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            QCoro::Task<bool> cancelling = askAndCancelVoucher(on, std::move(v));
            *out = co_await std::move(cancelling);
        }(&host, voucher, done));
        AppDialog* dialog = nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return (dialog = host.findChild<AppDialog*>("voucherCancelDialog")) && dialog->isVisible(); }));
        if (!dialog)
            return std::nullopt;
        dialog->findChild<LabeledField*>("voucherCancelReason")->setText(QStringLiteral("Typed twice"));
        dialog->findChild<QAbstractButton*>("voucherCancelConfirm")->click();
        EXPECT_TRUE(test::waitUntil([&] { return done->has_value(); }));
        return *done;
    }
    bool exportTab(VoucherReportsScreen::Tab tab)
    {
        screen->showTab(tab);
        return test::run(screen->exportCurrentTabPdf());
    }

    test::FakeClock clock{QDateTime(kDay, QTime(18, 0))};
    QString business;
    std::unique_ptr<VoucherReportsScreen> screen;
};

TEST_F(VoucherReportsScreenTest, TheRouteOpensTheScreen)
{
    std::unique_ptr<QWidget> page(PageRegistry::instance().create(QStringLiteral("VoucherReportsScreen"), {}));
    ASSERT_TRUE(page);
    EXPECT_TRUE(qobject_cast<VoucherReportsScreen*>(page.get()));
}

TEST_F(VoucherReportsScreenTest, EachTabShowsAndTotalsItsBook)
{
    VoucherReportsScreen& s = open();
    EXPECT_EQ(namedChild<QTabBar>(&s, "voucherReportsTabs")->count(), 6);
    EXPECT_EQ(labelText(&s, "dayBookDate"), "Date: 5/1/2026");
    // The draft's two lines are listed and marked; the cancelled payment is nowhere.
    EXPECT_EQ(titles(s.listModel(VoucherReportsScreen::dayBookTab)),
              (QStringList{"Cash in Hand", "Owner Equity / Capital", "Cash in Hand", "Sales Account", "Purchase / Inventory Account", "Bilal Traders",
                           "Rent Expense", "Cash in Hand", "Rent Expense DRAFT", "Cash in Hand DRAFT"}));
    EXPECT_EQ(pageText(VoucherReportsScreen::dayBookTab, "reportFooterDebit"), "Dr: PKR 6500.00");
    EXPECT_EQ(pageText(VoucherReportsScreen::dayBookTab, "reportFooterCredit"), "Cr: PKR 6500.00");
    EXPECT_EQ(s.listModel(VoucherReportsScreen::dayBookTab)->rows().at(0).amounts.at(0).text, "Dr PKR 5000.00");

    EXPECT_EQ(titles(s.listModel(VoucherReportsScreen::cashBookTab)), (QStringList{"Cash in Hand", "Walk-in Customer", "Cash in Hand"}));
    EXPECT_EQ(s.listModel(VoucherReportsScreen::cashBookTab)->rows().at(2).amounts.at(0).text, "- PKR 100.00");
    EXPECT_EQ(pageText(VoucherReportsScreen::cashBookTab, "reportFooterNet"), "Net Cash Flow: PKR 5900.00");
    EXPECT_EQ(pageState(VoucherReportsScreen::bankBookTab), 2);
    EXPECT_EQ(pageText(VoucherReportsScreen::bankBookTab, "reportEmpty"), "No bank transactions in this date range.");

    EXPECT_EQ(s.listModel(VoucherReportsScreen::trialBalanceTab)->rowCount(), 6);
    EXPECT_EQ(pageText(VoucherReportsScreen::trialBalanceTab, "trialBalanceBannerText"), "Trial Balance is Equal & Verified!");
    EXPECT_EQ(pageText(VoucherReportsScreen::trialBalanceTab, "reportFooterDebit"), "Dr: PKR 6500.00");

    s.showTab(VoucherReportsScreen::profitLossTab);
    EXPECT_EQ(labelText(page(VoucherReportsScreen::profitLossTab), "profitLossResult"), "PKR 500.00");
    const QStringList pl = statementTexts(VoucherReportsScreen::profitLossTab);
    EXPECT_TRUE(pl.contains("Total Revenue PKR 1000.00")) << pl.join(" | ").toStdString();
    EXPECT_TRUE(pl.contains("Total Expenses PKR 500.00"));
    EXPECT_TRUE(pl.contains("NET INCOME PKR 500.00"));
    s.showTab(VoucherReportsScreen::balanceSheetTab);
    const QStringList bs = statementTexts(VoucherReportsScreen::balanceSheetTab);
    EXPECT_EQ(bs, (QStringList{"Cash in Hand PKR 5900.00", "Total Assets PKR 5900.00", "Bilal Traders PKR 400.00", "Total Liabilities PKR 400.00",
                               "Owner Equity / Capital PKR 5000.00", "Net Profit / (Loss) PKR 500.00", "Total Equity & Liabilities PKR 5900.00"}));
    EXPECT_EQ(labelText(page(VoucherReportsScreen::balanceSheetTab), "balanceSheetCheck"), "Balanced: Total Assets equal Total Liabilities & Equity.");
}

TEST_F(VoucherReportsScreenTest, TheBannerSaysBalancedOnlyWhenTheSidesAgreeToThePaisa)
{
    const QString rent = db().scalar("SELECT id FROM vouchers WHERE voucher_number = 'JV-RENT'").toString();
    const struct {
        const char* what;
        double debit;
        double credit;
        const char* banner;
        const char* check;
    } cases[] = {
        {"two paisas more credit", 0, 0.02, "Trial Balance Unbalanced! Diff: PKR 0.02",
         "Not balanced: Total Assets differ from Total Liabilities & Equity by PKR -0.02"},
        {"one paisa more debit", 0.01, 0, "Trial Balance Unbalanced! Diff: PKR 0.01",
         "Not balanced: Total Assets differ from Total Liabilities & Equity by PKR 0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().run("DELETE FROM voucher_entries WHERE id = 'odd-line'");
        db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
                 "VALUES ('odd-line', ?, ?, 'cash_in_hand', 'Cash in Hand', 'asset', ?, ?, '2026-01-05T11:00:00.000')",
                 {rent, business, c.debit, c.credit});
        trialBalanceReportProvider(context().scope()).invalidate();
        open();
        ASSERT_TRUE(test::waitUntil([this] { return trialBalanceReportProvider(context().scope()).state().loaded(); }));
        test::settle();
        EXPECT_EQ(pageText(VoucherReportsScreen::trialBalanceTab, "trialBalanceBannerText"), c.banner);
        screen->showTab(VoucherReportsScreen::balanceSheetTab);
        EXPECT_EQ(labelText(page(VoucherReportsScreen::balanceSheetTab), "balanceSheetCheck"), c.check);
    }
}

TEST_F(VoucherReportsScreenTest, PickedDaysAndRangesAreLabelledAndRead)
{
    VoucherReportsScreen& s = open();
    // The books open on the last thirty days from the first day's midnight.
    EXPECT_EQ(s.selectedRange().start, QDateTime(kDay.addDays(-30), QTime(0, 0)));
    EXPECT_EQ(labelText(page(VoucherReportsScreen::cashBookTab), "bookRangeLabel"), "6/12 - 5/1/2026");
    s.setSelectedRange({QDateTime(QDate(2026, 3, 3), QTime(0, 0)), QDateTime(QDate(2026, 4, 9), QTime(0, 0))});
    EXPECT_EQ(labelText(page(VoucherReportsScreen::bankBookTab), "bookRangeLabel"), "3/3 - 9/4/2026");
    ASSERT_TRUE(test::waitUntil([&] { return pageState(VoucherReportsScreen::cashBookTab) == 2; }));
    EXPECT_EQ(pageText(VoucherReportsScreen::cashBookTab, "reportEmpty"), "No cash transactions in this date range.");
    s.setSelectedDate(QDateTime(kDay.addDays(1), QTime(0, 0)));
    EXPECT_EQ(labelText(&s, "dayBookDate"), "Date: 6/1/2026");
    ASSERT_TRUE(test::waitUntil([&] { return pageState(VoucherReportsScreen::dayBookTab) == 2; }));
    EXPECT_EQ(pageText(VoucherReportsScreen::dayBookTab, "reportEmpty"), "No transactions on this date.");
}

TEST_F(VoucherReportsScreenTest, ExportsPrintTheReadRowsAndNeverAReportStillLoading)
{
    VoucherReportsScreen& s = open();
    const struct {
        VoucherReportsScreen::Tab tab;
        const char* job;
        const char* figure;
    } cases[] = {
        {VoucherReportsScreen::dayBookTab, "Day_Book_2026_1_5.pdf", "JV-DRAFT-1 (DRAFT)"},
        {VoucherReportsScreen::cashBookTab, "Cash_Book_2025_12.pdf", "Net: PKR 5900.00"},
        {VoucherReportsScreen::bankBookTab, "Bank_Book_2025_12.pdf", "Net: PKR 0.00"},
        {VoucherReportsScreen::trialBalanceTab, "Trial_Balance_2026.pdf", "TOTALS (BALANCED)"},
        {VoucherReportsScreen::profitLossTab, "Profit_Loss_2026.pdf", "PKR 500.00"},
        {VoucherReportsScreen::balanceSheetTab, "Balance_Sheet_2026.pdf", "Balanced: Total Assets equal Total Liabilities & Equity."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        printing().jobs.clear();
        EXPECT_TRUE(exportTab(c.tab));
        ASSERT_EQ(printing().jobs.size(), 1);
        EXPECT_EQ(printing().jobs[0].jobName, QString::fromLatin1(c.job));
        if (const std::optional<QString> text = test::foldedPdfText(printing().jobs[0].pdf))
            EXPECT_TRUE(text->simplified().contains(QString::fromUtf8(c.figure))) << text->toStdString();
    }

    // A trial balance still reading prints nothing, not an empty one marked balanced.
    printing().jobs.clear();
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        trialBalanceReportProvider(context().scope()).invalidate();
        EXPECT_FALSE(exportTab(VoucherReportsScreen::trialBalanceTab));
        EXPECT_EQ(SnackBar::lastText(), "The report is still loading. Print it once it shows.");
        held.release();
    }
    EXPECT_TRUE(printing().jobs.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return trialBalanceReportProvider(context().scope()).state().loaded(); }));
    EXPECT_TRUE(exportTab(VoucherReportsScreen::trialBalanceTab));
    EXPECT_EQ(printing().jobs.size(), 1);

    // A day book that failed to read shows why and prints nothing.
    const QString rent = db().scalar("SELECT id FROM vouchers WHERE voucher_number = 'JV-RENT'").toString();
    db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
             "VALUES ('unreadable', ?, ?, 'cash_in_hand', 'Cash in Hand', 'asset', 'a lot', 0, '2026-01-05T11:00:00.000')",
             {rent, business});
    printing().jobs.clear();
    voucherReportBooksChanged(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return pageState(VoucherReportsScreen::dayBookTab) == 1; }));
    EXPECT_TRUE(pageText(VoucherReportsScreen::dayBookTab, "reportError").startsWith("Error: "));
    EXPECT_FALSE(exportTab(VoucherReportsScreen::dayBookTab));
    EXPECT_TRUE(SnackBar::lastText().startsWith("The report could not be read, so nothing was printed: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(printing().jobs.isEmpty());
}

TEST_F(VoucherReportsScreenTest, ABookReadBeforeShowsTheVouchersSavedAndCancelledSince)
{
    ProviderScope& scope = context().scope();
    auto readers = [&scope] {
        return scope.findChildren<DayBookReportNotifier*>().size() + scope.findChildren<CashBookReportNotifier*>().size()
            + scope.findChildren<BankBookReportNotifier*>().size();
    };
    auto dayTitles = [this] { return titles(screen->listModel(VoucherReportsScreen::dayBookTab)); };
    // Opened twice in one day, at two times of it: the same three books.
    open();
    EXPECT_TRUE(dayTitles().contains("Rent Expense"));
    screen.reset();
    clock.advance(std::chrono::minutes(7));
    open().setSelectedDate(QDateTime(kDay, QTime(0, 0)));
    EXPECT_EQ(readers(), 3);
    screen.reset();

    // Closed, the books hold nothing and a pull reads none of them.
    DayBookReportNotifier& day = dayBookReportProvider(scope, QDateTime(kDay, QTime(0, 0)));
    EXPECT_FALSE(day.state().list.has_value());
    context().service<AppResetService>().reloadShowing({QStringLiteral("voucher_entries")});
    test::settle();
    EXPECT_FALSE(day.state().loaded());

    // The rent cancelled on the detail screen meanwhile is gone from the day picked again.
    setSession();
    const std::optional<VoucherModel> rent =
        test::run(context().service<VoucherRepository>().getVoucherById(db().scalar("SELECT id FROM vouchers WHERE voucher_number = 'JV-RENT'").toString()));
    ASSERT_TRUE(rent);
    EXPECT_EQ(cancel(*rent), true);
    open().setSelectedDate(QDateTime(kDay, QTime(0, 0)));
    ASSERT_TRUE(test::waitUntil([&] { return pageText(VoucherReportsScreen::dayBookTab, "reportFooterDebit") == "Dr: PKR 6400.00"; }))
        << pageText(VoucherReportsScreen::dayBookTab, "reportFooterDebit").toStdString();
    EXPECT_FALSE(dayTitles().contains("Rent Expense"));
    EXPECT_EQ(pageText(VoucherReportsScreen::cashBookTab, "reportFooterNet"), "Net Cash Flow: PKR 6000.00");

    // On screen, a voucher saved elsewhere shows at once.
    VoucherModel more = test::AccountingBook{business, kDay}.voucher("JV-MORE", VoucherType::journal, 15, 25);
    more.entries = {test::bookLine("rent_expense", "Rent Expense", VoucherAccountType::expense, test::rs(25), {}),
                    test::bookLine("cash_in_hand", "Cash in Hand", VoucherAccountType::asset, {}, test::rs(25))};
    test::AccountingBook::saved(context().service<VoucherRepository>(), more);
    voucherReportBooksChanged(scope);
    ASSERT_TRUE(test::waitUntil([&] { return pageText(VoucherReportsScreen::dayBookTab, "reportFooterDebit") == "Dr: PKR 6425.00"; }));
    EXPECT_TRUE(test::waitUntil([&] { return pageText(VoucherReportsScreen::cashBookTab, "reportFooterNet") == "Net Cash Flow: PKR 5975.00"; }));
    EXPECT_EQ(readers(), 3);
}

TEST_F(VoucherReportsScreenTest, AnAccountOfAnUnknownTypeIsListedUnderItsOwnWordAndInNoStatement)
{
    const QString rent = db().scalar("SELECT id FROM vouchers WHERE voucher_number = 'JV-RENT'").toString();
    db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
             "VALUES ('income-line', ?, ?, 'commission', 'Commission Earned', 'income', 0, 30, '2026-01-05T11:00:00.000')",
             {rent, business});
    trialBalanceReportProvider(context().scope()).invalidate();
    VoucherReportsScreen& s = open();
    ASSERT_TRUE(test::waitUntil([this] { return trialBalanceReportProvider(context().scope()).state().loaded(); }));
    test::settle();
    QStringList trial;
    for (const ReportListRow& r : s.listModel(VoucherReportsScreen::trialBalanceTab)->rows())
        trial << r.title + u' ' + r.subtitle;
    EXPECT_TRUE(trial.contains("Commission Earned INCOME")) << trial.join(" | ").toStdString();
    EXPECT_TRUE(trial.contains("Cash in Hand ASSET"));
    for (VoucherReportsScreen::Tab tab : {VoucherReportsScreen::profitLossTab, VoucherReportsScreen::balanceSheetTab}) {
        s.showTab(tab);
        const QString lines = statementTexts(tab).join(" | ");
        EXPECT_FALSE(lines.contains("Commission")) << lines.toStdString();
    }
}

TEST_F(VoucherReportsScreenTest, AFailedPrintSaysWhyInARedSnack)
{
    open();
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject);
    SnackBar::clearLast();
    EXPECT_FALSE(exportTab(VoucherReportsScreen::balanceSheetTab));
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Error generating PDF report: Printing is not available on this device");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(screen->window()->findChild<QWidget*>("reportProgressDialog"), nullptr);
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new test::FakePrinting);
}

TEST_F(VoucherReportsScreenTest, PicturesOfEveryTabOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    for (int tab = 0; tab < 6; ++tab) {
        renderLooks(
            QStringLiteral("voucher_reports_tab%1").arg(tab), [] { return new VoucherReportsScreen; },
            [tab](QWidget& w) -> QWidget* {
                auto& s = static_cast<VoucherReportsScreen&>(w);
                test::waitUntil([&] { return loaded(s); });
                s.showTab(VoucherReportsScreen::Tab(tab));
                return nullptr;
            },
            kWindowLooks);
    }
    // In Urdu every text of the screen is Urdu; the book's own names and the amounts stay.
    test::chooseLanguage(QStringLiteral("ur"));
    for (int tab = 0; tab < 6; ++tab) {
        VoucherReportsScreen& s = open();
        s.showTab(VoucherReportsScreen::Tab(tab));
        test::settle();
        const QString shown = QStringLiteral("voucher_reports_urdu_tab%1").arg(tab);
        test::expectSoundLayout(shown, s);
        test::renderPng(s, shown, 1366, 768);
        QStringList english = test::englishTextsShown(page(VoucherReportsScreen::Tab(tab)));
        english.removeIf([](const QString& t) { return t.startsWith(QLatin1String("PKR")) || t.contains(QLatin1String("Cash in Hand")) || t.contains(QLatin1String("Owner Equity")) || t.contains(QLatin1String("Bilal")) || t.contains(QLatin1String("Sales Account")) || t.contains(QLatin1String("Rent Expense")) || t.contains(QLatin1String("Purchase / Inventory")); });
        EXPECT_TRUE(english.isEmpty()) << shown.toStdString() << ": " << english.join(" | ").toStdString();
        screen.reset();
    }
}

} // namespace
} // namespace tv
