/*
 * Draws one piece of shop work at a time, carries it out through the app's own providers, voucher
 * repository and bill preview, and returns a sentence saying what was done or why it was refused.
 * step() picks the work by weight. Counter sales and resumed holds share fillBasket() and
 * sellBasket(), with the cart provider as the state between them. Stored entries and vouchers
 * leave their ids in lists on the fixture, from which later delete and cancel steps draw. A seed
 * replays the same run only while the random draws keep their number and order.
 */
#include "features/books/shop_work.h"

#include "features/pos/services/cart_line_edit.h"
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/services/new_bill_lines.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/models/voucher_type.h"
#include "support/local_bills.h"
#include "support/counter_sale.h"

#include "core/utils/clock.h"
#include "core/utils/text_values.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace tv::test {
namespace {

// Plain digits with two decimals and no grouping, so 8999 paisas read 89.99. The same text is
// typed into the payment fields, not only shown in the step's report.
QString amountText(Money m) { return QString::number(m.toDouble(), 'f', 2); }

// The ids of a business's rows in one table, without those waiting to be deleted. The table name
// is joined into the SQL because a name cannot be bound as a value, so callers must pass a fixed
// one.
QSet<QString> liveIds(SqliteConnection& db, const char* table, const QString& business)
{
    QSet<QString> out;
    // The coalesce matters: in SQL a NULL status compared with <> gives NULL, and such rows would
    // drop out of the result.
    for (const QVariantMap& row : db.query(QByteArray("SELECT id FROM ") + table
                                               + " WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                                           {business}))
        out.insert(row.value("id").toString());
    return out;
}

} // namespace

void ShopWork::SetUp()
{
    ShopBillsTest::SetUp();
    // A deleted bill goes to the recycle bin as it does in the shop, so the drawer can restore it.
    invoicesProvider().setRecycleBin([](RecycleBinNotifier::NewItem copy, const QString& business) {
        return recycleBinProvider().itemWrites(std::move(copy), business);
    });
    // restoreFromBin() reads the bin's list, so the bin has to be loaded before the first step.
    ASSERT_TRUE(waitUntil([] { return recycleBinProvider().state().loaded(); }));
    // Two products with a price, at 30.00 and 89.99. The uneven one makes percentages fall between
    // paisas: 10% of it is 8.999.
    for (const auto& [name, paisas] : {std::pair{"Biscuit", 3000}, std::pair{"Soap", 8999}}) {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.sellingPrice = Money::fromPaisas(paisas);
        p.stockQuantity = 1000;
        ASSERT_TRUE(run(productsProvider().addProduct(p)));
    }
    // The ids are found by name and not by place, so other products in the list do no harm.
    for (const ProductModel& p : productsProvider().state().list()) {
        if (p.name == "Biscuit")
            biscuit = p.id;
        if (p.name == "Soap")
            soap = p.id;
    }
}

// Does one random piece of work and returns its description for the list of steps.
QString ShopWork::step()
{
    struct Kind {
        // A share of the total and not a percentage: the weights add up to 105, or to 117 with
        // returns and exchanges both on.
        int weight;
        QString (ShopWork::*run)();
    };
    // A weight of 0 switches a kind off, since pick is never below 0. Moving a row or changing a
    // weight alters what every seed does.
    static const Kind kinds[] = {
        {24, &ShopWork::counterSale},    {12, &ShopWork::handWrittenBill}, {5, &ShopWork::heldAndResumed}, {8, &ShopWork::paymentMark},
        {5, &ShopWork::deleteBill},      {6, &ShopWork::restoreFromBin},   {16, &ShopWork::voucher},       {5, &ShopWork::cancelVoucher},
        {8, &ShopWork::cashEntry},       {4, &ShopWork::deleteCashEntry},  {8, &ShopWork::ledgerEntry},    {4, &ShopWork::deleteLedgerEntry},
        {kWithReturns ? 6 : 0, &ShopWork::returnOnABill},
        {kWithExchanges ? 6 : 0, &ShopWork::exchangeOnABill},
    };
    int total = 0;
    for (const Kind& k : kinds)
        total += k.weight;
    // Walks the table, taking off each weight passed. A pick of 30 is not under 24, becomes 6, and
    // 6 is under 12, so it runs handWrittenBill().
    int pick = below(total);
    for (const Kind& k : kinds) {
        if (pick < k.weight)
            return (this->*k.run)();
        pick -= k.weight;
    }
    // Not reached while pick is below the total, because the weights taken off add up to that same
    // total.
    return {};
}

// Fills the shared cart and leaves it filled for the caller to sell or hold. The text returned
// describes the lines, the bill discount and the tax.
QString ShopWork::fillBasket(bool toCustomer)
{
    CartNotifier& cart = cartProvider();
    // An earlier step may have left its basket behind, for example when the payment was refused.
    cart.clearCart();
    const QList<ProductModel> products = productsProvider().state().list();
    // One to three draws of one to three units. The same product can be drawn twice, so the text
    // below is made from the cart's lines and not from the draws.
    for (int n = 1 + below(3); n > 0; --n)
        cart.addProduct(oneOf(products), 1 + below(3));
    QStringList said;
    for (const CartLineItem& line : cart.state().lines.list()) {
        const auto product = std::find_if(products.cbegin(), products.cend(), [&](const ProductModel& p) { return p.id == line.productId; });
        const ProductModel* p = product == products.cend() ? nullptr : &*product;
        // A line whose product is not found counts as unpriced too, and gets a drawn rate.
        const bool priced = p && p->sellingPrice.isPositive();
        const bool pack = chance(20);
        const bool discounted = chance(35);
        // Needs no editor: the line keeps the quantity and price the cart gave it.
        if (priced && !pack && !discounted) {
            said << QStringLiteral("%1 %2").arg(line.quantity).arg(line.name);
            continue;
        }
        // The line editor as the cashier fills it: a price for an unpriced product, a pack of 12
        // at its rate, a discount of the line's own.
        cart_line_edit::Fields f = cart_line_edit::fieldsFor(line, cart.state().priceTier, p);
        if (!priced)
            f.rate = cart_line_edit::rateText(randomRupees(150));
        // Replaces the rate set just above. A priced product gets its own rate for a unit of 12,
        // an unpriced one a new drawn price times 12.
        if (pack) {
            f.unitName = QStringLiteral("Pack");
            f.unitMultiplier = 12;
            f.rate = cart_line_edit::rateText(priced ? cart_line_edit::unitRate(line, cart.state().priceTier, p, 12) : randomRupees(150).times(12));
        }
        // A percentage runs from 1 to 15.5 in half steps, a fixed sum from 1 to 20 in whole
        // rupees.
        if (discounted) {
            f.discountIsPercent = chance(50);
            f.discount = f.discountIsPercent ? QString::number(1 + below(30) / 2.0) : QString::number(1 + below(20));
        }
        // The editor gives back a changed copy, which reaches the cart only through the update by
        // line key.
        const CartLineItem edited = cart_line_edit::applied(line, f);
        cart.updateLineItem(line.lineKey, edited);
        said << QStringLiteral("%1 %2%3 at %4%5")
                    .arg(edited.quantity)
                    .arg(edited.name, pack ? " (Pack of 12)" : "", f.rate,
                         discounted ? " less " + f.discount + (f.discountIsPercent ? "%" : "") : QString());
    }
    if (chance(40)) {
        const bool amount = chance(50);
        // The flag says whether the value is a sum or a percentage: 1 to 40 rupees, or 0.5 to 19.5
        // percent.
        cart.setDiscount(amount ? 1 + below(40) : 0.5 + below(20), amount);
        said << QStringLiteral("bill discount %1%2").arg(cart.state().discount).arg(amount ? "" : "%");
    }
    if (chance(35)) {
        const bool amount = chance(40);
        // A sum of 1 to 30 rupees, or one of four set rates in percent.
        cart.setTax(amount ? 1 + below(30) : QList<double>{5, 16, 17, 18}.at(below(4)), amount);
        said << QStringLiteral("tax %1%2").arg(cart.state().tax).arg(amount ? "" : "%");
    }
    // Only a customer goes on the cart. When the buyer is the supplier, sellBasket() puts him on
    // the payment instead.
    if (toCustomer)
        cart.setCustomer(ali);
    return said.join(", ");
}

// Pays for a basket and stores its bill through the preview. The party is 0 for a walk-in, 1 for
// the customer and 2 for the supplier, and must match what fillBasket() was told.
QString ShopWork::sellBasket(const CartState& basket, int party)
{
    const Money subtotal = basket.computeSubtotal(productsProvider().state().list());
    PaymentChoice c;
    // The amounts paid below are all worked out from this total, so it has to be set before a way
    // of paying is chosen.
    c.grandTotal = basket.computeGrandTotal(subtotal);
    QString who = QStringLiteral("a walk-in");
    if (party == 1)
        c.customer = customersProvider().state().listOrEmpty().first(), who = QStringLiteral("Ali");
    if (party == 2)
        c.supplier = suppliersProvider().state().listOrEmpty().first(), who = QStringLiteral("Metro");
    // The tabs the payment screen lets this party use: credit needs a party, a part paid now a customer.
    QList<int> tabs{0, 1, 2};
    if (party != 0)
        tabs << 3;
    if (party == 1)
        tabs << 4 << 4;
    QString how;
    // Repeated entries are weights. A walk-in pays cash one time in three and by bank otherwise;
    // the customer's six entries give cash 1, bank 2, credit 1 and part payment 2.
    switch (oneOf(tabs)) {
    case 0:
        c.tab = PaymentTab::cash;
        // Either the exact total or a drawn sum on top of it, which is how change to give back
        // comes up.
        c.enteredAmount = amountText(c.grandTotal + (chance(50) ? Money{} : randomRupees(100)));
        how = "cash " + c.enteredAmount;
        break;
    case 1:
    case 2:
        c.tab = PaymentTab::bank;
        c.bank = bankAccountsProvider().state().listOrEmpty().first();
        c.digitalMethod = QStringList{"Bank Transfer", "JazzCash", "EasyPaisa"}.at(below(3));
        how = c.digitalMethod + " into HBL";
        break;
    case 3:
        c.tab = PaymentTab::credit;
        how = QStringLiteral("on credit");
        break;
    default:
        c.tab = PaymentTab::partial;
        c.partialAccount = chance(50) ? PaymentChoice::kCashAccount : PaymentChoice::kBankAccount;
        if (c.partialAccount == PaymentChoice::kBankAccount)
            c.bank = bankAccountsProvider().state().listOrEmpty().first();
        // From one to nine tenths of the total: with below(9) at 2, a total of 100.00 gives a part
        // of 30.00.
        c.partialAmount = amountText(Money::fromPaisas(c.grandTotal.paisas() * (1 + below(9)) / 10));
        how = "part " + c.partialAmount + " in " + c.partialAccount;
    }
    // Put together before the refusal check, so a refused payment is reported with the same
    // details as a stored one.
    const QString what = QStringLiteral("to %1, total %2, %3: ").arg(who, amountText(c.grandTotal), how);
    // A refusal is a normal outcome of a step. Nothing is stored, and the basket stays in the cart
    // until the next one is filled.
    if (const auto refused = payment_bill::refusal(c))
        return what + QStringLiteral("refused by the payment screen (%1)").arg(int(*refused));
    PreviewOfPayment preview(context(), pushedBill(c, basket), basket);
    // A failed save goes into the text and does not fail the test here; the caller's books check
    // judges the state it leaves.
    const bool saved = run(preview.saver->saveOnce());
    // Done whether or not the save worked, so this basket cannot be sold again.
    cartProvider().clearCart();
    return what + (saved ? "bill " + preview.saver->storedBillNo().value_or(QString()) : "not saved: " + preview.saver->lastError());
}

QString ShopWork::counterSale()
{
    const int party = below(3);
    // Filled in a statement of its own, because the operands of + have no fixed order of
    // evaluation and sellBasket() must find the cart already full.
    const QString basket = fillBasket(party == 1);
    return "counter sale of " + basket + " " + sellBasket(cartProvider().state(), party);
}

// Writes a bill on the new-bill form's draft. The cart provider is not used at all, but the bill
// is stored by the same preview as a counter sale.
QString ShopWork::handWrittenBill()
{
    NewBillDraft bill;
    // Switched before any line is added, because each product is added with the tier the bill has
    // at that moment.
    if (chance(20))
        bill.togglePriceTier();
    const QList<ProductModel> products = productsProvider().state().list();
    // One to three rounds, though the bill can end with fewer lines: a product may be turned down
    // or join a line already there.
    for (int n = 1 + below(3); n > 0; --n) {
        if (chance(25)) {
            // A free line of the custom item picker: no product, any quantity and rate.
            bill.appendItem(TransactionItem{.name = QStringList{"Delivery", "Repair", "Gift wrap"}.at(below(3)),
                                            .quantity = chance(30) ? 0.5 + below(4) : 1.0 + below(3),
                                            .rate = randomRupees(400)});
            continue;
        }
        const ProductModel& p = oneOf(products);
        // Works out the addition without changing the bill. The result still has to be put in,
        // over the line at its index or, when the index is negative, as a new line.
        const NewBillAddition a = addProductToBill(bill.items(), p, nullptr, 1 + below(3), bill.priceTier(), posSettingsProvider().state());
        if (a.outcome != NewBillAddition::Outcome::added)
            continue;
        if (a.index >= 0)
            bill.replaceItem(a.index, a.line);
        else
            bill.appendItem(a.line);
        // Where the line ended up, so that the edits below change this line and not another.
        const qsizetype at = a.index >= 0 ? a.index : bill.items().size() - 1;
        // The line editor as the clerk fills it: a price for an unpriced product, a part unit, a
        // rate of his own.
        std::optional<double> quantity;
        // An optional left empty means that the field was not touched.
        std::optional<Money> rate;
        // An unpriced line always gets a rate. The chance is drawn only for a priced one, since ||
        // stops at the first true side.
        if (!bill.items().at(at).rate.isPositive() || chance(25))
            rate = randomRupees(200);
        if (chance(20))
            quantity = QList<double>{0.25, 1.5, 2.75}.at(below(3));
        if (quantity || rate)
            bill.editItem(at, quantity, rate);
        // Comes last because a step down may take the line off the bill, and the index would then
        // no longer point at it.
        if (chance(10))
            bill.stepItem(at, chance(50));
    }
    // A bill the catalogue gave nothing to (stock run out, a line stepped away) mostly gets a line
    // typed in; the rest are refused for having none.
    if (bill.items().isEmpty() && chance(90))
        bill.appendItem(TransactionItem{.name = QStringLiteral("Service"), .quantity = 1, .rate = randomRupees(300)});
    QStringList said;
    // Read after all the edits, so the report shows the lines as they will be saved.
    for (const TransactionItem& line : bill.items())
        said << QStringLiteral("%1 %2 at %3").arg(NewBillDraft::quantityText(line.quantity), line.name, amountText(line.rate));
    using Kind = BillAdjustments::Kind;
    // The number in each tuple is the chance that the adjustment is made, not its size.
    for (const auto& [kind, name, percent] : {std::tuple{Kind::discount, "discount", 35}, std::tuple{Kind::tax, "tax", 30},
                                              std::tuple{Kind::otherCharges, "other charges", 20}}) {
        if (!chance(percent))
            continue;
        const bool amount = chance(50);
        // A sum of 1 to 60 rupees, or one of five percentages.
        const double value = amount ? 1 + below(60) : QList<double>{2.5, 5, 10, 16, 18}.at(below(5));
        bill.setAdjustment(kind, value, amount);
        said << QStringLiteral("%1 %2%3").arg(name).arg(value).arg(amount ? "" : "%");
    }
    const bool toAli = chance(50);
    if (toAli)
        bill.setCustomer(customersProvider().state().listOrEmpty().first());
    bill.setPaymentMethod(oneOf(NewBillDraft::kPaymentMethods));
    // Asked only after the payment method is set, since the answer depends on it.
    if (bill.paysIntoBank())
        bill.setBank(bankAccountsProvider().state().listOrEmpty().first());
    // The amount received: blank (the whole bill), short, the whole typed, or over.
    const Money total = bill.invoiceAmount();
    // Cases 3 and 4 both fall to the default, so an amount over the total comes two times in five.
    // The short amount runs from none to nine tenths.
    switch (below(5)) {
    case 0: break;
    case 1: bill.setReceivedText(amountText(Money::fromPaisas(total.paisas() * below(10) / 10))); break;
    case 2: bill.setReceivedText(amountText(total)); break;
    default: bill.setReceivedText(amountText(total + randomRupees(200)));
    }
    // The number proposed, or now and then one typed over it that another bill holds.
    const QStringList bills = liveBills();
    // The chance is drawn before the list is looked at, and a bill is picked only if there is one.
    // If it cannot be read back, the proposed number is used after all.
    const std::optional<InvoiceModel> taken = chance(5) && !bills.isEmpty() ? test::localBill(oneOf(bills)) : std::nullopt;
    bill.setBillNumber(taken ? taken->invoiceNumber : run(invoicesProvider().nextBillNumber()));
    const QString what = QStringLiteral("hand-written bill of %1 to %2, total %3, %4%5 received %6: ")
                             .arg(said.join(", "), toAli ? "Ali" : "a walk-in", amountText(total), bill.paymentMethod(),
                                  bill.paysIntoBank() ? " into HBL" : "", bill.receivedText().isEmpty() ? "blank" : bill.receivedText());
    // The form's save: its refusal, the number check, then the preview it pushes stores the bill.
    if (const std::optional<QString> refused = bill.refusal())
        return what + "refused by the form (" + *refused + ")";
    const QVariantMap pushed = bill.billPreviewExtra();
    // This is where a number typed over another bill's is meant to stop, before a preview exists
    // and before anything is stored.
    if (run(invoicesProvider().isBillNumberTaken(pushed.value(QStringLiteral("billNo")).toString())))
        return what + "refused by the form (the number is taken)";
    // The cart is empty because the lines of this bill come from the draft, within the pushed
    // values.
    PreviewOfPayment preview(context(), pushed, CartState{});
    const bool saved = run(preview.saver->saveOnce());
    return what + (saved ? "bill " + preview.saver->storedBillNo().value_or(QString()) : "not saved: " + preview.saver->lastError());
}

// Holds a basket, clears the cart, loads the hold back and sells that. The books check then covers
// whatever the trip through the hold did to the prices, discount and tax.
QString ShopWork::heldAndResumed()
{
    const int party = below(3);
    const QString basket = fillBasket(party == 1);
    CartNotifier& cart = cartProvider();
    // A copy, so these figures do not depend on later changes to the cart.
    const CartState held = cart.state();
    const Money subtotal = held.computeSubtotal(productsProvider().state().list());
    // Discount, charges and tax are handed over as amounts worked out on this subtotal, so a 10%
    // discount on 200.00 is held as 20.00.
    const std::optional<PosHeldBillModel> hold =
        run(posHoldsProvider().holdBill(held.customerId, cart.exportLinesForHold(), held.priceTier, QStringLiteral("Table 4"),
                                        held.billDiscountAmount(subtotal), held.otherChargesAmount(subtotal), held.computeTaxAmount(subtotal),
                                        held.computeGrandTotal(subtotal)));
    if (!hold)
        return "hold of " + basket + ": not held";
    // Cleared first, so that what is sold below can only have come from the hold.
    cart.clearCart();
    cart.loadFromHold(*hold);
    // Sells the cart's present state and not the copy taken before the hold, which would pass the
    // resumed lines by.
    return "held and resumed " + basket + " " + sellBasket(cart.state(), party);
}

QStringList ShopWork::liveBills()
{
    // Read anew on each call, because an earlier step may have added, deleted or restored bills.
    return test::localBillIds();
}

// Describes a bill as it stands now, so callers ask before they change it. If the bill cannot be
// read, its id is all that is given.
QString ShopWork::billText(const QString& id)
{
    const std::optional<InvoiceModel> bill = test::localBill(id);
    return bill ? QStringLiteral("bill %1 (%2, total %3, paid %4)")
                      .arg(bill->invoiceNumber, toText(bill->status), amountText(bill->totalAmount), amountText(bill->paidAmount))
                : "bill " + id;
}

QString ShopWork::paymentMark()
{
    const QStringList bills = liveBills();
    if (bills.isEmpty())
        return QStringLiteral("payment mark: no bill");
    const QString id = oneOf(bills);
    // Drawn without looking at the bill, so a bill may be marked with the status it already has.
    const QString status = chance(50) ? QStringLiteral("paid") : QStringLiteral("unpaid");
    const QString before = billText(id);
    const bool done = run(invoicesProvider().updatePaymentStatus(id, status));
    return QStringLiteral("marked %1 %2: %3").arg(before, status, done ? "done" : "refused: " + invoicesProvider().lastError().value_or(QString()));
}

QString ShopWork::deleteBill()
{
    const QStringList bills = liveBills();
    if (bills.isEmpty())
        return QStringLiteral("bill delete: no bill");
    const QString id = oneOf(bills);
    // Taken before the delete, while the number and amounts can still be looked up.
    const QString before = billText(id);
    const bool done = run(invoicesProvider().deleteInvoice(id));
    return QStringLiteral("deleted %1: %2").arg(before, done ? "done" : "refused: " + invoicesProvider().lastError().value_or(QString()));
}

// Restores a random item of any kind from the bin and picks up the ids of the entries that come
// back with it.
QString ShopWork::restoreFromBin()
{
    const QList<RecycleBinItem> items = recycleBinProvider().state().items;
    if (items.isEmpty())
        return QStringLiteral("restore: the bin is empty");
    const RecycleBinItem item = oneOf(items);
    // Ids before and after are compared to find the new ones: {a, b} turning into {a, b, c} gives
    // c. Both tables are compared whatever the item's type.
    const QSet<QString> cash = liveIds(db(), "cash_entries", business), ledger = liveIds(db(), "transactions", business);
    const RecycleBinRestore back = run(recycleBinProvider().restoreItem(item.id));
    // A restored entry comes back under a new id, which later steps may delete again.
    for (const QString& id : liveIds(db(), "cash_entries", business) - cash)
        myCashEntries << id;
    for (const QString& id : liveIds(db(), "transactions", business) - ledger)
        myLedgerEntries << id;
    return QStringLiteral("restored %1 \"%2\" (%3) from the bin: %4")
        .arg(item.entityType, item.title, item.amountOrDetails, back.restored ? "done" : "refused: " + back.reason);
}

// Builds a random voucher, with the party, money side and goods its type calls for, and saves it
// through the repository.
QString ShopWork::voucher()
{
    using T = VoucherType;
    // Every type in the switch below but the opening balance, whose empty case is therefore not
    // reached.
    static const QList<T> types{T::receipt,  T::payment,        T::journal, T::contra, T::sales,           T::purchase, T::salesReturn, T::purchaseReturn,
                                T::expense,  T::income,         T::advance, T::payroll, T::stockAdjustment, T::debitNote, T::creditNote};
    VoucherModel v;
    v.businessId = business;
    v.voucherType = oneOf(types);
    v.voucherDate = Clock::instance().now();
    v.narration = QStringLiteral("Counter 1");
    // Stands only for a voucher without goods; goods() replaces it with the figure of its lines.
    v.totalAmount = randomRupees(2000);
    // Drawn once, so the account set by cashOrBank() and the opposite side of a contra follow the
    // same choice.
    const bool bank = chance(40);
    const auto cashOrBank = [&] {
        v.paymentMethod = bank ? QStringLiteral("bank") : QStringLiteral("cash");
        if (bank)
            v.accountId = hbl, v.accountName = QStringLiteral("HBL");
        else
            v.accountId = VoucherModel::kCashInHand, v.accountName = QStringLiteral("Cash in Hand");
    };
    const auto party = [&](bool customer) {
        if (customer)
            v.partyType = QStringLiteral("customer"), v.partyId = ali, v.partyName = QStringLiteral("Ali");
        else
            v.partyType = QStringLiteral("supplier"), v.partyId = metro, v.partyName = QStringLiteral("Metro Wholesale");
    };
    // Only whether a value is given counts, its text is not read. With one, each line is marked as
    // excess or damaged.
    const auto goods = [&](std::optional<QString> adjustment) {
        const QList<ProductModel> products = productsProvider().state().list();
        for (int n = 1 + below(2); n > 0; --n) {
            const ProductModel& p = oneOf(products);
            VoucherItemModel item;
            item.productId = p.id;
            item.productName = p.name;
            item.quantity = 1 + below(4);
            item.rate = randomRupees(300);
            item.totalAmount = item.rate.times(item.quantity);
            if (adjustment)
                item.adjustmentType = chance(50) ? VoucherItemModel::kExcess : QStringLiteral("damaged");
            v.items << item;
        }
        // Has to come after the last line is added and before a paid part is worked out from the
        // total.
        v.totalAmount = v.bookedTotal();
    };
    switch (v.voucherType) {
    case T::receipt:
    case T::payment:
    case T::advance:
        cashOrBank();
        party(chance(60));
        break;
    case T::sales:
    case T::purchase:
    case T::salesReturn:
    case T::purchaseReturn:
        // The condition covers both sales types. They mostly go to the customer and the purchase
        // types to the supplier, with 15% drawn the other way round.
        party(v.voucherType == T::sales || v.voucherType == T::salesReturn ? chance(85) : chance(15));
        // One voucher in four has no goods and keeps its random total.
        if (chance(75))
            goods(std::nullopt);
        if (chance(50)) {
            v.paymentMethod = QStringLiteral("credit");
        } else {
            cashOrBank();
            // From nothing to the whole in tenths, since below(11) can give 10. It relies on
            // goods() having settled the total first.
            v.paidAmount = Money::fromPaisas(v.totalAmount.paisas() * below(11) / 10);
        }
        break;
    case T::expense:
    case T::income:
    case T::payroll:
        cashOrBank();
        break;
    case T::contra:
        // A contra moves money between the shop's own two accounts: if the account is HBL the
        // other side is cash in hand, and the reverse. The other side is kept in the party fields.
        cashOrBank();
        if (bank)
            v.partyId = VoucherModel::kCashInHand, v.partyName = QStringLiteral("Cash in Hand");
        else
            v.partyType = QStringLiteral("bank"), v.partyId = hbl, v.partyName = QStringLiteral("HBL");
        break;
    case T::journal:
        cashOrBank();
        party(chance(50));
        break;
    case T::stockAdjustment:
        v.paymentMethod = QStringLiteral("cash");
        goods(QStringLiteral("adjustment"));
        break;
    case T::debitNote:
    case T::creditNote:
        v.paymentMethod = QStringLiteral("credit");
        party(chance(50));
        break;
    case T::openingBalance: break;
    }
    const QString what = QStringLiteral("%1 voucher of %2 (paid %3, %4, %5%6): ")
                             .arg(voucher_type::name(v.voucherType), amountText(v.totalAmount), amountText(v.paidAmount), v.paymentMethod,
                                  v.partyName.value_or("no party"), v.items.isEmpty() ? QString() : QStringLiteral(", %1 item lines").arg(v.items.size()));
    const VoucherSaveOutcome saved = run(context().service<VoucherRepository>().saveVoucher(v, true));
    // A refused voucher leaves no id behind, so cancelVoucher() draws only from those that were
    // saved.
    if (!saved.ok())
        return what + "refused: " + saved.error;
    myVouchers << saved.voucher->id;
    return what + saved.voucher->voucherNumber;
}

QString ShopWork::cancelVoucher()
{
    if (myVouchers.isEmpty())
        return QStringLiteral("voucher cancel: no voucher");
    // Taken off the list before the attempt, so a voucher is tried once even if the cancel is
    // refused.
    const QString id = myVouchers.takeAt(below(int(myVouchers.size())));
    const QString number = db().scalar("SELECT voucher_number FROM vouchers WHERE id = ?", {id}).toString();
    const VoucherCancelOutcome out = run(context().service<VoucherRepository>().cancelOrReverseVoucher(id, business, "Entered twice"));
    return QStringLiteral("cancelled voucher %1: %2").arg(number, out.ok() ? "done" : "refused: " + out.error);
}

QString ShopWork::cashEntry()
{
    const int party = below(4); // none, customer, supplier, bank
    CashEntryNotifier::NewCashEntry e;
    e.direction = chance(50) ? CashDirection::cashIn : CashDirection::cashOut;
    e.amount = randomRupees(1500);
    // Chosen here and not left to the store, because the stock movement has to refer to the entry
    // before it is saved.
    e.id = newUuid();
    QString who = QStringLiteral("no party");
    if (party == 1)
        e.partyType = QStringLiteral("customer"), e.partyId = ali, who = QStringLiteral("Ali");
    if (party == 2)
        e.partyType = QStringLiteral("supplier"), e.partyId = metro, who = QStringLiteral("Metro");
    if (party == 3)
        e.partyType = CashEntryModel::kBank, e.partyId = hbl, who = QStringLiteral("HBL");
    QString goods;
    // Goods change hands only with a customer or a supplier, not with the bank or with no party.
    if ((party == 1 || party == 2) && chance(50)) {
        const bool in = e.direction == CashDirection::cashIn;
        // Goods go against the money. Cash in from a customer or a supplier sends goods out, and
        // cash out to either brings goods in.
        const bool leaves = party == 1 ? in : !in;
        QList<TransactionItem> items;
        QList<StockMovementRequest> moves;
        e.amount = {};
        const ProductModel& p = oneOf(productsProvider().state().list());
        const double quantity = 1 + below(4);
        const Money rate = randomRupees(200);
        items << TransactionItem{.productId = p.id, .name = p.name, .quantity = quantity, .rate = rate};
        moves << StockMovementRequest{.direction = leaves ? StockDirection::stockOut : StockDirection::stockIn, .productId = p.id,
                                      .quantity = quantity, .referenceType = StockReference::transaction, .referenceId = *e.id};
        // The drawn amount gives way to the price of the goods: 3 at 50.00 makes an entry of
        // 150.00.
        e.amount = rate.times(quantity);
        e.description = TransactionItem::itemsText(items);
        // The stock bookings travel with the entry in one call and are not saved in a step of
        // their own.
        e.alongside = productsProvider().bookingsOf(moves);
        goods = QStringLiteral(" for %1 %2 (%3)").arg(quantity).arg(p.name, leaves ? "out" : "in");
    }
    const bool done = run(cashEntryProvider().addCashEntry(e));
    // Only stored entries are remembered, so the delete step has something real to delete.
    if (done)
        myCashEntries << *e.id;
    return QStringLiteral("cash-book %1 of %2, %3%4: %5")
        .arg(e.direction == CashDirection::cashIn ? "cash in" : "cash out", amountText(e.amount), who, goods,
             done ? "done" : "refused: " + cashEntryProvider().errorMessage().value_or(QString()));
}

QString ShopWork::deleteCashEntry()
{
    if (myCashEntries.isEmpty())
        return QStringLiteral("cash-book delete: no entry");
    // The id goes for good. If the entry is restored later, restoreFromBin() adds the new id it
    // comes back under.
    const QString id = myCashEntries.takeAt(below(int(myCashEntries.size())));
    const bool done = run(cashEntryProvider().deleteEntry(id));
    return QStringLiteral("deleted cash-book entry %1: %2").arg(id, done ? "done" : "refused");
}

// Books a random credit, debit or payment for the customer or the supplier, in some cases with
// goods.
QString ShopWork::ledgerEntry()
{
    const bool customer = chance(60);
    static const QList<TransactionSubType> kinds{TransactionSubType::creditEntry, TransactionSubType::paymentReceived,
                                                 TransactionSubType::debitEntry, TransactionSubType::paymentGiven};
    TransactionNotifier::NewEntry e;
    e.subType = oneOf(kinds);
    e.amount = randomRupees(1500);
    // As with a cash entry, the id is needed before saving so that the stock movement can refer to
    // it.
    e.customId = newUuid();
    e.paymentMethod = chance(30) ? LedgerPaymentMethod::bank : LedgerPaymentMethod::cash;
    // One of the two ids is set and the other left empty, which tells whose ledger the entry is
    // for.
    if (customer)
        e.customerId = ali;
    else
        e.supplierId = metro;
    QString goods;
    // The two payment types move money only, so they are left without goods.
    const bool goodsEntry = *e.subType == TransactionSubType::creditEntry || *e.subType == TransactionSubType::debitEntry;
    if (goodsEntry && chance(60)) {
        // Goods given to a customer, or got from a supplier, are the credit entry; their return
        // the debit one.
        const bool given = *e.subType == TransactionSubType::creditEntry;
        // Credit to the customer sends goods out and his debit brings them in; for the supplier it
        // is the reverse, credit in and debit out.
        const bool leaves = customer ? given : !given;
        const ProductModel& p = oneOf(productsProvider().state().list());
        const double quantity = 1 + below(4);
        const Money rate = randomRupees(200);
        e.description = TransactionItem::itemsText({TransactionItem{.productId = p.id, .name = p.name, .quantity = quantity, .rate = rate}});
        e.alongside = productsProvider().bookingsOf(
            {StockMovementRequest{.direction = leaves ? StockDirection::stockOut : StockDirection::stockIn, .productId = p.id, .quantity = quantity,
                                  .referenceType = StockReference::transaction, .referenceId = *e.customId}});
        // Replaces the random amount, so that the ledger and the goods in the description show the
        // same value.
        e.amount = rate.times(quantity);
        goods = QStringLiteral(" for %1 %2 (%3)").arg(quantity).arg(p.name, leaves ? "out" : "in");
    }
    const bool done = run(transactionsProvider().addTransaction(e));
    if (done)
        myLedgerEntries << *e.customId;
    return QStringLiteral("ledger %1 of %2 for %3 (%4)%5: %6")
        .arg(toStoredText(*e.subType), amountText(e.amount), customer ? "Ali" : "Metro", toStoredText(e.paymentMethod), goods,
             done ? "done" : "refused: " + transactionsProvider().lastError().value_or(QString()));
}

QString ShopWork::deleteLedgerEntry()
{
    if (myLedgerEntries.isEmpty())
        return QStringLiteral("ledger delete: no entry");
    // Removed from the list whether or not the delete then succeeds, so no id is tried twice.
    const QString id = myLedgerEntries.takeAt(below(int(myLedgerEntries.size())));
    const bool done = run(transactionsProvider().deleteTransaction(id));
    return QStringLiteral("deleted ledger entry %1: %2").arg(id, done ? "done" : "refused");
}

QString ShopWork::returnOnABill()
{
    const QStringList bills = liveBills();
    if (bills.isEmpty())
        return QStringLiteral("return: no bill");
    const QString id = oneOf(bills);
    const std::optional<InvoiceModel> bill = test::localBill(id);
    // The lines are optional on a bill. Missing and empty are treated alike, because a line cannot
    // be drawn from none.
    if (!bill || bill->items.value_or(QList<InvoiceItemModel>()).isEmpty())
        return QStringLiteral("return: the bill has no lines");
    const int line = below(int(bill->items->size()));
    const QString before = billText(id);
    const bool done = giveBack(id, line, 1);
    return QStringLiteral("gave back 1 of line %1 of %2: %3").arg(line).arg(before, done ? "done" : "refused: " + invoicesProvider().lastError().value_or(QString()));
}

// Gives back units of one sold line and adds another product in the same edit, then saves both
// together, as the exchange sheet does.
QString ShopWork::exchangeOnABill()
{
    const QStringList bills = liveBills();
    if (bills.isEmpty())
        return QStringLiteral("exchange: no bill");
    const QString id = oneOf(bills);
    const std::optional<InvoiceModel> bill = storedBill(id);
    if (!bill)
        return QStringLiteral("exchange: bill %1 is not stored").arg(id);
    BillReturnEdit edit(*bill);
    if (edit.items().isEmpty())
        return QStringLiteral("exchange: %1 has no sold line").arg(billText(id));
    // The sheet's steppers: every unit of the line back, or some of them.
    const int line = below(int(edit.items().size()));
    // A copy from before the return, so activeQty here and in the report is the quantity the line
    // had at the start.
    const EditBillItemState item = edit.items().at(line);
    const bool whole = chance(40);
    // Rounding up lets the steps cover a part unit: 2.5 takes three. A partial return draws 1 or 2
    // of that 2.5, and a line of 0.5 still gets one step.
    const int units = whole ? int(std::ceil(item.activeQty)) : 1 + below(std::max(1, int(item.activeQty)));
    for (int i = 0; i < units; ++i)
        edit.raiseReturn(line);
    // Read back from the edit, because the quantity it recorded need not equal the number of steps
    // taken.
    const double back = edit.items().at(line).returnQty;
    // The exchange dialog: a priced product (now and then the same one again) at its price, in whole units.
    QString product = chance(50) ? biscuit : soap;
    // The same product again is possible only for the two priced ones. The match also shows that
    // the optional id holds a value before it is dereferenced.
    if ((item.productId == biscuit || item.productId == soap) && chance(25))
        product = *item.productId;
    const QList<ProductModel> products = productsProvider().state().list();
    const auto p = std::find_if(products.cbegin(), products.cend(), [&](const ProductModel& m) { return m.id == product; });
    // Nothing has been saved yet, so leaving here drops the edit and the bill stays as it was.
    if (p == products.cend())
        return QStringLiteral("exchange: product %1 is gone").arg(product);
    const int quantity = 1 + below(3);
    edit.addItem(p->id, p->name, quantity, p->sellingPrice);
    // Worked out once the return and the new item are both in, so the refund or the extra is the
    // net of the two.
    const BillReturnFigures f = edit.figures();
    const QString before = billText(id);
    const bool done = saveEdit(edit);
    const QString who = bill->customerId ? QStringLiteral("Ali's") : QStringLiteral("a bill without customer,");
    // Each arg() fills the lowest numbered marker still left, so the calls must stay in the order
    // of the markers.
    return QStringLiteral("exchanged %1 of %2 %3 (line %4%5, %6 each) for %7 %8 at %9 on %10 %11: new total %12, refund %13 (cash %14), "
                          "extra %15 (taken %16): %17")
        .arg(back)
        .arg(item.activeQty)
        .arg(item.name)
        .arg(line)
        .arg(whole ? ", all of it" : "")
        .arg(amountText(item.unitPrice))
        .arg(quantity)
        .arg(p->name, amountText(p->sellingPrice), who, before, amountText(f.newTotal), amountText(f.refund), amountText(f.cashBack),
             amountText(f.extra), amountText(f.collected), done ? "done" : "refused: " + invoicesProvider().lastError().value_or(QString()));
}

} // namespace tv::test
