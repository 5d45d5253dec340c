// Where the ledger's texts go: both chat texts open the customer's chat with the number in
// international form (national, "+92", spaced and dashed spellings alike); without a phone, and
// for the receipt and the statement, the share sheet takes the text; no business names TALVORO;
// a chat that nothing on the PC opens, or a share sheet that fails, offers the text to copy.
#include "core/platform/plugin_registry.h"
#include "features/installments/services/installment_messages.h"
#include "features/installments/widgets/installment_message_sending.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "ui/features/parties/reminder_fallback_check.h"
#include "ui/features/screen_test.h"

#include <QtCore/QUrlQuery>
#include <QtWidgets/QPlainTextEdit>

namespace tv {
namespace {

// A share sheet that refuses every text.
class RefusingShare : public test::FakeShare {
public:
    // The refusal comes back as a status value from the coroutine, not as an exception. Its text,
    // "no share target", is what the last test expects to find at the end of the fallback dialog's
    // failure line.
    QCoro::Task<PlatformStatus> shareText(QString) override { co_return PlatformStatus::failure(QStringLiteral("no share target")); }
};

// The tests call the sending functions directly with a bare widget as the page, so no ledger
// screen, list or store takes part.
class InstallmentsScreenSendingTest : public test::ScreenTest {
protected:
    // The time is fixed one day after the due date that plan() sets, so the plan is late by the
    // same day in each run.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 10), QTime(10, 0))};

    // Looks the plugin up at each call, so it follows what is registered under the share name at
    // that moment. A FakeShare must be registered there, because the result is dereferenced at
    // once.
    static test::FakeShare& share() { return *PluginRegistry::instance().get<test::FakeShare>(plugin_names::share); }
    // Only the phone varies between callers. It may be absent (nullopt) or present without being a
    // usable number, and the tests need both cases.
    static InstallmentModel plan(std::optional<QString> phone)
    {
        InstallmentModel p;
        p.id = QStringLiteral("plan-1");
        p.businessId = QStringLiteral("biz-1");
        p.customerName = QStringLiteral("Ali Raza");
        p.customerPhone = std::move(phone);
        p.itemName = QStringLiteral("Haier Fridge");
        // The amounts agree with each other: 60,000 less the advance of 10,000 leaves 50,000
        // financed, which is 5 installments of 10,000. Change them together.
        p.totalAmount = Money::fromRupees(60000);
        p.downPayment = Money::fromRupees(10000);
        p.financedAmount = Money::fromRupees(50000);
        p.installmentCount = 5;
        p.amountPerInstallment = Money::fromRupees(10000);
        p.startDate = QDateTime(QDate(2025, 1, 9), QTime(0, 0));
        p.nextDueDate = QDateTime(QDate(2025, 3, 9), QTime(0, 0));
        p.createdAt = p.startDate;
        return p;
    }
    // The phone and the text of the one chat link opened.
    static std::pair<QString, QString> openedChat()
    {
        // With no link or several, the count is returned in place of the phone, such as "<2
        // links>", so the caller's comparison fails and prints what happened.
        const QList<QUrl>& launched = test::fakeUrlLauncher().launched;
        if (launched.size() != 1)
            return {QStringLiteral("<%1 links>").arg(launched.size()), {}};
        const QUrlQuery query(launched.first());
        // The text is fully decoded so that its line breaks, emoji and asterisks compare equal to
        // the plain message. The phone is digits only, so the default decoding is enough.
        return {query.queryItemValue(QStringLiteral("phone")), query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded)};
    }
    QWidget m_page;
};

TEST_F(InstallmentsScreenSendingTest, BothChatTextsCarryTheInternationalNumber)
{
    struct Row {
        const char* what;
        const char* phone;
        const char* digits;
    };
    // Each spelling must end as the same twelve digits. In the national ones the leading 0 gives
    // way to 92, so 0300 1234567 becomes 923001234567; the "+" or "00" before 92 is dropped.
    const Row rows[] = {
        {"national", "03001234567", "923001234567"},
        {"national with a dash", "0300-1234567", "923001234567"},
        {"international", "+923001234567", "923001234567"},
        {"international with blanks", "+92 300 1234567", "923001234567"},
        {"spaced", "0300 123 4567", "923001234567"},
        {"dashed and bracketed", "(0300)-123-4567", "923001234567"},
        {"the international call prefix", "00923001234567", "923001234567"},
    };
    m_page.show();
    for (const Row& r : rows) {
        const InstallmentModel p = plan(QString::fromLatin1(r.phone));
        // Emptied before each send: the wait below ends on the first link in the list, and
        // openedChat() accepts exactly one.
        test::fakeUrlLauncher().launched.clear();
        sendInstallmentReminder(&m_page, p, QStringLiteral("Rs."));
        ASSERT_TRUE(test::waitUntil([] { return !test::fakeUrlLauncher().launched.isEmpty(); })) << r.what;
        auto [digits, text] = openedChat();
        EXPECT_EQ(digits, QString::fromLatin1(r.digits)) << r.what << ": the reminder";
        EXPECT_TRUE(text.startsWith(QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋"))) << r.what;

        // Without this second clearing the reminder's link would end the next wait at once and be
        // counted together with the chat's own.
        test::fakeUrlLauncher().launched.clear();
        // The number is passed beside the plan and no currency is given, yet the text must equal
        // the one built with "Rs." below.
        openInstallmentChat(&m_page, *p.customerPhone, p);
        ASSERT_TRUE(test::waitUntil([] { return !test::fakeUrlLauncher().launched.isEmpty(); })) << r.what;
        std::tie(digits, text) = openedChat();
        EXPECT_EQ(digits, QString::fromLatin1(r.digits)) << r.what << ": the chat reminder";
        EXPECT_EQ(text, installment_messages::chatReminderText(p, QStringLiteral("Rs."))) << r.what;
        // The digits are also checked straight from the helper, without a link, so a wrong number
        // can be told apart from a wrongly built link.
        EXPECT_EQ(installmentChatDigits(QString::fromLatin1(r.phone)), QString::fromLatin1(r.digits)) << r.what;
    }
    // Checked once after the loop, so it covers both sends of all seven rows.
    EXPECT_TRUE(share().sharedTexts.isEmpty()) << "a chat that opened needs no share sheet";
}

TEST_F(InstallmentsScreenSendingTest, NoPhoneTheReceiptAndTheStatementGoToTheShareSheet)
{
    m_page.show();
    struct Row {
        const char* what;
        std::function<void()> send;
        QString starts;
    };
    // This plan has a usable phone on purpose: the receipt, the statement and the portfolio must
    // go to the share sheet even though a chat could be opened.
    const InstallmentModel withPhone = plan(QStringLiteral("0300-1234567"));
    // The closures hold references to the page and to withPhone, so both must outlive the loop.
    // "n/a" is a phone that is set but has no digits, which shows that the choice depends on the
    // digits and not on whether the field is filled.
    const Row rows[] = {
        {"a reminder without a phone", [&] { sendInstallmentReminder(&m_page, plan(std::nullopt), QStringLiteral("Rs.")); },
         QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋")},
        {"a reminder to a phone without digits", [&] { sendInstallmentReminder(&m_page, plan(QStringLiteral("n/a")), QStringLiteral("Rs.")); },
         QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋")},
        {"the receipt", [&] { shareInstallmentReceipt(&m_page, withPhone, QStringLiteral("cash"), QStringLiteral("Rs."), Money::fromRupees(10000)); },
         QStringLiteral("🧾 *INSTALLMENT PAYMENT RECEIPT* 🧾")},
        {"the statement", [&] { shareInstallmentPlan(&m_page, withPhone, QStringLiteral("Rs.")); }, QStringLiteral("📋 *INSTALLMENT PLAN STATEMENT* 📋")},
        {"the portfolio", [&] { shareInstallmentPortfolio(&m_page, {withPhone}, QStringLiteral("Rs.")); },
         QStringLiteral("📊 *TALVORO - INSTALLMENTS LEDGER SUMMARY* 📊")},
    };
    for (const Row& r : rows) {
        // Both records are emptied so that the text and the absence of links are judged for this
        // row alone.
        share().sharedTexts.clear();
        test::fakeUrlLauncher().launched.clear();
        r.send();
        ASSERT_TRUE(test::waitUntil([] { return !share().sharedTexts.isEmpty(); })) << r.what;
        EXPECT_TRUE(share().sharedTexts.first().startsWith(r.starts)) << r.what;
        EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty()) << r.what;
        // The portfolio is left out because it carries the name in its title and not on a line of
        // its own.
        if (!r.starts.contains(QStringLiteral("SUMMARY")))
            EXPECT_TRUE(share().sharedTexts.first().contains(QStringLiteral("\n🏢 *TALVORO*\n"))) << r.what << ": no business is TALVORO";
    }
}

TEST_F(InstallmentsScreenSendingTest, ATextNothingTookIsOfferedToCopy)
{
    m_page.resize(800, 600);
    m_page.show();
    // From here the launcher takes no link, so a plan with a good phone still ends at the copy
    // dialog.
    test::fakeUrlLauncher().refuse = true;
    sendInstallmentReminder(&m_page, plan(QStringLiteral("0300-1234567")), QStringLiteral("Rs."));
    ReminderFallbackDialog* offered = test::openReminderFallback();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->textBox()->toPlainText().startsWith(QStringLiteral("📋 *INSTALLMENT PAYMENT REMINDER* 📋")));
    // The first dialog is closed and settled before the second part, so the next lookup cannot
    // find it again and pass on the old one.
    offered->reject();
    // The launcher is shared, so its refusal is lifted here; the second half then fails through
    // the share sheet alone.
    test::fakeUrlLauncher().refuse = false;
    test::settle();

    // Registered under the same name, the refusing sheet takes the place of the usual fake for the
    // sends that follow.
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::share), new RefusingShare);
    shareInstallmentPlan(&m_page, plan(std::nullopt), QStringLiteral("Rs."));
    offered = test::openReminderFallback();
    ASSERT_NE(offered, nullptr) << "a failed share sheet loses no text";
    EXPECT_TRUE(offered->textBox()->toPlainText().startsWith(QStringLiteral("📋 *INSTALLMENT PLAN STATEMENT* 📋")));
    // The dialog's line is a fixed opening followed by the message from the failed status.
    EXPECT_EQ(offered->findChild<QLabel*>("reminderFailure")->text(), "The text could not be shared: no share target");
}

} // namespace
} // namespace tv
