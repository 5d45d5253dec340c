// The tax report screen: the year so far until a pick (its last day counted whole), pending
// figures until the report is read, what an empty range and a single bill show, the bills read in
// stretches as they come into sight, the tax authority's CSV parsed back field by field, the files
// it makes, and its pictures.
#include "core/platform/plugin_registry.h"
#include "core/utils/clock.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/reports/screens/report_screen_kit.h"
#include "features/reports/screens/tax_report_bar_chart.h"
#include "features/reports/screens/tax_report_csv.h"
#include "features/reports/screens/tax_report_invoice_card.h"
#include "features/reports/screens/tax_report_screen.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <memory>

namespace tv {
namespace tax_report_screen_test {

using namespace test;

// The result of the conversion is dereferenced unchecked, so pass only amounts that Money can
// hold.
Money rs(double amount)
{
    return *Money::fromDouble(amount);
}

// Makes bill n with values that follow from n. The day is 1 March plus n % 14, so n = 7 falls on 8
// March and n = 14 is back on 1 March; no bill is later than 14 March, the day before the
// fixture's clock. The total is added up as Money, never passed in, so it cannot disagree with its
// parts: 1234.50 + 209.87 = 1444.37.
TaxInvoiceEntry bill(int n, double preTax, double tax, std::optional<QString> customer = std::nullopt)
{
    TaxInvoiceEntry e;
    e.invoiceId = QStringLiteral("bill-%1").arg(n);
    e.invoiceNumber = QStringLiteral("INV-%1").arg(n);
    e.date = QDateTime(QDate(2026, 3, 1).addDays(n % 14), QTime(11, 30));
    e.preTaxAmount = rs(preTax);
    e.tax = rs(tax);
    e.total = e.preTaxAmount + e.tax;
    e.customerName = std::move(customer);
    return e;
}

// Adds the bills up into the report the screen would be given for them. They are all put under
// March 2026, which holds for whatever bill() makes. With no bills the sums stay at their defaults
// and there is no month entry at all, rather than one with a count of 0.
TaxReport reportOf(const QList<TaxInvoiceEntry>& bills)
{
    TaxReport r;
    for (const TaxInvoiceEntry& b : bills) {
        r.totalTax += b.tax;
        r.preTaxSales += b.preTaxAmount;
        r.grossSales += b.total;
    }
    if (!bills.isEmpty())
        r.months = {TaxMonthEntry{QStringLiteral("2026-03"), QStringLiteral("Mar 2026"), r.totalTax, r.preTaxSales, int(bills.size())}};
    r.invoiceCount = int(bills.size());
    return r;
}

// A strict RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks; a quote
// anywhere else, or a quoted field not followed by a separator, fails the parse.
std::optional<QList<QStringList>> parseCsv(const QString& text)
{
    // Records are closed by line feeds and fields by commas or line feeds. A blank line therefore
    // yields a record of one empty field, not an empty record.
    QList<QStringList> records;
    QStringList record;
    QString field;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i] == u'"') {
            // A quote may open a field only at its start; ab"c" is refused because ab has already
            // been collected.
            if (!field.isEmpty())
                return std::nullopt;
            ++i;
            for (;; ++i) {
                if (i >= n)
                    return std::nullopt;
                if (text[i] == u'"') {
                    // A doubled quote stands for one quote in the value. The extra step here skips
                    // the second of the pair and the loop's own step moves on, so "a""b" reads as
                    // a"b. A single quote ends the field instead.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            // After the closing quote only a separator or the end of the text may follow, so "a"b
            // is refused.
            if (i < n && text[i] != u',' && text[i] != u'\n')
                return std::nullopt;
            // The index already stands on the separator after the closing quote. Going on to the
            // step at the bottom of the loop would skip that separator and run two fields
            // together.
            continue;
        }
        if (text[i] == u',') {
            record << field;
            field.clear();
        } else if (text[i] == u'\n') {
            record << field;
            field.clear();
            records << record;
            record.clear();
        } else {
            field += text[i];
            if (text[i] == u'"')
                return std::nullopt;
        }
        ++i;
    }
    if (!field.isEmpty() || !record.isEmpty())
        return std::nullopt; // every line ends with its line feed
    return records;
}

// Writes four awkward bills as CSV and reads them back with the strict parser. Between them they
// hold commas, quotes and a line break in a name, a name that starts like a formula, negative
// amounts and a missing customer.
TEST(TaxAuthorityCsvTest, EveryFieldRoundTripsAndNoCellRunsAsAFormula)
{
    QList<TaxInvoiceEntry> bills = {bill(1, 1234.5, 209.87, QStringLiteral("Ali, \"Bhai\" & Sons")),
                                    bill(2, 500, 85, QStringLiteral("=HYPERLINK(\"http://x.example\",\"pay\")")),
                                    bill(3, -40, -6.8), bill(4, 100, 17, QStringLiteral("Line one\nline two"))};
    // An invoice number that starts with a minus sign must get a leading apostrophe as well, so
    // the guard covers more than the customer column.
    bills[3].invoiceNumber = QStringLiteral("-INV-4");
    const TaxReport report = reportOf(bills);
    const QByteArray bytes = taxAuthorityCsv(report, bills);
    // The file must start straight with the header, with no byte order mark before it.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Invoice No,Date,Customer,Subtotal,Tax (GST 17%),Total\n")));

    const std::optional<QList<QStringList>> records = parseCsv(text);
    ASSERT_TRUE(records) << text.toStdString();
    // Seven records: the header, four bills, the blank line and the totals. This has to be fatal,
    // since the loop below indexes the records by the length of the wanted list.
    ASSERT_EQ(records->size(), 7);
    // The apostrophe goes before text that starts with = or -, but the negative amounts of INV-3
    // stay bare so that they still read as numbers. The totals count the negative bill in: 1234.50
    // + 500 - 40 + 100 = 1794.50.
    const QList<QStringList> want = {
        {"Invoice No", "Date", "Customer", "Subtotal", "Tax (GST 17%)", "Total"},
        {"INV-1", "02/03/2026", "Ali, \"Bhai\" & Sons", "1234.50", "209.87", "1444.37"},
        {"INV-2", "03/03/2026", "'=HYPERLINK(\"http://x.example\",\"pay\")", "500.00", "85.00", "585.00"},
        {"INV-3", "04/03/2026", "Walk-in", "-40.00", "-6.80", "-46.80"},
        {"'-INV-4", "05/03/2026", "Line one\nline two", "100.00", "17.00", "117.00"},
        {""},
        {"TOTAL", "", "", "1794.50", "305.07", "2099.57"},
    };
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ((*records)[i], want[i]) << "line " << i;
    // Every value of a bill and of the totals stands in quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("\"INV-3\",\"04/03/2026\",\"Walk-in\",\"-40.00\",\"-6.80\",\"-46.80\"\n")));
    // Of the two line feeds in front of TOTAL, the first ends the last bill and the second is the
    // blank line.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n\"TOTAL\",\"\",\"\",\"1794.50\",\"305.07\",\"2099.57\"\n")));
}

TEST(TaxReportBarChartTest, OnlyTheMonthsPositionsHaveALabel)
{
    const QList<TaxReportBarChart::Bar> bars = {{QStringLiteral("Jan 2026"), rs(100)}, {QStringLiteral("Feb 2026"), rs(50)}};
    struct Row {
        int position;
        const char* label;
    };
    // Positions just outside the two bars, -1 and 2, must give an empty label instead of reading
    // past the list. Inside it the year is dropped: "Jan 2026" becomes "Jan".
    for (const Row& r : {Row{-1, ""}, Row{0, "Jan"}, Row{1, "Feb"}, Row{2, ""}}) {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(TaxReportBarChart::labelAt(bars, r.position), QLatin1String(r.label));
    }
    TaxReportBarChart chart;
    // The chart is never shown here, so the size that its bars are measured against has to be set
    // by hand.
    chart.resize(400, TaxReportBarChart::kHeight);
    chart.setBars(bars);
    // The tallest month fills the plot; half the tax stands half as high, on the same axis.
    EXPECT_EQ(chart.barRect(0).width(), TaxReportBarChart::kBarWidth);
    // Bar 1 has 50 against 100, so its height doubled must match bar 0, with half a unit allowed
    // for rounding.
    EXPECT_NEAR(chart.barRect(1).height() * 2, chart.barRect(0).height(), 0.5);
    EXPECT_EQ(chart.barRect(0).bottom(), chart.barRect(1).bottom());
    EXPECT_LT(chart.barRect(0).right(), chart.barRect(1).left());
}

// Opens the real screen with a reader that serves the fixture's own bills and logs each call, and
// with report figures that a test puts straight into the provider's state. A test usually fills
// bills, calls open(), then answer(). The report and the bills are separate inputs, so a test has
// to keep them in step, mostly through reportOf().
class TaxReportScreenTest : public ScreenTest {
protected:
    // One call to the bill reader, as it was asked. A count of -1 asks for everything from the
    // offset on, which is how the CSV export reads.
    struct Read {
        qint64 offset;
        int count;
        bool operator==(const Read&) const = default;
    };

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock must be in place before a screen is made, because the range it starts with
        // ends on the clock's day.
        Clock::setInstance(&clock);
        // Drops files shared earlier, so that a test counts only its own.
        share().sharedFiles.clear();
    }
    void TearDown() override
    {
        // The screen goes first, while the fake clock and the fixture's lists that its reader uses
        // are still there. The clock is a member of this fixture, so it is taken out of the global
        // slot before the fixture ends; otherwise that slot would point at a dead object.
        screen.reset();
        settle();
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    static FakeShare& share() { return *PluginRegistry::instance().get<FakeShare>(plugin_names::share); }

    // A static function that gets the fixture as a parameter, since a coroutine keeps its
    // parameters in its own frame. If the lambda in reader() were itself the coroutine, its
    // capture would live in the lambda object and could be gone when the coroutine resumes.
    static QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> readBills(TaxReportScreenTest* test, qint64 offset, int count)
    {
        // Logged before the failure check, so failed reads are counted too.
        test->reads.append({offset, count});
        if (!test->readFailure.isEmpty())
            co_return QueryOutcome<QList<TaxInvoiceEntry>>{std::nullopt, test->readFailure};
        // With -1, mid() returns everything from the offset on; an offset past the end gives an
        // empty list.
        co_return QueryOutcome<QList<TaxInvoiceEntry>>{test->bills.mid(offset, count < 0 ? -1 : count), {}};
    }
    // The range is ignored: whatever the screen has picked, it gets the same bills. The lambda
    // holds the fixture, so the screen must not outlive it.
    TaxReportInvoiceList::Reader reader()
    {
        return [this](ReportDateRange, qint64 offset, int count) { return readBills(this, offset, count); };
    }

    // May be called again within a test. The new screen is built before the old one is destroyed,
    // so both exist for a moment.
    TaxReportScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<TaxReportScreen>(nullptr, reader());
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }
    // Looked up by the screen's present range on each call, so after a pick this is the notifier
    // of the new range, not the one from before.
    TaxReportNotifier& shownReport() { return taxReportProvider(context().scope(), screen->range()); }
    // Waits for the screen's own read to finish before putting the test's report in its place;
    // done earlier, that read could land afterwards and overwrite it. A failed wait leaves only
    // this function, and the calling test goes on.
    void answer(const TaxReport& report)
    {
        ASSERT_TRUE(waitUntil([&] { return shownReport().state().loaded(); }));
        shownReport().setState(QueryState<TaxReport>::data(report));
        settle();
    }
    QString text(const char* name) { return labelText(screen.get(), name); }
    // A child that does not exist counts as not shown, so a false answer does not prove that the
    // widget was built. Visibility is taken relative to the screen.
    bool shown(const char* name)
    {
        QWidget* w = namedChild(screen.get(), name);
        return w && w->isVisibleTo(screen.get());
    }
    void click(const char* tool) { QTest::mouseClick(namedChild<QToolButton>(screen.get(), tool), Qt::LeftButton); }
    // The active id must be that of a business in the list, so both are set in one state.
    void nameBusiness(const QString& name)
    {
        Business b;
        b.id = QStringLiteral("b-city");
        b.name = name;
        BusinessState state;
        state.businesses = {b};
        state.activeBusinessId = b.id;
        businessProvider(context().scope()).setState(state);
    }
    // Sheets and pickers need not be children of the screen, so every widget of the application is
    // searched. Hidden ones are passed over, which keeps a closed dialog that still exists from
    // being taken for an open one.
    static QWidget* shownAnywhere(const char* name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    std::unique_ptr<TaxReportScreen> screen;
    QList<TaxInvoiceEntry> bills;
    QList<Read> reads;
    QString readFailure;
};

// Takes the screen through two states that are easily confused: no report yet, and a report with
// nothing in it.
TEST_F(TaxReportScreenTest, AnEmptyRangeShowsZerosAndSaysSo)
{
    open();
    // The clock says 10:00 on 15 March, yet the range runs to the last millisecond of that day.
    EXPECT_EQ(screen->range(), (ReportDateRange{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59, 999))}));
    EXPECT_EQ(text("taxReportRangeText"), QStringLiteral("01 Jan 2026 \u2014 15 Mar 2026"));

    ASSERT_TRUE(waitUntil([&] { return shownReport().state().loaded(); }));
    // An empty state puts the screen back to pending. It is set only after the first load is over,
    // so that this load cannot undo it.
    shownReport().setState(QueryState<TaxReport>{});
    settle();
    for (const char* figure : {"taxReportTaxCollectedValue", "taxReportPreTaxValue", "taxReportGrossValue", "taxReportInvoicesValue", "taxReportEntryCount"})
        EXPECT_EQ(text(figure), QStringLiteral("\u2026")) << figure;
    // While the figures are pending nobody knows whether there are bills, so the empty message
    // must wait, and so must the CSV button.
    EXPECT_FALSE(shown("taxReportNoInvoices"));
    EXPECT_FALSE(namedChild<QToolButton>(screen.get(), "taxReportCsv")->isEnabled());

    shownReport().setState(QueryState<TaxReport>::data(TaxReport{}));
    settle();
    EXPECT_EQ(text("taxReportTaxCollectedValue"), QStringLiteral("Rs. 0"));
    EXPECT_EQ(text("taxReportPreTaxValue"), QStringLiteral("Rs. 0"));
    EXPECT_EQ(text("taxReportGrossValue"), QStringLiteral("Rs. 0"));
    EXPECT_EQ(text("taxReportInvoicesValue"), QStringLiteral("0"));
    EXPECT_FALSE(shown("taxReportChartCard"));
    EXPECT_TRUE(shown("taxReportNoMonths"));
    EXPECT_EQ(text("taxReportNoMonths"), QStringLiteral("No data"));
    EXPECT_EQ(text("taxReportEntryCount"), QStringLiteral("0 entries"));
    EXPECT_TRUE(shown("taxReportNoInvoices"));
    EXPECT_EQ(text("taxReportNoInvoices"), QStringLiteral("No invoices in this period"));
    EXPECT_TRUE(screen->invoiceList()->shownCards().isEmpty());

    click("taxReportCsv");
    settle();
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("No invoices to export"));
    EXPECT_TRUE(share().sharedFiles.isEmpty());
    // Neither the list nor the export asked for bills: a report that counts none is enough to
    // settle both.
    EXPECT_TRUE(reads.isEmpty());

    // The PDF sheet opens all the same.
    click("taxReportPdf");
    ASSERT_TRUE(waitUntil([] { return shownAnywhere("reportActionSheet") != nullptr; }));
    EXPECT_EQ(labelText(shownAnywhere("reportActionSheet"), "reportSheetTitle"), QStringLiteral("Tax Report"));
    QTest::keyClick(shownAnywhere("reportActionSheet"), Qt::Key_Escape);
    settle();
}

// Follows one bill through the figures, the chart, the month row and its card.
TEST_F(TaxReportScreenTest, OneBillWithoutACustomer)
{
    bills = {bill(7, 1234.5, 209.87)};
    open();
    answer(reportOf(bills));
    EXPECT_EQ(text("taxReportEntryCount"), QStringLiteral("1 entries"));
    EXPECT_EQ(text("taxReportInvoicesValue"), QStringLiteral("1"));
    // Whole rupees on screen: 1,234.50 shows as 1,235.
    EXPECT_EQ(text("taxReportPreTaxValue"), QStringLiteral("Rs. 1,235"));
    EXPECT_FALSE(shown("taxReportNoInvoices"));
    EXPECT_FALSE(shown("taxReportNoMonths"));
    ASSERT_TRUE(shown("taxReportChartCard"));
    ASSERT_EQ(screen->chart()->bars().size(), 1);
    EXPECT_EQ(TaxReportBarChart::labelAt(screen->chart()->bars(), 0), QStringLiteral("Mar"));
    EXPECT_EQ(text("taxReportMonthLabel"), QStringLiteral("Mar 2026"));
    EXPECT_EQ(text("taxReportMonthCount"), QStringLiteral("1"));
    EXPECT_EQ(text("taxReportMonthTax"), QStringLiteral("Rs. 210"));

    ASSERT_TRUE(waitUntil([&] { return screen->invoiceList()->shownCards().size() == 1; }));
    TaxReportInvoiceCard* card = screen->invoiceList()->shownCards().first();
    EXPECT_EQ(card->numberText()->text(), QStringLiteral("INV-7"));
    EXPECT_EQ(card->dateText()->text(), QStringLiteral("08 Mar 2026"));
    // With no customer the line is hidden on the card, whereas the CSV writes "Walk-in" for the
    // same case.
    EXPECT_FALSE(card->customerText()->isVisibleTo(card));
    EXPECT_EQ(card->subtotalText()->text(), QStringLiteral("Rs. 1,235"));
    EXPECT_EQ(card->taxText()->text(), QStringLiteral("Rs. 210"));
    // Each amount is rounded by itself: 1444.37 shows as 1,444 although the rounded parts above
    // it, 1,235 and 210, would add up to 1,445.
    EXPECT_EQ(card->totalText()->text(), QStringLiteral("Rs. 1,444"));
}

// Shows that neither the cards nor the reads grow with the 5000 bills.
TEST_F(TaxReportScreenTest, BillsAreReadInStretchesAsTheyComeIntoSight)
{
    for (int i = 0; i < 5000; ++i)
        bills.append(bill(i, 100, 17, i % 2 ? std::optional<QString>(QStringLiteral("Khalid")) : std::nullopt));
    open(400, 800);
    answer(reportOf(bills));
    ASSERT_TRUE(waitUntil([&] { return !screen->invoiceList()->shownCards().isEmpty(); }));
    EXPECT_EQ(reads.first(), (Read{0, TaxReportInvoiceList::kStretch}));
    EXPECT_LT(screen->invoiceList()->cardCount(), 30);

    // The bills are numbered from 0 in list order, so row 3000 is INV-3000.
    screen->invoiceList()->scrollToRow(3000);
    ASSERT_TRUE(waitUntil([&] {
        const QList<TaxReportInvoiceCard*> cards = screen->invoiceList()->shownCards();
        return std::any_of(cards.begin(), cards.end(), [](TaxReportInvoiceCard* c) { return c->numberText()->text() == QStringLiteral("INV-3000"); });
    }));
    EXPECT_LT(screen->invoiceList()->cardCount(), 30);
    // The first view and the jump together may take four reads at most, each of one full stretch
    // and none starting beyond the row aimed at.
    for (const Read& r : reads) {
        EXPECT_EQ(r.count, TaxReportInvoiceList::kStretch);
        EXPECT_LE(r.offset, 3000);
    }
    EXPECT_LE(reads.size(), 4);

    // A read that fails says so once, and the list does not ask again and again.
    readFailure = QStringLiteral("The tax report's bills could not be read: disk I/O error");
    reads.clear();
    // Giving the report again makes the list read afresh, this time into the failure. The scroll
    // to row 100 that follows must not add a second read.
    answer(reportOf(bills));
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastText().contains(QStringLiteral("disk I/O error")); }));
    screen->invoiceList()->scrollToRow(100);
    settle();
    EXPECT_EQ(reads.size(), 1);
}

TEST_F(TaxReportScreenTest, TheCsvOfEveryBillGoesToTheShareSheetUnderTheBusinessName)
{
    nameBusiness(QStringLiteral("City General Store"));
    bills = {bill(1, 1000, 170, QStringLiteral("Ali, \"Bhai\" & Sons")), bill(2, 500, 85)};
    open();
    answer(reportOf(bills));
    click("taxReportCsv");
    // An error message ends the wait too, so a failed export is reported with its text by the next
    // check instead of as a timeout.
    ASSERT_TRUE(waitUntil([] { return !share().sharedFiles.isEmpty() || SnackBar::lastKind() == SnackKind::error; }));
    ASSERT_EQ(share().sharedFiles.size(), 1) << SnackBar::lastText().toStdString();
    // The export reads all bills in one call of its own and does not depend on which stretches the
    // list has loaded.
    EXPECT_TRUE(reads.contains(Read{0, -1}));
    const QString path = share().sharedFiles.first().value(0);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/City_General_Store_FBR_TaxReport.csv"))) << path.toStdString();
    // The text sent along keeps the spaces of the name; only the file name has underscores.
    EXPECT_EQ(share().sharedFileTexts.value(0), QStringLiteral("City General Store FBR Tax Report"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), taxAuthorityCsv(reportOf(bills), bills));

    // A share that fails says why.
    share().failWith = QStringLiteral("No app can take the file");
    click("taxReportCsv");
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastKind() == SnackKind::error; }));
    EXPECT_TRUE(SnackBar::lastText().startsWith(QStringLiteral("Could not export the CSV: ")));
    EXPECT_TRUE(SnackBar::lastText().contains(QStringLiteral("No app can take the file"))) << SnackBar::lastText().toStdString();
    // This fixture's SetUp() clears the shared files but not the failure, so it is taken back
    // here.
    share().failWith.clear();
}

TEST_F(TaxReportScreenTest, FilesCarryTheBusinessNameMadeSafe)
{
    struct Row {
        const char* business;
        const char* pdf;
        const char* csv;
    };
    // An empty name falls back to "My Business". In "../Ali/Store" both dots and each slash turn
    // into one underscore apiece, giving ___Ali_Store, so the name cannot lead into another
    // folder.
    for (const Row& r : {Row{"City General Store", "City_General_Store_TaxReport.pdf", "City_General_Store_FBR_TaxReport.csv"},
                         Row{"", "My_Business_TaxReport.pdf", "My_Business_FBR_TaxReport.csv"},
                         Row{"../Ali/Store", "___Ali_Store_TaxReport.pdf", "___Ali_Store_FBR_TaxReport.csv"}}) {
        SCOPED_TRACE(r.business);
        nameBusiness(QLatin1String(r.business));
        const QString name = reportBusinessName(context().scope());
        EXPECT_EQ(TaxReportScreen::pdfFileName(name), QLatin1String(r.pdf));
        EXPECT_EQ(TaxReportScreen::csvFileName(name), QLatin1String(r.csv));
    }
    // Having no business at all gives the same fallback as a business with an empty name.
    businessProvider(context().scope()).setState(BusinessState{});
    EXPECT_EQ(reportBusinessName(context().scope()), QStringLiteral("My Business"));
}

TEST_F(TaxReportScreenTest, APickedLastDayCountsWholeAndACancelKeepsTheRange)
{
    open();
    answer(TaxReport{});
    const ReportDateRange before = screen->range();
    // The lambda returns a value, so it can only note a failed wait and hand back null; that is
    // why each caller asserts the pointer before using it.
    const auto openPicker = [this] {
        click("taxReportPickRange");
        EXPECT_TRUE(waitUntil([] { return shownAnywhere("reportRangePicker") != nullptr; }));
        return static_cast<DateRangePickerDialog*>(shownAnywhere("reportRangePicker"));
    };
    DateRangePickerDialog* picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    // The last day on offer is the clock's today, so a range cannot reach into the future.
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2026, 3, 15));
    picker->reject();
    settle();
    EXPECT_EQ(screen->range(), before);

    picker = openPicker();
    ASSERT_TRUE(picker);
    // The first day picked becomes the start and the second the end.
    picker->pickDay(QDate(2026, 2, 3));
    picker->pickDay(QDate(2026, 2, 10));
    picker->accept();
    settle();
    const ReportDateRange picked = screen->range();
    EXPECT_EQ(picked.start, QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
    EXPECT_EQ(picked.end, QDateTime(QDate(2026, 2, 10), QTime(23, 59, 59, 999)));
    EXPECT_EQ(text("taxReportRangeText"), QStringLiteral("03 Feb 2026 \u2014 10 Feb 2026"));
    // A bill of the evening of the last day lies inside the range the banner names.
    const QDateTime evening(QDate(2026, 2, 10), QTime(21, 45));
    EXPECT_TRUE(picked.start <= evening && evening <= picked.end);
    // The screen follows the report of the new range.
    bills = {bill(1, 100, 17)};
    // The bills are in place before the report is given, since the list reads them once it has the
    // report. answer() now works on the notifier of the picked range.
    answer(reportOf(bills));
    EXPECT_EQ(text("taxReportEntryCount"), QStringLiteral("1 entries"));
}

TEST_F(TaxReportScreenTest, PicturesOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    for (int i = 1; i <= 40; ++i)
        bills.append(bill(i, 1000 + 37.5 * i, (1000 + 37.5 * i) * 0.17, i % 3 ? std::optional<QString>(QStringLiteral("Khalid Traders")) : std::nullopt));
    // The single month from reportOf() is replaced by three so that the chart has several bars.
    // Their counts, 14 + 11 + 15, match the 40 bills; their amounts are set by hand and are not
    // sums of the bills.
    TaxReport year = reportOf(bills);
    year.months = {TaxMonthEntry{QStringLiteral("2026-01"), QStringLiteral("Jan 2026"), rs(4210), rs(24765), 14},
                   TaxMonthEntry{QStringLiteral("2026-02"), QStringLiteral("Feb 2026"), rs(2980.5), rs(17532), 11},
                   TaxMonthEntry{QStringLiteral("2026-03"), QStringLiteral("Mar 2026"), rs(5120), rs(30118), 15}};
    const auto build = [this] { return new TaxReportScreen(nullptr, reader()); };
    // Does for a page handed in by renderLooks() what answer() does for the fixture's own screen,
    // then waits for cards so that no picture shows an empty list.
    const auto prepare = [this, year](QWidget& w) -> QWidget* {
        auto& page = static_cast<TaxReportScreen&>(w);
        TaxReportNotifier& n = taxReportProvider(context().scope(), page.range());
        EXPECT_TRUE(waitUntil([&] { return n.state().loaded(); }));
        n.setState(QueryState<TaxReport>::data(year));
        EXPECT_TRUE(waitUntil([&] { return !page.invoiceList()->shownCards().isEmpty(); }));
        return nullptr;
    };
    renderLooks(QStringLiteral("tax_report"), build, prepare, kWindowLooks);
    static constexpr Look kDark[] = {{"dark_desktop", true, false, 1366, 768}, {"dark_phone", true, false, 400, 800}};
    renderLooks(QStringLiteral("tax_report"), build, prepare, kDark);

    // The bills' cards further down, one with its customer and two without.
    open(400, 800);
    answer(year);
    screen->invoiceList()->scrollToRow(8);
    ASSERT_TRUE(waitUntil([&] { return screen->invoiceList()->shownCards().size() >= 3; }));
    expectSoundLayout(QStringLiteral("tax_report_bills_phone"), *screen);
    renderPng(*screen, QStringLiteral("tax_report_bills_phone"), 400, 800);

    // Chosen before the screen is opened, so that the page is built in Urdu, and set back to
    // English at the end.
    chooseLanguage(QStringLiteral("ur"));
    open(1366, 768);
    answer(year);
    ASSERT_TRUE(waitUntil([&] { return !screen->invoiceList()->shownCards().isEmpty(); }));
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    renderPng(*screen, QStringLiteral("tax_report_urdu_desktop"), 1366, 768);
    chooseLanguage(QStringLiteral("en"));
}

} // namespace tax_report_screen_test
} // namespace tv
