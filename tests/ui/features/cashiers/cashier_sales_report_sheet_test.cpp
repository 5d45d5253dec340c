// The cashier sales report sheet: which cashiers its filter shows, its totals line, its
// selectors, what a bill's row says (one minus sign), the list that folds a cashier and opens a
// bill, the empty sheet of a device's filter, and no way into the roster on a cashier device.
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/services/preferences.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "features/cashiers/widgets/cashier_hub_card.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"
#include "features/cashiers/widgets/cashier_sales_sheet_rows.h"
#include "core/utils/app_fonts.h"
#include "core/routing/router_provider.h"
#include "support/held_pool.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThreadPool>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// The net is in whole rupees. Fields such as the returns, slots and invoices stay at their
// defaults, and a test fills in those it needs.
CashierSalesSummary summary(const char* name, qint64 net = 100, int bills = 1)
{
    CashierSalesSummary s;
    s.cashierName = QString::fromUtf8(name);
    s.netSales = rs(net);
    s.billCount = bills;
    return s;
}

QStringList names(const QList<CashierSalesSummary>& summaries)
{
    QStringList out;
    for (const CashierSalesSummary& s : summaries)
        out << s.cashierName;
    return out;
}

// The name doubles as the id, so two entries of one roster need different names to have different
// ids. Times are given in the 24-hour form, and the expected labels show them on a 12-hour clock.
CashierAllocationModel entry(const char* name, const char* slot, const char* start, const char* end)
{
    CashierAllocationModel a;
    a.id = QString::fromUtf8(name);
    a.cashierName = QString::fromUtf8(name);
    a.counterName = QStringLiteral("Counter 1");
    a.slotName = QString::fromUtf8(slot);
    a.startTime = QString::fromUtf8(start);
    a.endTime = QString::fromUtf8(end);
    return a;
}

// The number serves as both id and invoice number, and the creation time is fixed at 5 March 2025,
// 14:05:09, so that texts with a date can be compared literally. The net is taken as given and is
// not worked out from the lines, so a caller has to keep the two in step.
CashierBillRef bill(const char* number, Money net, std::vector<CashierBillLine> lines, const char* status = "paid", bool isReturn = false)
{
    auto b = std::make_shared<CashierBill>();
    b->id = QString::fromUtf8(number);
    b->invoiceNumber = QString::fromUtf8(number);
    b->effectiveNetTotal = net;
    b->status = QString::fromUtf8(status);
    b->paymentMethod = QStringLiteral("cash");
    b->createdAt = QDateTime(QDate(2025, 3, 5), QTime(14, 5, 9));
    b->lines = std::move(lines);
    if (isReturn)
        b->returnedFromInvoiceId = QString();
    return b;
}

class CashierSalesReportSheetTest : public ScreenTest {
protected:
    // The sheet lives under the host widget, so dropping the host here takes a sheet that is still
    // open with it, before the base fixture takes down what the sheet may be using.
    void TearDown() override
    {
        host.reset();
        ScreenTest::TearDown();
    }
    // Starts showing the sheet without waiting for that call to end, so the test can work on the
    // open sheet. It returns null when no sheet came up, which callers must check. Each call
    // replaces the host, and with it the sheet of an earlier call.
    CashierSalesReportSheet* open(std::optional<QString> filter, int width = 1366, int height = 768)
    {
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        host->show();
        settle();
        startDetached(showCashierSalesReportSheet(host.get(), std::move(filter)));
        settle();
        return host->findChild<CashierSalesReportSheet*>();
    }
    std::unique_ptr<QWidget> host;
};

// A cashier is shown when the lower-cased name contains the lower-cased filter or the filter
// contains the name. "Desk AB 2" contains both "desk a" and "desk ab", so both are shown, and
// "Desk C" is not. A filter that is absent or made of blanks shows all of them.
TEST_F(CashierSalesReportSheetTest, TheCashierFilterShowsNamesThatContainOneAnother)
{
    const QList<CashierSalesSummary> all{summary("Desk A", 300), summary("Desk AB", 200), summary("Desk C", 100),
                                         summary("Owner / Main Counter", 50)};
    const struct {
        std::optional<QString> filter;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("desk a"), {"Desk A", "Desk AB"}},
        {QStringLiteral("Desk AB 2"), {"Desk A", "Desk AB"}},
        {QStringLiteral("owner"), {"Owner / Main Counter"}},
        {QStringLiteral("Linked Device"), {}},
        {QStringLiteral("   "), {"Desk A", "Desk AB", "Desk C", "Owner / Main Counter"}},
        {std::nullopt, {"Desk A", "Desk AB", "Desk C", "Owner / Main Counter"}},
        // Lower-cased, not trimmed: the filter with its blank still contains the name.
        {QStringLiteral("desk c "), {"Desk C"}},
        {QStringLiteral(" desk"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(shownCashierSummaries(all, c.filter)), c.shown) << c.filter.value_or("<none>").toStdString();
}

// The totals are plain sums over the summaries: 10 + 2 = 12 bills and 15000 + 400 = 15400 rupees.
// The returns are held as a positive amount and receive their minus in the text.
TEST_F(CashierSalesReportSheetTest, TheTotalsLineAndTheTitle)
{
    CashierSalesSummary a = summary("Sana", 15000, 10);
    a.returnsTotal = rs(300);
    CashierSalesSummary b = summary("Bilal", 400, 2);
    EXPECT_EQ(cashierSheetTotalsLine(cashierSheetTotals({a, b}), QStringLiteral("Rs.")), "12 Bills • Returns: -Rs. 300 • Net: Rs. 15400");
    EXPECT_EQ(cashierSheetTotalsLine(cashierSheetTotals({}), QStringLiteral("Rs.")), "0 Bills • Net: Rs. 0") << "no returns part at zero";
    CashierSalesSummary paisa = summary("Sana", 0, 1);
    // Minus 40 paisas is less than a rupee in size, so the text keeps the paisas, where rounding
    // to whole rupees would have shown zero.
    paisa.netSales = Money::fromPaisas(-40);
    EXPECT_EQ(cashierSheetTotalsLine(cashierSheetTotals({paisa}), QStringLiteral("Rs.")), "1 Bills • Net: -Rs. 0.40")
        << "a net under a rupee is not shown as nothing";
    EXPECT_EQ(cashierSheetTitle(std::nullopt), "Cashiers & Time Slots — Full Sales Report");
    EXPECT_EQ(cashierSheetTitle(QStringLiteral("Counter 2")), "Counter 2 — Full Sales & Product Report");
}

// The cashier selector lists the names with sales in the order of the summaries and then adds
// roster names not yet listed, so Bilal, who is in both, appears once.
TEST_F(CashierSalesReportSheetTest, SelectorsListSummariesThenRosterAndSortedSlots)
{
    const QList<CashierAllocationModel> roster{entry("Sana", "Morning", "08:00", "16:00"), entry("Bilal", "Night", "22:00", "06:00")};
    const QList<CashierSalesSummary> two{summary("Bilal", 500), summary("Owner / Main Counter", 100)};
    EXPECT_EQ(cashierSelectorNames(two, roster), (QStringList{"Bilal", "Owner / Main Counter", "Sana"}));
    EXPECT_TRUE(cashierSelectorShown({}, roster)) << "no sales yet: the roster's names";
    EXPECT_FALSE(cashierSelectorShown({summary("Sana")}, {})) << "one cashier and no roster: nothing to choose";
    EXPECT_TRUE(cashierSelectorShown(two, {}));
    // The roster's slots and the bills' slots are merged, sorted and freed of duplicates. The
    // morning slot comes from both sides and is listed once, which works because the roster's
    // 08:00 and 16:00 are written in the same form as the bills' label.
    EXPECT_EQ(cashierSlotOptions(roster, {QStringLiteral("Unscheduled / General"), QStringLiteral("Morning (08:00 AM - 04:00 PM)")}),
              (QStringList{"Morning (08:00 AM - 04:00 PM)", "Night (10:00 PM - 06:00 AM)", "Unscheduled / General"}));
    CashierSalesSummary withSlots = summary("Sana");
    withSlots.timeSlots = {{QStringLiteral("Evening"), 2, rs(10)}, {QStringLiteral("Morning"), 1, rs(5)}};
    // These slots hold no sales, just returns, and still have to be offered: "Night" appears
    // nowhere else, and leaving it out would make its returns impossible to filter for.
    CashierSalesSummary returnsOnly = summary("Bilal");
    returnsOnly.timeSlots = {{QStringLiteral("Evening"), 0, rs(-5)}, {QStringLiteral("Night"), 0, rs(-5)}};
    EXPECT_EQ(cashierBillSlotLabels({withSlots, returnsOnly}), (QStringList{"Evening", "Morning", "Night"}));
    // The roster entry is found without regard to case, and a name that is not on the roster gives
    // an empty line.
    EXPECT_EQ(cashierAllocatedLine(QStringLiteral("sana"), roster), "Allocated: Counter 1 · Morning (08:00 AM - 04:00 PM)");
    EXPECT_EQ(cashierAllocatedLine(QStringLiteral("Zain"), roster), "");
}

// Each case goes through cashierBillRowText, the function that also supplies the texts compared
// with the list's rows in a later test, so the wording can be checked here without a widget.
TEST_F(CashierSalesReportSheetTest, ABillsRowSaysWhatCameBackWithOneMinusSign)
{
    const QHash<QString, QString> customers{{QStringLiteral("c1"), QStringLiteral("محمد علی")}};
    const QColor red(0xEF, 0x44, 0x44), green(0x10, 0xB9, 0x81), amber(0xF5, 0x9E, 0x0B);
    // Four at 250 make 1000 sold, and the line of -2 at 100 makes 200 returned, which leaves the
    // net of 800. The returned line has no total of its own, so the 200 in the expected text
    // follows from quantity times price.
    CashierBillRef partial = bill("INV-7", rs(800), {{QStringLiteral("Sugar"), 4, rs(250), rs(1000)}, {QStringLiteral("Tea"), -2, rs(100), {}}});
    // The net is negative already. Putting a minus in front of it unchanged would give "-Rs.
    // -500", so the text has to be made from the absolute amount.
    CashierBillRef returned = bill("RET-2", rs(-500), {}, "returned", true);
    // The status differs from "paid" in its first letter. The label is upper-cased and reads
    // "PAID" either way, but the colour depends on the exact spelling and stays amber. The line
    // has no product name, which tests the "Item" fallback further down.
    CashierBillRef upperPaid = bill("INV-8", rs(120), {{QString(), 1, rs(120), rs(120)}}, "Paid");
    // A copy, so that the changed status and the customer do not show up in upperPaid, which has a
    // case of its own.
    auto named = std::make_shared<CashierBill>(*upperPaid);
    named->status = QStringLiteral("paid");
    named->customerId = QStringLiteral("c1");
    const struct {
        const char* what;
        CashierBillRef bill;
        QString amount;
        // The expected quantity is built with formatCashierQuantity, so the test follows the app's
        // way of writing quantities and does not fix it a second time.
        QString status;
        QColor colour;
        QString returnedLine;
        bool returnedStyle;
    } cases[] = {
        {"a sale with returned lines", partial, "Rs. 800", "NET • PARTIAL RETURN", red, "Returned -Rs. 200 (Tea ×" + formatCashierQuantity(2) + ")", true},
        {"a return bill stored negative", returned, "-Rs. 500", "RETURNED", red, "", true},
        {"only the exact \"paid\" is green", upperPaid, "Rs. 120", "PAID", amber, "", false},
        {"paid", named, "Rs. 120", "PAID", green, "", false},
    };
    for (const auto& c : cases) {
        const CashierBillRowText t = cashierBillRowText(*c.bill, QStringLiteral("Morning"), customers, QStringLiteral("Rs."));
        EXPECT_EQ(t.amount, c.amount) << c.what;
        EXPECT_EQ(t.status, c.status) << c.what;
        EXPECT_EQ(t.statusColour, c.colour) << c.what;
        EXPECT_EQ(t.returned, c.returnedLine) << c.what;
        EXPECT_EQ(t.returnedStyle, c.returnedStyle) << c.what;
        EXPECT_FALSE(t.amount.contains(QStringLiteral("-Rs. -"))) << c.what;
    }
    // The fallbacks of a row: a bill without lines says so, a known customer id is replaced by its
    // name, no customer becomes a walk-in one, and a nameless line is called an item.
    EXPECT_TRUE(cashierBillRowText(*returned, {}, customers, QStringLiteral("Rs.")).items == "No items recorded");
    EXPECT_TRUE(cashierBillRowText(*named, {}, customers, QStringLiteral("Rs.")).line1.startsWith("INV-8 • محمد علی • cash"));
    EXPECT_TRUE(cashierBillRowText(*upperPaid, {}, customers, QStringLiteral("Rs.")).line1.contains(" • Walk-in Customer • "));
    EXPECT_TRUE(cashierBillRowText(*upperPaid, {}, customers, QStringLiteral("Rs.")).items.startsWith("Item ×"));
    EXPECT_EQ(cashierBillRowText(*partial, QStringLiteral("Night"), customers, QStringLiteral("Rs.")).line2, "05 Mar 25, 02:05:09 PM • Slot: Night");
}

// The sub line starts with the subtotal and names just the parts that are not zero, so a plain
// bill has none at all.
TEST_F(CashierSalesReportSheetTest, TheSubLineShowsWhatWasTakenOffAndAdded)
{
    const struct {
        const char* what;
        qint64 discount, tax, charges;
        QString sub;
    } cases[] = {
        {"nothing taken off or added", 0, 0, 0, ""},
        {"a discount alone", 50, 0, 0, "Sub Rs. 1000 • Disc -Rs. 50"},
        {"tax alone", 0, 20, 0, "Sub Rs. 1000 • Tax +Rs. 20"},
        {"charges alone", 0, 0, 10, "Sub Rs. 1000 • Chg +Rs. 10"},
        {"all three", 50, 20, 10, "Sub Rs. 1000 • Disc -Rs. 50 • Tax +Rs. 20 • Chg +Rs. 10"},
    };
    for (const auto& c : cases) {
        // The net follows from the parts: with all three, 1000 - 50 + 20 + 10 = 980. The bill is
        // copied into a fresh object because the fields below have to be written.
        auto b = std::make_shared<CashierBill>(*bill("INV-9", rs(1000 - c.discount + c.tax + c.charges), {{QStringLiteral("Sugar"), 4, rs(250), rs(1000)}}));
        b->discount = rs(c.discount);
        b->taxAmount = rs(c.tax);
        b->otherCharges = rs(c.charges);
        // The plain bill keeps a zero subtotal, while the others carry the 1000 their line adds up
        // to.
        b->computedSubtotal = c.sub.isEmpty() ? Money{} : rs(1000);
        EXPECT_EQ(cashierBillRowText(*b, QStringLiteral("Morning"), {}, QStringLiteral("Rs.")).sub, c.sub) << c.what;
        CashierSalesSummary s = summary("Sana");
        s.invoices = {b};
        CashierSalesSheetList list;
        list.setContent({{s}, {}, {}, QStringLiteral("Rs.")});
        // Row 0 is the cashier's heading, so row 1 is the bill. For the plain bill the search is
        // for an empty text, and finding one would mean that the list reserves a blank sub line.
        EXPECT_EQ(list.rowTexts(1).contains(c.sub), !c.sub.isEmpty()) << c.what;
    }
}

// Row heights are compared with each other and not with fixed numbers, since fonts differ between
// machines. The one-item bill is the yardstick, and what a taller row has beyond it must come from
// its items.
TEST_F(CashierSalesReportSheetTest, ABillsItemsTakeUpToThreeLinesAndUrduLinesTheirHeight)
{
    const auto items = [](int count, const char* name) {
        std::vector<CashierBillLine> lines;
        // Each item gets its index as a suffix, so the names within a bill are distinct and cannot
        // be taken for one product.
        for (int i = 0; i < count; ++i)
            lines.push_back({QString::fromUtf8(name) + QString::number(i), 1, rs(100), rs(100)});
        return lines;
    };
    CashierSalesSummary s = summary("Sana");
    s.invoices = {bill("INV-1", rs(100), items(1, "Tea ")), bill("INV-2", rs(200), items(2, "Basmati Rice Super Kernel 5kg ")),
                  bill("INV-3", rs(4000), items(60, "Basmati Rice 5kg ")), bill("INV-4", rs(100), items(1, "چائے "))};
    CashierSalesSheetList list;
    list.resize(600, 800);
    list.show();
    list.setContent({{s}, {}, {}, QStringLiteral("Rs.")});
    // One heading and four bills. With no time slots in the summary there is no row of slot pills,
    // so bill n sits at row n.
    ASSERT_EQ(list.rows().size(), 5u);
    QFont small = list.font();
    // Repeats the size the list uses for its item lines, one point below its own font and no less
    // than 6. If the list changes that size, this has to change with it, or the line height below
    // is wrong.
    small.setPointSizeF(std::max<qreal>(6, small.pointSizeF() - 1));
    const int line = QFontMetrics(small).height();
    const int one = list.rowRect(1).height();
    EXPECT_EQ(list.rowRect(2).height() - one, line) << "two long items wrap onto a second line";
    EXPECT_EQ(list.rowRect(3).height() - one, 2 * line) << "sixty items stop at three lines";
    EXPECT_TRUE(list.rowTexts(3).contains(cashierBillRowText(*s.invoices[2], {}, {}, QStringLiteral("Rs.")).items)) << "the whole list kept for reading";
    QFont nastaliq = small;
    nastaliq.setFamilies({urduNastaliqFamily()});
    // The row must grow by at least the difference between the two faces. A line given the height
    // of the Latin font would cut off the taller Urdu letters.
    EXPECT_GE(list.rowRect(4).height() - one, QFontMetrics(nastaliq).height() - line) << "an Urdu item's line stands as tall as its face";
    // A phone's width wraps what a desktop shows on one line.
    list.resize(330, 800);
    // The bound comes from the wide layout: there this row took one line more than the yardstick,
    // and at 330 pixels it has to take more than that.
    EXPECT_GT(list.rowRect(2).height(), one + line);
}

// The left edge of each character of a text laid out right to left, as an Urdu window lays it.
std::vector<qreal> drawnLefts(const QString& text)
{
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text stays on one line; a wrapped line would restart the positions and
    // make the left edges impossible to compare.
    line.setLineWidth(4000);
    layout.endLayout();
    // A character that draws no glyph keeps this huge value. Callers therefore have to leave such
    // characters, blanks for instance, out of their comparison.
    std::vector<qreal> lefts(size_t(text.size()), 1e9);
    for (int i = 0; i < text.size(); ++i)
        for (const QGlyphRun& run : layout.glyphRuns(i, 1))
            lefts[size_t(i)] = std::min(lefts[size_t(i)], run.boundingRect().left());
    return lefts;
}

TEST_F(CashierSalesReportSheetTest, InUrduEachAmountDateAndPercentReadsInItsOwnOrder)
{
    // Set before any text is built, because the row, the totals line and the card produce their
    // texts at the calls below.
    chooseLanguage(QStringLiteral("ur"));
    auto b = std::make_shared<CashierBill>(*bill("INV-9", rs(880), {{QStringLiteral("Sugar"), 4, rs(250), rs(1000)}, {QStringLiteral("Tea"), -2, rs(100), {}}}));
    b->discount = rs(50);
    b->taxAmount = rs(20);
    b->computedSubtotal = rs(1000);
    // The seconds are left at zero, and 19:05 has to come out as "07:05:00 PM".
    b->createdAt = QDateTime(QDate(2026, 12, 20), QTime(19, 5));
    const CashierBillRowText row = cashierBillRowText(*b, QStringLiteral("Morning"), {}, QStringLiteral("Rs."));
    CashierSheetTotals totals;
    totals.bills = 5;
    totals.returns = rs(650);
    totals.net = rs(6420);
    CashierHubCard card;
    card.show(CashierHubCardView{.name = QStringLiteral("Sara"), .netText = QStringLiteral("Rs. 0"), .bills = 0, .share = 0.25});
    // Each piece, as written left to right, must be drawn left to right: its characters' left
    // edges rise through it.
    const struct {
        const char* what;
        QString text;
        QString piece;
    } cases[] = {
        {"the discount", row.sub, QStringLiteral("-Rs. 50")},
        {"the tax", row.sub, QStringLiteral("+Rs. 20")},
        {"the subtotal", row.sub, QStringLiteral("Rs. 1000")},
        {"what came back", row.returned, QStringLiteral("-Rs. 200")},
        {"the bill's date", row.line2, QStringLiteral("20 Dec 26, 07:05:00 PM")},
        {"the returns of the sheet", cashierSheetTotalsLine(totals, QStringLiteral("Rs.")), QStringLiteral("-Rs. 650")},
        {"the card's share", card.shareLabel()->text(), QStringLiteral("25%")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The search also requires the piece to be unbroken: a direction mark may stand around an
        // amount, but one inside it would make this fail.
        const qsizetype at = c.text.indexOf(c.piece);
        ASSERT_GE(at, 0) << c.text.toStdString();
        const std::vector<qreal> lefts = drawnLefts(c.text);
        for (qsizetype i = at + 1; i < at + c.piece.size(); ++i)
            if (!c.piece[i - at].isSpace() && !c.piece[i - at - 1].isSpace())
                EXPECT_LT(lefts[size_t(i - 1)], lefts[size_t(i)]) << c.text.toStdString() << " at " << (i - at);
    }
    // Puts English back, since the other tests of this file compare English texts.
    chooseLanguage(QStringLiteral("en"));
}

// The sale times run from 17:00 down to 12:00, newest first. Four of the six are written out, and
// 6 - 4 = 2 are left for the "+2 more".
TEST_F(CashierSalesReportSheetTest, AProductSoldAtSixTimesShowsTheFourNewestAndTheRest)
{
    CashierProductSale p{QStringLiteral("Milk"), 6, rs(1200), {}, {}};
    for (int h = 17; h >= 12; --h)
        p.soldAt << QDateTime(QDate(2025, 3, 5), QTime(h, 0));
    const CashierProductRowText t = cashierProductRowText(p, QStringLiteral("Rs."));
    EXPECT_EQ(t.soldAt, "Sold at: 05:00 PM, 04:00 PM, 03:00 PM, 02:00 PM +2 more");
    EXPECT_EQ(t.amount, "Rs. 1200");
}

TEST_F(CashierSalesReportSheetTest, TheListFoldsACashierAndChoosesABill)
{
    CashierSalesSummary sana = summary("Sana", 900, 2);
    sana.invoices = {bill("INV-2", rs(500), {}), bill("INV-1", rs(400), {})};
    sana.timeSlots = {{QStringLiteral("Morning"), 2, rs(900)}};
    CashierSalesSummary bilal = summary("Bilal", 300);
    bilal.invoices = {bill("INV-3", rs(300), {})};
    CashierSalesSheetList list;
    list.resize(600, 800);
    list.show();
    // Kept in a variable so that its data pointer can be compared with the list's at the end of
    // the test.
    const QList<CashierSalesSummary> shown{sana, bilal};
    list.setContent({shown, {}, {}, QStringLiteral("Rs.")});
    // Reads the kinds afresh at each call, because a tap on a heading rebuilds the rows.
    const auto kinds = [&list] {
        QList<CashierSheetRowKind> out;
        for (const CashierSheetRow& r : list.rows())
            out << r.kind;
        return out;
    };
    using K = CashierSheetRowKind;
    // Sana has time slots and so gets a row of pills, which Bilal lacks. The gap stands between
    // two cashiers and does not follow the last one.
    EXPECT_EQ(kinds(), (QList<K>{K::head, K::slotPills, K::bill, K::bill, K::gap, K::head, K::bill}));
    EXPECT_EQ(list.rowTexts(0).first(), "Sana");
    EXPECT_TRUE(list.rowTexts(0).contains("2 Bills"));
    EXPECT_TRUE(list.rowTexts(1).contains("Morning: 2 bills (Rs. 900)"));

    QSignalSpy chosen(&list, &CashierSalesSheetList::billChosen);
    // The list is not scrolled here, so a row's rectangle can be used as a position in the
    // viewport. Row 3 is Sana's second bill, after the heading, the pills and INV-2.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(3).center());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().value<CashierBillRef>()->invoiceNumber, "INV-1");

    // A tap on a heading folds that cashier: the pills and both bills go, the heading and the gap
    // stay, and Bilal's bill moves up from row 6 to row 3.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(0).center());
    EXPECT_TRUE(list.isCollapsed("Sana"));
    EXPECT_EQ(kinds(), (QList<K>{K::head, K::gap, K::head, K::bill}));
    EXPECT_EQ(list.rowTexts(3).first(), "INV-3 • Walk-in Customer • cash");
    // QList shares its data until someone writes to it. Equal pointers show that neither the
    // setting nor the taps made a copy, which would be costly with years of bills.
    EXPECT_EQ(list.content().shown.constData(), shown.constData()) << "taps read the sheet's summaries without copying them";
}

TEST_F(CashierSalesReportSheetTest, YearsOfBillsAreLookedThroughAwayAndALaterContentWins)
{
    // Years of bills, every other one with a returned line.
    CashierSalesSummary years = summary("Sana", 1, 30'000);
    const CashierBillRef withReturn = bill("INV-1", rs(10), {{QStringLiteral("Tea"), 2, rs(10), rs(20)}, {QStringLiteral("Tea"), -1, rs(10), {}}});
    const CashierBillRef plain = bill("INV-2", rs(20), {{QStringLiteral("Tea"), 2, rs(10), rs(20)}});
    // Adds the same two bills 15,000 times. The entries are shared pointers, so 30,000 rows need
    // just two bill objects in memory, and the rows alternate between one with a returned line and
    // one without.
    for (int i = 0; i < 15'000; ++i)
        years.invoices.insert(years.invoices.end(), {withReturn, plain});
    CashierSalesSummary today = summary("Bilal", 300);
    today.invoices = {bill("INV-3", rs(300), {})};
    CashierSalesSheetList list;
    list.resize(600, 800);
    list.show();
    // A small content is there as soon as setContent returns, with no wait, which is why the rows
    // can be checked on the next line.
    list.setContent({{today}, {}, {}, QStringLiteral("Rs.")});
    ASSERT_EQ(list.rows().size(), 2u);
    // Created after the first content, so the single signal awaited below belongs to the years.
    QSignalSpy shown(&list, &CashierSalesSheetList::contentShown);
    {
        // Holds the list's worker until the end of this block, so the answer cannot arrive between
        // setContent and the checks, however fast the machine is.
        test::HeldPool worker(CashierSalesSheetList::workerPool());
        list.setContent({{years}, {}, {}, QStringLiteral("Rs.")});
        settle();
        EXPECT_EQ(list.rows().size(), 2u) << "what it showed stays until the worker answers";
        EXPECT_EQ(list.rowTexts(0).first(), "Bilal");
    }
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    // One heading and 30,000 bills, with no gap after the last cashier.
    ASSERT_EQ(list.rows().size(), 30'001u);
    EXPECT_GT(list.rowRect(1).height(), list.rowRect(2).height()) << "the returned line counted where there is one";
    // Rows 1 and 3 are both bills with a returned line, so the heights alternate along with the
    // bills.
    EXPECT_EQ(list.rowRect(3).height(), list.rowRect(1).height());
    EXPECT_TRUE(list.rowTexts(1).contains("Returned -Rs. 10 (Tea ×" + formatCashierQuantity(1) + ")"));
    EXPECT_EQ(list.rowTexts(2).size(), 5) << "no returned line on a bill without one";

    // A period chosen while the years are still looked through: the older answer is dropped.
    {
        test::HeldPool worker(CashierSalesSheetList::workerPool());
        list.setContent({{years}, {}, {}, QStringLiteral("Rs.")});
        // The small content replaces the years at once, even with the worker held, and from here
        // on the answer still to come for the years is out of date.
        list.setContent({{today}, {}, {}, QStringLiteral("Rs.")});
        EXPECT_EQ(list.rows().size(), 2u);
    }
    // Waiting for the pool ensures that the outdated work has run, and settling lets its result
    // reach the list. Without both, the checks below could pass before the late answer had a
    // chance to do harm.
    CashierSalesSheetList::workerPool()->waitForDone();
    settle();
    EXPECT_EQ(list.rows().size(), 2u) << "the years' answer came late and was dropped";
    EXPECT_EQ(list.rowTexts(0).first(), "Bilal");
}

// Freeing years of bills takes time, so a list that closes hands its last references to the
// worker. A weak pointer watches one bill without keeping it alive.
TEST_F(CashierSalesReportSheetTest, TheListsLastBillsAreLetGoOnItsWorker)
{
    std::weak_ptr<const CashierBill> left;
    {
        CashierSalesSummary s = summary("Sana");
        s.invoices = {bill("INV-1", rs(100), {})};
        left = s.invoices.front();
        auto list = std::make_unique<CashierSalesSheetList>();
        list->setContent({{s}, {}, {}, QStringLiteral("Rs.")});
        // Drops the test's own reference, so that the list is the one holder left and the bill's
        // end depends on the list alone.
        s = {};
        // The worker has to be held before the list is destroyed; otherwise it might free the bill
        // before the check that the bill is still there.
        test::HeldPool worker(CashierSalesSheetList::workerPool());
        list.reset();
        EXPECT_FALSE(left.expired()) << "the closing list did not free the bills here";
    }
    // The hold has ended with the block above, so the worker can now run the release, and once the
    // pool is idle the bill must be gone.
    CashierSalesSheetList::workerPool()->waitForDone();
    EXPECT_TRUE(left.expired());
}

TEST_F(CashierSalesReportSheetTest, ADevicesFilterWithNoSalesShowsTheEmptySheet)
{
    CashierSalesReportSheet* sheet = open(QStringLiteral("Counter 7"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(labelText(sheet, "cashierSheetTitle"), "Counter 7 — Full Sales & Product Report");
    EXPECT_EQ(labelText(sheet, "cashierSheetTotals"), "0 Bills • Net: Rs. 0");
    EXPECT_TRUE(namedChild(sheet, "cashierSheetEmpty")->isVisible());
    EXPECT_EQ(labelText(sheet, "cashierSheetEmptyText"), "No sales recorded for this period / filter yet.");
    EXPECT_FALSE(namedChild(sheet, "cashierSheetPdf")->isVisible()) << "nothing to print";
    EXPECT_EQ(sheet->rangeKey(), "today") << "a filtered opening shows the day";
    auto* clear = namedChild<KitButton>(sheet, "cashierSheetClear");
    ASSERT_TRUE(clear->isVisible());
    // Moves the period away from the "today" the sheet opened with, so that a clearing which reset
    // the period would be noticed below.
    sheet->setRange(QStringLiteral("all"));
    clear->click();
    settle();
    EXPECT_FALSE(sheet->cashierFilter());
    EXPECT_EQ(sheet->rangeKey(), "all") << "clearing keeps the period";
    EXPECT_EQ(labelText(sheet, "cashierSheetTitle"), "Cashiers & Time Slots — Full Sales Report");
    EXPECT_FALSE(clear->isVisible());
    // Settling after the click matters, because the sheet is expected to be deleted and not just
    // hidden.
    namedChild<QToolButton>(sheet, "cashierSheetClose")->click();
    settle();
    EXPECT_FALSE(host->findChild<CashierSalesReportSheet*>()) << "closed and gone";
}

// The way in is shown on the owner's own device and hidden on a linked one. The third case carries
// the owner's role on a linked device and is still refused, so the role by itself does not open
// the roster.
TEST_F(CashierSalesReportSheetTest, OnlyTheOwnersOwnDeviceGetsAWayIntoTheRoster)
{
    CashierSalesReportSheet* sheet = open(std::nullopt);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(namedChild(sheet, "cashierSheetAllocate")->isVisible()) << "the owner's own device";
    sheet->reject();
    settle();
    const struct {
        const char* device;
        const char* role;
        int level;
    } cases[] = {{"a cashier's counter", "cashier", 5}, {"a manager's linked device", "manager", 4}, {"an owner's row on a linked device", "owner", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The role is put in both places that hold it, the stored preferences, which are then
        // loaded again, and the live session, so the two do not contradict each other.
        context().preferences().setValue("cached_is_sub_device", true);
        context().preferences().setValue("cached_device_role", QString::fromLatin1(c.role));
        run(DeviceSessionService::preloadCachedRole());
        DeviceSessionService::instance().setSession({{"role", c.role}, {"permission_level", c.level}, {"device_name", "Counter 2"}, {"is_active", true}});
        ASSERT_TRUE(DeviceSessionService::instance().isLinkedDevice());
        sheet = open(std::nullopt);
        ASSERT_TRUE(sheet);
        // Asks whether the button itself is hidden inside the sheet. isVisible would also be false
        // if the window around it were not showing, and would prove less.
        EXPECT_FALSE(namedChild(sheet, "cashierSheetAllocate")->isVisibleTo(sheet));
        sheet->reject();
        settle();
    }
}

// A shop's day on the local file: three cashiers, an Urdu name among them, a sale with a
// returned line and a return bill.
class CashierSalesSheetShopTest : public CashierSalesReportSheetTest {
protected:
    static inline const QString kShop = QStringLiteral("f0000000-0000-4000-8000-0000000000e8");
    // The order matters: the shop is made active first, then the bills and their lines are stored
    // under it, and the roster is written to the preferences before the notifier loads it.
    void SetUp() override
    {
        CashierSalesReportSheetTest::SetUp();
        run(BusinessService::instance().setActiveBusinessId(kShop));
        billAt("INV-101", 9, 1250, "Sana Baig", "Morning Shift (08:00 AM - 04:00 PM)", {{"party_name", "محمد علی"}});
        line("INV-101", "Basmati Rice 5kg", 1, 1100, 1100);
        line("INV-101", "Tapal Danedar 190g", 1, 150, 150);
        billAt("INV-102", 11, 700, "Sana Baig", "Morning Shift (08:00 AM - 04:00 PM)", {{"payment_method", "Bank Transfer"}});
        // Three sold at 300 make 900 and one returned at 200 takes off 200, which gives the bill's
        // stored total of 700.
        line("INV-102", "Olpers Milk 1L", 3, 300, 900);
        line("INV-102", "Olpers Milk 1L", -1, 200, -200);
        // A return bill is stored with a negative total and names the sale it came from. No lines
        // are stored for it.
        billAt("RET-103", 12, -450, "Sana Baig", "Morning Shift (08:00 AM - 04:00 PM)",
               {{"returned_from_invoice_id", "INV-090"}, {"status", "returned"}});
        billAt("INV-104", 17, 2380, "عائشہ خان", "Evening Shift (04:00 PM - 12:00 AM)", {{"payment_method", "credit"}, {"status", "unpaid"}});
        line("INV-104", "Dalda Cooking Oil 5L", 1, 2380, 2380);
        // Stored as "Owner" and without a slot. The sheet is expected to show it under "Owner /
        // Main Counter".
        billAt("INV-105", 18, 90, "Owner", "", {});
        line("INV-105", "Lays Masala", 2, 45, 90);
        // The roster: Sana mornings at counter 1, Aisha evenings at counter 2.
        QJsonArray roster;
        for (CashierAllocationModel a : {entry("Sana Baig", "Morning Shift", "08:00", "16:00"), entry("عائشہ خان", "Evening Shift", "16:00", "00:00")}) {
            a.businessId = kShop;
            a.counterName = a.cashierName == QLatin1String("Sana Baig") ? QStringLiteral("Counter 1") : QStringLiteral("Counter 2");
            roster.append(a.toJson());
        }
        // The roster is kept per shop, as JSON text under a key that ends in the shop's id. It has
        // to be the id set active above, or the load finds no entries.
        context().preferences().setValue(CashierAllocationNotifier::kListKeyPrefix + kShop, QString::fromUtf8(QJsonDocument(roster).toJson()));
        run(cashierAllocationProvider().loadAllocations(false));
        // A fatal failure in SetUp makes gtest skip the test's body, so the tests do not run on
        // half a roster.
        ASSERT_EQ(cashierAllocationProvider().state().allocations.size(), 2);
    }
    // A fatal assertion ends just this helper and not its caller, so after a failed insert the
    // test goes on and is reported as failed.
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    // The number is also the row's id, which is what line() relies on when it links an item to its
    // bill. The bill is dated today at five past the hour, so it falls in the sheet's current day,
    // and its amount counts as fully paid unless more says otherwise.
    static void billAt(const QString& number, int hour, double total, const char* cashier, const char* slot, QVariantMap more)
    {
        const QDateTime at(QDate::currentDate(), QTime(hour, 5));
        QVariantMap row{{"business_id", kShop}, {"invoice_number", number}, {"total_amount", total}, {"paid_amount", total},
                        {"status", "paid"}, {"payment_method", "cash"}, {"cashier_name", QString::fromUtf8(cashier)},
                        {"created_at", at.toString(Qt::ISODateWithMs)}};
        // With an empty text the column is left out altogether, as for a bill that was stored
        // without a slot.
        if (*slot)
            row.insert("cashier_slot", QString::fromUtf8(slot));
        // Merged last, so that values in more replace the defaults above, for example "unpaid"
        // over "paid".
        row.insert(more);
        store("invoices", number, row);
    }
    static void line(const QString& bill, const QString& name, double quantity, double price, double total)
    {
        // Static, so the ids go on counting over all the tests in one run and no two items share
        // one.
        static int n = 0;
        store("invoice_items", QStringLiteral("sheet-l-%1").arg(++n),
              {{"invoice_id", bill}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", total}});
    }
    // The sheet over the window once its figures are in.
    static CashierSalesReportSheet* shownOver(QWidget& window)
    {
        startDetached(showCashierSalesReportSheet(&window, std::nullopt));
        settle();
        auto* sheet = window.findChild<CashierSalesReportSheet*>();
        EXPECT_TRUE(sheet);
        if (sheet) {
            // The figures arrive some time after the sheet opens, and the slot options are awaited
            // as well as the three cashiers. EXPECT is used because a fatal assertion is not
            // allowed in a function that returns a value.
            EXPECT_TRUE(waitUntil([sheet] { return sheet->shownSummaries().size() == 3 && !sheet->slotOptions().isEmpty(); }));
        }
        return sheet;
    }
};

TEST_F(CashierSalesSheetShopTest, TheDaysCashiersTheirTotalsAndTheSlotFilter)
{
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    host->show();
    CashierSalesReportSheet* sheet = shownOver(*host);
    ASSERT_TRUE(sheet);
    // Nets: Sana 1250 + 700 - 450 = 1500, Aisha 2380, the owner 90; returns 200 + 450.
    EXPECT_EQ(labelText(sheet, "cashierSheetTotals"), "4 Bills • Returns: -Rs. 650 • Net: Rs. 3970");
    // Ordered by net, highest first: 2380, 1500 and 90. The return bill is not counted as a bill,
    // so the five stored ones give the "4 Bills" above.
    EXPECT_EQ(names(sheet->shownSummaries()), (QStringList{"عائشہ خان", "Sana Baig", "Owner / Main Counter"}));
    EXPECT_TRUE(namedChild(sheet, "cashierSheetPdf")->isVisible());
    // The owner's 18:05 bill stored no slot: the roster's evening entry gives it one.
    EXPECT_EQ(sheet->slotOptions(), (QStringList{"Evening Shift (04:00 PM - 12:00 AM)", "Morning Shift (08:00 AM - 04:00 PM)"}));
    auto* slot = namedChild<QComboBox>(sheet, "cashierSheetSlot");
    ASSERT_TRUE(slot->isVisible());
    slot->setCurrentIndex(slot->findData(QStringLiteral("Morning Shift (08:00 AM - 04:00 PM)")));
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand to stand for the tap.
    emit slot->activated(slot->currentIndex());
    ASSERT_TRUE(waitUntil([sheet] { return sheet->shownSummaries().size() == 1; }));
    // Sana's two sales remain, and her return bill adds to the returns without being counted: 200
    // + 450 = 650.
    EXPECT_EQ(labelText(sheet, "cashierSheetTotals"), "2 Bills • Returns: -Rs. 650 • Net: Rs. 1500");
    EXPECT_EQ(sheet->slotOptions().size(), 2) << "the options come from every bill, whatever the filter";
    EXPECT_TRUE(namedChild(sheet, "cashierSheetClear")->isVisible());
    // The return bill's row: minus its absolute net, once.
    const CashierSalesSheetList* list = sheet->list();
    // Collects the texts of the bill rows alone, leaving out headings and pills, so that a match
    // has to come from a bill.
    QStringList billTexts;
    for (int i = 0; i < int(list->rows().size()); ++i)
        if (list->rows()[std::size_t(i)].kind == CashierSheetRowKind::bill)
            billTexts += list->rowTexts(i);
    EXPECT_TRUE(billTexts.contains("-Rs. 450")) << billTexts.join(u'|').toStdString();
    EXPECT_TRUE(billTexts.contains("NET • PARTIAL RETURN"));
    EXPECT_FALSE(billTexts.join(u'|').contains("-Rs. -"));
    EXPECT_EQ(list->rowTexts(0).value(1), "Allocated: Counter 1 · Morning Shift (08:00 AM - 04:00 PM)");

    // An allocated slot's chip: that cashier in that slot.
    sheet->clearFilters();
    settle();
    QList<KitButton*> chips;
    // Chips that are hidden, or on their way out after a rebuild, can still be found as children,
    // so only those shown in the sheet are kept.
    for (KitButton* chip : sheet->findChildren<KitButton*>("cashierSheetAllocatedChip"))
        if (chip->isVisibleTo(sheet))
            chips << chip;
    ASSERT_EQ(chips.size(), 2);
    const auto evening = std::find_if(chips.begin(), chips.end(), [](KitButton* c) { return c->text().contains("Evening"); });
    ASSERT_NE(evening, chips.end());
    // Turns null if the chip is deleted. The click changes the filters and rebuilds the strip the
    // chip sits in, and deleting the chip at once would leave its own click handler running on a
    // dead object.
    const QPointer<KitButton> clicked = *evening;
    clicked->click();
    EXPECT_TRUE(clicked) << "the chip whose click rebuilt the strip lives until its click is over";
    ASSERT_TRUE(waitUntil([sheet] { return sheet->shownSummaries().size() == 1 && sheet->shownSummaries().first().cashierName == "عائشہ خان"; }));
    EXPECT_EQ(sheet->cashierFilter(), "عائشہ خان");
    EXPECT_EQ(sheet->slotFilter(), "Evening Shift (04:00 PM - 12:00 AM)");
    // The chip sets both filters, and the selector has to follow, or it would show a cashier other
    // than the one the list is filtered by.
    EXPECT_EQ(namedChild<QComboBox>(sheet, "cashierSheetCashier")->currentText(), "عائشہ خان");
}

// The bill's row as the list shows it, by its number.
QStringList billRowTexts(const CashierSalesSheetList& list, const QString& number, int* at = nullptr)
{
    for (int i = 0; i < int(list.rows().size()); ++i) {
        // The separator is part of the comparison, so a number that is the beginning of a longer
        // one does not match the longer one's row.
        if (list.rows()[std::size_t(i)].kind == CashierSheetRowKind::bill && list.rowTexts(i).first().startsWith(number + " • ")) {
            if (at)
                *at = i;
            return list.rowTexts(i);
        }
    }
    // No such row: the result is empty and at keeps its old value, so callers test the result or
    // start at from -1.
    return {};
}

TEST_F(CashierSalesSheetShopTest, TheSubLineComesFromTheStoredBill)
{
    // The parts agree with the line stored below: 20 at 50 make 1000, less 100 and plus 50 gives
    // 950.
    billAt("INV-106", 19, 950, "Owner", "", {{"discount", 100}, {"tax_amount", 50}});
    line("INV-106", "Lays Masala", 20, 50, 1000);
    // No line kept: the subtotal is the total less tax and charges, plus the discount.
    billAt("INV-107", 19, 500, "Owner", "", {{"tax_amount", 40}, {"other_charges", 10}});
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    host->show();
    CashierSalesReportSheet* sheet = shownOver(*host);
    ASSERT_TRUE(sheet);
    // shownOver waits for three cashiers and the slots; this also makes sure that the added bill
    // has reached the rows.
    ASSERT_TRUE(waitUntil([sheet] { return !billRowTexts(*sheet->list(), "INV-107").isEmpty(); }));
    EXPECT_TRUE(billRowTexts(*sheet->list(), "INV-106").contains("Sub Rs. 1000 • Disc -Rs. 100 • Tax +Rs. 50"));
    EXPECT_TRUE(billRowTexts(*sheet->list(), "INV-107").contains("Sub Rs. 450 • Tax +Rs. 40 • Chg +Rs. 10"));
    for (const QString& text : billRowTexts(*sheet->list(), "INV-105"))
        EXPECT_FALSE(text.startsWith("Sub ")) << "a plain bill has no Sub line";
}

TEST_F(CashierSalesSheetShopTest, ABillsTapClosesTheSheetAndOpensItsPreview)
{
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    host->show();
    CashierSalesReportSheet* sheet = shownOver(*host);
    ASSERT_TRUE(sheet);
    CashierSalesSheetList* list = sheet->list();
    int at = -1;
    ASSERT_FALSE(billRowTexts(*list, "INV-104", &at).isEmpty());
    // Brings the row into view first, because a click outside the viewport would not reach it.
    list->verticalScrollBar()->setValue(list->rowRect(at).top());
    // Row rectangles count from the top of the whole list, so the scroll position is taken off. It
    // is read back from the bar, which stops at its maximum and may not have reached the value
    // asked for.
    const QPoint tap = list->rowRect(at).center() - QPoint(0, list->verticalScrollBar()->value());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tap);
    EXPECT_FALSE(sheet->isVisible()) << "the sheet closes first";
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/bill_preview"; }));
    // The closed sheet may already be deleted or just hidden at this point, and either is
    // accepted.
    EXPECT_FALSE(host->findChild<CashierSalesReportSheet*>() && host->findChild<CashierSalesReportSheet*>()->isVisible());
}

TEST_F(CashierSalesSheetShopTest, ThePdfButtonOpensTheReportsPreviewOverTheSheet)
{
    host = std::make_unique<QWidget>();
    host->resize(1366, 768);
    host->show();
    CashierSalesReportSheet* sheet = shownOver(*host);
    ASSERT_TRUE(sheet);
    auto* pdf = namedChild<QToolButton>(sheet, "cashierSheetPdf");
    pdf->click();
    // The button is off from the click until the preview is closed, so a second click cannot start
    // another report meanwhile.
    EXPECT_FALSE(pdf->isEnabled()) << "one report at a time";
    PdfPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = host->findChild<PdfPreviewDialog*>()) != nullptr; }));
    EXPECT_EQ(preview->fileName(), "Cashier_Sales_Report_" + QDate::currentDate().toString("yyyyMMdd") + ".pdf");
    EXPECT_TRUE(preview->pageFormatChips().isEmpty()) << "A4, as the report is laid out";
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open under it";
    preview->reject();
    ASSERT_TRUE(waitUntil([&] { return pdf->isEnabled(); }));
}

TEST_F(CashierSalesSheetShopTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    // A long bill with a discount: its items wrap to three lines, Urdu names among them.
    billAt("INV-108", 19, 2450, "Owner", "", {{"discount", 50}, {"party_name", "عائشہ بیگم"}});
    for (const char* name : {"Shan Biryani Masala 50g", "نیشنل اچار 1 کلو", "Sufi Banaspati Ghee 1kg", "رفحان دودھ پتی", "Knorr Chicken Noodles",
                             "Peek Freans Sooper", "کولا نیکسٹ 1.5 لیٹر", "Surf Excel 1kg", "Dettol Soap Original 115g", "Nestle Nesvita 1L"})
        line("INV-108", QString::fromUtf8(name), 1, 250, 250);
    // The list scrolled to the long bill's row.
    const auto over = [](QWidget& window) -> QWidget* {
        CashierSalesReportSheet* sheet = shownOver(window);
        int at = -1;
        if (sheet && waitUntil([&] { return !billRowTexts(*sheet->list(), "INV-108", &at).isEmpty(); }))
            sheet->list()->verticalScrollBar()->setValue(sheet->list()->rowRect(at).top() - 8);
        return sheet;
    };
    // The window looks are rendered one at a time, the first here and the third on the next line;
    // the second is passed over.
    renderLooks("cashier_sales_sheet", [] { return new QWidget; }, over, std::span(kWindowLooks).subspan(0, 1));
    renderLooks("cashier_sales_sheet", [] { return new QWidget; }, over, std::span(kWindowLooks).subspan(2, 1));
    chooseLanguage(QStringLiteral("ur"));
    host = std::make_unique<QWidget>();
    host->resize(400, 800);
    host->show();
    CashierSalesReportSheet* sheet = shownOver(*host);
    ASSERT_TRUE(sheet);
    // Comparing with an empty list, and not just asking whether it is empty, makes a failure print
    // the texts that are still in English.
    EXPECT_EQ(englishTextsShown(sheet), QStringList{}) << "every fixed text of the sheet speaks Urdu";
    // The sheet and its host are closed before the pictures are made, since the rendering opens
    // sheets in windows of its own.
    sheet->reject();
    host.reset();
    settle();
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("cashier_sales_sheet", [] { return new QWidget; }, over, kUrduLooks);
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
