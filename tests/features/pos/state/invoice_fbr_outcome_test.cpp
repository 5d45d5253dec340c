// The tax authority's answer stored on a bill names the counter that holds it, as the bill book
// shows it on every counter; a bill that still waits names no one.
#include "features/pos/state/invoice_notifier.h"
#include "support/local_bills.h"
#include "support/shop_books.h"

#include "core/services/device_session_service.h"
#include "support/money_printer.h"

namespace tv {
namespace {

// Each test stores bills through invoicesProvider() while the device session carries a known row
// id and device name, then compares the reporter pair with the expected text. The session has to
// be swapped before a bill is stored or an answer recorded, because the expected text is built
// from the swapped values. One test records the answer after the sale and checks both the invoices
// row and the local bill. The other hands the status over within the sale itself and checks the
// row alone.
const QString kDeviceRow = QStringLiteral("5f1c2a9e-7d34-4e6b-9a0f-3c8e1b2d4f60");

class InvoiceFbrOutcomeTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
        DeviceSessionService& device = DeviceSessionService::instance();
        m_session = device.session();
        // Copying the session first keeps its other keys as they were; just the row id and the
        // device name are replaced.
        QVariantMap named = m_session;
        named.insert("id", kDeviceRow);
        named.insert("device_name", "Front Counter");
        device.setSession(named);
    }
    void TearDown() override
    {
        // The session belongs to a singleton shared with other tests, so it goes back before the
        // base class takes its books down.
        DeviceSessionService::instance().setSession(m_session);
        ShopBooksTest::TearDown();
    }
    // A bill of one Chai stored with that tax-authority status (none: a normal bill).
    QString storedBill(const QString& number, std::optional<QString> fbrStatus, std::optional<QString> irn = std::nullopt)
    {
        NewSale s;
        s.billNumber = number;
        SaleLine l;
        l.productId = chai;
        l.productName = "Chai";
        l.quantity = 1;
        l.unitPrice = test::rs(50);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        // A normal bill leaves the mode, status, number and POS id untouched at their defaults, so
        // no tax-authority data goes in with it.
        if (fbrStatus) {
            s.invoiceMode = "fbr";
            s.fbrStatus = fbrStatus;
            s.fbrInvoiceNumber = irn;
            s.fbrPosId = "100482";
        }
        // EXPECT is used because ASSERT cannot return from a function that has a value. On failure
        // the caller notices through its own check for an empty id.
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    // "name / device" as the file holds them, and as the store publishes them.
    QString reporterStored(const QString& id)
    {
        // A null column turns into empty text, so a bill that no counter has reported reads as " /
        // ".
        const QVariantMap row = db().query("SELECT fbr_reported_by, fbr_reported_by_device FROM invoices WHERE id = ?", {id}).value(0);
        return row.value("fbr_reported_by").toString() + " / " + row.value("fbr_reported_by_device").toString();
    }
    static QString reporterShown(const QString& id)
    {
        // The separate "(no bill)" text keeps a bill that was not found from passing as one
        // without a reporter.
        const std::optional<InvoiceModel> bill = test::localBill(id);
        return bill ? bill->fbrReportedBy.value_or("") + " / " + bill->fbrReportedByDevice.value_or("") : QStringLiteral("(no bill)");
    }

    QVariantMap m_session;
};

TEST_F(InvoiceFbrOutcomeTest, AnAnswerNamesThisCounterAndAWaitingBillNoOne)
{
    const QString named = QStringLiteral("Front Counter / ") + kDeviceRow;
    const struct {
        const char* name;
        QString status;
        std::optional<QString> irn;
        QString reporter;
    } cases[] = {
        {"accepted with its number", "accepted", QStringLiteral("IRN-100482-1"), named},
        {"refused by the authority", "rejected", std::nullopt, named},
        {"still waiting after a lost answer", "pending_upload", std::nullopt, " / "},
    };
    // The counter is raised before use, so the cases get INV-71, INV-72 and INV-73 and no number
    // is used twice.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = storedBill(QStringLiteral("INV-7%1").arg(++n), QStringLiteral("pending_upload"));
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(reporterStored(id).toStdString(), " / ") << "waiting since the sale";
        // The last case records pending_upload on a bill that already has that status: recording
        // an outcome is not enough to name the counter, an actual answer is needed.
        ASSERT_TRUE(test::run(invoicesProvider().recordFbrOutcome(id, c.status, c.irn, std::nullopt)));
        EXPECT_EQ(reporterStored(id).toStdString(), c.reporter.toStdString());
        EXPECT_EQ(reporterShown(id).toStdString(), c.reporter.toStdString());
    }
}

TEST_F(InvoiceFbrOutcomeTest, ABillReportedAtItsSaleNamesThisCounter)
{
    // No outcome is recorded afterwards here, so the reporter can come from nothing but the status
    // given with the sale.
    const struct {
        const char* name;
        std::optional<QString> status;
        std::optional<QString> irn;
        QString reporter;
    } cases[] = {
        {"accepted at the sale", QStringLiteral("accepted"), QStringLiteral("IRN-100482-9"), QStringLiteral("Front Counter / ") + kDeviceRow},
        {"waiting from the sale", QStringLiteral("pending_upload"), std::nullopt, " / "},
        {"a normal bill", std::nullopt, std::nullopt, " / "},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = storedBill(QStringLiteral("INV-8%1").arg(++n), c.status, c.irn);
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(reporterStored(id).toStdString(), c.reporter.toStdString());
    }
}

} // namespace
} // namespace tv
