// The voucher entry form: what each of the sixteen types shows, the figures of one sale line and
// what a paid amount above the total leaves, that "Save & Post" hands the book exactly the
// voucher the form shows, the device's right on a save and on the quick add of a party, the
// duplicate's fresh start, and the form's pictures on a shop PC and a phone, in English and Urdu.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/vouchers/widgets/voucher_line_fields.h"
#include "features/vouchers/widgets/voucher_line_item_row.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/screens/voucher_entry_party_dialog.h"
#include "features/vouchers/screens/voucher_entry_screen.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/widgets/voucher_dr_cr_table.h"
#include "features/vouchers/widgets/voucher_item_table.h"
#include "features/vouchers/widgets/voucher_summary_card.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "support/pdf_tools.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

using T = VoucherType;

// Identifies the one business all these cases work in: SetUp stores its row and makes it active,
// and the vouchers read back must carry the same id.
const QString kShop = QStringLiteral("3f6c1a2b-8d4e-4c7a-9b1f-5e2d7a8c9b10");

// Dereferences the optional that Money::fromDouble returns without looking at it, so pass only
// amounts that convert, such as 180 or 150.5.
Money entryRs(double rupees)
{
    return *Money::fromDouble(rupees);
}

// Fixture that owns one form at a time and works it through its widgets, its state and its
// dialogs. Saves are started detached and the cases then wait for a signal, a snack bar text or a
// state change, because the result arrives later through the event loop.
class VoucherEntryScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // The business row and its active id come before the parties, which are added to the
        // active business. SetUp leaves exactly one customer and one supplier, and the party box
        // count of 2 depends on that.
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kShop});
        test::run(BusinessService::instance().setActiveBusinessId(kShop));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = QStringLiteral("Ali Raza"), .phone = QStringLiteral("03001234567")})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = QStringLiteral("Khalid Traders"), .phone = QStringLiteral("03219876543")})));
    }
    void TearDown() override
    {
        // Destroys the form while everything ScreenTest set up still exists, so no widget is left
        // pointing into a base fixture that is already torn down.
        screen.reset();
        ScreenTest::TearDown();
    }

    // Gives direct access to the offline database the form saves into, so a case can seed rows or
    // count them without going through a repository or notifier.
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    qint64 count(const char* sql) { return db().scalar(sql).toLongLong(); }

    // Replaces the current form with a new one and returns once it has finished loading. A
    // reference from an earlier call dangles after the next one, so keep using the newest. The
    // load check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
    // after a timeout the case goes on with a form that is still loading.
    VoucherEntryScreen& open(std::optional<VoucherType> type, std::optional<VoucherModel> initial = std::nullopt, int width = 1366)
    {
        // Assigning the new form alone would construct it while the old one is still alive; the
        // reset makes sure two forms never overlap.
        screen.reset();
        screen = std::make_unique<VoucherEntryScreen>(type, std::move(initial));
        screen->resize(width, 768);
        screen->show();
        EXPECT_TRUE(test::waitUntil([&] { return !screen->isLoading(); }));
        test::settle();
        return *screen;
    }
    // Asks whether the widget would be seen if the form itself is shown, so a hidden parent card
    // hides its children too. A null pointer counts as not shown, which lets the result of
    // findChild be passed straight in.
    bool shows(QWidget* w) const { return w && w->isVisibleTo(screen.get()); }

    // Waits for a visible widget with this object name anywhere in the application, since a dialog
    // need not be found beneath the form. Returns null when the wait runs out, and also when the
    // name belongs to a widget of another class, because qobject_cast then gives null; callers
    // must check.
    template <typename D>
    static D* overlay(const char* name)
    {
        D* found = nullptr;
        test::waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String(name) && w->isVisible())
                    found = qobject_cast<D*>(w);
            return found != nullptr;
        });
        return found;
    }

    // Starts the post and answers its question; the question's text comes back.
    QString postAnswering(bool yes)
    {
        // The submit stays suspended until its question is answered, so waiting for it here would
        // never reach the click below.
        startDetached(screen->submit(true));
        auto* dialog = overlay<AppDialog>("voucherPostConfirm");
        EXPECT_TRUE(dialog);
        // Without the dialog the empty text makes the callers' checks fail with a message, where
        // going on would dereference null.
        if (!dialog)
            return {};
        QString said = dialog->findChild<QLabel*>("voucherPostConfirmText")->text();
        // The change label is looked up and may be absent, so its text is added after a bar only
        // when it exists. A question without change comes back as the plain sentence.
        if (auto* change = dialog->findChild<QLabel*>("voucherPostConfirmChange"))
            said += u'|' + change->text();
        // The click only answers the question. The save goes on after this method returns, so a
        // caller still has to wait for the saved signal or a snack bar.
        dialog->findChild<QPushButton*>(yes ? "voucherPostConfirmPost" : "voucherPostConfirmCancel")->click();
        return said;
    }

    // Lines as their editor reports them after the user entered them.
    static void enterItems(VoucherEntryScreen& form, const QList<VoucherItemModel>& lines)
    {
        // Filling the table and announcing the lines are two steps: the signal is emitted by hand
        // so that the form hears of them just as it does after an edit.
        form.itemTable()->setLines(lines);
        emit form.itemTable()->linesChanged(lines);
    }
    static void enterRows(VoucherEntryScreen& form, const QList<VoucherEntryModel>& lines)
    {
        form.drCrTable()->setLines(lines);
        emit form.drCrTable()->linesChanged(lines);
    }
    // Types into the summary card's paid field, as the cashier does.
    static void typePaid(VoucherEntryScreen& form, const QString& text)
    {
        auto* paid = form.summaryCard()->findChild<QLineEdit*>("voucherSummaryPaid");
        ASSERT_TRUE(paid);
        // Emptying the field first matters because it may already hold text: typing 500 after 50
        // would otherwise leave both numbers in it. Real key events are used because QLineEdit
        // emits textEdited for them but not for setText.
        paid->selectAll();
        QTest::keyClick(paid, Qt::Key_Backspace);
        QTest::keyClicks(paid, text);
    }

    std::unique_ptr<VoucherEntryScreen> screen;
};

// The discount is a percentage: 2 × 100 = 200, less 10 % = 20, leaves 180. The line total is
// written by hand and not worked out here, so change it together with quantity, rate or discount.
VoucherItemModel saleLine()
{
    VoucherItemModel l;
    l.productName = QStringLiteral("Basmati Rice 5kg");
    l.quantity = 2;
    l.rate = entryRs(100);
    l.discount = 10;
    l.totalAmount = entryRs(180);
    return l;
}

// A balanced pair of 180 each, debit first and credit second. The order matters, since other cases
// take index 1 as the credit, either alone or with a changed amount. Only the capital line names
// its account type, which is later read back from the stored voucher.
QList<VoucherEntryModel> journalLines()
{
    VoucherEntryModel cash;
    cash.accountId = QStringLiteral("cash_in_hand");
    cash.accountName = QStringLiteral("Cash in Hand");
    cash.debit = entryRs(180);
    VoucherEntryModel capital;
    capital.accountId = QStringLiteral("owner_capital");
    capital.accountName = QStringLiteral("Owner Equity / Capital");
    capital.accountType = VoucherAccountType::equity;
    capital.credit = entryRs(180);
    return {cash, capital};
}

// Takes each type through the whole path on a fresh form: visible cards, entry, totals, payment,
// confirmation and the stored voucher. All rounds share one database, so the vouchers add up until
// the count at the end.
TEST_F(VoucherEntryScreenTest, EveryTypeShowsItsCardsTotalsAndPostsWhatTheFormHolds)
{
    // Names the one editor a type uses: a single amount, item lines or debit and credit lines.
    // Exactly one of the three is expected to be visible.
    enum Lines { amount, items, drCr };
    struct Row {
        T type;
        bool party, account;
        Lines lines;
    };
    // Each row gives the type, whether the party card and the account card show, and the editor.
    // Sales shows both cards with item lines, while a journal shows neither and takes debit and
    // credit lines. A new type needs a row here and a higher count at the end of the case.
    const Row rows[] = {
        {T::receipt, true, true, amount},         {T::payment, true, true, amount},       {T::journal, false, false, drCr},
        {T::contra, false, true, amount},         {T::sales, true, true, items},          {T::purchase, true, true, items},
        {T::salesReturn, true, false, items},     {T::purchaseReturn, true, false, items}, {T::expense, false, true, amount},
        {T::income, false, true, amount},         {T::advance, true, true, amount},        {T::openingBalance, true, false, amount},
        {T::stockAdjustment, false, false, items}, {T::debitNote, true, false, amount},    {T::creditNote, true, false, amount},
        {T::payroll, false, true, amount},
    };
    for (const Row& row : rows) {
        const std::string name = voucher_type::name(row.type).toStdString();
        SCOPED_TRACE(name);
        VoucherEntryScreen& form = open(row.type);
        EXPECT_EQ(form.state().type, row.type);
        EXPECT_EQ(form.state().status, VoucherModel::kApproved);
        EXPECT_TRUE(form.state().voucherNumber.startsWith(voucher_type::code(row.type) + u'-')) << form.state().voucherNumber.toStdString();
        EXPECT_EQ(shows(form.partyCard()), row.party);
        EXPECT_EQ(shows(form.accountCard()), row.account);
        EXPECT_TRUE(shows(form.referenceCard()));
        EXPECT_EQ(shows(form.itemTable()), row.lines == items);
        EXPECT_EQ(shows(form.drCrTable()), row.lines == drCr);
        EXPECT_EQ(shows(form.amountCard()), row.lines == amount);
        EXPECT_TRUE(shows(form.summaryCard()));

        // The count is asserted before index 0 is used. Every type with a party takes the first
        // entry, the customer Ali Raza, even a purchase, and the stored party name is checked
        // against that.
        if (row.party) {
            ASSERT_EQ(form.partyBox()->count(), 2) << "customers first, then suppliers";
            EXPECT_EQ(form.partyBox()->itemText(0), "Ali Raza");
            EXPECT_EQ(form.partyBox()->itemText(1), "Khalid Traders");
            form.chooseParty(0);
        }
        switch (row.lines) {
        case items: enterItems(form, {saleLine()}); break;
        case drCr: enterRows(form, journalLines()); break;
        case amount: form.amountField()->setText(QStringLiteral("180")); break;
        }
        // 2 × 100 at 10 %: 200 / 20 / 0 / 180; one amount or the debits: 180 throughout.
        VoucherFormTotals t = form.state().totals();
        // Only the item line has a discount to separate out: 200 less 20 gives 180. For the other
        // editors subtotal and total are the same 180.
        EXPECT_EQ(t.subtotal, entryRs(row.lines == items ? 200 : 180));
        EXPECT_EQ(t.discount, entryRs(row.lines == items ? 20 : 0));
        EXPECT_EQ(t.tax, Money());
        EXPECT_EQ(t.total, entryRs(180));
        // The paid row is visible for these two types only. For the rest the paid amount is set on
        // the form directly, because there is no visible field to type into.
        const bool paidCounts = row.type == T::sales || row.type == T::purchase;
        EXPECT_EQ(shows(form.summaryCard()->findChild<QWidget*>("voucherSummaryPaidRow")), paidCounts);
        if (paidCounts)
            typePaid(form, QStringLiteral("50"));
        else
            form.setPaid(entryRs(50));
        // Both ways of setting the paid amount must lead to the same figure: 180 − 50 = 130.
        EXPECT_EQ(form.state().totals().remaining, entryRs(130));
        // Paid 500 on a total of 180: the voucher keeps 180 as paid, 320 goes back as change.
        if (paidCounts)
            typePaid(form, QStringLiteral("500"));
        else
            form.setPaid(Money());
        // Read again because totals() gave a value, not a live view. The types without a paid
        // field were set back to nothing paid, so the full 180 remains and there is no change.
        t = form.state().totals();
        EXPECT_EQ(t.paid, paidCounts ? entryRs(180) : Money());
        EXPECT_EQ(t.remaining, paidCounts ? Money() : entryRs(180));
        EXPECT_EQ(t.change, paidCounts ? entryRs(320) : Money());

        // Taken before the post and built with the same post flag, so the stored voucher is
        // compared with what the form held at that moment and not with a state the save may have
        // altered.
        const VoucherModel handed = form.state().toSave(true, QDateTime::currentDateTime());
        // The lambda holds its own share of the result, so a signal that arrives after a failed
        // ASSERT has left this case still writes to live memory.
        auto stored = std::make_shared<std::optional<VoucherModel>>();
        QObject::connect(&form, &VoucherEntryScreen::saved, &form, [stored](const VoucherModel& v) { *stored = v; });
        const QString asked = postAnswering(true);
        EXPECT_TRUE(asked.contains(form.state().voucherNumber)) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("for PKR 180.00? This will update ledgers and inventory."))) << asked.toStdString();
        EXPECT_EQ(asked.contains(QStringLiteral("Change to give back: PKR 320.00")), paidCounts) << asked.toStdString();
        // An error snack bar also ends the wait, so a refused save fails at once and the next line
        // prints its text. This works only if no error is left over from the round before.
        ASSERT_TRUE(test::waitUntil([&] { return stored->has_value() || SnackBar::lastKind() == SnackKind::error; })) << "no answer";
        ASSERT_TRUE(stored->has_value()) << SnackBar::lastText().toStdString();
        EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Voucher posted successfully! (%1)").arg((*stored)->voucherNumber));

        const std::optional<VoucherModel> read = test::run(voucherRepositoryProvider(context().scope()).getVoucherById((*stored)->id));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->voucherType, row.type);
        EXPECT_EQ(read->status, VoucherModel::kApproved);
        EXPECT_EQ(read->businessId, kShop);
        EXPECT_EQ(read->subtotal, handed.subtotal);
        EXPECT_EQ(read->discount, handed.discount);
        EXPECT_EQ(read->totalAmount, entryRs(180));
        EXPECT_EQ(read->paidAmount, handed.paidAmount);
        EXPECT_EQ(read->remainingBalance, handed.remainingBalance);
        EXPECT_EQ(read->partyId, handed.partyId);
        // A type without a party must come back with no name at all, not with an empty one.
        EXPECT_EQ(read->partyName, row.party ? std::optional<QString>("Ali Raza") : std::nullopt);
        EXPECT_EQ(read->accountName, handed.accountName);
        // Nothing in this case chooses a payment method, so this is the one a new form starts
        // with.
        EXPECT_EQ(read->paymentMethod, QStringLiteral("cash"));
        // A missing reference and an empty one are accepted alike.
        EXPECT_EQ(read->referenceNo.value_or(QString()), QString());
        EXPECT_EQ(read->items.size(), handed.items.size());
        // The size check above does not stop the case, so the loop runs to the shorter list and a
        // missing line is reported without reading past the end.
        for (qsizetype i = 0; i < std::min(read->items.size(), handed.items.size()); ++i) {
            EXPECT_EQ(read->items[i].productName, handed.items[i].productName);
            EXPECT_EQ(read->items[i].quantity, handed.items[i].quantity);
            EXPECT_EQ(read->items[i].rate, handed.items[i].rate);
            EXPECT_EQ(read->items[i].totalAmount, handed.items[i].totalAmount);
        }
        if (row.lines == drCr) {
            ASSERT_EQ(read->entries.size(), 2);
            EXPECT_EQ(read->entries[0].debit, entryRs(180));
            EXPECT_EQ(read->entries[1].accountType, VoucherAccountType::equity) << "the journal's own lines, as typed";
        }
        EXPECT_FALSE(read->createdBy && *read->createdBy == QStringLiteral("Admin")) << "never a fixed name";
        // The wait and the message checks of the next type would otherwise see this type's text.
        SnackBar::clearLast();
    }
    // One voucher for each row of the table, so no type was skipped and none was stored twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 16);
}

// Goes through the refusals in turn: no total, a declined question, a missing right and an
// unbalanced journal. The voucher count has to stay at 0 throughout, so a single stored row would
// show in all later checks.
TEST_F(VoucherEntryScreenTest, NothingIsStoredWithoutATotalAConfirmationOrTheRight)
{
    VoucherEntryScreen& form = open(T::journal);
    // Only the credit line is entered. The total of a journal comes from its debits, so it is zero
    // here and the refusal arrives without a question to answer.
    enterRows(form, {journalLines().at(1)});
    startDetached(form.submit(true));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Total amount must be greater than zero.") << "credits alone total nothing";

    open(T::receipt).amountField()->setText(QStringLiteral("1500"));
    const QString asked = postAnswering(false);
    EXPECT_TRUE(asked.contains(QStringLiteral("for PKR 1500.00?"))) << asked.toStdString();
    test::settle();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0) << "turned down: nothing posted";

    // A viewer may neither add a voucher nor change a draft.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    // The wait below looks for any text at all, so the earlier zero total message must go first or
    // it would end the wait at once.
    SnackBar::clearLast();
    // The receipt left open by the declined question has no id, so saving it counts as adding. The
    // draft below brings an id and is checked against the Edit right instead.
    startDetached(screen->submit(false));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: This device does not have Add permission.");
    // No row with this id is stored. The voucher the form opens on is enough to make the save a
    // change, and the refusal has to come before anything is written.
    VoucherModel draft;
    draft.id = QStringLiteral("6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
    draft.businessId = kShop;
    draft.voucherNumber = QStringLiteral("RV-202612-0042");
    draft.status = VoucherModel::kDraft;
    draft.totalAmount = entryRs(700);
    open(T::receipt, draft);
    SnackBar::clearLast();
    startDetached(screen->submit(false));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: This device does not have Edit permission.");
    test::settle();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0);

    // The repository's refusal comes back whole, after "Exception: ", and the form keeps its values.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}, {"is_active", true}});
    open(T::journal);
    // The debits of 180 give the form a total above zero, so the question is asked and confirmed.
    // The credits of 170 do not match it, and the repository is the one to turn it down.
    QList<VoucherEntryModel> unbalanced = journalLines();
    unbalanced[1].credit = entryRs(170);
    enterRows(*screen, unbalanced);
    SnackBar::clearLast();
    postAnswering(true);
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("Exception: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // The form must leave its saving state after a failure, with both lines still there, so that
    // the user can correct them and try again.
    EXPECT_FALSE(screen->isSaving());
    EXPECT_EQ(screen->state().entries.size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0);
}

// Saves twice from the same open dialog, first as a viewer and then as an owner. This shows that
// the right is looked up at each save and not fixed when the dialog opens.
TEST_F(VoucherEntryScreenTest, AQuickPartyIsStoredInItsBookBeforeTheFormTakesIt)
{
    VoucherEntryScreen& form = open(T::sales);
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    startDetached(form.addParty());
    auto* dialog = overlay<VoucherEntryPartyDialog>("voucherPartyDialog");
    ASSERT_TRUE(dialog);
    dialog->nameField()->setText(QStringLiteral("Sara Bibi"));
    dialog->phoneField()->setText(QStringLiteral("03335550001"));
    startDetached(dialog->save());
    // The label stays hidden until there is a reason to show, so its becoming visible marks the
    // end of the refused save.
    auto* reason = dialog->findChild<QLabel*>("voucherPartyReason");
    ASSERT_TRUE(test::waitUntil([&] { return !reason->isHidden(); }));
    EXPECT_EQ(reason->text(), "Permission denied: Add not allowed.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(dialog->isVisible()) << "a refusal keeps the dialog open";
    EXPECT_FALSE(form.state().partyId) << "nothing selected that was not stored";
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name = 'Sara Bibi'"), 0);

    // The name and phone typed before the refusal are still in the dialog, so the second save
    // needs no new input.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}, {"is_active", true}});
    startDetached(dialog->save());
    // The form's party id is the signal to wait for, as it is set only once the party is stored.
    // The row, the sync entry and the box can then be checked without another wait.
    ASSERT_TRUE(test::waitUntil([&] { return form.state().partyId.has_value(); }));
    const QString id = *form.state().partyId;
    EXPECT_EQ(QUuid(id).version(), QUuid::Random) << id.toStdString();
    EXPECT_EQ(form.state().partyName, QStringLiteral("Sara Bibi"));
    EXPECT_EQ(form.state().partyType, QStringLiteral("customer"));
    EXPECT_EQ(db().scalar("SELECT phone_number FROM customers WHERE id = ?", {id}).toString(), "03335550001");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM _sync_queue WHERE table_name = 'customers' AND record_id = ?", {id}).toLongLong(), 1)
        << "queued for the other counters";
    // An index of -1 would mean that the box has no selection although the state names a party.
    ASSERT_GE(form.partyBox()->currentIndex(), 0);
    EXPECT_EQ(form.partyBox()->currentText(), "Sara Bibi");
    EXPECT_TRUE(customersProvider().record(id)) << "the customer book lists it too";
}

TEST_F(VoucherEntryScreenTest, ADuplicateStartsAsANewApprovedVoucher)
{
    // A copy has no id, and that alone makes the form treat it as new. The fields below are filled
    // with leftovers of a cancelled, reversed POS sale so that each one carried over would be
    // noticed.
    VoucherModel copy;
    copy.voucherType = T::sales;
    copy.businessId = kShop;
    copy.status = VoucherModel::kCancelled;
    copy.isPos = true;
    copy.invoiceId = QStringLiteral("inv-77");
    copy.cancelledBy = QStringLiteral("Sara");
    copy.cancelledReason = QStringLiteral("typed twice");
    copy.cancelledAt = QDateTime::currentDateTime();
    copy.isReversed = true;
    copy.reversedVoucherId = QStringLiteral("rev-1");
    copy.updatedAt = QDateTime::currentDateTimeUtc();
    copy.createdBy = QStringLiteral("Ali");
    copy.totalAmount = entryRs(180);
    copy.paidAmount = entryRs(180);
    copy.items = {saleLine()};
    VoucherEntryScreen& form = open(T::sales, copy);
    EXPECT_TRUE(form.state().isNewVoucher());
    EXPECT_EQ(form.state().status, VoucherModel::kApproved) << "the header and the preview show approved";
    EXPECT_TRUE(form.state().voucherNumber.startsWith("SV-")) << "numbered afresh";
    EXPECT_EQ(form.state().toPreview(QDateTime::currentDateTime()).status, VoucherModel::kApproved);
    // toSave only builds a voucher and stores nothing, so both outcomes can be checked on the same
    // form before the real save.
    for (const bool post : {true, false}) {
        const VoucherModel v = form.state().toSave(post, QDateTime::currentDateTime());
        EXPECT_EQ(v.status, post ? VoucherModel::kApproved : VoucherModel::kDraft);
        EXPECT_TRUE(v.id.isEmpty());
        EXPECT_FALSE(v.isPos) << "a copied POS sale must post its stock";
        EXPECT_FALSE(v.invoiceId);
        EXPECT_FALSE(v.cancelledBy || v.cancelledReason || v.cancelledAt || v.reversedVoucherId);
        EXPECT_FALSE(v.isReversed);
        EXPECT_FALSE(v.updatedAt);
        EXPECT_FALSE(v.createdBy) << "the repository names who saved it";
        // What was paid belongs to the copied content and is kept, unlike the marks of the old
        // voucher's history.
        EXPECT_EQ(v.paidAmount, entryRs(180));
    }
    auto stored = std::make_shared<std::optional<VoucherModel>>();
    QObject::connect(&form, &VoucherEntryScreen::saved, &form, [stored](const VoucherModel& v) { *stored = v; });
    // Saving as a draft asks no question, so there is no dialog to answer here, only the signal to
    // wait for.
    startDetached(form.submit(false));
    ASSERT_TRUE(test::waitUntil([&] { return stored->has_value(); })) << SnackBar::lastText().toStdString();
    EXPECT_FALSE((*stored)->id.isEmpty());
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Voucher saved as draft. (%1)").arg((*stored)->voucherNumber));
    EXPECT_EQ(db().scalar("SELECT action FROM voucher_audit_logs WHERE voucher_id = ?", {(*stored)->id}).toString(), "created_draft")
        << "a copy is a new voucher, not a change";
}

// The paid field takes its first text from the voucher the form opens on: a draft or a copy shows
// what was paid, and the remaining balance follows it.
TEST_F(VoucherEntryScreenTest, ADraftOrACopyShowsItsPaidAmountInTheField)
{
    // The figures fit together: 200 − 20 = 180, and 180 − 150.5 = 29.5. An amount with a fraction
    // is used so that a field that rounds to whole rupees would be caught.
    VoucherModel draft;
    draft.id = QStringLiteral("v-draft");
    draft.voucherNumber = QStringLiteral("SV-2604-0007");
    draft.voucherType = T::sales;
    draft.businessId = kShop;
    draft.status = VoucherModel::kDraft;
    draft.items = {saleLine()};
    draft.subtotal = entryRs(200);
    draft.discount = entryRs(20);
    draft.totalAmount = entryRs(180);
    draft.paidAmount = entryRs(150.5);
    draft.remainingBalance = entryRs(29.5);
    // Differs from the draft in its missing id and number and in its status, so both ways of
    // opening a voucher go through the same checks.
    VoucherModel copy = draft;
    copy.id.clear();
    copy.voucherNumber.clear();
    copy.status = VoucherModel::kApproved;
    for (const VoucherModel& opened : {draft, copy}) {
        SCOPED_TRACE(opened.id.isEmpty() ? "copy" : "draft");
        VoucherEntryScreen& form = open(T::sales, opened);
        auto* paid = form.summaryCard()->findChild<QLineEdit*>("voucherSummaryPaid");
        ASSERT_TRUE(paid);
        // The field shows the shortest form of the amount, with no trailing zero.
        EXPECT_EQ(paid->text(), "150.5");
        EXPECT_EQ(test::labelText(form.summaryCard(), "voucherSummaryRemaining"), voucherAmountText(entryRs(29.5)));
        // Nothing was typed, so this also proves that opening and saving again does not lose or
        // reset the paid amount.
        EXPECT_EQ(form.state().toSave(false, QDateTime::currentDateTime()).paidAmount, entryRs(150.5));
    }
}

// A save right after a type change goes under that type's number, never the one shown before:
// it waits for the lookup, and a lookup that gave no number stores nothing and says why.
TEST_F(VoucherEntryScreenTest, ASaveAfterATypeChangeWaitsForThatTypesNumber)
{
    // The flag decides what the delayed lookup returns: a real number from the repository, or an
    // empty string standing for a failed lookup.
    struct Case {
        const char* name;
        bool answers;
    };
    for (const Case c : {Case{"the lookup answers", true}, Case{"the lookup fails", false}}) {
        SCOPED_TRACE(c.name);
        VoucherEntryScreen& form = open(T::receipt);
        const QString receiptNumber = form.state().voucherNumber;
        ASSERT_TRUE(receiptNumber.startsWith(voucher_type::code(T::receipt) + u'-')) << receiptNumber.toStdString();
        form.amountField()->setText(QStringLiteral("1500"));
        // A promise that is started but not finished holds the lookup at its co_await until the
        // case calls finish(), so the moment between type change and answer can be examined at
        // leisure.
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        AppContext& ctx = context();
        const bool answers = c.answers;
        // The business id and type are taken by value because the coroutine is suspended and needs
        // its own copies. Captures live in the lambda object and not in the coroutine frame, so
        // that object has to outlive the wait.
        form.setNumberLookup([gate, &ctx, answers](QString businessId, VoucherType type) -> QCoro::Task<QString> {
            QFuture<void> held = gate->future();
            co_await held;
            if (!answers)
                co_return QString();
            QCoro::Task<QString> looking = voucherRepositoryProvider(ctx.scope()).generateVoucherNumber(businessId, type);
            co_return co_await std::move(looking);
        });
        auto stored = std::make_shared<std::optional<VoucherModel>>();
        QObject::connect(&form, &VoucherEntryScreen::saved, &form, [stored](const VoucherModel& v) { *stored = v; });
        // Starts the held lookup. The form must report that it is numbering at once, before the
        // event loop runs again.
        form.chooseType(T::payment);
        EXPECT_TRUE(form.isNumbering());
        SnackBar::clearLast();
        startDetached(form.submit(false));
        // Gives a save that did not wait the time to reach the database; only after that does a
        // count of 0 prove anything.
        test::settle();
        EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0) << "the save waits for the payment's number";
        EXPECT_FALSE(stored->has_value());
        gate->finish();
        if (c.answers) {
            ASSERT_TRUE(test::waitUntil([&] { return stored->has_value(); })) << SnackBar::lastText().toStdString();
            EXPECT_EQ((*stored)->voucherType, T::payment);
            EXPECT_TRUE((*stored)->voucherNumber.startsWith(voucher_type::code(T::payment) + u'-')) << (*stored)->voucherNumber.toStdString();
            // The next round expects an empty table while its own save is waiting.
            db().run("DELETE FROM vouchers");
        } else {
            ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
            EXPECT_EQ(SnackBar::lastText(), VoucherEntryScreen::kNoNumber);
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
            // Lets the event loop run once more after the message, so that a voucher stored late
            // would still be caught.
            test::settle();
            EXPECT_FALSE(stored->has_value());
            EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0) << "nothing stored under the receipt's number";
            EXPECT_FALSE(form.isNumbering());
        }
    }
}

// Archived parties stay in their books but are offered on no voucher, suppliers as customers.
TEST_F(VoucherEntryScreenTest, ThePartyListLeavesArchivedPartiesOut)
{
    // These rows go in by plain SQL, past the notifiers that SetUp used, so both books have to be
    // loaded again before the form opens. Otherwise the names would be missing for the wrong
    // reason.
    db().run("INSERT INTO customers (id, business_id, name, phone_number, is_archived) VALUES ('c-archived', ?, 'Old Customer', '', 1)", {kShop});
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number, is_archived) VALUES ('s-archived', ?, 'Old Supplier', '', 1)", {kShop});
    test::run(customersProvider().loadCustomers());
    test::run(suppliersProvider().loadSuppliers());
    VoucherEntryScreen& form = open(T::purchase);
    // Collects the whole list first, so a failing check prints everything that was offered.
    QStringList offered;
    for (int i = 0; i < form.partyBox()->count(); ++i)
        offered << form.partyBox()->itemText(i);
    EXPECT_TRUE(offered.contains("Ali Raza")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("Khalid Traders")) << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains("Old Customer")) << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains("Old Supplier")) << offered.join(", ").toStdString();
}

// The preview prints the unsaved voucher under the number the header shows, and stores nothing.
// The product offers are read from the book as a line is typed into, never the whole catalogue:
// typing narrows them, and a scanned code is picked once its own offers are read.
TEST_F(VoucherEntryScreenTest, ProductOffersFollowWhatALineHolds)
{
    // Makes 80 products named Item 00 to Item 79. With the oil below the book holds 81, which is
    // the limit the first offers must stay under.
    for (int i = 0; i < 80; ++i)
        db().run("INSERT INTO products (id, business_id, name, selling_price, purchase_price) VALUES (?, ?, ?, 100, 90)",
                 {QStringLiteral("p-%1").arg(i), kShop, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'))});
    // The scanned digits are part of the product's name, so typing them can match this product and
    // none of the numbered items. The selling price of 600 and the purchase price of 540 differ to
    // show which one a sale takes.
    db().run("INSERT INTO products (id, business_id, name, selling_price, purchase_price) VALUES ('p-oil', ?, 'Dalda Oil 1L 8964000099', "
             "600, 540)",
             {kShop});
    VoucherEntryScreen& form = open(T::sales);
    enterItems(form, {saleLine()});
    VoucherItemTable* table = form.itemTable();
    ASSERT_EQ(table->rows().size(), 1);
    // The case keeps this model and reads its row count again at the end, so it relies on the
    // offers being refreshed within the same model object.
    QAbstractItemModel* offered = table->rows()[0]->productCompleter()->model();
    ASSERT_TRUE(test::waitUntil([&] { return offered->rowCount() > 0; }));
    EXPECT_LT(offered->rowCount(), 81) << "the first products only";

    QLineEdit* product = table->rows()[0]->productField()->lineEdit();
    // Selecting everything makes the typed code replace the product name the line started with.
    product->setFocus();
    product->selectAll();
    QTest::keyClicks(product, QStringLiteral("8964000099"));
    QTest::keyClick(product, Qt::Key_Return);
    // Reading with value(0) gives an empty line when the table has none, so the condition can be
    // polled at any moment. The product is taken only after its offers are read, hence the wait
    // after Return.
    ASSERT_TRUE(test::waitUntil([&] { return table->lines().value(0).productId == QStringLiteral("p-oil"); }))
        << "the code found its product";
    EXPECT_EQ(table->lines()[0].productName, QStringLiteral("Dalda Oil 1L 8964000099"));
    EXPECT_EQ(table->lines()[0].rate, Money::fromRupees(600)) << "a sale comes in at the selling price";
    // The offers follow the typed code by their own read, which may come after the line took it.
    EXPECT_TRUE(test::waitUntil([&] { return offered->rowCount() == 1; })) << offered->rowCount();
}

TEST_F(VoucherEntryScreenTest, ThePreviewPrintsTheUnsavedVoucherUnderItsNumber)
{
    // The fake keeps each print job in a list instead of printing. It is emptied first so that the
    // single job found later can only come from this preview.
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    printing.jobs.clear();
    VoucherEntryScreen& form = open(T::sales);
    form.chooseParty(0);
    enterItems(form, {saleLine()});
    typePaid(form, QStringLiteral("500"));
    const QString number = form.state().voucherNumber;
    startDetached(form.openPrintPreview());
    // Ends on an error as well, so a failed preview is reported with its message and not as a
    // timeout.
    ASSERT_TRUE(test::waitUntil([&] { return !printing.jobs.isEmpty() || SnackBar::lastKind() == SnackKind::error; }));
    ASSERT_EQ(printing.jobs.size(), 1) << SnackBar::lastText().toStdString();
    EXPECT_EQ(printing.jobs.first().jobName, number + QStringLiteral(".pdf"));
    // When no text can be obtained from the PDF these content checks are skipped, and the case
    // then rests on the job count, its name and the empty table.
    if (const std::optional<QString> text = test::foldedPdfText(printing.jobs.first().pdf)) {
        EXPECT_TRUE(text->contains(number)) << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("Ali Raza"))) << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("180.00"))) << text->toStdString();
        // The business store was never loaded here: the heading comes from the business's row.
        EXPECT_TRUE(text->toUpper().contains(QStringLiteral("MADINA STORE"))) << text->toStdString();
    }
    test::settle();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers"), 0);
}

TEST_F(VoucherEntryScreenTest, PicturesOfASaleAndAJournalOnAShopPcAndAPhoneInEnglishAndUrdu)
{
    for (const T type : {T::sales, T::journal}) {
        const QString name = QStringLiteral("voucher_entry_") + voucher_type::name(type);
        // renderLooks gets a function that creates the form and one that fills it, so these forms
        // are not the one held by the fixture and must be reached through the widget passed in.
        renderLooks(
            name, [type] { return new VoucherEntryScreen(type); },
            [type](QWidget& w) -> QWidget* {
                auto& form = static_cast<VoucherEntryScreen&>(w);
                // The form loads asynchronously, and the party box and lines should be filled only
                // after that.
                test::waitUntil([&] { return !form.isLoading(); });
                if (type == T::sales) {
                    form.chooseParty(0);
                    enterItems(form, {saleLine()});
                    // 500 on a total of 180 brings the change of 320 into the picture as well.
                    typePaid(form, QStringLiteral("500"));
                } else {
                    enterRows(form, journalLines());
                }
                form.referenceField()->setText(QStringLiteral("CHQ-7781"));
                form.narrationField()->setText(QStringLiteral("Eid stock, paid over the counter"));
                test::settle();
                return nullptr;
            },
            kWindowLooks);
    }
    // In Urdu the form's own texts are Urdu; the shop's names and numbers stay as written.
    test::chooseLanguage(QStringLiteral("ur"));
    // Two types at two widths give four pictures. The width of 800 is the dividing line: 1366 is
    // named desktop and 400 is named phone.
    for (const T type : {T::sales, T::journal})
        for (const int width : {1366, 400}) {
            const QString name = QStringLiteral("voucher_entry_%1_urdu_%2").arg(voucher_type::name(type), width > 800 ? "desktop" : "phone");
            // The form is created after the language was switched, so its texts and direction are
            // built in Urdu from the start.
            VoucherEntryScreen& form = open(type, std::nullopt, width);
            EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
            if (type == T::sales) {
                form.chooseParty(0);
                enterItems(form, {saleLine()});
            } else {
                enterRows(form, journalLines());
            }
            test::settle();
            test::expectSoundLayout(name, form);
            test::renderPng(form, name, width, width > 800 ? 768 : 800);
            // The leftover English texts are joined into one string and compared with an empty
            // one, so a failure lists exactly what was not translated.
            EXPECT_EQ(test::englishTextsShown(&form).join(u'|').toStdString(), "") << name.toStdString();
        }
    // Switches back so that the Urdu choice does not carry over into whatever runs next.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
