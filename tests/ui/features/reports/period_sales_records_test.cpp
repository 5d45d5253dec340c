// The hub's sales records of a period: how a bill's card and the period's summary read, the PDF
// and cashier buttons, the file name of the bill book, the cards built only for the bills in sight,
// and a tapped bill opening its preview.
#include "features/reports/screens/hub/period_sales_records_section.h"

#include "core/documents/report_theme.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/reports/screens/hub/period_sales_bill_card.h"
#include "features/reports/screens/hub/period_sales_bill_list.h"
#include "features/reports/screens/hub/period_sales_bill_texts.h"
#include "features/reports/state/period_providers.h"
#include "support/qt_text_printer.h"
#include "support/test_paths.h"
#include "ui/features/reports/fed_report_figure.h"
#include "ui/features/screen_test.h"

#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <map>

namespace tv::period_sales_records_test {
namespace {

using namespace test;

// The tones a card may take in these tests: red for a return bill, green for a paid one, amber for
// one still unpaid or part-paid. They are compared exactly with toneColour(), so a changed shade
// in the card must be changed here too.
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGreen(0x10, 0xB9, 0x81);
const QColor kAmber(0xF5, 0x9E, 0x0B);

// The conversion's result is dereferenced unchecked, so pass amounts that are known to convert, as
// the literals here are.
Money rs(double rupees)
{
    return *Money::fromDouble(rupees);
}

// Each unit costs 100, so the total follows the quantity and its sign: -2 gives -200. A null name
// leaves productName at its default, which is how the nameless line is made.
InvoiceItemModel soldLine(const char* name, double quantity)
{
    InvoiceItemModel line;
    if (name)
        line.productName = QString::fromUtf8(name);
    line.quantity = quantity;
    line.unitPrice = rs(100);
    line.totalPrice = line.unitPrice.times(quantity);
    return line;
}

// The net is set apart from the items: the bill holds one Chai line of 100 whatever net is asked
// for. The id comes from the number (INV-1 gives id-INV-1), and the fixed date lets the second
// line of a card be compared word for word.
InvoiceModel saleBill(const QString& number, double net)
{
    InvoiceModel b;
    b.id = QStringLiteral("id-") + number;
    b.invoiceNumber = number;
    b.totalAmount = rs(net);
    b.createdAt = QDateTime(QDate(2026, 12, 21), QTime(15, 10));
    b.items = QList<InvoiceItemModel>{soldLine("Chai", 1)};
    return b;
}

// Returns are given as a positive amount and taken off the gross: 1200 with returns of 200 gives a
// sales total of 1000.
PeriodBillsSummary summaryOf(int bills, double gross, double returns)
{
    return PeriodBillsSummary{.bills = bills, .gross = rs(gross), .returns = rs(returns), .salesTotal = rs(gross - returns)};
}

// Searches the whole application, because sheets and dialogs need not be children of the section.
// Hidden widgets are passed over, so one that was closed but not yet deleted is not found. Answers
// null when nothing matches, which lets waitUntil poll it.
template <typename T>
T* visibleNamed(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

// Runs the section without the books: feed() sets what a period's summary answers, m_bills or
// m_periodBills hold its pages, and open() shows a section wired to both through sources(). Feed
// the summary before open(), or the section starts on an empty one.
class PeriodSalesRecordsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before each test, so that a bill book drawn later finds its fonts beside the test
        // binaries.
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
        run(context().service<BusinessService>().setActiveBusinessId(QStringLiteral("b1")));
    }
    void TearDown() override
    {
        // The PDF test leaves its preview open; it is closed here while the window and the scope
        // are still alive.
        if (auto* preview = visibleNamed<PdfPreviewDialog>("pdfPreviewDialog"))
            preview->reject();
        // The section goes first, as its sources hand out references to notifiers that m_summaries
        // owns. The figures go next, before the base class tears down, since they were built on
        // the context's scope.
        m_window.reset();
        m_summaries.clear();
        ScreenTest::TearDown();
    }

    // The period's summary as the books would answer it; held: not read until released.
    FedReportFigure<PeriodBillsSummary>& feed(ReportPeriod period, PeriodBillsSummary summary, bool held = false)
    {
        // Feeding a period again destroys its earlier figure and notifier. Do that before a
        // section shows the period; on an open section, change the figure with answer() or fail()
        // instead. The returned reference lasts until the next feed of that period or TearDown.
        auto& fed = m_summaries[period];
        fed = std::make_unique<FedReportFigure<PeriodBillsSummary>>(context().scope(), summary, held);
        return *fed;
    }
    // The summaries fed and the pages of m_bills, newest first.
    PeriodSalesSources sources()
    {
        return {[this](ReportPeriod p) -> ReportQueryNotifier<PeriodBillsSummary>& {
                    // The lookup makes an empty slot for a period nobody fed, so it is filled with
                    // a summary of no bills before the dereference below.
                    if (!m_summaries[p])
                        feed(p, {});
                    return m_summaries[p]->notifier();
                },
                [this](ReportPeriod p, qint64 offset, int count) -> QCoro::Task<QueryOutcome<QList<InvoiceModel>>> {
                    // Counted so that a test can prove a change on screen caused no new read.
                    ++m_pageReads;
                    // A period's own bills win over m_bills. The count() check comes first because
                    // operator[] alone would insert an empty list and hide m_bills. mid() cuts at
                    // the end of the list, so a stretch longer than the bills answers just those
                    // there are.
                    const QList<InvoiceModel>& bills = m_periodBills.count(p) ? m_periodBills[p] : m_bills;
                    co_return QueryOutcome<QList<InvoiceModel>>{bills.mid(offset, count), {}};
                }};
    }

    // The section alone in a shown window, for the hub's period.
    PeriodSalesRecordsSection& open(ReportPeriod period, const QString& business = QStringLiteral("My Business"), int width = 900, int height = 800)
    {
        m_window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_window.get());
        auto* section = new PeriodSalesRecordsSection(m_window.get());
        // The sources go in before the inputs, so the first read for the period already asks the
        // fed figures.
        section->setSources(sources());
        column->addWidget(section);
        column->addStretch(1);
        ReportHubInputs inputs;
        inputs.period = period;
        // Today's midnight whatever the period, even for weekly or monthly. A test whose bills
        // must fall inside the period dates them today.
        inputs.periodStart = QDateTime(QDate::currentDate(), QTime(0, 0));
        inputs.businessName = business;
        section->setInputs(inputs);
        m_window->resize(width, height);
        m_window->show();
        return *section;
    }
    static QString summaryText(const QWidget& s) { return labelText(&s, "periodSalesSummary"); }
    // A widget counts as shown when it exists and it and its parents are visible, so the window
    // must be shown first. A missing widget and a hidden one both answer false.
    static bool shows(const QWidget& s, const char* name)
    {
        auto* w = namedChild<QWidget>(&s, name);
        return w && w->isVisible();
    }

    // Declared before m_window, so that even without TearDown the window would be destroyed ahead
    // of the notifiers it refers to.
    std::map<ReportPeriod, std::unique_ptr<FedReportFigure<PeriodBillsSummary>>> m_summaries;
    QList<InvoiceModel> m_bills;
    std::map<ReportPeriod, QList<InvoiceModel>> m_periodBills;
    int m_pageReads = 0;
    std::unique_ptr<QWidget> m_window;
};

// Each row changes a fresh paid bill of 1000 and states the texts and the tone the card must show
// for it.
TEST_F(PeriodSalesRecordsTest, ACardWritesItsBillAsTheShopReadsIt)
{
    struct Row {
        const char* what;
        std::function<void(InvoiceModel&)> change;
        std::optional<QString> customer;
        QString title;
        QString items;
        QString amount;
        QString status;
        QColor tone;
    };
    const Row rows[] = {
        {"a paid sale with a fraction and a part unit",
         [](InvoiceModel& b) {
             // The name is trimmed. Quantities print two decimals when there is a fraction (2.50)
             // and none when whole (3), and the line of -1 is left out of the items.
             b.partyName = QStringLiteral("  Khalid ");
             b.totalAmount = rs(1200.50);
             b.items = QList<InvoiceItemModel>{soldLine("Chai", 2.5), soldLine("Sugar", 3), soldLine("Chai", -1)};
         },
         std::nullopt, "INV-1 • Khalid", "Chai ×2.50, Sugar ×3", "Rs. 1200.50", "PAID", kGreen},
        {"a whole net shows no paisas; a blank party and no customer",
         [](InvoiceModel& b) {
             b.partyName = QStringLiteral("   ");
             b.totalAmount = rs(1200);
         },
         std::nullopt, "INV-1 • Walk-in Customer", "Chai ×1", "Rs. 1200", "PAID", kGreen},
        {"no party: the customer's name", [](InvoiceModel& b) { b.customerId = QStringLiteral("c1"); }, QStringLiteral("Ali Raza"),
         "INV-1 • Ali Raza", "Chai ×1", "Rs. 1000", "PAID", kGreen},
        {"an open credit bill is amber", [](InvoiceModel& b) { b.status = InvoiceStatus::unpaid; }, std::nullopt, "INV-1 • Walk-in Customer",
         "Chai ×1", "Rs. 1000", "UNPAID", kAmber},
        {"a part-paid bill is amber", [](InvoiceModel& b) { b.status = InvoiceStatus::partial; }, std::nullopt, "INV-1 • Walk-in Customer",
         "Chai ×1", "Rs. 1000", "PARTIAL", kAmber},
        {"a return bill is red with a minus, whatever sign it was stored with",
         [](InvoiceModel& b) {
             // The net is stored as -200 here and as 200 in the next row, yet both must read "-Rs.
             // 200": the minus comes from the bill being a return, not from the stored sign. The
             // single line is negative, so no items remain to list.
             b.returnedFromInvoiceId = QStringLiteral("id-INV-0");
             b.totalAmount = rs(-200);
             b.items = QList<InvoiceItemModel>{soldLine("Chai", -2)};
         },
         std::nullopt, "INV-1 • Walk-in Customer", "No items listed", "-Rs. 200", "PAID", kRed},
        {"a bill whose status says returned is a return bill",
         [](InvoiceModel& b) {
             b.status = InvoiceStatus::returned;
             b.totalAmount = rs(200);
         },
         std::nullopt, "INV-1 • Walk-in Customer", "Chai ×1", "-Rs. 200", "RETURNED", kRed},
        {"a line without a name is an Item", [](InvoiceModel& b) { b.items = QList<InvoiceItemModel>{soldLine(nullptr, 4)}; }, std::nullopt,
         "INV-1 • Walk-in Customer", "Item ×4", "Rs. 1000", "PAID", kGreen},
    };
    // One card is bound to each row in turn, as a reused card would be, so text or colour left
    // over from the row before would fail the next.
    PeriodSalesBillCard card;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        InvoiceModel bill = saleBill(QStringLiteral("INV-1"), 1000);
        r.change(bill);
        card.bind(bill, r.customer, QStringLiteral("Rs."));
        EXPECT_EQ(card.titleText(), r.title);
        EXPECT_EQ(card.itemsText(), r.items);
        EXPECT_EQ(card.amountText(), r.amount);
        EXPECT_EQ(card.statusText(), r.status);
        EXPECT_EQ(card.toneColour(), r.tone);
    }

    // The book keeps statuses as a closed set read whatever the letter case: "Paid" is paid.
    const std::optional<InvoiceModel> stored = InvoiceModel::fromJson(QJsonObject{{"id", "b9"}, {"invoice_number", "INV-9"}, {"status", "Paid"},
                                                                                  {"total_amount", 500}, {"created_at", "2026-12-21T10:00:00"}});
    // Stops the test when the JSON is refused, as the bill is dereferenced on the next line.
    ASSERT_TRUE(stored);
    card.bind(*stored, std::nullopt, QStringLiteral("Rs."));
    EXPECT_EQ(card.statusText(), "PAID");
    EXPECT_EQ(card.toneColour(), kGreen);
}

// The cashier's name is trimmed, and a blank one counts as none: no trailing bullet is left
// behind. 15:10 is written as 03:10 PM.
TEST_F(PeriodSalesRecordsTest, TheSecondLineNamesTheCashierOnlyWhenTheBillHasOne)
{
    const struct {
        std::optional<QString> cashier;
        QString meta;
    } rows[] = {
        {QStringLiteral(" Sana "), "21 Dec 2026, 03:10 PM • cash • Sana"},
        {QStringLiteral("  "), "21 Dec 2026, 03:10 PM • cash"},
        {std::nullopt, "21 Dec 2026, 03:10 PM • cash"},
    };
    for (const auto& r : rows) {
        InvoiceModel bill = saleBill(QStringLiteral("INV-2"), 300);
        bill.cashierName = r.cashier;
        EXPECT_EQ(period_sales::metaLine(bill), r.meta);
    }
    // A second bill for what the rows above leave out: a morning hour, a day and hour padded with
    // a zero, and a payment method written in two words.
    InvoiceModel banked = saleBill(QStringLiteral("INV-3"), 300);
    banked.paymentMethod = PaymentMethod::bankTransfer;
    banked.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 5));
    EXPECT_EQ(period_sales::metaLine(banked), "05 Jan 2026, 09:05 AM • Bank Transfer");
}

TEST_F(PeriodSalesRecordsTest, TheSummaryCountsEveryBillAndShowsReturnsOnlyWhenThereAreSome)
{
    FedReportFigure<PeriodBillsSummary>& fed = feed(ReportPeriod::daily, summaryOf(2, 1200, 200));
    PeriodSalesRecordsSection& section = open(ReportPeriod::daily);
    struct Row {
        const char* what;
        PeriodBillsSummary summary;
        QString line;
        bool bills;
    };
    // The net is gross less returns: 1000 less 50 reads Rs. 950. The summary groups thousands with
    // commas, unlike the cards, which write 1200 plainly. "1 Bills" is the expected wording; there
    // is no singular form.
    const Row rows[] = {
        {"a paid sale of 1,200 and a return bill of 200", summaryOf(2, 1200, 200), "2 Bills • Net: Rs. 1,000 (Returns: -Rs. 200)", true},
        {"a sale of 950 with a returned line of 50", summaryOf(1, 1000, 50), "1 Bills • Net: Rs. 950 (Returns: -Rs. 50)", true},
        {"sales without returns", summaryOf(3, 45250, 0), "3 Bills • Net: Rs. 45,250", true},
        {"no bills", summaryOf(0, 0, 0), "0 Bills • Net: Rs. 0", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fed.answer(r.summary);
        // The figure is read on the database worker, so the new line comes some time after
        // answer(). The buttons and the list are checked once it is there.
        ASSERT_TRUE(waitUntil([&] { return summaryText(section) == r.line; })) << summaryText(section).toStdString();
        EXPECT_EQ(shows(section, "periodSalesPdf"), r.bills) << "the PDF button comes only with bills";
        EXPECT_EQ(shows(section, "periodSalesEmpty"), !r.bills);
        // The list follows the summary's count: m_bills is empty in this test, so the pages bring
        // no cards, yet the list is shown.
        EXPECT_EQ(shows(section, "periodSalesBillList"), r.bills);
        EXPECT_TRUE(shows(section, "periodSalesCashierReport"));
    }
    EXPECT_EQ(labelText(&section, "periodSalesEmptyText"), "No sales bills recorded for this period yet.");
}

TEST_F(PeriodSalesRecordsTest, BillsNotReadYetShowNoCountAndAFailedReadSaysWhy)
{
    // Held from the start: the first read blocks on the worker, so settle() below cannot let an
    // answer through and the loading look stays put to be checked.
    FedReportFigure<PeriodBillsSummary>& fed = feed(ReportPeriod::monthly, summaryOf(4, 800, 0), true);
    PeriodSalesRecordsSection& section = open(ReportPeriod::monthly);
    settle();
    EXPECT_EQ(summaryText(section), "…");
    EXPECT_FALSE(shows(section, "periodSalesEmpty")) << "no bills is not known yet";
    EXPECT_FALSE(shows(section, "periodSalesPdf"));

    // Opens the gate for good: the waiting read goes on, and later ones, such as the one fail()
    // starts, pass without waiting.
    fed.release();
    ASSERT_TRUE(waitUntil([&] { return summaryText(section) == "4 Bills • Net: Rs. 800"; }));
    fed.fail(QStringLiteral("database disk image is malformed"));
    ASSERT_TRUE(waitUntil([&] { return shows(section, "periodSalesFailure"); }));
    EXPECT_TRUE(labelText(&section, "periodSalesFailure").contains("database disk image is malformed"));
    EXPECT_EQ(summaryText(section), "4 Bills • Net: Rs. 800") << "the last answer stays";
}

TEST_F(PeriodSalesRecordsTest, TheTitleAndTheBillBookFollowThePeriodAndTheBusiness)
{
    // The file name is business and title joined by an underscore, with spaces, dots, slashes and
    // apostrophes each turned into one too. "../Shop/2" gives three underscores for "../", then
    // Shop_2.
    const struct {
        ReportPeriod period;
        QString business;
        QString title;
        QString file;
    } rows[] = {
        {ReportPeriod::daily, "My Business", "Daily Sales Report", "My_Business_Daily_Sales_Report.pdf"},
        {ReportPeriod::weekly, "My Business", "Weekly Sales Report", "My_Business_Weekly_Sales_Report.pdf"},
        {ReportPeriod::monthly, "Ali's Store", "Monthly Sales Report", "Ali_s_Store_Monthly_Sales_Report.pdf"},
        {ReportPeriod::yearly, "../Shop/2", "Yearly Sales Report", "___Shop_2_Yearly_Sales_Report.pdf"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title.toStdString());
        EXPECT_EQ(period_sales::reportTitle(r.period), r.title);
        EXPECT_EQ(period_sales::pdfFileName(r.business, r.title), r.file) << "a name never makes a path";
    }

    // The summary matches the two bills below: 1200 and 300 make 1500. The two are fed apart, so
    // keep them in step by hand.
    feed(ReportPeriod::weekly, summaryOf(2, 1500, 0));
    m_bills = {saleBill(QStringLiteral("INV-52"), 1200), saleBill(QStringLiteral("INV-51"), 300)};
    m_bills[0].partyName = QStringLiteral("Khalid");
    // The book holds the days from the period's start to now: bills of today, whatever day the test runs.
    for (InvoiceModel& bill : m_bills)
        bill.createdAt = QDateTime(QDate::currentDate(), QTime(0, 0));
    PeriodSalesRecordsSection& section = open(ReportPeriod::weekly);
    // The PDF button is hidden until the summary reports bills, so the test waits for it before
    // clicking.
    ASSERT_TRUE(waitUntil([&] { return shows(section, "periodSalesPdf"); }));
    EXPECT_EQ(labelText(&section, "periodSalesTitle"), "Weekly Sales Report — All Records");
    auto* pdf = namedChild<QToolButton>(&section, "periodSalesPdf");
    EXPECT_EQ(pdf->toolTip(), "Print / PDF Weekly Sales Report");
    EXPECT_EQ(namedChild<QToolButton>(&section, "periodSalesCashierReport")->toolTip(), "Cashier Report");

    pdf->click();
    ASSERT_TRUE(waitUntil([] { return visibleNamed<ReportActionSheet>("reportActionSheet") != nullptr; }));
    auto* sheet = visibleNamed<ReportActionSheet>("reportActionSheet");
    EXPECT_EQ(sheet->findChild<QLabel*>("reportSheetTitle")->text(), "Weekly Sales Report");
    // The path to the file: the button opens the action sheet, its download choice opens the
    // preview, and the preview carries the file name and the finished document.
    QTest::mouseClick(sheet->downloadChoice(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleNamed<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    auto* preview = visibleNamed<PdfPreviewDialog>("pdfPreviewDialog");
    EXPECT_EQ(preview->fileName(), "My_Business_Weekly_Sales_Report.pdf");
    // Reads the first page's text back from the PDF. simplified() turns line breaks and runs of
    // spaces into single spaces, so the layout does not matter to the search.
    const QString text = preview->document()->getAllText(0).text().simplified();
    for (const QString& want : {QStringLiteral("Weekly Sales Report"), QStringLiteral("INV-52"), QStringLiteral("INV-51"), QStringLiteral("Khalid")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
}

TEST_F(PeriodSalesRecordsTest, TheCashierButtonOpensTheCashierSalesReport)
{
    // A day without bills: the cashier report must open all the same.
    feed(ReportPeriod::daily, summaryOf(0, 0, 0));
    PeriodSalesRecordsSection& section = open(ReportPeriod::daily);
    namedChild<QToolButton>(&section, "periodSalesCashierReport")->click();
    ASSERT_TRUE(waitUntil([&] {
        auto* sheet = m_window->findChild<CashierSalesReportSheet*>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(m_window->findChild<CashierSalesReportSheet*>()->cashierFilter(), std::nullopt) << "every cashier";
    // Closed here, as TearDown looks after the PDF preview alone.
    m_window->findChild<CashierSalesReportSheet*>()->reject();
}

// A year of bills: a few cards exist, and only the stretch in sight is read.
TEST_F(PeriodSalesRecordsTest, OnlyTheBillsInSightAreBuiltAndRead)
{
    constexpr int kBills = 5000;
    // Declared before the window, as is the reader below, so both outlive the list that calls
    // them.
    QList<std::pair<qint64, int>> reads;
    const PeriodSalesBillList::PageRead read = [&reads](qint64 offset, int count) -> QCoro::Task<QueryOutcome<QList<InvoiceModel>>> {
        reads.append({offset, count});
        QList<InvoiceModel> page;
        // Stops at the last bill: a stretch from row 4990 asking for 50 would answer 10. The row
        // is part of the number, so a card's title tells which row it shows.
        for (qint64 row = offset; row < std::min<qint64>(kBills, offset + count); ++row)
            page.append(saleBill(QStringLiteral("INV-%1").arg(row), 100 + row));
        co_return QueryOutcome<QList<InvoiceModel>>{page, {}};
    };
    QWidget window;
    auto* list = new PeriodSalesBillList(&window);
    // The fixed height bounds how many cards fit, and the limit of 12 below rests on it.
    list->setGeometry(0, 0, 600, 500);
    window.resize(600, 500);
    window.show();
    list->setBills(kBills, read, false);
    ASSERT_TRUE(waitUntil([&] { return !list->shownCards().isEmpty() && list->shownCards().first()->titleText() == "INV-0 • Walk-in Customer"; }));
    EXPECT_LE(list->cardCount(), 12) << "a screenful of cards, not one per bill";
    ASSERT_EQ(reads.size(), 1);
    // The first read asks for a whole stretch from the top, not just for the rows that fit.
    EXPECT_EQ(reads.first(), std::make_pair(qint64(0), PeriodSalesBillList::kStretch));

    list->scrollToRow(3000);
    ASSERT_TRUE(waitUntil([&] {
        for (PeriodSalesBillCard* card : list->shownCards())
            if (card->titleText() == "INV-3000 • Walk-in Customer")
                return true;
        return false;
    }));
    EXPECT_LE(list->cardCount(), 12);
    EXPECT_EQ(reads.size(), 2) << "one more stretch for the rows that came into sight";
    // Together with the next line: row 3000 lies inside the stretch read, wherever that stretch
    // begins. The rows jumped over were not read, as the count of two shows.
    EXPECT_LE(reads.last().first, 3000);
    EXPECT_GT(reads.last().first + reads.last().second, 3000);

    // The books changed: the cards in sight stay until their stretch is read again.
    list->setBills(kBills, read, true);
    // Checked straight after the call, before the event loop runs again, so a list that cleared
    // itself first would be caught.
    EXPECT_FALSE(list->shownCards().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return reads.size() == 3; }));
}

TEST_F(PeriodSalesRecordsTest, ATappedBillOpensItsPreviewWithItsCustomer)
{
    // Saved in the real customer book, because the section looks the name up there by the bill's
    // customerId.
    ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "03001112223"})))
        << customersProvider().lastError().value_or(QString()).toStdString();
    const CustomerModel ali = customersProvider().state().listOrEmpty().first();
    feed(ReportPeriod::daily, summaryOf(2, 1500, 0));
    InvoiceModel credit = saleBill(QStringLiteral("INV-7"), 1200);
    credit.customerId = ali.id;
    credit.status = InvoiceStatus::unpaid;
    InvoiceModel cash = saleBill(QStringLiteral("INV-6"), 300);
    // An id that no customer has. The bill has no party name either, so the card falls back to the
    // walk-in name.
    cash.customerId = QStringLiteral("gone");
    m_bills = {credit, cash};
    PeriodSalesRecordsSection& section = open(ReportPeriod::daily);
    ASSERT_TRUE(waitUntil([&] { return section.list()->shownCards().size() == 2; }));
    const QList<PeriodSalesBillCard*> cards = section.list()->shownCards();
    EXPECT_EQ(cards[0]->titleText(), "INV-7 • Ali Raza");
    EXPECT_EQ(cards[1]->titleText(), "INV-6 • Walk-in Customer") << "a customer no longer on the books";

    QTest::mouseClick(cards[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/bill_preview"; }));
    // The router's top entry holds what the preview was opened with: the bill's id, the name shown
    // on the card, and the customer.
    const QVariantMap extra = routerProvider().stack().last().extra.toMap();
    EXPECT_EQ(extra.value("invoiceId").toString(), credit.id);
    EXPECT_EQ(extra.value("partyName").toString(), "Ali Raza");
    EXPECT_TRUE(extra.contains("party")) << "the customer goes with the bill";
}

TEST_F(PeriodSalesRecordsTest, AnotherPeriodShowsItsOwnBillsAndANewSymbolReadsNothing)
{
    feed(ReportPeriod::daily, summaryOf(1, 300, 0));
    feed(ReportPeriod::monthly, summaryOf(2, 1500, 0));
    // Each period gets its own bills, so a card left over from the other period shows up in the
    // titles.
    m_periodBills[ReportPeriod::daily] = {saleBill(QStringLiteral("INV-9"), 300)};
    m_periodBills[ReportPeriod::monthly] = {saleBill(QStringLiteral("INV-8"), 1200), saleBill(QStringLiteral("INV-2"), 300)};
    PeriodSalesRecordsSection& section = open(ReportPeriod::daily);
    const auto titles = [&section] {
        QStringList out;
        for (PeriodSalesBillCard* card : section.list()->shownCards())
            out << card->titleText();
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList{"INV-9 • Walk-in Customer"}; })) << titles().join(", ").toStdString();

    ReportHubInputs monthly;
    monthly.period = ReportPeriod::monthly;
    // The same section is moved to another period, as the hub does it, rather than a new one
    // opened.
    section.setInputs(monthly);
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList({"INV-8 • Walk-in Customer", "INV-2 • Walk-in Customer"}); }))
        << titles().join(", ").toStdString();
    EXPECT_EQ(labelText(&section, "periodSalesTitle"), "Monthly Sales Report — All Records");
    EXPECT_EQ(summaryText(section), "2 Bills • Net: Rs. 1,500");

    // Taken once the monthly bills are on screen, so that any later rise comes from the symbol
    // alone.
    const int reads = m_pageReads;
    monthly.currencySymbol = QStringLiteral("PKR");
    section.setInputs(monthly);
    // No wait here: the new symbol must reach the cards and the summary within setInputs() itself.
    EXPECT_EQ(section.list()->shownCards().first()->amountText(), "PKR 1200");
    EXPECT_EQ(summaryText(section), "2 Bills • Net: PKR 1,500");
    // Gives an unwanted read the time to start before the counter is compared.
    settle();
    EXPECT_EQ(m_pageReads, reads) << "the bills held are shown in the new currency, not read again";
}

// With the books' own readers: today's bills as the counter saved them, newest first.
TEST_F(PeriodSalesRecordsTest, TodaysBillsComeFromTheBooks)
{
    // Saves a fully paid sale of one Chai line through the invoice notifier and answers the number
    // it was given, or an empty string if none was saved. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const auto sell = [](const char* party, qint64 rupees, double quantity) {
        NewSale sale;
        SaleLine line;
        line.productName = QStringLiteral("Chai");
        line.quantity = quantity;
        line.unitPrice = Money::fromRupees(rupees);
        sale.items = {line};
        sale.totalAmount = sale.subtotal = sale.paidAmount = line.lineTotal();
        sale.partyName = QString::fromUtf8(party);
        EXPECT_TRUE(run(invoicesProvider().createInvoice(sale))) << invoicesProvider().lastError().value_or(QString()).toStdString();
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->invoiceNumber : QString();
    };
    const QString first = sell("Khalid", 150, 2);
    const QString second = sell("Sara", 100, 2.5);

    // Built by hand instead of with open(), which would put the fed sources in place of the books'
    // own readers.
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    auto* section = new PeriodSalesRecordsSection(m_window.get());
    column->addWidget(section);
    ReportHubInputs inputs;
    inputs.periodStart = QDateTime(QDate::currentDate(), QTime(0, 0));
    section->setInputs(inputs);
    m_window->resize(900, 800);
    m_window->show();
    // 150 × 2 is 300 and 100 × 2.5 is 250, together 550.
    ASSERT_TRUE(waitUntil([&] { return summaryText(*section) == "2 Bills • Net: Rs. 550"; })) << summaryText(*section).toStdString();
    ASSERT_TRUE(waitUntil([&] { return section->list()->shownCards().size() == 2; }));
    const QList<PeriodSalesBillCard*> cards = section->list()->shownCards();
    EXPECT_EQ(cards[0]->titleText(), second + " • Sara");
    EXPECT_EQ(cards[0]->itemsText(), "Chai ×2.50");
    EXPECT_EQ(cards[0]->amountText(), "Rs. 250");
    EXPECT_EQ(cards[1]->titleText(), first + " • Khalid");

    // A sale saved while the hub is open comes in on top.
    const QString third = sell("Bilal", 75, 1);
    // The summary and the cards are waited for together, as one may be up to date before the
    // other: 550 and 75 make 625. The check for an empty list comes before first(), which needs at
    // least one card.
    ASSERT_TRUE(waitUntil([&] {
        return summaryText(*section) == "3 Bills • Net: Rs. 625" && !section->list()->shownCards().isEmpty() &&
               section->list()->shownCards().first()->titleText() == third + " • Bilal";
    })) << summaryText(*section).toStdString();
}

} // namespace
} // namespace tv::period_sales_records_test
