// A hand-written bill paid by Bank or Online on the new-bill form: the money goes into the shop's
// account the form chose (the only one by itself, else the one picked) and never into the till,
// and the books agree; a shop with no bank account is told so and keeps Cash and Credit.
#include "features/pos/widgets/new_bill_bank_picker.h"
#include "features/pos/services/new_bill_draft.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_balance_providers.h"
#include "features/banks/state/bank_figures_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/books_check.h"
#include "support/counter_sale.h"
#include "support/shop_books.h"
#include "ui/features/pos/new_bill_pane_host.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <memory>

namespace tv {
namespace {

using namespace test;

// The tests fill a hand-written bill, choose a payment method on the form, press save and compare
// the shop's books with a snapshot taken before. Saving pushes a preview page with a map
// describing the bill; the helper takes that map off the router, and a second helper stores the
// bill from it as the preview would. Balances are read only after the bank figures have loaded
// again, since they follow a stored bill with a delay. The router and the snack bar are shared by
// the whole program, so set-up and tear-down leave both clear for the next test.
class NewBillBankTest : public ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        KitTheme::apply(false);
        // The tests judge a refusal by the last message shown, so one left by an earlier test must
        // not be there.
        SnackBar::clearLast();
        // Opening the form asks this provider for the next bill number, so its invoices are loaded
        // first.
        ASSERT_TRUE(waitUntil([] { return invoicesProvider().state().loaded(); }));
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        // The form goes before the base class takes down the shop that the form reads from.
        host.reset();
        settle();
        // A page left on the shared stack would change the depth that the next test starts from.
        while (routerProvider().canPop())
            routerProvider().pop();
        ShopBooksTest::TearDown();
    }

    // The form with 2 Chai at 50 on it, paid by the method.
    void open(const QString& method)
    {
        // Assigning a new host destroys the one before it, so a loop can open a fresh form on each
        // pass.
        host = std::make_unique<NewBillPaneHost>();
        host->resize(1366, 768);
        host->show();
        settle();
        TransactionItem line;
        line.productId = chai;
        line.name = QStringLiteral("Chai");
        line.quantity = 2;
        line.rate = rs(50);
        // The line goes straight into the draft, so no product search is involved. Two at 50 make
        // the bill 100.
        host->draft->appendItem(line);
        host->draft->setBillNumber(run(invoicesProvider().nextBillNumber()));
        // The button's name is built from the method: "Bank" finds newBillPayBank. A method
        // without such a button would give a null pointer here.
        host->findChild<KitButton*>(QStringLiteral("newBillPay") + method)->click();
        settle();
    }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host->findChild<T*>(QLatin1String(name));
    }
    KitButton* bankChip(const QString& id) const
    {
        // Hidden chips are passed over, so a result means that the clerk could really press it;
        // null means that no visible chip stands for this account.
        for (KitButton* chip : host->findChildren<KitButton*>("newBillBankChip"))
            if (chip->isVisible() && chip->property("bankId").toString() == id)
                return chip;
        return nullptr;
    }
    // Presses "SAVE & PREVIEW BILL": the map the preview was pushed with, or none when it was not.
    std::optional<QVariantMap> save()
    {
        // The depth before the click is the only mark of success: a deeper stack afterwards means
        // that the preview was pushed.
        const qsizetype depth = routerProvider().stack().size();
        // Without this, a message from an earlier refusal would end the wait below before the form
        // had answered.
        SnackBar::clearLast();
        find<KitButton>("newBillSave")->click();
        // Either outcome ends the wait, a pushed page or a message, so a refusal does not cost the
        // full timeout.
        waitUntil([&] { return routerProvider().stack().size() > depth || !SnackBar::lastText().isEmpty(); });
        if (routerProvider().stack().size() == depth)
            return std::nullopt;
        const QVariantMap pushed = routerProvider().stack().last().extra.toMap();
        // The page is popped again so that the form can be saved once more from the same depth.
        routerProvider().pop();
        return pushed;
    }
    // The pushed bill stored the preview's way.
    void store(const QVariantMap& pushed)
    {
        // The bill comes from the map alone; the basket handed over is a default one.
        PreviewOfPayment preview(context(), pushed, CartState{});
        ASSERT_TRUE(run(preview.saver->saveOnce())) << preview.saver->lastError().toStdString();
    }
    // The balance as read once the accounts' figures have answered the last change.
    Money balanceOf(const QString& bankId)
    {
        // The figures are waited for first, so the balance is not read in the middle of a refresh.
        // A balance that has no value counts as zero.
        const auto& figures = bankFiguresProvider(context().scope());
        EXPECT_TRUE(waitUntil([&] { return figures.state().loaded(); }));
        return bankBalanceProvider(context().scope(), bankId).state().value_or(Money());
    }

    std::unique_ptr<NewBillPaneHost> host;
};

TEST_F(NewBillBankTest, ABillPaidByBankOrOnlineMovesTheChosenAccountByItsTotalAndTheTillByNothing)
{
    struct Case {
        const char* name;
        const char* method;
        // Added to the shop before the form opens, and picked: with two accounts none is taken by itself.
        const char* secondBank;
    };
    const Case cases[] = {
        {"by bank into the shop's only account, chosen by itself", "Bank", nullptr},
        {"online into the account picked of two", "Online", "Meezan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With one account the bill goes into hbl and the second id stays empty, which later means
        // that there is no other account to check.
        QString into = hbl, other;
        if (c.secondBank) {
            ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = "7788", .accountTitle = "Shop", .bankName = c.secondBank})));
            // The new account's id is found by its bank name in the provider's list.
            for (const BankAccountModel& a : bankAccountsProvider().state().listOrEmpty())
                if (a.bankName == QLatin1String(c.secondBank))
                    into = *a.id;
            // Were the account not found, the id would still be hbl and the rest would test the
            // wrong account.
            ASSERT_NE(into, hbl);
            other = hbl;
        }
        // The snapshot is taken in each pass, after any second account is added and before the
        // bill. Both cases run in the same shop, so the second starts from books that the first
        // has already changed.
        const Books before = books();
        const Money intoBefore = balanceOf(into), otherBefore = other.isEmpty() ? Money{} : balanceOf(other);
        open(QString::fromUtf8(c.method));
        ASSERT_TRUE(find<NewBillBankPicker>("newBillBank")->isVisible());
        if (c.secondBank) {
            EXPECT_FALSE(host->draft->bank()) << "of two accounts none is taken for the clerk";
            EXPECT_FALSE(save()) << "no account chosen, no preview";
            EXPECT_EQ(SnackBar::lastText(), NewBillDraft::kChooseBank);
            ASSERT_TRUE(bankChip(into));
            // The same form is used after the refusal, so this also shows that a refused save can
            // be put right and repeated.
            bankChip(into)->click();
        }
        ASSERT_TRUE(bankChip(into));
        EXPECT_EQ(bankChip(into)->kind(), ButtonKind::filled) << "the chosen account is marked";

        const std::optional<QVariantMap> pushed = save();
        ASSERT_TRUE(pushed) << SnackBar::lastText().toStdString();
        EXPECT_EQ(pushed->value("bankId").toString(), into);
        EXPECT_EQ(pushed->value("bankName").toString(), c.secondBank ? c.secondBank : "HBL");
        store(*pushed);

        // The bill's 2 × 50 = 100 must arrive in the account; the wait is needed because the
        // balance follows the stored bill later.
        ASSERT_TRUE(waitUntil([&] { return balanceOf(into) == intoBefore + rs(100); }))
            << "the bank's balance follows the bill: " << ::testing::PrintToString(balanceOf(into));
        if (!other.isEmpty())
            EXPECT_EQ(balanceOf(other), otherBefore) << "the other account stays";
        // The expectation is the old snapshot with only the intended changes made, so a difference
        // in another compared figure, the till included, fails the comparison.
        Books expected = before;
        expected.chai -= 2;
        // The snapshot's bank figure stands for the first account, so it is expected to stay as it
        // was when the money goes into Meezan.
        if (into == hbl)
            expected.bank += rs(100);
        EXPECT_EQ(books(), expected) << "the till moves by nothing";
        const QStringList disagreements = booksDisagreements(context(), business);
        EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join('\n').toStdString();
        host.reset();
        settle();
    }
}

TEST_F(NewBillBankTest, AShopWithNoBankAccountIsToldSoAndKeepsCashAndCredit)
{
    // The shop starts with this one account, so deleting it leaves none.
    ASSERT_TRUE(run(bankAccountsProvider().deleteBank(hbl)));
    for (const char* method : {"Bank", "Online"}) {
        SCOPED_TRACE(method);
        open(QString::fromUtf8(method));
        EXPECT_EQ(find<QLabel>("newBillBankState")->text(), NewBillBankPicker::kNoBankAccount);
        EXPECT_TRUE(find<QLabel>("newBillBankState")->isVisible());
        EXPECT_TRUE(find<KitButton>("newBillAddBank")->isVisible()) << "the form offers to add one";
        // Save must refuse with the same text that the form already shows, this time as an error
        // message.
        EXPECT_FALSE(save());
        EXPECT_EQ(SnackBar::lastText(), NewBillBankPicker::kNoBankAccount);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(host->draft->items().size(), 1) << "the form keeps the bill";
    }
    for (const char* method : {"Cash", "Credit"}) {
        SCOPED_TRACE(method);
        // No new form is opened here: the one left from the Online pass is switched over, so this
        // also checks that the missing account does not block other methods afterwards.
        host->findChild<KitButton*>(QStringLiteral("newBillPay") + QString::fromUtf8(method))->click();
        settle();
        EXPECT_FALSE(find<NewBillBankPicker>("newBillBank")->isVisible());
        const std::optional<QVariantMap> pushed = save();
        ASSERT_TRUE(pushed) << SnackBar::lastText().toStdString();
        // The key must be absent, not just empty, so the stored bill names no account.
        EXPECT_FALSE(pushed->contains("bankId"));
    }

    // An account added while the form is open is the one the bill goes into.
    find<KitButton>("newBillPayBank")->click();
    ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = "0099", .accountTitle = "Shop", .bankName = "UBL"})));
    // The account was added after Bank was pressed, and being the only one it is taken by itself;
    // the draft learns of it with a delay, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return host->draft->bank().has_value(); }));
    EXPECT_FALSE(find<QLabel>("newBillBankState")->isVisible());
    EXPECT_FALSE(find<KitButton>("newBillAddBank")->isVisible());
    const std::optional<QVariantMap> pushed = save();
    ASSERT_TRUE(pushed) << SnackBar::lastText().toStdString();
    EXPECT_EQ(pushed->value("bankName").toString(), "UBL");
}

} // namespace
} // namespace tv
