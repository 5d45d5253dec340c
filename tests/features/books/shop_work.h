#pragma once
// A drawer of shop work: one random step at a time, each through the store and the path its screen
// uses (the counter's basket, payment choice and bill preview; the new-bill form's draft; the
// invoice, voucher, cash-book, ledger and recycle-bin stores), on the small shop of ShopBooksTest
// with two priced products more.
// Each step answers one line that says what it did and how it came out, so a failing run can be
// replayed by hand.
#include "support/shop_bills.h"

#include "features/pos/services/payment_bill.h"
#include "features/pos/state/cart_state.h"

#include <QtCore/QString>

#include <random>

namespace tv::test {

class ShopWork : public ShopBillsTest {
protected:
    // Returns of bills: the drawer gives back units of a random bill's line.
    static constexpr bool kWithReturns = true;
    // Exchanges on bills: units of a line (some or all) come back and priced products go out for them.
    static constexpr bool kWithExchanges = true;

    void SetUp() override;

    // Draws one step and does it: what it was and how it came out.
    QString step();

    std::mt19937 draw;

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(draw); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T>
    const T& oneOf(const QList<T>& list) { return list.at(below(int(list.size()))); }

    // The basket built on the counter: lines (some in packs of 12, some with a discount of their
    // own), a bill discount and tax, and the customer when the sale is his.
    QString fillBasket(bool toCustomer);
    // Pays the basket as the payment screen does and saves the bill through the bill preview.
    QString sellBasket(const CartState& basket, int party);
    QString counterSale();
    // A bill written by hand on the new-bill form: lines from the catalogue and free ones, edited
    // as the line editor does, the bill's charges, and each method with amounts short, whole and over.
    QString handWrittenBill();
    QString heldAndResumed();
    QString paymentMark();
    QString deleteBill();
    QString restoreFromBin();
    QString voucher();
    QString cancelVoucher();
    QString cashEntry();
    QString deleteCashEntry();
    QString ledgerEntry();
    QString deleteLedgerEntry();
    QString returnOnABill();
    QString exchangeOnABill();

    QStringList liveBills();
    QString billText(const QString& id);
    Money randomRupees(int most) { return Money::fromPaisas(qint64(below(most * 100) + 100)); }

    QString biscuit, soap;
    QStringList myVouchers, myCashEntries, myLedgerEntries;
};

} // namespace tv::test
