// The counter's "Download PDF Report": the owner's tool only; it asks the period, then offers the
// bill book under the business's safe file name, built from the invoice store's bills.
#include "core/providers/device_permission_notifier.h"
#include "core/documents/report_theme.h"
#include "core/widgets/buttons.h"
#include "core/widgets/overflow_tool_row.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "features/business/state/business_notifier.h"
#include "features/pos/screens/pos_billing_screen.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "support/test_paths.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

using namespace test;

// Runs the billing screen on the app's own providers and checks who gets the report tool and what
// the finished PDF says. Sheets and the preview are looked up by object name among the
// application's visible widgets, because they open some time after a click. SetUp copies the
// permission and business state and TearDown puts both back, so a test may turn the device into a
// cashier's or rename the shop. The report test goes from a stored sale through the period sheet
// and the action sheet to the preview, whose text it reads back.
template <typename T>
T* visibleNamed(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

class CounterBillBookReportTest : public test::ProductsScreenTest<POSBillingScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        // The report's fonts are taken from beside the test binary, so this has to be set before a
        // test builds a PDF.
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        cartProvider().clearCart();
        // Copies of both states, taken before a test changes them; TearDown writes them back.
        m_permissions = devicePermissionProvider().state();
        m_businesses = businessProvider().state();
    }
    void TearDown() override
    {
        // A test that ends with the preview still open would leave it on screen for the next
        // lookup by name, so it is rejected before the states are restored.
        if (QWidget* preview = visibleNamed<PdfPreviewDialog>("pdfPreviewDialog"))
            qobject_cast<QDialog*>(preview)->reject();
        devicePermissionProvider().setState(m_permissions);
        businessProvider().setState(m_businesses);
        ProductsScreenTest::TearDown();
    }
    void beCashier()
    {
        // Starts from the present state so that the other permission fields stay as they were; the
        // owner flag and the role change together.
        DevicePermissionState cashier = devicePermissionProvider().state();
        cashier.isOwner = false;
        cashier.role = "cashier";
        devicePermissionProvider().setState(cashier);
    }
    // The business the bills belong to, active under that name.
    void nameBusiness(const QString& id, const QString& name)
    {
        Business business;
        business.id = id;
        business.name = name;
        BusinessState state = businessProvider().state();
        // The list is replaced by this one business, and the active id equals its id, so the two
        // cannot disagree.
        state.businesses = {business};
        state.activeBusinessId = id;
        businessProvider().setState(state);
    }
    void open(int width, int height = 768)
    {
        // The new screen is built before the assignment destroys the old one. Tests that open
        // twice therefore call screen.reset() first, so that two screens are not alive together.
        screen = std::make_unique<POSBillingScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
    }
    QAbstractButton* reportTool() const
    {
        // Looks through the header row's own tools; null means that the row was built without the
        // report tool.
        for (QAbstractButton* tool : screen->headerTools()->tools())
            if (tool->objectName() == QLatin1String("posHeaderReport"))
                return tool;
        return nullptr;
    }
    DevicePermissionState m_permissions;
    BusinessState m_businesses;
};

TEST_F(CounterBillBookReportTest, TheToolIsTheOwnersAndNotTheCashiers)
{
    open(1366);
    QAbstractButton* tool = reportTool();
    ASSERT_TRUE(tool) << "the owner has the report tool";
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Download PDF Report"));
    // The screen is dropped before the language changes, so the next one is built in Urdu from the
    // start.
    screen.reset();
    run(localeProvider().setLocale(QStringLiteral("ur")));
    open(1366);
    ASSERT_TRUE(reportTool());
    EXPECT_FALSE(reportTool()->toolTip().isEmpty());
    EXPECT_NE(reportTool()->toolTip(), QStringLiteral("Download PDF Report")) << "the tooltip speaks Urdu";
    run(localeProvider().setLocale(QStringLiteral("en")));

    screen.reset();
    beCashier();
    open(1366);
    EXPECT_FALSE(reportTool()) << "a cashier device has no report tool";
    // Searches the whole widget tree, so a report button placed outside the header row would be
    // found too.
    EXPECT_FALSE(screen->findChild<QAbstractButton*>("posHeaderReport"));
}

TEST_F(CounterBillBookReportTest, AsksThePeriodThenOffersTheBillBookOfTheStoresBills)
{
    const ProductModel tea = addListed("Tea", 20);
    NewSale sale;
    SaleLine line;
    line.productId = tea.id;
    line.productName = tea.name;
    line.quantity = 2;
    line.unitPrice = Money::fromRupees(150);
    sale.items = {line};
    // 2 pieces at 150 make 300, paid in full, so the bill carries no balance.
    sale.totalAmount = sale.subtotal = sale.paidAmount = Money::fromRupees(300);
    sale.partyName = QStringLiteral("Khalid");
    ASSERT_TRUE(run(invoicesProvider().createInvoice(sale))) << invoicesProvider().lastError().value_or(QString()).toStdString();
    // The number and the business id are taken from the saved invoice here, ahead of the reset
    // below.
    const QString number = invoicesProvider().lastSaved()->invoiceNumber;
    // The business takes the id stored on the bill, so the report looks under the shop that owns
    // it. The space and the slash in the name are there for the file name check.
    nameBusiness(invoicesProvider().lastSaved()->businessId, QStringLiteral("My Shop/2"));
    // The store reset holds nothing to print from: the report reads its period from the book.
    invoicesProvider().resetState();

    open(400, 800);
    QAbstractButton* tool = reportTool();
    ASSERT_TRUE(tool);
    tool->click();
    ASSERT_TRUE(waitUntil([this] { return screen->window()->findChild<ReportDateRangeSheet*>() != nullptr; }));
    auto* range = screen->window()->findChild<ReportDateRangeSheet*>();
    // The period is applied as the sheet proposes it, so its default range has to include the bill
    // made a moment ago.
    QTest::mouseClick(range->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleNamed<ReportActionSheet>("reportActionSheet") != nullptr; }));
    auto* sheet = visibleNamed<ReportActionSheet>("reportActionSheet");
    EXPECT_EQ(sheet->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("Bill Book Report"));

    QTest::mouseClick(sheet->downloadChoice(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleNamed<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    auto* preview = visibleNamed<PdfPreviewDialog>("pdfPreviewDialog");
    // Both the space and the slash become underscores: "My Shop/2" gives "My_Shop_2", followed by
    // "_BillReport.pdf".
    EXPECT_EQ(preview->fileName(), QStringLiteral("My_Shop_2_BillReport.pdf")) << "the name's separator never makes a path";
    ASSERT_EQ(preview->document()->pageCount(), 1);
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
    // even where the page layout splits it.
    const QString text = preview->document()->getAllText(0).text().simplified();
    // The printed title keeps the name as typed, slash included; the replacement applies to the
    // file name.
    for (const QString& want : {QStringLiteral("My Shop/2 - Bill Book Report"), number, QStringLiteral("Khalid"),
                                QStringLiteral("Tea (2x @ 150)"), QStringLiteral("Total Bills")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
}

} // namespace
} // namespace tv
