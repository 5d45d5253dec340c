#pragma once
// A sale made the counter's way: the payment screen's bill map for a basket and a payment choice,
// the router's page args, the bill preview's reading, and its one save through the real invoice
// store.
#include "features/bill_book/services/bill_sale_of_preview.h"
#include "features/bill_book/state/bill_save_once.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/payment_bill.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/utils/clock.h"
#include "support/test_app.h"

#include <memory>

namespace tv::test {

// One preview over a bill pushed by the payment screen, as the screen holds it.
struct PreviewOfPayment {
    BillPreviewInput input;
    BillPreviewState state;
    std::optional<CartState> basket;
    std::unique_ptr<BillSaveOnce> saver;

    PreviewOfPayment(AppContext& context, const QVariantMap& pushed, const CartState& cart)
    {
        RouteMemory memory;
        AppRouter router{appRoutes(memory)};
        const RouteResolution r = router.resolve(QStringLiteral("/bill_preview"), pushed);
        EXPECT_EQ(r.page.page, "BillPreviewScreen");
        input = BillPreviewInput::fromRoute(r.page.args);
        state = BillPreviewState::opening(input);
        if (input.isFromPos)
            basket = cart;
        saver = std::make_unique<BillSaveOnce>(input, state, [this, &context] {
            const QList<CustomerModel> customers = customersProvider().state().listOrEmpty();
            BillSaleContext who{billPartyDisplayName(input, customers), billPartyPhone(input, customers),
                                resolveBillCashier(input, state, BillCashierSources::current(context)), basket, std::nullopt};
            return billSaleOf(input, state, BillPreviewFigures::of(input, state), who);
        });
    }
};

// The map the payment screen pushes the preview with, under this counter's next bill number.
inline QVariantMap pushedBill(const PaymentChoice& choice, const CartState& cart)
{
    EXPECT_FALSE(payment_bill::refusal(choice));
    const QList<TransactionItem> lines = payment_bill::linesOf(cart, [](const QString&) -> const ProductModel* { return nullptr; });
    const QString number = run(invoicesProvider().nextBillNumber());
    return payment_bill::billExtra(choice, cart, lines, number, Clock::instance().now());
}

} // namespace tv::test
