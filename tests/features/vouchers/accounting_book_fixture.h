#pragma once
// One small book for the accounting reports, saved through the repository as a user would: a
// capital journal of 5,000 (cash / equity), a cash sale of 1,000, a credit purchase of 400, a rent
// journal of 100 with its types chosen on the lines, a draft journal and a cancelled payment.
// Booked: revenue 1,000, expenses 500, net 500; cash 5,900 = payable 400 + capital 5,000 + 500.
#include "features/vouchers/data/voucher_repository.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv::test {

inline VoucherEntryModel bookLine(const char* id, const char* name, VoucherAccountType type, Money debit, Money credit)
{
    VoucherEntryModel e;
    e.accountId = QString::fromLatin1(id);
    e.accountName = QString::fromUtf8(name);
    e.accountType = type;
    e.debit = debit;
    e.credit = credit;
    return e;
}

struct AccountingBook {
    QString businessId;
    QDate day;
    QString cancelledNumber = QStringLiteral("PV-CANCEL-1");
    QString draftNumber = QStringLiteral("JV-DRAFT-1");

    VoucherModel voucher(const char* number, VoucherType type, int hour, qint64 rupees, const QString& status = VoucherModel::kApproved) const
    {
        VoucherModel v;
        v.businessId = businessId;
        v.voucherNumber = QString::fromLatin1(number);
        v.voucherType = type;
        v.voucherDate = QDateTime(day, QTime(hour, 0));
        v.createdAt = v.voucherDate;
        v.status = status;
        v.totalAmount = rs(rupees);
        return v;
    }

    static VoucherModel saved(VoucherRepository& repository, VoucherModel v)
    {
        const VoucherSaveOutcome outcome = run(repository.saveVoucher(std::move(v)));
        EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
        return outcome.voucher.value_or(VoucherModel());
    }

    void seed(VoucherRepository& repository) const
    {
        using Type = VoucherAccountType;
        VoucherModel capital = voucher("JV-CAPITAL", VoucherType::journal, 8, 5000);
        capital.narration = QStringLiteral("Owner brings capital");
        capital.entries = {bookLine("cash_in_hand", "Cash in Hand", Type::asset, rs(5000), {}),
                           bookLine("owner_equity", "Owner Equity / Capital", Type::equity, {}, rs(5000))};
        saved(repository, capital);

        VoucherModel sale = voucher("SV-1", VoucherType::sales, 9, 1000);
        sale.paidAmount = rs(1000);
        sale.paymentMethod = QStringLiteral("cash");
        sale.accountId = QStringLiteral("cash_in_hand");
        sale.accountName = QStringLiteral("Cash in Hand");
        sale.partyName = QStringLiteral("Walk-in Customer");
        saved(repository, sale);

        VoucherModel purchase = voucher("PU-1", VoucherType::purchase, 10, 400);
        purchase.partyType = QStringLiteral("supplier");
        purchase.partyId = QStringLiteral("s-bilal");
        purchase.partyName = QStringLiteral("Bilal Traders");
        purchase.paymentMethod = QStringLiteral("credit");
        saved(repository, purchase);

        VoucherModel rent = voucher("JV-RENT", VoucherType::journal, 11, 100);
        rent.narration = QStringLiteral("Shop rent");
        rent.entries = {bookLine("rent_expense", "Rent Expense", Type::expense, rs(100), {}),
                        bookLine("cash_in_hand", "Cash in Hand", Type::asset, {}, rs(100))};
        saved(repository, rent);

        VoucherModel draft = voucher("JV-DRAFT-1", VoucherType::journal, 12, 999, VoucherModel::kDraft);
        draft.entries = {bookLine("rent_expense", "Rent Expense", Type::expense, rs(999), {}),
                         bookLine("cash_in_hand", "Cash in Hand", Type::asset, {}, rs(999))};
        saved(repository, draft);

        VoucherModel payment = voucher("PV-CANCEL-1", VoucherType::payment, 13, 250);
        payment.partyType = QStringLiteral("supplier");
        payment.partyId = QStringLiteral("s-bilal");
        payment.partyName = QStringLiteral("Bilal Traders");
        payment.paymentMethod = QStringLiteral("cash");
        payment.accountId = QStringLiteral("cash_in_hand");
        payment.accountName = QStringLiteral("Cash in Hand");
        const VoucherModel paid = saved(repository, payment);
        const VoucherCancelOutcome cancelled = run(repository.cancelOrReverseVoucher(paid.id, businessId, QStringLiteral("Typed twice")));
        EXPECT_TRUE(cancelled.ok()) << cancelled.error.toStdString();
    }
};

} // namespace tv::test
