// The hub's book-report grid: its columns at the width it gets, the twelve tiles in their order,
// the files named by the business through the one file-name rule, and the FBR tile's range
// selection: a range without bills ends in the snack alone, a book that cannot be read says so;
// every tile over a range offers its own book under its own heading and file.
#include "core/app_context.h"
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/services/device_session_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "features/business/state/business_notifier.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/reports/screens/hub/book_report_grid.h"
#include "features/reports/screens/hub/book_report_tile.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "features/staff/state/staff_notifier.h"
#include "support/render_png.h"
#include "support/test_paths.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

using namespace test;
// Searches all widgets and not just top-level windows, so it also finds a sheet placed inside
// another widget. Type, name and visibility must all match; the last keeps a closed dialog that is
// not yet deleted from being taken for an open one. Gives nullptr when there is none, so waits can
// poll it.
template <typename T>
T* visibleGridNamed(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

TEST(BookReportGridRulesTest, ColumnsAndRatioByWidth)
{
    struct Row {
        qreal width;
        book_report::GridShape want;
    };
    // The limits belong to the wider shape: 850 still has four columns and 849.9 has three, 550
    // has three and 549.9 has two.
    for (const Row& row : {Row{1366, {4, 1.4}}, Row{850, {4, 1.4}}, Row{849.9, {3, 1.5}}, Row{550, {3, 1.5}}, Row{549.9, {2, 1.7}},
                           Row{320, {2, 1.7}}}) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(book_report::gridShape(row.width), row.want);
    }
    // Twelve tiles are three rows of four at 1000: tiles 242.5 wide, 173.2 high, two gaps.
    EXPECT_EQ(book_report::gridHeight(12, 1000), 540);
}

TEST(BookReportGridRulesTest, FileNamesGoThroughTheOneRule)
{
    struct Row {
        const char* business;
        const char* suffix;
        const char* want;
    };
    // Each space, dot and slash of the business name becomes one underscore: "../Ali/Traders"
    // starts with three and has one more in the middle. The suffix is appended as it stands, so
    // its ".pdf" survives. A name of spaces alone falls back to "My_Business" and does not become
    // a row of underscores.
    const Row table[] = {
        {"My Shop 2", "_LedgerReport.pdf", "My_Shop_2_LedgerReport.pdf"},
        {"AliTraders", "_CashReport.pdf", "AliTraders_CashReport.pdf"},
        {"My Business", "_PnL.pdf", "My_Business_PnL.pdf"},
        {"  ", "_PnL.pdf", "My_Business_PnL.pdf"},
        {"../Ali/Traders", "_FBR_Report.pdf", "___Ali_Traders_FBR_Report.pdf"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.business);
        const QString name = book_report::fileName(QString::fromUtf8(row.business), QString::fromUtf8(row.suffix));
        EXPECT_EQ(name, QString::fromUtf8(row.want));
        // Without a slash or a double dot the name stays a plain file name and cannot point to
        // another folder.
        EXPECT_FALSE(name.contains(u'/') || name.contains(QStringLiteral("..")));
    }
}

TEST(BookReportGridRulesTest, DailySalesRunFromMidnightToTheTap)
{
    // Half a minute past midnight is the narrow case: the range must start at 00:00 of the same
    // day and end at the tap, 30 seconds later, neither reaching back to the day before nor
    // running on to the day's end.
    const QDateTime tap(QDate(2025, 3, 4), QTime(0, 0, 30));
    EXPECT_EQ(book_report::dailySalesPeriod(tap), (ReportDateRange{QDateTime(QDate(2025, 3, 4), QTime(0, 0)), tap}));
}

// A test opens the grid with open(), usually after sellTea(), and taps a tile. Tiles with a range
// go through tapWithRange(), which ends at the range sheet's apply button; what follows arrives
// later, so tests wait for the action sheet, the PDF preview or a snack.
class BookReportGridTest : public ProductsScreenTest<BookReportGrid> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        // The reports take their fonts from this directory, so it is set before any test builds a
        // document.
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
        // A copy of the provider's state, put back in TearDown so that changes made during a test
        // don't reach the next one.
        m_businesses = businessProvider().state();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves its test at once with dialogs still open, so they are closed
        // here. The preview goes first and wherever it is parented, as the loop below sees
        // top-level windows only.
        if (auto* preview = visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog"))
            preview->reject();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<QDialog*>(w); sheet && sheet->isVisible())
                sheet->reject();
        // Lets the closed dialogs finish before the business state and the base fixture's set-up
        // are changed under them.
        settle();
        businessProvider().setState(m_businesses);
        ProductsScreenTest::TearDown();
    }
    void open(int width, const QString& businessName = QStringLiteral("My Shop 2"))
    {
        // Replaces the grid of an earlier call, so a test may open several widths in turn.
        // Pointers to the old tiles are then no longer valid.
        screen = std::make_unique<BookReportGrid>();
        ReportHubInputs inputs;
        inputs.businessName = businessName;
        screen->setInputs(inputs);
        // The height comes from the grid itself for this width, so all its rows fit and the layout
        // checks can use the screen's edges as limits.
        screen->resize(width, screen->heightForWidth(width));
        screen->show();
        settle();
    }
    // Matches the title exactly and gives nullptr when no tile has it.
    BookReportTile* tile(const char* title) const
    {
        for (BookReportTile* t : screen->tiles())
            if (t->title() == QLatin1String(title))
                return t;
        return nullptr;
    }
    // Taps the tile and applies the range sheet, after the preset when one is given.
    void tapWithRange(const char* title, std::optional<ReportDatePreset> preset = std::nullopt)
    {
        BookReportTile* t = tile(title);
        // An ASSERT in a helper returns from the helper only. The calling test goes on and then
        // fails at its own wait.
        ASSERT_TRUE(t) << title;
        QTest::mouseClick(t, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return findRangeSheet() != nullptr; }));
        ReportDateRangeSheet* sheet = findRangeSheet();
        ASSERT_TRUE(sheet);
        // Without a preset the sheet's own starting range is applied, which includes today and so
        // the bill from sellTea().
        if (preset)
            QTest::mouseClick(sheet->presetChip(*preset), Qt::LeftButton);
        // Returns right after the click, while the report may still be read; callers have to wait
        // for its outcome.
        QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    }
    // Goes by type and visibility alone, so a range sheet that was applied or rejected but not yet
    // deleted is not returned.
    static ReportDateRangeSheet* findRangeSheet()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* sheet = qobject_cast<ReportDateRangeSheet*>(w); sheet && sheet->isVisible())
                return sheet;
        return nullptr;
    }
    static ReportActionSheet* actionSheet() { return visibleGridNamed<ReportActionSheet>("reportActionSheet"); }
    // A paid bill of Rs 1,180 with Rs 180 of tax, sold now.
    static QString sellTea()
    {
        const ProductModel tea = addListed("Tea", 20);
        NewSale sale;
        SaleLine line;
        line.productId = tea.id;
        line.productName = tea.name;
        line.quantity = 1;
        line.unitPrice = Money::fromRupees(1000);
        // One line of 1 x 1000 with 180 of tax gives 1180. The paid amount equals the total, so
        // nothing is left owing on the bill.
        sale.items = {line};
        sale.subtotal = Money::fromRupees(1000);
        sale.taxAmount = Money::fromRupees(180);
        sale.totalAmount = sale.paidAmount = Money::fromRupees(1180);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
        // Callers assert that the returned number is not empty, which stops the test when no bill
        // was saved.
        EXPECT_TRUE(run(invoicesProvider().createInvoice(sale))) << invoicesProvider().lastError().value_or(QString()).toStdString();
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->invoiceNumber : QString();
    }
    BusinessState m_businesses;
};

TEST_F(BookReportGridTest, TwelveTilesInOrderLaidOutByTheWidth)
{
    const QStringList order{"Ledger Report",  "Cash Report",  "Daily Sales Report", "Cashier Report", "Bill Report",   "Stock Report",
                            "Staff Report",   "Expense Report", "Tax Report",       "Profit & Loss",  "FBR Report",    "General Ledger"};
    struct Row {
        int width;
        int columns;
    };
    // The widths lie well inside the three ranges of gridShape() and not on their limits, which
    // have their own test.
    for (const Row& row : {Row{1366, 4}, Row{700, 3}, Row{400, 2}}) {
        SCOPED_TRACE(row.width);
        open(row.width);
        ASSERT_EQ(screen->tiles().size(), 12);
        QStringList titles;
        for (BookReportTile* t : screen->tiles())
            titles << t->title();
        EXPECT_EQ(titles, order);
        EXPECT_EQ(screen->shape().columns, row.columns);
        // QRect::right() and bottom() name the last pixel inside, hence the extra - 1 when a gap
        // is measured: a tile from 0 to 241 and the next at 252 are 252 - 241 - 1 = 10 apart.
        const QList<BookReportTile*>& tiles = screen->tiles();
        // Left to right, then the next row; ten pixels apart; nothing past the grid's edges.
        EXPECT_EQ(tiles[1]->x() - tiles[0]->geometry().right() - 1, 10);
        // The tile whose index equals the column count is the first of the second row, for example
        // tile 4 in four columns.
        EXPECT_EQ(tiles[row.columns]->y() - tiles[0]->geometry().bottom() - 1, 10);
        EXPECT_EQ(tiles[row.columns]->x(), 0);
        for (BookReportTile* t : tiles) {
            EXPECT_LE(t->geometry().right(), screen->width() - 1) << t->title().toStdString();
            EXPECT_LE(t->geometry().bottom(), screen->height() - 1) << t->title().toStdString();
            // Tiles have whole-pixel sizes, so the ratio can only come close to the exact one.
            EXPECT_NEAR(double(t->width()) / t->height(), book_report::gridShape(row.width).ratio, 0.05) << t->title().toStdString();
        }
        renderPng(*screen, QStringLiteral("book_report_grid_%1").arg(row.width), row.width, screen->heightForWidth(row.width));
    }
    // Right to left the rows run from the right edge; the texts stay English.
    open(400);
    // At 400 wide there are two columns, so mirrored, the first tile ends at the right edge and
    // the second starts at 0.
    screen->setLayoutDirection(Qt::RightToLeft);
    settle();
    EXPECT_EQ(screen->tiles()[0]->geometry().right(), screen->width() - 1);
    EXPECT_EQ(screen->tiles()[1]->x(), 0);
    renderPng(*screen, QStringLiteral("book_report_grid_400_rtl"), 400, screen->heightForWidth(400));
}

TEST_F(BookReportGridTest, FbrTileWithoutBillsInTheRangeShowsOnlyTheSnack)
{
    // A bill exists, so the snack below can only come from the chosen range and not from an empty
    // book.
    ASSERT_FALSE(sellTea().isEmpty());
    open(1366);
    // The bill was made today: last month holds none.
    tapWithRange("FBR Report", ReportDatePreset::lastMonth);
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastText() == book_report::kNoInvoices; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // Gives a sheet opened by mistake time to appear, as its absence would otherwise prove
    // nothing.
    settle();
    EXPECT_FALSE(actionSheet()) << "the sheet does not open";

    // The last 30 days hold it: the sheet opens under the report's own heading.
    SnackBar::clearLast();
    // The same tile and the same bill with only the range changed: this shows that the first
    // outcome was due to the range.
    tapWithRange("FBR Report");
    ASSERT_TRUE(waitUntil([] { return actionSheet() != nullptr; }));
    EXPECT_EQ(actionSheet()->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("FBR Digital Invoicing & Tax Report"));
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(BookReportGridTest, BillsThatCannotBeReadAreSaidSoAndNoDocumentIsOffered)
{
    ASSERT_FALSE(sellTea().isEmpty());
    open(1366);
    // With the table renamed the read itself fails. This has to be told apart from a range that
    // simply holds no bills, which has its own text.
    AppContext::current().service<OfflineDatabase>().connection().exec("ALTER TABLE invoices RENAME TO invoices_hidden");
    tapWithRange("FBR Report");
    // Kept in a variable so that the table gets its name back before the ASSERT, which leaves the
    // test when it fails. Only the start of the text is compared, so what follows it may differ.
    const bool said = waitUntil([] { return SnackBar::lastText().startsWith(QStringLiteral("The bills could not be read")); });
    AppContext::current().service<OfflineDatabase>().connection().exec("ALTER TABLE invoices_hidden RENAME TO invoices");
    ASSERT_TRUE(said) << SnackBar::lastText().toStdString();
    settle();
    EXPECT_FALSE(actionSheet());
}

TEST_F(BookReportGridTest, TheLedgerTileOffersTheBookUnderTheBusinessSafeName)
{
    open(1366, QStringLiteral("My Shop 2"));
    tapWithRange("Ledger Report");
    ASSERT_TRUE(waitUntil([] { return actionSheet() != nullptr; }));
    ReportActionSheet* sheet = actionSheet();
    EXPECT_EQ(sheet->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("Ledger Report"));
    // The download choice leads to the preview, and the preview carries the file name the document
    // would be saved under.
    QTest::mouseClick(sheet->downloadChoice(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    auto* preview = visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog");
    EXPECT_EQ(preview->fileName(), QStringLiteral("My_Shop_2_LedgerReport.pdf"));
}

TEST_F(BookReportGridTest, EveryRangedTileOffersItsOwnBookUnderItsHeadingAndFile)
{
    // Puts a bill inside the range applied below, so the books are not asked for an empty shop.
    ASSERT_FALSE(sellTea().isEmpty());
    open(1366, QStringLiteral("My Shop 2"));
    struct Row {
        const char* tile;
        const char* heading;
        const char* file;
    };
    // Heading and file name don't simply follow from the tile's title: "Cash Report" opens as
    // "Cash Book Report", "Tax Report" keeps its title, and "Profit & Loss" is saved under the
    // short suffix PnL.
    for (const Row& r : {Row{"Cash Report", "Cash Book Report", "My_Shop_2_CashReport.pdf"},
                         Row{"Bill Report", "Bill Book Report", "My_Shop_2_BillReport.pdf"},
                         Row{"Stock Report", "Stock Book Report", "My_Shop_2_StockReport.pdf"},
                         Row{"Expense Report", "Expense Book Report", "My_Shop_2_ExpenseReport.pdf"},
                         Row{"Tax Report", "Tax Report", "My_Shop_2_TaxReport.pdf"},
                         Row{"Profit & Loss", "Profit & Loss Statement", "My_Shop_2_PnL.pdf"}}) {
        SCOPED_TRACE(r.tile);
        tapWithRange(r.tile);
        ASSERT_TRUE(waitUntil([] { return actionSheet() != nullptr; }));
        EXPECT_EQ(actionSheet()->findChild<QLabel*>("reportSheetTitle")->text(), QLatin1String(r.heading));
        QTest::mouseClick(actionSheet()->downloadChoice(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
        auto* preview = visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog");
        EXPECT_EQ(preview->fileName(), QLatin1String(r.file));
        // Closed before the next row, whose wait would otherwise find this preview at once and
        // compare the wrong file name.
        preview->reject();
        settle();
        EXPECT_TRUE(SnackBar::lastText().isEmpty()) << SnackBar::lastText().toStdString();
    }
}

TEST_F(BookReportGridTest, ARangedBookThatCannotBeReadIsSaidSoAndOffersNothing)
{
    ASSERT_FALSE(sellTea().isEmpty());
    open(1366);
    struct Row {
        const char* tile;
        ReportDatePreset preset;
        const char* said;
    };
    // Each row its own range: a report read once is kept for its range.
    for (const Row& r : {Row{"Tax Report", ReportDatePreset::last7Days, "The tax report could not be read"},
                         Row{"Profit & Loss", ReportDatePreset::thisMonth, "The profit and loss could not be read"}}) {
        SCOPED_TRACE(r.tile);
        // The snack of the row before would otherwise still be the last text when this row starts.
        SnackBar::clearLast();
        // Hidden before the tap, so the read that the tap starts already fails; the screen itself
        // was opened while the table was still there.
        AppContext::current().service<OfflineDatabase>().connection().exec("ALTER TABLE invoices RENAME TO invoices_hidden");
        tapWithRange(r.tile, r.preset);
        const bool said = waitUntil([&] { return SnackBar::lastText().startsWith(QLatin1String(r.said)); });
        AppContext::current().service<OfflineDatabase>().connection().exec("ALTER TABLE invoices_hidden RENAME TO invoices");
        ASSERT_TRUE(said) << SnackBar::lastText().toStdString();
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        settle();
        EXPECT_FALSE(actionSheet());
    }
}

TEST_F(BookReportGridTest, TheStaffTileReadsTheRegisterWhenTheSheetBuildsIt)
{
    // The session is set before the grid opens, so the tile and the later addStaff() both run as
    // the owner.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    open(1366);
    tapWithRange("Staff Report");
    ASSERT_TRUE(waitUntil([] { return actionSheet() != nullptr; }));
    EXPECT_EQ(actionSheet()->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("Staff Book Report"));
    // Added while the sheet is open: the document is of the register as it is when it is built.
    ASSERT_TRUE(run(staffProvider().addStaff({.name = QStringLiteral("Bilal Ahmed"), .phoneNumber = QStringLiteral("0300-7654321"),
                                              .role = QStringLiteral("Guard"), .salary = Money::fromRupees(25000)})));
    // The document is built by this click and not when the range was applied, which is why someone
    // added in between must be in it.
    QTest::mouseClick(actionSheet()->downloadChoice(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    auto* preview = visibleGridNamed<PdfPreviewDialog>("pdfPreviewDialog");
    EXPECT_EQ(preview->fileName(), QStringLiteral("My_Shop_2_StaffReport.pdf"));
    // Reads the first page only. simplified() turns line breaks and runs of spaces into single
    // spaces, so a phrase is found however the page sets it.
    const QString text = preview->document()->getAllText(0).text().simplified();
    // The salary is expected without a grouping comma or decimals, as this report prints it.
    for (const QString& want : {QStringLiteral("My Shop 2 - Staff Book Report"), QStringLiteral("Bilal Ahmed"), QStringLiteral("Rs. 25000")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
}

TEST_F(BookReportGridTest, TilesWithoutARangeOpenAtOnceAndADismissedRangeEndsSilently)
{
    open(1366);
    // Today's sales ask no range: the sheet opens under the report's own title.
    QTest::mouseClick(tile("Daily Sales Report"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return actionSheet() != nullptr; }));
    // Checked once the action sheet is up, so a range sheet would have had its chance to appear.
    EXPECT_FALSE(findRangeSheet());
    EXPECT_EQ(actionSheet()->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("Daily Sales Report"));
    // Closed before the next tile, as the check at the end expects no action sheet to be open.
    actionSheet()->reject();
    settle();

    // Every cashier's report, no filter.
    QTest::mouseClick(tile("Cashier Report"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleGridNamed<CashierSalesReportSheet>("cashierSalesReportSheet") != nullptr; }));
    EXPECT_FALSE(findRangeSheet());
    visibleGridNamed<CashierSalesReportSheet>("cashierSalesReportSheet")->reject();
    settle();

    QTest::mouseClick(tile("Stock Report"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return findRangeSheet() != nullptr; }));
    // Dismissing the range is the user's own choice and not a failure, so neither an action sheet
    // nor a snack may follow it.
    findRangeSheet()->reject();
    settle();
    EXPECT_FALSE(actionSheet());
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << SnackBar::lastText().toStdString();
}

} // namespace
} // namespace tv
