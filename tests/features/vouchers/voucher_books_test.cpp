// The read side of the voucher book: the register's filters and pages, and the trial balance,
// day book, cash book and bank book over one small book with drafts, a cancellation and its
// reversing lines, a hand-typed journal and a line dated tomorrow.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

const QDate kToday(2025, 12, 10);

QDateTime at(QDate day, int hour, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(day, QTime(hour, minute, second, ms));
}

VoucherEntryModel line(const QString& id, const QString& name, VoucherAccountType type, Money debit, Money credit)
{
    VoucherEntryModel e;
    e.accountId = id;
    e.accountName = name;
    e.accountType = type;
    e.debit = debit;
    e.credit = credit;
    return e;
}

VoucherModel voucher(const QString& number, VoucherType type, const QDateTime& date, qint64 rupees, const QString& status = VoucherModel::kApproved)
{
    VoucherModel v;
    v.businessId = "biz";
    v.voucherNumber = number;
    v.voucherType = type;
    v.voucherDate = date;
    v.createdAt = date;
    v.status = status;
    v.totalAmount = test::rs(rupees);
    return v;
}

class VoucherBooksTest : public test::AppTest {
protected:
    using Type = VoucherAccountType;

    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
        seedBook();
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }

    VoucherRepository& repository() { return context().service<VoucherRepository>(); }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }

    VoucherModel save(VoucherModel v)
    {
        const VoucherSaveOutcome saved = test::run(repository().saveVoucher(std::move(v)));
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        return saved.voucher.value_or(VoucherModel());
    }

    void seedBook()
    {
        VoucherModel cashReceipt = voucher("RV-CASH-1", VoucherType::receipt, at(kToday, 14), 500);
        cashReceipt.partyType = "customer";
        cashReceipt.partyId = "c1";
        cashReceipt.partyName = "Ali";
        cashReceipt.accountId = "cash_in_hand";
        cashReceipt.accountName = "Cash in Hand";
        cashReceipt.referenceNo = "INV-1001";
        save(cashReceipt);

        VoucherModel bankReceipt = voucher("RV-BANK-1", VoucherType::receipt, at(kToday, 10), 300);
        bankReceipt.partyType = "customer";
        bankReceipt.partyId = "c2";
        bankReceipt.partyName = "Khalid";
        bankReceipt.accountId = "bank-1";
        bankReceipt.accountName = "Meezan Bank";
        bankReceipt.paymentMethod = "bank_transfer";
        save(bankReceipt);

        VoucherModel draftJournal = voucher("JV-DRAFT-1", VoucherType::journal, at(kToday, 8), 200, VoucherModel::kDraft);
        draftJournal.entries = {line("rent", "Rent", Type::expense, test::rs(200), {}),
                                line("cash_in_hand", "Cash in Hand", Type::asset, {}, test::rs(200))};
        save(draftJournal);

        // Typed by hand: each line keeps the account type chosen for it; bank-2 is a bank
        // account of the business only by its row in bank_accounts.
        VoucherModel journal = voucher("JV-1", VoucherType::journal, at(kToday, 9), 150);
        journal.narration = "Shop rent December";
        journal.entries = {line("rent", "Rent", Type::expense, Money::fromPaisas(15025), {}),
                           line("owner-loan", "Loan from Owner", Type::liability, {}, test::rs(100)),
                           line("bank-2", "HBL Current", Type::asset, {}, Money::fromPaisas(5025))};
        save(journal);
        db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES ('bank-2', 'biz', 'HBL')");

        VoucherModel payment = voucher("PV-1", VoucherType::payment, at(kToday, 11), 700);
        payment.partyType = "supplier";
        payment.partyId = "s1";
        payment.partyName = "Bilal Traders";
        payment.accountId = "cash_in_hand";
        payment.accountName = "Cash in Hand";
        const VoucherModel paid = save(payment);
        cancel(paid, "rev-1");

        VoucherModel tomorrow = voucher("JV-2", VoucherType::journal, at(kToday.addDays(1), 9), 99);
        tomorrow.entries = {line("rent", "Rent", Type::expense, test::rs(99), {}),
                            line("cash_in_hand", "Cash in Hand", Type::asset, {}, test::rs(99))};
        save(tomorrow);

        VoucherModel draftReceipt = voucher("RV-DRAFT-2", VoucherType::receipt, at(kToday, 16), 80, VoucherModel::kDraft);
        draftReceipt.partyName = "Zafar";
        save(draftReceipt);

        // The last half second of the day before: still that day.
        VoucherModel lateIncome = voucher("IV-1", VoucherType::income, at(kToday.addDays(-1), 23, 59, 59, 500), 40);
        lateIncome.accountName = "Cash Drawer";
        save(lateIncome);
    }

    // What a cancellation leaves: the voucher marked, and its lines turned round under the
    // reversal id. With a header the reversal is stored as a voucher of its own.
    void cancel(const VoucherModel& v, const QString& reversalId, bool reversalHeader = false)
    {
        db().run("UPDATE vouchers SET status = 'cancelled', is_reversed = 1, reversed_voucher_id = ? WHERE id = ?", {reversalId, v.id});
        int n = 0;
        for (const VoucherEntryModel& e : v.entries)
            db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
                     "VALUES (?, ?, 'biz', ?, ?, ?, ?, ?, ?)",
                     {reversalId + QString::number(++n), reversalId, e.accountId, e.accountName, voucher_account_type::toText(e.accountType),
                      e.credit.toDouble(), e.debit.toDouble(), "2025-12-10T12:00:00.000"});
        if (reversalHeader)
            db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount, created_at) "
                     "VALUES (?, 'biz', ?, 'journal', '2025-12-10T12:00:00.000', 'approved', ?, '2025-12-10T12:00:00.000')",
                     {reversalId, "REV-" + v.voucherNumber, v.totalAmount.toDouble()});
    }

    QStringList numbers(const VoucherFilter& filter)
    {
        const QueryOutcome<QList<VoucherModel>> read = test::run(repository().getVouchers("biz", filter));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        QStringList out;
        for (const VoucherModel& v : read.value.value_or(QList<VoucherModel>()))
            out << v.voucherNumber;
        return out;
    }

    QList<TrialBalanceRow> trialBalance(const QString& business = "biz")
    {
        const auto read = test::run(repository().getTrialBalance(business));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.value.value_or(QList<TrialBalanceRow>());
    }

    QList<DayBookRow> dayBook(QDate day, const QString& business = "biz")
    {
        const auto read = test::run(repository().getDayBook(business, at(day, 12)));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.value.value_or(QList<DayBookRow>());
    }

    using Book = QCoro::Task<QueryOutcome<QList<VoucherBookLine>>> (VoucherRepository::*)(QString, QDateTime, QDateTime);
    // "number account debit credit" per line, in the book's order.
    QStringList book(Book which, QDate from, QDate to, const QString& business = "biz")
    {
        const auto read = test::run((repository().*which)(business, at(from, 0), at(to, 0)));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        QStringList out;
        for (const VoucherBookLine& l : read.value.value_or(QList<VoucherBookLine>()))
            out << QStringLiteral("%1 %2 %3/%4").arg(l.voucherNumber, l.entry.accountId).arg(l.entry.debit.paisas()).arg(l.entry.credit.paisas());
        return out;
    }

    test::FakeClock clock{at(kToday, 18)};
};

TEST_F(VoucherBooksTest, TheRegisterFiltersByTypeStatusDaysAndSearch)
{
    const QStringList all{"JV-2", "RV-DRAFT-2", "RV-CASH-1", "PV-1", "RV-BANK-1", "JV-1", "JV-DRAFT-1", "IV-1"};
    auto status = [](const char* s) { VoucherFilter f; f.status = QString::fromLatin1(s); return f; };
    auto type = [](VoucherType t) { VoucherFilter f; f.type = t; return f; };
    auto days = [](QDate from, QDate to) { VoucherFilter f; f.start = at(from, 0); f.end = at(to, 0); return f; };
    auto search = [](const char* s) { VoucherFilter f; f.search = QString::fromUtf8(s); return f; };
    VoucherFilter approvedReceipts = status("APPROVED");
    approvedReceipts.type = VoucherType::receipt;

    const struct {
        const char* name;
        VoucherFilter filter;
        QStringList expected;
    } cases[] = {
        {"no filter, newest first", {}, all},
        {"journals", type(VoucherType::journal), {"JV-2", "JV-1", "JV-DRAFT-1"}},
        {"status in any case", status("Approved"), {"JV-2", "RV-CASH-1", "RV-BANK-1", "JV-1", "IV-1"}},
        {"drafts", status("draft"), {"RV-DRAFT-2", "JV-DRAFT-1"}},
        {"cancelled", status("cancelled"), {"PV-1"}},
        {"an empty status applies none", status(""), all},
        {"type and status together", approvedReceipts, {"RV-CASH-1", "RV-BANK-1"}},
        {"the last day counts whole", days(kToday.addDays(-9), kToday), all.mid(1)},
        {"one day", days(kToday, kToday), {"RV-DRAFT-2", "RV-CASH-1", "PV-1", "RV-BANK-1", "JV-1", "JV-DRAFT-1"}},
        {"its last half second", days(kToday.addDays(-1), kToday.addDays(-1)), {"IV-1"}},
        {"reference, any case", search("inv-1001"), {"RV-CASH-1"}},
        {"party name", search("khalid"), {"RV-BANK-1"}},
        {"narration, blanks trimmed", search("  rent december "), {"JV-1"}},
        {"number", search("JV-"), {"JV-2", "JV-1", "JV-DRAFT-1"}},
        {"an amount is not searched", search("500"), {}},
        {"a percent sign is only itself", search("%"), {}},
        {"an underscore is only itself", search("_"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(c.filter), c.expected) << c.name;
}

TEST_F(VoucherBooksTest, ListedVouchersCarryTheirOwnLinesAndAuditRows)
{
    const QueryOutcome<QList<VoucherModel>> read = test::run(repository().getVouchers("biz"));
    ASSERT_TRUE(read.ok());
    for (const VoucherModel& v : *read.value) {
        const std::optional<VoucherModel> one = test::run(repository().getVoucherById(v.id));
        ASSERT_TRUE(one) << v.voucherNumber.toStdString();
        EXPECT_EQ(v, *one) << v.voucherNumber.toStdString() << ": the list and the single read agree";
    }
    const auto journal = std::find_if(read.value->cbegin(), read.value->cend(), [](const VoucherModel& v) { return v.voucherNumber == "JV-1"; });
    ASSERT_NE(journal, read.value->cend());
    ASSERT_EQ(journal->entries.size(), 3);
    EXPECT_EQ(journal->entries.at(1).accountType, VoucherAccountType::liability);
    EXPECT_EQ(journal->auditLogs.size(), 1);
    EXPECT_TRUE(test::run(repository().getVouchers("another-business")).value->isEmpty());
}

TEST_F(VoucherBooksTest, PagesOfTheRegisterKeepEveryVoucherWithItsLines)
{
    // More vouchers than one batch of line reads holds.
    for (int i = 0; i < 230; ++i) {
        VoucherModel v = voucher(QStringLiteral("SV-%1").arg(i, 3, 10, QLatin1Char('0')), VoucherType::sales, at(kToday.addDays(-30), 9).addSecs(i), 10);
        v.paidAmount = test::rs(10);
        VoucherItemModel item;
        item.productName = v.voucherNumber;
        item.quantity = 1;
        item.rate = test::rs(10);
        item.totalAmount = test::rs(10);
        v.items = {item};
        save(v);
    }
    VoucherFilter sales;
    sales.type = VoucherType::sales;
    const QueryOutcome<QList<VoucherModel>> read = test::run(repository().getVouchers("biz", sales));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.value->size(), 230);
    for (const VoucherModel& v : *read.value) {
        ASSERT_EQ(v.items.size(), 1) << v.voucherNumber.toStdString();
        EXPECT_EQ(v.items.first().productName, v.voucherNumber);
        EXPECT_EQ(v.entries.size(), 2) << v.voucherNumber.toStdString();
        for (const VoucherEntryModel& e : v.entries)
            EXPECT_EQ(e.voucherId, v.id);
    }

    sales.limit = 50;
    sales.offset = 200;
    const QueryOutcome<QList<VoucherModel>> page = test::run(repository().getVouchers("biz", sales));
    ASSERT_EQ(page.value->size(), 30) << "the last page holds what is left";
    EXPECT_EQ(page.value->first().voucherNumber, "SV-029");
    EXPECT_EQ(page.value->last().voucherNumber, "SV-000");
    EXPECT_EQ(page.value->last().items.first().productName, "SV-000");
}

TEST_F(VoucherBooksTest, TheTrialBalanceCountsApprovedLinesUpToNowByTheirChosenAccountType)
{
    struct Row {
        const char* name;
        Type type;
        qint64 debit;
        qint64 credit;
    };
    // No draft (its rent of 200), no cancelled payment nor its reversal, not tomorrow's rent.
    const Row expected[] = {
        {"Ali", Type::asset, 0, 50000},         {"Cash Drawer", Type::asset, 4000, 0},  {"Cash in Hand", Type::asset, 50000, 0},
        {"HBL Current", Type::asset, 0, 5025},  {"Khalid", Type::asset, 0, 30000},      {"Meezan Bank", Type::asset, 30000, 0},
        {"Rent", Type::expense, 15025, 0},      {"Loan from Owner", Type::liability, 0, 10000},
        {"Other Business Income", Type::revenue, 0, 4000},
    };
    const QList<TrialBalanceRow> rows = trialBalance();
    ASSERT_EQ(rows.size(), int(std::size(expected)));
    Money debits, credits;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].accountName, expected[i].name) << "row " << i;
        EXPECT_EQ(rows[i].accountType, expected[i].type) << expected[i].name;
        EXPECT_EQ(rows[i].totalDebit, Money::fromPaisas(expected[i].debit)) << expected[i].name;
        EXPECT_EQ(rows[i].totalCredit, Money::fromPaisas(expected[i].credit)) << expected[i].name;
        EXPECT_EQ(rows[i].netBalance(), rows[i].totalDebit - rows[i].totalCredit);
        debits += rows[i].totalDebit;
        credits += rows[i].totalCredit;
    }
    EXPECT_EQ(debits, credits) << "the approved book balances";

    // Tomorrow its rent counts.
    clock.advance(std::chrono::hours(24));
    const QList<TrialBalanceRow> later = trialBalance();
    const auto rent = std::find_if(later.cbegin(), later.cend(), [](const TrialBalanceRow& r) { return r.accountName == "Rent"; });
    ASSERT_NE(rent, later.cend());
    EXPECT_EQ(rent->totalDebit, Money::fromPaisas(15025 + 9900));
}

TEST_F(VoucherBooksTest, OneAccountIdUnderTwoNamesGivesTwoRows)
{
    VoucherModel credit = voucher("CN-1", VoucherType::creditNote, at(kToday, 7), 60);
    credit.partyType = "customer";
    credit.partyId = "c1";
    credit.partyName = "Ali";
    save(credit);
    VoucherModel back = voucher("SRV-1", VoucherType::salesReturn, at(kToday, 7, 30), 25);
    back.partyType = "customer";
    back.partyId = "c1";
    back.partyName = "Ali";
    back.paymentMethod = "credit";
    save(back);
    QStringList returns;
    for (const TrialBalanceRow& r : trialBalance())
        if (r.accountId == "sales_returns")
            returns << QStringLiteral("%1 %2").arg(r.accountName).arg(r.totalDebit.paisas());
    EXPECT_EQ(returns, (QStringList{"Sales Return Account 2500", "Sales Returns & Allowances 6000"}));
}

TEST_F(VoucherBooksTest, TrialBalanceTotalsAreExactInPaisas)
{
    // Ten lines of 0.10 sum to 0.9999999999999999 in REAL arithmetic.
    VoucherModel many = voucher("JV-DIMES", VoucherType::journal, at(kToday, 7), 1);
    for (int i = 0; i < 10; ++i)
        many.entries << line("tips", "Tips", Type::revenue, {}, Money::fromPaisas(10));
    many.entries << line("cash_in_hand", "Cash in Hand", Type::asset, test::rs(1), {});
    save(many);
    for (const TrialBalanceRow& r : trialBalance())
        if (r.accountName == "Tips") {
            EXPECT_EQ(r.totalCredit, test::rs(1));
        }
}

TEST_F(VoucherBooksTest, TheDayBookListsEveryLineOfTheDayDraftsIncluded)
{
    QStringList got;
    for (const DayBookRow& r : dayBook(kToday))
        got << QStringLiteral("%1 %2 %3/%4")
                   .arg(r.voucher.voucherNumber, r.entryAccount.value_or("-"))
                   .arg(r.debit ? QString::number(r.debit->paisas()) : "-", r.credit ? QString::number(r.credit->paisas()) : "-");
    const QStringList expected{
        "JV-DRAFT-1 Rent 20000/0",    "JV-DRAFT-1 Cash in Hand 0/20000",
        "JV-1 Rent 15025/0",          "JV-1 Loan from Owner 0/10000",   "JV-1 HBL Current 0/5025",
        "RV-BANK-1 Meezan Bank 30000/0", "RV-BANK-1 Khalid 0/30000",
        "RV-CASH-1 Cash in Hand 50000/0", "RV-CASH-1 Ali 0/50000",
        "RV-DRAFT-2 - -/-", // a draft without lines: one row without an account
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(dayBook(kToday.addDays(-1)).size(), 2) << "the last half second belongs to its day";
}

TEST_F(VoucherBooksTest, TheCashBookHoldsOnlyTheCashAccountsLines)
{
    // Not the party side of the cash receipt, not the draft's cash line, not the cancelled
    // payment nor its reversal, not tomorrow's; the last day counts to its end.
    EXPECT_EQ(book(&VoucherRepository::getCashBook, kToday.addDays(-9), kToday),
              (QStringList{"IV-1 cash_default 4000/0", "RV-CASH-1 cash_in_hand 50000/0"}));
    EXPECT_EQ(book(&VoucherRepository::getCashBook, kToday.addDays(1), kToday.addDays(1)), QStringList{"JV-2 cash_in_hand 0/9900"});
}

TEST_F(VoucherBooksTest, TheBankBookHoldsOnlyTheBankAccountsLines)
{
    // The journal's line on a bank account of the business, and the receipt's bank line, not
    // the customer's side of it.
    EXPECT_EQ(book(&VoucherRepository::getBankBook, kToday.addDays(-9), kToday),
              (QStringList{"JV-1 bank-2 0/5025", "RV-BANK-1 bank-1 30000/0"}));

    // A transfer from cash into a bank: only its bank side.
    VoucherModel contra = voucher("CV-1", VoucherType::contra, at(kToday, 15), 250);
    contra.accountId = "cash_in_hand";
    contra.accountName = "Cash in Hand";
    contra.partyId = "bank-9";
    contra.partyName = "UBL";
    save(contra);
    EXPECT_EQ(book(&VoucherRepository::getBankBook, kToday, kToday), (QStringList{"JV-1 bank-2 0/5025", "RV-BANK-1 bank-1 30000/0", "CV-1 bank-9 25000/0"}));
    EXPECT_EQ(book(&VoucherRepository::getCashBook, kToday, kToday), (QStringList{"RV-CASH-1 cash_in_hand 50000/0", "CV-1 cash_in_hand 0/25000"}));
}

TEST_F(VoucherBooksTest, AReversalStoredAsAVoucherOfItsOwnStaysOutOfEveryBook)
{
    const QList<TrialBalanceRow> before = trialBalance();
    const QList<DayBookRow> dayBefore = dayBook(kToday);
    const QStringList cashBefore = book(&VoucherRepository::getCashBook, kToday, kToday);

    VoucherModel receipt = voucher("RV-3", VoucherType::receipt, at(kToday, 13), 120);
    receipt.accountId = "cash_in_hand";
    receipt.accountName = "Cash in Hand";
    receipt.partyType = "customer";
    receipt.partyId = "c1";
    receipt.partyName = "Ali";
    cancel(save(receipt), "rev-3", true);

    EXPECT_EQ(trialBalance(), before);
    EXPECT_EQ(dayBook(kToday), dayBefore);
    EXPECT_EQ(book(&VoucherRepository::getCashBook, kToday, kToday), cashBefore);
}

TEST_F(VoucherBooksTest, ABusinessWithoutVouchersHasAnEmptyListAndEmptyBooks)
{
    EXPECT_TRUE(numbers({}).size() > 0);
    EXPECT_TRUE(test::run(repository().getVouchers("shop-2")).value->isEmpty());
    EXPECT_TRUE(trialBalance("shop-2").isEmpty());
    EXPECT_TRUE(dayBook(kToday, "shop-2").isEmpty());
    EXPECT_TRUE(book(&VoucherRepository::getCashBook, kToday.addDays(-9), kToday, "shop-2").isEmpty());
    EXPECT_TRUE(book(&VoucherRepository::getBankBook, kToday.addDays(-9), kToday, "shop-2").isEmpty());
}

TEST_F(VoucherBooksTest, AnUnreadableBookAnswersItsReasonInsteadOfAnEmptyBook)
{
    db().run("UPDATE voucher_entries SET debit = 'lots' WHERE account_name = 'Rent'");
    const auto read = test::run(repository().getVouchers("biz"));
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.error.startsWith("The vouchers could not be read: ")) << read.error.toStdString();
}

} // namespace
} // namespace tv
