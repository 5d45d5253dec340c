// The texts a customer receives about a plan, word for word: the installment reminder with and
// without its overdue line, the short chat reminder, the payment receipt's totals (the advance
// counts as paid, a payment beyond the rest leaves 0.00), the statement's optional lines and its
// tenure, and the portfolio summary.
#include "features/installments/services/installment_messages.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Passed without a trailing space: the texts put one between the symbol and the figure, as in "Rs.
// 5,000.00". A test below passes "$" instead and gets "$ 5,000.00".
const QString kRs = QStringLiteral("Rs.");
// The horizontal line of 25 characters (U+2501) that splits the texts into sections. It holds no
// line break, so each expected text writes the breaks before and after it.
const QString kRule = QString(25, QChar(0x2501));

// Today is 10 March 2025.
class InstallmentMessagesTest : public ::testing::Test {
protected:
    // reminderText is given no date, so whether a plan is late depends on this clock. The
    // portfolio summary is given its date as an argument, and its test passes this same day.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 10), QTime(11, 0))};

    // Ali's phone on 5 installments of 5,000 after an advance of 5,000; two paid.
    static InstallmentModel plan()
    {
        // The figures agree with each other: 30,000 less the advance of 5,000 is 25,000, or 5 x
        // 5,000, and two paid leave 15,000. Status and frequency are left at the model's defaults,
        // which the statement prints as ACTIVE and MONTHLY. Each call builds a new plan, so a test
        // can change its own without touching another's.
        InstallmentModel p;
        p.id = QStringLiteral("plan-1");
        p.businessId = QStringLiteral("biz-1");
        p.customerName = QStringLiteral("Ali Raza");
        p.customerPhone = QStringLiteral("0300-1234567");
        p.itemName = QStringLiteral("Samsung A15");
        p.totalAmount = Money::fromRupees(30000);
        p.downPayment = Money::fromRupees(5000);
        p.financedAmount = Money::fromRupees(25000);
        p.installmentCount = 5;
        p.amountPerInstallment = Money::fromRupees(5000);
        p.paidCount = 2;
        p.paidAmount = Money::fromRupees(10000);
        p.startDate = QDateTime(QDate(2025, 1, 10), QTime(0, 0));
        // Two days after the clock's today, so the unchanged plan is not late and its reminder has
        // no overdue line.
        p.nextDueDate = QDateTime(QDate(2025, 3, 12), QTime(0, 0));
        p.createdAt = p.startDate;
        return p;
    }
};

TEST_F(InstallmentMessagesTest, TheReminderWordForWordAndItsOverdueLine)
{
    const QString due = QStringLiteral("⏳ *اگلی تاریخ:* 12 Mar 2025\n");
    const QString overdueLine = QStringLiteral("⚠️ *حالت:* قسط مقررہ تاریخ سے تاخیر کا شکار ہے!\n");
    // The whole text is compared, so a moved line or a lost break fails too. The balance is the
    // total less the advance and the payments: 30,000 - 5,000 - 10,000 = 15,000.
    const QString expected = QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋\n") + kRule
                             + QStringLiteral("\n🏢 *Madina Mobiles*\n\nمحترم *Ali Raza*،\nآپ کے اقساط پلان کی معلومات درج ذیل ہیں:\n\n"
                                              "📦 *پروڈکٹ / آئٹم:* Samsung A15\n💵 *کل رقم:* Rs. 30,000.00\n💳 *قسط کی رقم:* Rs. 5,000.00\n")
                             + due + QStringLiteral("✅ *ادا شدہ اقساط:* 2 / 5\n🔴 *بقیہ رقم:* Rs. 15,000.00\n") + kRule
                             + QStringLiteral("\nبرائے مہربانی بروقت ادائیگی یقینی بنائیں۔ جزاک اللہ!");
    EXPECT_EQ(installment_messages::reminderText(plan(), QStringLiteral("Madina Mobiles"), kRs), expected);

    struct Row {
        const char* what;
        std::optional<QDate> due;
        QString status;
        QString dueLine;
        bool overdueLine;
    };
    const Row rows[] = {
        {"due yesterday: the status line follows the date", QDate(2025, 3, 9), InstallmentModel::kActive,
         QStringLiteral("⏳ *اگلی تاریخ:* 09 Mar 2025\n"), true},
        {"due today is not late", QDate(2025, 3, 10), InstallmentModel::kActive, QStringLiteral("⏳ *اگلی تاریخ:* 10 Mar 2025\n"), false},
        {"a completed plan is never late", QDate(2025, 2, 1), InstallmentModel::kCompleted,
         QStringLiteral("⏳ *اگلی تاریخ:* 01 Feb 2025\n"), false},
        {"no due date reads soon", std::nullopt, InstallmentModel::kActive, QStringLiteral("⏳ *اگلی تاریخ:* جلد\n"), false},
    };
    for (const Row& r : rows) {
        InstallmentModel p = plan();
        p.status = r.status;
        // Due dates are set at midnight while the clock stands at 11:00. A plan due on 10 March is
        // therefore already past its moment, yet the row expects no overdue line: lateness goes by
        // the calendar day, not the time.
        p.nextDueDate = r.due ? std::optional<QDateTime>(QDateTime(*r.due, QTime(0, 0))) : std::nullopt;
        const QString text = installment_messages::reminderText(p, QStringLiteral("Madina Mobiles"), kRs);
        // Joined to the due line before the search, so the order is checked as well: the overdue
        // line comes straight after the due date, and without it the count of paid installments
        // does.
        const QString next = r.overdueLine ? overdueLine : QStringLiteral("✅ *ادا شدہ اقساط:*");
        EXPECT_TRUE(text.contains(r.dueLine + next)) << r.what << "\n" << text.toStdString();
        // The check above only looks at the line after the due date. This one makes sure that a
        // plan which is not late has the warning nowhere in its text.
        EXPECT_EQ(text.contains(overdueLine), r.overdueLine) << r.what;
    }

    InstallmentModel bare = plan();
    bare.customerName.reset();
    bare.itemName.reset();
    const QString text = installment_messages::reminderText(bare, QStringLiteral("TALVORO"), kRs);
    EXPECT_TRUE(text.contains(QStringLiteral("🏢 *TALVORO*\n\nمحترم *کسٹمر*،"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("📦 *پروڈکٹ / آئٹم:* Installment Item\n"))) << text.toStdString();
}

TEST_F(InstallmentMessagesTest, TheShortChatReminderWordForWord)
{
    // This reminder is given no business name, so it closes with the fixed signature Talvoro where
    // the long one names the shop. It has no count of paid installments either, only the
    // installment, the due date and the balance.
    const QString expected = QStringLiteral("سلام *Ali Raza* صاحب،\nامید ہے آپ خیریت سے ہوں گے۔\n\nیہ آپ کے اقساط پلان برائے *Samsung A15* کی یاد دہانی ہے۔\n"
                                            "💰 *ماہانہ قسط:* Rs. 5,000.00\n📅 *آخری تاریخ:* 12 Mar 2025\n🔴 *بقیہ رقم:* Rs. 15,000.00\n\n"
                                            "برائے مہربانی قسط بروقت ادا فرمائیں۔ شکریہ!\n— *Talvoro*");
    EXPECT_EQ(installment_messages::chatReminderText(plan(), kRs), expected);

    InstallmentModel bare = plan();
    bare.customerName.reset();
    bare.itemName.reset();
    bare.nextDueDate.reset();
    // Three fields are missing at once, and each falls back by itself. A missing due date reads as
    // the same Urdu word for "soon" that the long reminder uses.
    const QString text = installment_messages::chatReminderText(bare, QStringLiteral("$"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("سلام *Customer* صاحب،"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("برائے *خریداری* کی"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("📅 *آخری تاریخ:* جلد\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("💰 *ماہانہ قسط:* $ 5,000.00"))) << text.toStdString();
}

TEST_F(InstallmentMessagesTest, TheReceiptCountsTheAdvanceAndNeverGoesBelowZero)
{
    // The receipt prints the moment it is handed, not the clock's: 16:30 on 5 March becomes "05
    // Mar 2025, 04:30 PM" although the clock stands at 10 March.
    const QDateTime at(QDate(2025, 3, 5), QTime(16, 30));
    struct Row {
        const char* what;
        // Paisas.
        qint64 total;
        qint64 advance;
        // What the plan had collected in installments before this payment. The receipt adds the
        // new amount itself, so a caller that passes a plan already updated with the payment would
        // count it twice.
        qint64 paid;
        qint64 amount;
        const char* method;
        const char* paidSoFar;
        const char* remaining;
    };
    // Paid so far is the earlier payments plus this one, without the advance; the advance only
    // lowers the balance. In the second row 10,000 + 6,000 = 16,000 is paid and 30,000 - 5,000 -
    // 16,000 = 9,000 remains. In the fourth, 25,000 + 9,000 = 34,000 is printed in full while the
    // balance stops at 0.00. In the last, 700000 - 666666 = 33334 paisas, or 333.34.
    const Row rows[] = {
        {"no advance", 3000000, 0, 1000000, 600000, "cash", "Rs. 16,000.00", "Rs. 14,000.00"},
        {"the advance is not owed again", 3000000, 500000, 1000000, 600000, "bank", "Rs. 16,000.00", "Rs. 9,000.00"},
        {"the last payment settles it", 3000000, 500000, 2000000, 500000, "jazzcash", "Rs. 25,000.00", "Rs. 0.00"},
        {"a payment beyond the rest leaves nothing", 3000000, 0, 2500000, 900000, "cheque", "Rs. 34,000.00", "Rs. 0.00"},
        {"paisas stay exact", 700000, 0, 466666, 200000, "cash", "Rs. 6,666.66", "Rs. 333.34"},
    };
    for (const Row& r : rows) {
        InstallmentModel p = plan();
        // The financed amount stays at the 25,000 of plan(), so the balance has to come from the
        // total and the advance. With no advance, 30,000 - 16,000 gives the expected 14,000;
        // starting from the financed amount would give 9,000.
        p.totalAmount = Money::fromPaisas(r.total);
        p.downPayment = Money::fromPaisas(r.advance);
        p.paidAmount = Money::fromPaisas(r.paid);
        const Money amount = Money::fromPaisas(r.amount);
        const QString text = installment_messages::receiptText(p, QStringLiteral("Madina Mobiles"), QString::fromLatin1(r.method), kRs, amount, at);
        EXPECT_TRUE(text.contains(QStringLiteral("\n\n✅ *Total Paid So Far:* %1\n🔴 *Remaining Balance:* %2\n").arg(r.paidSoFar, r.remaining)))
            << r.what << "\n" << text.toStdString();
        // The method is a stored lower-case word and is printed in capitals. The line break in the
        // searched text makes sure that nothing follows it on its line.
        EXPECT_TRUE(text.contains(QStringLiteral("💳 *Payment Mode:* ") + QString::fromLatin1(r.method).toUpper() + u'\n')) << r.what;
    }
    const QString expected = QStringLiteral("🧾 *INSTALLMENT PAYMENT RECEIPT* 🧾\n") + kRule
                             + QStringLiteral("\n🏢 *Madina Mobiles*\n\n👤 *Customer:* Ali Raza\n📦 *Item:* Samsung A15\n💵 *Amount Received:* Rs. 5,000.00\n"
                                              "💳 *Payment Mode:* CASH\n📅 *Date:* 05 Mar 2025, 04:30 PM\n\n✅ *Total Paid So Far:* Rs. 15,000.00\n"
                                              "🔴 *Remaining Balance:* Rs. 10,000.00\n")
                             + kRule + QStringLiteral("\n✨ Thank you for your payment!");
    EXPECT_EQ(installment_messages::receiptText(plan(), QStringLiteral("Madina Mobiles"), QStringLiteral("cash"), kRs, Money::fromRupees(5000), at),
              expected);
}

TEST_F(InstallmentMessagesTest, TheStatementAndItsOptionalLines)
{
    InstallmentModel p = plan();
    p.guarantorName = QStringLiteral("Bilal Ahmed");
    p.guarantorPhone = QStringLiteral("0321-7654321");
    // The end date is the start plus one month per installment: 10 January and 5 months is 10
    // June. The next due date is the plan's own field and is not worked out from the number paid.
    const QString expected = QStringLiteral("📋 *INSTALLMENT PLAN STATEMENT* 📋\n") + kRule
                             + QStringLiteral("\n🏢 *Madina Mobiles*\n\n👤 *Customer:* Ali Raza\n📞 *Phone:* 0300-1234567\n"
                                              "📦 *Item / Product:* Samsung A15\n🛡️ *Guarantor:* Bilal Ahmed (0321-7654321)\n")
                             + kRule
                             + QStringLiteral("\n💵 *Total Price:* Rs. 30,000.00\n💰 *Advance Paid:* Rs. 5,000.00\n"
                                              "💳 *Installment Tenure:* 5 MONTHLY (Rs. 5,000.00 each)\n📅 *Start Date:* 10 Jan 2025\n"
                                              "🏁 *End Date:* 10 Jun 2025\n⏳ *Next Due Date:* 12 Mar 2025\n\n✅ *Paid Amount:* Rs. 10,000.00 (2/5 paid)\n"
                                              "🔴 *Remaining Due:* Rs. 15,000.00\n📊 *Status:* ACTIVE\n")
                             + kRule + QStringLiteral("\n✨ Generated via *Talvoro*");
    EXPECT_EQ(installment_messages::statementText(p, QStringLiteral("Madina Mobiles"), kRs), expected);

    struct Row {
        const char* what;
        std::function<void(InstallmentModel&)> change;
        QString present;
        // Text that must not appear. Either of these two may be left empty, and the loop then
        // skips that check.
        QString absent;
    };
    // An empty phone is still a value and keeps its line, while a missing one drops it. The
    // guarantor's line depends on the name alone, so a missing phone leaves empty brackets.
    // Fortnightly, 5 x 14 = 70 days after 10 January is 21 March.
    const Row rows[] = {
        {"an empty phone still has its line", [](InstallmentModel& m) { m.customerPhone = QString(); }, QStringLiteral("📞 *Phone:* \n📦"), {}},
        {"no phone, no line", [](InstallmentModel& m) { m.customerPhone.reset(); }, QStringLiteral("Ali Raza\n📦 *Item"), QStringLiteral("📞")},
        {"no guarantor, no line", [](InstallmentModel& m) { m.guarantorName.reset(); }, {}, QStringLiteral("🛡️")},
        {"a guarantor without a phone", [](InstallmentModel& m) { m.guarantorPhone.reset(); }, QStringLiteral("🛡️ *Guarantor:* Bilal Ahmed ()\n"), {}},
        {"no due date, no due line", [](InstallmentModel& m) { m.nextDueDate.reset(); }, QStringLiteral("🏁 *End Date:* 10 Jun 2025\n\n✅"),
         QStringLiteral("Next Due Date")},
        {"fortnightly: 14 days per installment", [](InstallmentModel& m) { m.frequency = InstallmentModel::kBiWeekly; },
         QStringLiteral("💳 *Installment Tenure:* 5 BI_WEEKLY (Rs. 5,000.00 each)\n📅 *Start Date:* 10 Jan 2025\n🏁 *End Date:* 21 Mar 2025\n"), {}},
        {"names missing", [](InstallmentModel& m) { m.customerName.reset(); m.itemName.reset(); },
         QStringLiteral("👤 *Customer:* General Customer\n"), QStringLiteral("Ali Raza")},
        {"names missing: the item", [](InstallmentModel& m) { m.itemName.reset(); }, QStringLiteral("📦 *Item / Product:* General Plan\n"), {}},
        {"completed", [](InstallmentModel& m) { m.status = InstallmentModel::kCompleted; }, QStringLiteral("📊 *Status:* COMPLETED\n"), {}},
    };
    for (const Row& r : rows) {
        // Each row changes a new copy, so one row's removed field is not missing from the next.
        InstallmentModel m = p;
        r.change(m);
        const QString text = installment_messages::statementText(m, QStringLiteral("TALVORO"), kRs);
        if (!r.present.isEmpty())
            EXPECT_TRUE(text.contains(r.present)) << r.what << "\n" << text.toStdString();
        // The guard is needed: every string contains the empty string, so a row without unwanted
        // text would fail here.
        if (!r.absent.isEmpty())
            EXPECT_FALSE(text.contains(r.absent)) << r.what << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n🏢 *TALVORO*\n"))) << r.what;
    }
}

TEST_F(InstallmentMessagesTest, ThePortfolioSummaryCountsAdvancesAsRecovered)
{
    // Due on 1 March, nine days before the summary's date, and still active: this is the one plan
    // counted as overdue.
    InstallmentModel late = plan();
    late.id = QStringLiteral("plan-2");
    late.nextDueDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    // Marked completed with all five installments paid, so with the advance its whole price of
    // 30,000 is recovered.
    InstallmentModel done = plan();
    done.id = QStringLiteral("plan-3");
    done.status = InstallmentModel::kCompleted;
    done.paidCount = 5;
    done.paidAmount = Money::fromRupees(25000);
    // The volume adds up the full prices, 3 x 30,000 = 90,000, and not the financed amounts, which
    // would give 75,000. Recovered is payments plus advances: 15,000 + 15,000 + 30,000 = 60,000.
    // The rest, 30,000, is outstanding.
    const QString expected = QStringLiteral("📊 *TALVORO - INSTALLMENTS LEDGER SUMMARY* 📊\n") + kRule
                             + QStringLiteral("\n\n🔢 *Total Plans:* 3\n💵 *Total Financed Volume:* Rs. 90,000.00\n"
                                              "✅ *Total Recovered / Paid:* Rs. 60,000.00\n⏳ *Total Outstanding Balance:* Rs. 30,000.00\n"
                                              "⚠️ *Overdue Plans:* 1\n\n")
                             + kRule + QStringLiteral("\n📅 Generated on 10 Mar 2025");
    EXPECT_EQ(installment_messages::portfolioSummaryText({plan(), late, done}, kRs, QDate(2025, 3, 10)), expected);
}

} // namespace
} // namespace tv
