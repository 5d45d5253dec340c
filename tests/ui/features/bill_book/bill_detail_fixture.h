#pragma once
// The fixture of the bill book's detail-sheet and slip-scan tests: one shop active offline, a
// customer (Ali) and a product (Tea) in its books, bills stored through the invoice store, and
// the sheets and dialogs found wherever they show.
#include "features/bill_book/widgets/bill_detail_sheet.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/local_bills.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace tv::test {

class BillDetailTest : public CounterCartTest {
protected:
    void SetUp() override
    {
        CounterCartTest::SetUp();
        ASSERT_TRUE(waitUntil([] { return invoicesProvider().state().loaded() && !customersProvider().state().isLoading(); }));
        ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
        ali = *customersProvider().state().listOrEmpty().first().id;
        ProductModel p = ProductNotifier::draft();
        p.name = "Tea";
        p.stockQuantity = 40;
        ASSERT_TRUE(run(productsProvider().addProduct(p)));
        tea = productsProvider().state().list().first().id;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        CounterCartTest::TearDown();
    }

    // A bill of two Tea at 150 stored by the invoice store: paid in cash, or on credit to Ali.
    InvoiceModel storedBill(const QString& number, bool credit)
    {
        NewSale s;
        s.billNumber = number;
        SaleLine line;
        line.productId = tea;
        line.productName = QStringLiteral("Tea");
        line.quantity = 2;
        line.unitPrice = Money::fromRupees(150);
        s.items = {line};
        s.subtotal = s.totalAmount = Money::fromRupees(300);
        if (credit) {
            s.customerId = ali;
            s.paymentMethod = QStringLiteral("Credit");
            s.status = QStringLiteral("unpaid");
            s.remainingBalance = s.totalAmount;
        } else {
            s.paidAmount = s.totalAmount;
        }
        EXPECT_TRUE(run(invoicesProvider().createInvoice(s)));
        const auto saved = invoicesProvider().lastSaved();
        EXPECT_TRUE(saved.has_value());
        return saved ? *test::localBill(saved->id) : InvoiceModel{};
    }

    // The shown dialog or sheet of that name anywhere, or null.
    template <typename T = QDialog>
    static T* shown(const char* name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
                return t;
        return nullptr;
    }
    template <typename T = QDialog>
    static T* waitShown(const char* name)
    {
        T* found = nullptr;
        waitUntil([&] { return (found = shown<T>(name)) != nullptr; });
        return found;
    }
    static QString labelIn(QWidget* in, const char* name)
    {
        auto* label = in ? in->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("(none)");
    }
    static QPushButton* buttonIn(QWidget* in, const char* name) { return in ? in->findChild<QPushButton*>(QLatin1String(name)) : nullptr; }

    QString ali;
    QString tea;
};

} // namespace tv::test
