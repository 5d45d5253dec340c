/*
 * Composes the texts about installment plans: two reminders, a payment receipt, a plan statement
 * and a summary of the whole ledger. Each function builds and returns one string from the values
 * it is given, and nothing here sends or stores it. Asterisks around words are chat markup for
 * bold. Amounts go through money() and the plans' own dates through day(), so they look alike in
 * each text.
 */
#include "installment_messages.h"

#include "core/utils/amount_text.h"
#include "features/installments/services/installment_portfolio.h"

namespace tv::installment_messages {

namespace {

// The rule line of every text: 25 heavy horizontals.
const QString kRule = QString(25, QChar(0x2501));

QString money(const QString& symbol, Money amount)
{
    return amountGroupedPaisasText(symbol, amount);
}

// Dates in the texts read the same whatever the shop's interface language is.
QString day(const QDateTime& date)
{
    // Only the calendar day is kept, and the time is dropped. The fifth of March 2030 reads "05
    // Mar 2030".
    return date.date().toString(QStringLiteral("dd MMM yyyy"));
}

// Only an absent value is replaced; one that is present but empty is returned as it is.
QString orWhenMissing(const std::optional<QString>& value, const QString& missing)
{
    return value ? *value : missing;
}

QString orWhenEmpty(const std::optional<QString>& value, const QString& missing)
{
    return value && !value->isEmpty() ? *value : missing;
}

// A plan without a next due date gets the Urdu word for "soon", so the date line in both reminders
// is never left blank.
QString dueOrSoon(const InstallmentModel& plan)
{
    return plan.nextDueDate ? day(*plan.nextDueDate) : QStringLiteral("جلد");
}

} // namespace

QString reminderText(const InstallmentModel& plan, const QString& businessName, const QString& symbol)
{
    QString t = QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋\n") + kRule + QStringLiteral("\n🏢 *");
    t += businessName;
    t += QStringLiteral("*\n\nمحترم *");
    t += orWhenMissing(plan.customerName, QStringLiteral("کسٹمر"));
    t += QStringLiteral("*،\nآپ کے اقساط پلان کی معلومات درج ذیل ہیں:\n\n📦 *پروڈکٹ / آئٹم:* ");
    t += orWhenMissing(plan.itemName, InstallmentModel::kDefaultItem);
    t += QStringLiteral("\n💵 *کل رقم:* ") + money(symbol, plan.totalAmount);
    t += QStringLiteral("\n💳 *قسط کی رقم:* ") + money(symbol, plan.amountPerInstallment);
    // The line is closed here because the overdue warning below may or may not follow; the paid
    // count then starts on a fresh line in both cases.
    t += QStringLiteral("\n⏳ *اگلی تاریخ:* ") + dueOrSoon(plan) + u'\n';
    if (plan.isOverdue())
        t += QStringLiteral("⚠️ *حالت:* قسط مقررہ تاریخ سے تاخیر کا شکار ہے!\n");
    t += QStringLiteral("✅ *ادا شدہ اقساط:* ") + QString::number(plan.paidCount) + QStringLiteral(" / ") + QString::number(plan.installmentCount);
    t += QStringLiteral("\n🔴 *بقیہ رقم:* ") + money(symbol, plan.remainingAmount());
    t += u'\n' + kRule + QStringLiteral("\nبرائے مہربانی بروقت ادائیگی یقینی بنائیں۔ جزاک اللہ!");
    return t;
}

// The shorter reminder, written like a personal chat message: it has no rule lines, no business
// name, no paid count and no overdue warning.
QString chatReminderText(const InstallmentModel& plan, const QString& symbol)
{
    QString t = QStringLiteral("سلام *") + orWhenMissing(plan.customerName, QStringLiteral("Customer"));
    t += QStringLiteral("* صاحب،\nامید ہے آپ خیریت سے ہوں گے۔\n\nیہ آپ کے اقساط پلان برائے *");
    t += orWhenMissing(plan.itemName, QStringLiteral("خریداری"));
    t += QStringLiteral("* کی یاد دہانی ہے۔\n💰 *ماہانہ قسط:* ") + money(symbol, plan.amountPerInstallment);
    t += QStringLiteral("\n📅 *آخری تاریخ:* ") + dueOrSoon(plan);
    t += QStringLiteral("\n🔴 *بقیہ رقم:* ") + money(symbol, plan.remainingAmount());
    t += QStringLiteral("\n\nبرائے مہربانی قسط بروقت ادا فرمائیں۔ شکریہ!\n— *Talvoro*");
    return t;
}

// Expects the plan as it stood before this payment, because the amount is added to the paid sum
// and taken off the remaining one here. Passing a plan already updated would count the payment
// twice.
QString receiptText(const InstallmentModel& plan, const QString& businessName, const QString& method, const QString& symbol, Money amount,
                    const QDateTime& now)
{
    // What is still owed after this payment, by the same rule as the plan's own remaining amount:
    // the advance counts as paid, and a payment beyond it leaves nothing rather than a minus.
    Money remaining = plan.remainingAmount() - amount;
    // With 7,000 remaining, a payment of 2,000 leaves 5,000. A payment of 8,000 gives minus 1,000,
    // which is shown as zero.
    if (remaining.isNegative())
        remaining = Money();
    QString t = QStringLiteral("🧾 *INSTALLMENT PAYMENT RECEIPT* 🧾\n") + kRule + QStringLiteral("\n🏢 *");
    t += businessName;
    t += QStringLiteral("*\n\n👤 *Customer:* ") + orWhenMissing(plan.customerName, QStringLiteral("Customer"));
    t += QStringLiteral("\n📦 *Item:* ") + orWhenMissing(plan.itemName, QStringLiteral("Installment Plan"));
    t += QStringLiteral("\n💵 *Amount Received:* ") + money(symbol, amount);
    t += QStringLiteral("\n💳 *Payment Mode:* ") + method.toUpper();
    // The AP part makes the hours run to twelve, so 15:05 reads "03:05 PM". The time comes from
    // the caller, not from the clock.
    t += QStringLiteral("\n📅 *Date:* ") + now.toString(QStringLiteral("dd MMM yyyy, hh:mm AP"));
    t += QStringLiteral("\n\n✅ *Total Paid So Far:* ") + money(symbol, plan.paidAmount + amount);
    t += QStringLiteral("\n🔴 *Remaining Balance:* ") + money(symbol, remaining);
    t += u'\n' + kRule + QStringLiteral("\n✨ Thank you for your payment!");
    return t;
}

QString statementText(const InstallmentModel& plan, const QString& businessName, const QString& symbol)
{
    QString t = QStringLiteral("📋 *INSTALLMENT PLAN STATEMENT* 📋\n") + kRule + QStringLiteral("\n🏢 *");
    t += businessName;
    t += QStringLiteral("*\n\n👤 *Customer:* ") + orWhenMissing(plan.customerName, QStringLiteral("General Customer")) + u'\n';
    if (plan.customerPhone)
        t += QStringLiteral("📞 *Phone:* ") + *plan.customerPhone + u'\n';
    t += QStringLiteral("📦 *Item / Product:* ") + orWhenMissing(plan.itemName, QStringLiteral("General Plan")) + u'\n';
    if (plan.guarantorName)
        t += QStringLiteral("🛡️ *Guarantor:* ") + *plan.guarantorName + QStringLiteral(" (") + plan.guarantorPhone.value_or(QString())
             + QStringLiteral(")\n");
    t += kRule + QStringLiteral("\n💵 *Total Price:* ") + money(symbol, plan.totalAmount);
    t += QStringLiteral("\n💰 *Advance Paid:* ") + money(symbol, plan.downPayment);
    // Count and frequency are joined with the amount of one installment: 12 and "monthly" read "12
    // MONTHLY", followed by the amount in brackets.
    t += QStringLiteral("\n💳 *Installment Tenure:* ") + QString::number(plan.installmentCount) + u' ' + plan.frequency.toUpper();
    t += QStringLiteral(" (") + money(symbol, plan.amountPerInstallment);
    t += QStringLiteral(" each)\n📅 *Start Date:* ") + day(plan.startDate);
    // Ends with a newline so the due date line can follow or be left out. The paid amount then
    // begins with another newline, which leaves one blank line before it in both cases.
    t += QStringLiteral("\n🏁 *End Date:* ") + day(plan.endDate()) + u'\n';
    if (plan.nextDueDate)
        t += QStringLiteral("⏳ *Next Due Date:* ") + day(*plan.nextDueDate) + u'\n';
    t += QStringLiteral("\n✅ *Paid Amount:* ") + money(symbol, plan.paidAmount);
    // With 3 of 12 installments paid this reads "(3/12 paid)".
    t += QStringLiteral(" (") + QString::number(plan.paidCount) + u'/' + QString::number(plan.installmentCount);
    t += QStringLiteral(" paid)\n🔴 *Remaining Due:* ") + money(symbol, plan.remainingAmount());
    t += QStringLiteral("\n📊 *Status:* ") + plan.status.toUpper();
    t += u'\n' + kRule + QStringLiteral("\n✨ Generated via *Talvoro*");
    return t;
}

QString portfolioSummaryText(const QList<InstallmentModel>& plans, const QString& symbol, const QDate& today)
{
    // The sums come from the same InstallmentPortfolio calculation that feeds the ledger page's
    // overview, so the two agree for the same list of plans.
    const InstallmentPortfolio p = InstallmentPortfolio::of(plans);
    // The entries are joined by newlines, so an empty string here makes a blank line, and the text
    // ends without a newline.
    const QStringList lines{
        QStringLiteral("📊 *TALVORO - INSTALLMENTS LEDGER SUMMARY* 📊"),
        kRule,
        QString(),
        QStringLiteral("🔢 *Total Plans:* ") + QString::number(plans.size()),
        QStringLiteral("💵 *Total Financed Volume:* ") + money(symbol, p.totalVolume),
        QStringLiteral("✅ *Total Recovered / Paid:* ") + money(symbol, p.collected),
        QStringLiteral("⏳ *Total Outstanding Balance:* ") + money(symbol, p.remainingDue),
        QStringLiteral("⚠️ *Overdue Plans:* ") + QString::number(p.overdueCount),
        QString(),
        kRule,
        QStringLiteral("📅 Generated on ") + today.toString(QStringLiteral("dd MMM yyyy")),
    };
    return lines.join(u'\n');
}

} // namespace tv::installment_messages
