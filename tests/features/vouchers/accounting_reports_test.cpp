// The accounting reports over one small book saved through the repository: the trial balance to
// the paisa, the profit and loss, the balance sheet with its net-result line and check, drafts
// listed in the day book but never counted, a cancelled voucher nowhere; the same figures read
// back from the six printed PDFs (bundled fonts only, an Urdu business name), their file names
// and period labels.
#include "accounting_book_fixture.h"

#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/vouchers/reports/accounting_report_figures.h"
#include "features/vouchers/reports/accounting_reports.h"
#include "features/vouchers/services/financial_statements.h"
#include "l10n/app_locale.h"
#include "support/fake_clock.h"
#include "support/pdf_tools.h"

namespace tv {
namespace {

const QDate kDay(2026, 1, 5);
const QString kBusiness = QStringLiteral("biz-reports");
const QString kUrduName = QStringLiteral("مدینہ جنرل اسٹور");

class AccountingReportsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
        book.seed(repository());
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }

    VoucherRepository& repository() { return context().service<VoucherRepository>(); }

    QList<TrialBalanceRow> trialBalance()
    {
        const auto read = test::run(repository().getTrialBalance(kBusiness));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.value.value_or(QList<TrialBalanceRow>());
    }
    QList<DayBookRow> dayBook()
    {
        const auto read = test::run(repository().getDayBook(kBusiness, QDateTime(kDay, QTime(15, 0))));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.value.value_or(QList<DayBookRow>());
    }
    QList<VoucherBookLine> cashBook()
    {
        const auto read = test::run(repository().getCashBook(kBusiness, QDateTime(kDay.addDays(-30), QTime(0, 0)), QDateTime(kDay, QTime(0, 0))));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.value.value_or(QList<VoucherBookLine>());
    }

    AccountingReportRequest request(AccountingReport kind)
    {
        AccountingReportRequest r;
        r.kind = kind;
        r.business = {kUrduName, QStringLiteral("0300-1234567"), QStringLiteral("Anarkali Bazaar, Lahore")};
        r.day = kDay;
        r.start = kDay.addDays(-30);
        r.end = kDay;
        r.today = kDay;
        r.dayRows = dayBook();
        r.bookLines = cashBook();
        r.trialRows = trialBalance();
        return r;
    }
    static QByteArray pdfOf(const AccountingReportRequest& r, const AppLocale& locale = {})
    {
        const QByteArray pdf = ReportPainter::toPdf(layOutAccountingReport(ReportKit(reportTheme()), r, locale));
        test::keepPdfForLooking(pdf, accountingReportFileName(r) + (locale.languageCode == QLatin1String("ur") ? QStringLiteral(".ur.pdf") : QString()));
        return pdf;
    }

    test::FakeClock clock{QDateTime(kDay, QTime(18, 0))};
    test::AccountingBook book{kBusiness, kDay};
};

QStringList accounts(const QList<TrialBalanceRow>& rows)
{
    QStringList out;
    for (const TrialBalanceRow& r : rows)
        out << QStringLiteral("%1 %2 %3/%4").arg(r.accountName, voucher_account_type::toText(r.accountType)).arg(r.totalDebit.paisas()).arg(r.totalCredit.paisas());
    return out;
}

TEST_F(AccountingReportsTest, TheStatementsOfTheBookAreExactAndBalance)
{
    const QList<TrialBalanceRow> rows = trialBalance();
    // The draft's 999 and the cancelled 250 are in no account.
    EXPECT_EQ(accounts(rows), (QStringList{"Cash in Hand asset 600000/10000", "Owner Equity / Capital equity 0/500000",
                                           "Purchase / Inventory Account expense 40000/0", "Rent Expense expense 10000/0",
                                           "Bilal Traders liability 0/40000", "Sales Account revenue 0/100000"}));
    const FinancialStatements s = financialStatements(rows);
    EXPECT_EQ(s.trialBalance.debit, test::rs(6500));
    EXPECT_EQ(s.trialBalance.credit, test::rs(6500));
    EXPECT_TRUE(s.trialBalance.balanced());
    EXPECT_EQ(s.profitAndLoss.totalRevenue, test::rs(1000));
    EXPECT_EQ(s.profitAndLoss.totalExpenses, test::rs(500));
    EXPECT_EQ(s.profitAndLoss.netResult(), test::rs(500));
    const BalanceSheet& bs = s.balanceSheet;
    EXPECT_EQ(bs.totalAssets, test::rs(5900));
    EXPECT_EQ(bs.totalLiabilities, test::rs(400));
    EXPECT_EQ(bs.totalEquityAccounts, test::rs(5000));
    EXPECT_EQ(bs.netResult, test::rs(500));
    EXPECT_EQ(bs.totalLiabilitiesAndEquity(), test::rs(5900));
    EXPECT_TRUE(bs.balances());
}

TEST_F(AccountingReportsTest, TheDayBookListsTheDraftButCountsOnlyBookedLines)
{
    const QList<DayBookRow> rows = dayBook();
    QStringList numbers;
    for (const DayBookRow& r : rows)
        numbers << r.voucher.voucherNumber + (countsInDayBook(r) ? QString() : QStringLiteral(" draft"));
    numbers.removeDuplicates();
    EXPECT_EQ(numbers, (QStringList{"JV-CAPITAL", "SV-1", "PU-1", "JV-RENT", "JV-DRAFT-1 draft"}));
    const BookTotals totals = dayBookTotals(rows);
    EXPECT_EQ(totals.debit, test::rs(6500));
    EXPECT_EQ(totals.credit, test::rs(6500));

    const BookTotals cash = bookLineTotals(cashBook());
    EXPECT_EQ(cash.debit, test::rs(6000));
    EXPECT_EQ(cash.credit, test::rs(100));
    EXPECT_EQ(cash.net(), test::rs(5900));
}

TEST_F(AccountingReportsTest, APendingVoucherIsListedUnderItsStatusAndNotCounted)
{
    // Like the trial balance and the cash and bank books, the day book counts approved vouchers only.
    VoucherModel pending = book.voucher("JV-PENDING-1", VoucherType::journal, 14, 77, QStringLiteral("pending"));
    pending.entries = {test::bookLine("rent_expense", "Rent Expense", VoucherAccountType::expense, test::rs(77), {}),
                       test::bookLine("cash_in_hand", "Cash in Hand", VoucherAccountType::asset, {}, test::rs(77))};
    test::AccountingBook::saved(repository(), pending);
    const QList<DayBookRow> rows = dayBook();
    QStringList marked;
    const AppLocale urdu{QStringLiteral("ur"), QStringLiteral("PK")};
    for (const DayBookRow& r : rows) {
        EXPECT_EQ(countsInDayBook(r), dayBookMark(r, {}).isEmpty());
        if (!countsInDayBook(r))
            marked << r.voucher.voucherNumber + u' ' + dayBookMark(r, {}) + u' ' + dayBookMark(r, urdu);
    }
    marked.removeDuplicates();
    EXPECT_EQ(marked, (QStringList{QStringLiteral("JV-DRAFT-1 DRAFT مسودہ"), QStringLiteral("JV-PENDING-1 PENDING زیر التوا")}));
    const BookTotals totals = dayBookTotals(rows);
    EXPECT_EQ(totals.debit, test::rs(6500));
    EXPECT_EQ(totals.credit, test::rs(6500));
    // A status no text is written for is still shown, in capitals.
    DayBookRow odd = rows.first();
    odd.voucher.status = QStringLiteral("on hold");
    EXPECT_EQ(dayBookMark(odd, urdu), "ON HOLD");

    if (!test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})))
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = test::foldedPdfText(pdfOf(request(AccountingReport::dayBook))).value_or(QString()).simplified();
    EXPECT_TRUE(text.contains("JV-PENDING-1 (PENDING)")) << text.toStdString();
    EXPECT_TRUE(text.contains("6500.00 6500.00 TOTALS")) << text.toStdString();
    EXPECT_FALSE(text.contains("6577.00"));
}

TEST_F(AccountingReportsTest, AnAccountOfAnUnknownTypeShowsInTheTrialBalanceOnly)
{
    // Lines stored by another counter: a type this book has no class for, and one in capitals.
    SqliteConnection& db = *test::run(context().service<OfflineDatabase>().database());
    const QString rent = db.scalar("SELECT id FROM vouchers WHERE voucher_number = 'JV-RENT'").toString();
    const struct {
        const char *id, *account, *type;
        double debit, credit;
    } lines[] = {{"income-line", "Commission Earned", "income", 0, 30},
                 {"revenue-line", "Other Sales", "Revenue", 0, 20},
                 {"cash-line", "Cash in Hand", "asset", 50, 0}};
    for (const auto& l : lines)
        db.run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2026-01-05T11:00:00.000')",
               {QString::fromLatin1(l.id), rent, kBusiness, QString::fromLatin1(l.id), QString::fromLatin1(l.account), QString::fromLatin1(l.type),
                l.debit, l.credit});
    const QList<TrialBalanceRow> rows = trialBalance();
    QStringList types;
    for (const TrialBalanceRow& r : rows)
        if (r.accountName == "Commission Earned" || r.accountName == "Other Sales")
            types << r.accountName + u' ' + r.storedType + u' ' + (r.knownType ? voucher_account_type::toText(r.accountType) : QStringLiteral("-"))
                    + u' ' + trialBalanceTypeText(r, {});
    EXPECT_EQ(types, (QStringList{"Other Sales Revenue revenue REVENUE", "Commission Earned income - INCOME"}));

    const FinancialStatements s = financialStatements(rows);
    EXPECT_TRUE(s.trialBalance.balanced()) << "every line counts in the trial balance";
    EXPECT_EQ(s.trialBalance.debit, test::rs(6550));
    EXPECT_EQ(s.profitAndLoss.totalRevenue, test::rs(1020));
    EXPECT_EQ(s.balanceSheet.totalAssets, test::rs(5950)) << "the income account is no asset";
    QStringList named;
    for (const QList<StatementLine>* list : {&s.profitAndLoss.revenue, &s.profitAndLoss.expenses, &s.balanceSheet.assets,
                                             &s.balanceSheet.liabilities, &s.balanceSheet.equity})
        for (const StatementLine& line : *list)
            named << line.accountName;
    EXPECT_FALSE(named.contains("Commission Earned")) << named.join(", ").toStdString();
    EXPECT_TRUE(named.contains("Other Sales"));
    // Its 30 sit in no statement, so the sheet says it does not balance rather than hide them.
    EXPECT_EQ(s.balanceSheet.difference(), test::rs(30));

    if (!test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})))
        GTEST_SKIP() << "pdftotext is not installed";
    const QString trial = test::foldedPdfText(pdfOf(request(AccountingReport::trialBalance))).value_or(QString()).simplified();
    EXPECT_TRUE(trial.contains("Commission Earned INCOME")) << trial.toStdString();
    EXPECT_TRUE(trial.contains("Other Sales REVENUE")) << trial.toStdString();
    for (AccountingReport kind : {AccountingReport::profitAndLoss, AccountingReport::balanceSheet}) {
        const QString statement = test::foldedPdfText(pdfOf(request(kind))).value_or(QString());
        EXPECT_FALSE(statement.contains("Commission Earned")) << accountingReportFileName(request(kind)).toStdString();
    }
}

TEST_F(AccountingReportsTest, TheSixPdfsPrintTheSameFigures)
{
    if (!test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})))
        GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        AccountingReport kind;
        const char* fileName;
        QStringList wants;
        QStringList never;
    } cases[] = {
        {AccountingReport::dayBook, "Day_Book_2026_1_5.pdf",
         {"DAILY TRANSACTION REGISTER (DAY BOOK)", "Date: 5/1/2026", "JV-CAPITAL", "Owner Equity / Capital", "Walk-in Customer", "Bilal Traders",
          "JV-DRAFT-1 (DRAFT)", "Vouchers not yet approved are listed, marked with their status, but not counted in the totals.", "TOTALS",
          "6500.00", "Debit (PKR)"},
         {"PV-CANCEL-1", "7499.00"}},
        {AccountingReport::cashBook, "Cash_Book_2025_12.pdf",
         {"CASH BOOK STATEMENT", "Period: 6/12/2025 to 5/1/2026", "2026-01-05", "Receipts (In)", "6000.00", "100.00", "Net: PKR 5900.00"},
         {"PV-CANCEL-1", "JV-DRAFT-1"}},
        {AccountingReport::trialBalance, "Trial_Balance_2026.pdf",
         {"TRIAL BALANCE STATEMENT", "As of: 5/1/2026", "Owner Equity / Capital", "EQUITY", "LIABILITY", "TOTALS (BALANCED)", "6500.00"},
         {"Rent Expense 1099", "DISCREPANCY"}},
        {AccountingReport::profitAndLoss, "Profit_Loss_2026.pdf",
         {"STATEMENT OF PROFIT & LOSS", "For Period Ended: 5/1/2026", "OPERATING REVENUE", "Sales Account", "PKR 1000.00", "OPERATING EXPENSES",
          "Rent Expense", "PKR 500.00", "NET PROFIT / (LOSS)"},
         {"Owner Equity"}},
        {AccountingReport::balanceSheet, "Balance_Sheet_2026.pdf",
         {"BALANCE SHEET STATEMENT", "ASSETS", "Cash in Hand", "PKR 5900.00", "LIABILITIES & EQUITY", "Owner Equity / Capital", "PKR 5000.00",
          "Bilal Traders", "PKR 400.00", "Net Profit / (Loss)", "PKR 500.00", "Total Liabilities & Equity",
          "Balanced: Total Assets equal Total Liabilities & Equity."},
         {"Not balanced"}},
    };
    for (const auto& c : cases) {
        AccountingReportRequest r = request(c.kind);
        EXPECT_EQ(accountingReportFileName(r), QString::fromLatin1(c.fileName));
        const QString text = test::foldedPdfText(pdfOf(r)).value_or(QString()).simplified();
        // The business prints in Urdu letters with the bundled faces; nothing was fetched.
        EXPECT_TRUE(text.contains(kUrduName)) << c.fileName;
        EXPECT_TRUE(text.contains("Phone: 0300-1234567")) << c.fileName;
        EXPECT_TRUE(text.contains("Prepared By (Accountant)")) << c.fileName;
        for (const QString& want : c.wants)
            EXPECT_TRUE(text.contains(want)) << c.fileName << " lacks " << want.toStdString() << "\n" << text.toStdString();
        for (const QString& never : c.never)
            EXPECT_FALSE(text.contains(never)) << c.fileName << " holds " << never.toStdString();
        if (const std::optional<QStringList> missing = test::unembeddedFonts(pdfOf(r)))
            EXPECT_TRUE(missing->isEmpty()) << c.fileName << ": " << missing->join(u'\n').toStdString();
    }

    // A book without a bank line still prints its table: headers and a zero totals row.
    AccountingReportRequest bank = request(AccountingReport::bankBook);
    bank.bookLines.clear();
    const QString bankText = test::foldedPdfText(pdfOf(bank)).value_or(QString()).simplified();
    EXPECT_TRUE(bankText.contains("BANK BOOK STATEMENT"));
    EXPECT_TRUE(bankText.contains("Withdrawals (Out)"));
    EXPECT_TRUE(bankText.contains("Net: PKR 0.00"));
}

TEST_F(AccountingReportsTest, ThePrintedReportsAreWrittenInTheChosenLanguage)
{
    if (!test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})))
        GTEST_SKIP() << "pdftotext is not installed";
    const AppLocale urdu{QStringLiteral("ur"), QStringLiteral("PK")};
    const QString sheet = test::foldedPdfText(pdfOf(request(AccountingReport::balanceSheet), urdu)).value_or(QString());
    EXPECT_TRUE(sheet.contains(QStringLiteral("اثاثے"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("5900.00")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("LIABILITIES & EQUITY")));
    const QString day = test::foldedPdfText(pdfOf(request(AccountingReport::dayBook), urdu)).value_or(QString());
    EXPECT_TRUE(day.contains(QStringLiteral("مسودہ"))) << day.toStdString();
}

TEST(AccountingStatementsTest, TheTrialBalanceTestIsExactToThePaisa)
{
    auto row = [](const char* name, const char* type, qint64 debit, qint64 credit) {
        TrialBalanceRow r;
        r.accountName = QString::fromLatin1(name);
        r.accountType = voucher_account_type::fromText(QString::fromLatin1(type));
        r.totalDebit = Money::fromPaisas(debit);
        r.totalCredit = Money::fromPaisas(credit);
        return r;
    };
    const struct {
        const char* what;
        QList<TrialBalanceRow> rows;
        bool balanced;
        qint64 difference;
    } cases[] = {
        {"no rows: nothing to disagree", {}, true, 0},
        {"equal sides", {row("Cash", "asset", 10050, 0), row("Sales", "revenue", 0, 10050)}, true, 0},
        {"one paisa more debit", {row("Cash", "asset", 10051, 0), row("Sales", "revenue", 0, 10050)}, false, 1},
        {"two rupees more credit", {row("Cash", "asset", 100, 0), row("Sales", "Revenue", 0, 300)}, false, -200},
        // A tenth of a paisa that would pass a 0.01 tolerance on one row adds up over ten.
        {"ten lines of 0.01 each", QList<TrialBalanceRow>(10, row("Cash", "asset", 1, 0)), false, 10},
    };
    for (const auto& c : cases) {
        const TrialBalanceTotals t = financialStatements(c.rows).trialBalance;
        EXPECT_EQ(t.balanced(), c.balanced) << c.what;
        EXPECT_EQ(t.difference().paisas(), c.difference) << c.what;
    }
}

TEST(AccountingStatementsTest, TheNetResultIsCarriedIntoEquityAndTheSheetSaysWhenItDoesNotBalance)
{
    auto row = [](const char* name, VoucherAccountType type, qint64 debit, qint64 credit) {
        return TrialBalanceRow{QString::fromLatin1(name), QString::fromLatin1(name), type, test::rs(debit), test::rs(credit)};
    };
    using T = VoucherAccountType;
    // A loss: expenses above revenue lower equity.
    const BalanceSheet loss = financialStatements({row("Cash", T::asset, 700, 0), row("Capital", T::equity, 0, 1000),
                                                   row("Sales", T::revenue, 0, 200), row("Rent", T::expense, 500, 0)})
                                  .balanceSheet;
    EXPECT_EQ(loss.netResult, test::rs(-300));
    EXPECT_EQ(loss.totalLiabilitiesAndEquity(), test::rs(700));
    EXPECT_TRUE(loss.balances());
    // A one-sided line the books should never hold shows as the sheet's difference.
    const BalanceSheet off = financialStatements({row("Cash", T::asset, 700, 0), row("Capital", T::equity, 0, 650)}).balanceSheet;
    EXPECT_FALSE(off.balances());
    EXPECT_EQ(off.difference(), test::rs(50));
}

TEST(AccountingReportLabelsTest, DaysRangesAndFileNames)
{
    EXPECT_EQ(reportDayText(QDate(2026, 1, 5)), "5/1/2026");
    EXPECT_EQ(reportRangeLabel(QDate(2026, 3, 3), QDate(2026, 4, 9)), "3/3 - 9/4/2026");
    AccountingReportRequest r;
    r.day = QDate(2026, 1, 5);
    r.start = QDate(2026, 3, 1);
    r.end = QDate(2026, 3, 31);
    r.today = QDate(2026, 6, 30);
    const struct {
        AccountingReport kind;
        const char* name;
    } cases[] = {{AccountingReport::dayBook, "Day_Book_2026_1_5.pdf"},       {AccountingReport::cashBook, "Cash_Book_2026_3.pdf"},
                 {AccountingReport::bankBook, "Bank_Book_2026_3.pdf"},       {AccountingReport::trialBalance, "Trial_Balance_2026.pdf"},
                 {AccountingReport::profitAndLoss, "Profit_Loss_2026.pdf"}, {AccountingReport::balanceSheet, "Balance_Sheet_2026.pdf"}};
    for (const auto& c : cases) {
        r.kind = c.kind;
        EXPECT_EQ(accountingReportFileName(r), QString::fromLatin1(c.name));
    }
}

TEST(AccountingReportLabelsTest, TheBooksStartAtTheStartOfTheirFirstDay)
{
    const BookPeriod period = initialBookPeriod(QDateTime(QDate(2026, 3, 31), QTime(16, 45, 10)));
    EXPECT_EQ(period.start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // Today's midnight: the books' query reads the whole of the last day, and a later opening on
    // the same day asks for the same books.
    EXPECT_EQ(period.end, QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    EXPECT_EQ(initialBookPeriod(QDateTime(QDate(2026, 3, 31), QTime(9, 1))).end, period.end);
}

} // namespace
} // namespace tv
