// The voucher detail screen: its states (loading done, missing, approved, draft, cancelled), the
// cards a voucher's fields give, print and share said when they fail, the duplicate's copy, and the
// cancel by reversal behind its reason and the device's Delete right.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/screens/voucher_detail_duplicate.h"
#include "features/vouchers/screens/voucher_detail_screen.h"
#include "features/vouchers/services/voucher_actor.h"
#include "features/vouchers/services/voucher_entry_state.h"
#include "features/vouchers/state/voucher_providers.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

const QString kBusiness = QStringLiteral("5d4c3b2a-1f0e-4d9c-8b7a-6f5e4d3c2b1a");

Money rs(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

VoucherItemModel item(const QString& name, double qty, const char* rate, const char* total)
{
    VoucherItemModel line;
    line.productName = name;
    line.quantity = qty;
    line.unit = QStringLiteral("kg");
    line.rate = rs(rate);
    line.totalAmount = rs(total);
    return line;
}

class VoucherDetailScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        db().run("INSERT INTO businesses (id, name, phone, address) VALUES (?, 'Madina Store', '042-111', 'Anarkali, Lahore')", {kBusiness});
        test::run(BusinessService::instance().setActiveBusinessId(kBusiness));
        setLevel(4);
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }
    void TearDown() override
    {
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    VoucherRepository& repository() { return context().service<VoucherRepository>(); }

    // A cash sale of two lines, party with a phone, paid by bank.
    static VoucherModel sale()
    {
        VoucherModel v;
        v.businessId = kBusiness;
        v.voucherType = VoucherType::sales;
        v.voucherDate = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
        v.partyName = QStringLiteral("Khalid Traders");
        v.partyPhone = QStringLiteral("0300-1234567");
        v.accountId = VoucherModel::kCashInHand;
        v.accountName = QStringLiteral("Cash in Hand");
        v.paymentMethod = QStringLiteral("bank");
        v.referenceNo = QStringLiteral("INV-9");
        v.narration = QStringLiteral("Eid stock");
        v.items = {item(QStringLiteral("Basmati Rice"), 2, "100", "200.00"), item(QStringLiteral("Sugar"), 1.5, "20", "30.00")};
        v.subtotal = rs("230");
        v.totalAmount = rs("230");
        v.paidAmount = rs("230");
        return v;
    }
    VoucherModel store(VoucherModel v)
    {
        const VoucherSaveOutcome saved = test::run(repository().saveVoucher(std::move(v)));
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        return saved.voucher.value_or(VoucherModel{});
    }
    VoucherDetailScreen* open(const QString& id)
    {
        screen = std::make_unique<VoucherDetailScreen>(id);
        screen->resize(1000, 800);
        screen->show();
        EXPECT_TRUE(test::waitUntil([&] { return !screen->findChild<QWidget*>("voucherDetailLoading"); }));
        EXPECT_TRUE(test::waitUntil([&] { return screen->business().name == "Madina Store"; }));
        test::settle();
        return screen.get();
    }
    bool has(const char* name) const
    {
        auto* w = screen->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(screen.get());
    }
    QString status(const QString& id) { return db().scalar("SELECT status FROM vouchers WHERE id = ?", {id}).toString(); }
    AppDialog* cancelDialog() const
    {
        for (auto* d : screen->window()->findChildren<AppDialog*>("voucherCancelDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Presses the cancel button, types the reason and confirms; answers what the action said.
    std::optional<bool> cancelWith(const QString& reason)
    {
        auto done = std::make_shared<std::optional<bool>>();
        startDetached([](VoucherDetailScreen* s, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            QCoro::Task<bool> cancelling = s->cancelByReversal();
            *out = co_await std::move(cancelling);
        }(screen.get(), done));
        EXPECT_TRUE(test::waitUntil([&] { return cancelDialog() != nullptr; }));
        AppDialog* dialog = cancelDialog();
        if (!dialog)
            return std::nullopt;
        dialog->findChild<LabeledField*>("voucherCancelReason")->setText(reason);
        dialog->findChild<QAbstractButton*>("voucherCancelConfirm")->click();
        if (reason.trimmed().isEmpty()) {
            test::settle();
            EXPECT_TRUE(cancelDialog()) << "the question stays open without a reason";
            EXPECT_EQ(SnackBar::lastText(), "Please provide a reversal reason.");
            cancelDialog()->findChild<QAbstractButton*>("voucherCancelBack")->click();
        }
        EXPECT_TRUE(test::waitUntil([&] { return done->has_value(); }));
        return *done;
    }

    std::unique_ptr<VoucherDetailScreen> screen;
};

TEST_F(VoucherDetailScreenTest, EachStateShowsWhatItShould)
{
    const VoucherModel approved = store(sale());
    VoucherModel d = sale();
    d.status = VoucherModel::kDraft;
    const VoucherModel draft = store(d);
    struct Case {
        const char* name;
        QString id;
        bool found, banner, cancel;
    };
    const Case cases[] = {
        {"an empty id", QString(), false, false, false},
        {"an unknown id", QStringLiteral("no-such-voucher"), false, false, false},
        {"approved", approved.id, true, false, true},
        {"draft", draft.id, true, false, true},
    };
    for (const Case& c : cases) {
        open(c.id);
        EXPECT_EQ(has("voucherDetailNotFound"), !c.found) << c.name;
        EXPECT_EQ(has("voucherDetailActions"), c.found) << c.name << ": no action on a missing voucher";
        EXPECT_EQ(has("voucherDetailCancelledBanner"), c.banner) << c.name;
        EXPECT_EQ(has("voucherDetailCancel"), c.cancel) << c.name;
    }
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailNotFound"), "<no voucherDetailNotFound>");
    open(QStringLiteral("x"));
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailNotFound"), "Voucher not found");
}

TEST_F(VoucherDetailScreenTest, TheCardsShowTheVouchersFields)
{
    const VoucherModel stored = store(sale());
    open(stored.id);
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailTypeLabel"), "Sales Voucher");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailParty"), "Khalid Traders");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailPhone"), "0300-1234567");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailMethod"), "BANK");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailReference"), "INV-9");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailNarration"), "Eid stock");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailTotal"), "PKR 230.00");
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailWordsEnglish"), "Rupees Two Hundred Thirty Only");
    EXPECT_TRUE(test::labelText(screen.get(), "voucherDetailWordsUrdu").endsWith(QStringLiteral("روپے فقط")));
    EXPECT_EQ(screen->findChildren<QWidget*>("voucherDetailItemRow").size(), 2);
    EXPECT_GE(screen->findChildren<QWidget*>("voucherDetailPostingRow").size(), 2) << "the generated ledger lines";
    ASSERT_EQ(screen->findChildren<QWidget*>("voucherDetailAuditRow").size(), 1);
    const QString audit = test::labelText(screen.get(), "voucherDetailAuditText");
    EXPECT_TRUE(audit.startsWith("• CREATED_AND_POSTED by " + voucherActor(context()) + ": ")) << audit.toStdString();

    // A journal with item lines stored shows no item card; a credit-only line leaves its debit empty.
    VoucherModel j = sale();
    j.voucherType = VoucherType::journal;
    j.partyName.reset();
    j.accountName.reset();
    VoucherEntryModel dr{.accountName = QStringLiteral("Rent Expense"), .debit = rs("250")};
    VoucherEntryModel cr{.accountName = QStringLiteral("Cash in Hand"), .credit = rs("250")};
    j.entries = {dr, cr};
    j.totalAmount = rs("250");
    open(store(j).id);
    EXPECT_FALSE(has("voucherDetailItemsCard"));
    EXPECT_FALSE(has("voucherDetailParty"));
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailAccount"), "Cash in Hand") << "no account name";
    const QList<QLabel*> debits = screen->findChildren<QLabel*>("voucherDetailPostingDebit");
    const QList<QLabel*> credits = screen->findChildren<QLabel*>("voucherDetailPostingCredit");
    ASSERT_EQ(debits.size(), 2);
    EXPECT_EQ(debits[1]->text(), "");
    EXPECT_EQ(credits[1]->text(), "Cr PKR 250.00");
}

TEST_F(VoucherDetailScreenTest, ACancelRefusedByTheDeviceStoresNothing)
{
    const VoucherModel stored = store(sale());
    open(stored.id);
    const qint64 rowsBefore = db().scalar("SELECT COUNT(*) FROM voucher_entries").toLongLong();
    setLevel(3);
    EXPECT_EQ(cancelWith("Wrong customer"), false);
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: This device does not have Delete permission.");
    EXPECT_EQ(status(stored.id), "approved");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM voucher_entries").toLongLong(), rowsBefore) << "no reversing line";
    EXPECT_TRUE(has("voucherDetailCancel"));

    setLevel(4);
    EXPECT_EQ(cancelWith("   "), false) << "a reason of blanks";
    EXPECT_EQ(status(stored.id), "approved");
}

TEST_F(VoucherDetailScreenTest, ACancelWithAReasonReversesAndTheScreenShowsIt)
{
    const VoucherModel stored = store(sale());
    open(stored.id);
    EXPECT_EQ(cancelWith("  Wrong customer "), true);
    EXPECT_EQ(SnackBar::lastText(), "Voucher cancelled and reversed successfully.");
    EXPECT_EQ(status(stored.id), "cancelled");
    EXPECT_EQ(db().scalar("SELECT cancelled_reason FROM vouchers WHERE id = ?", {stored.id}).toString(), "Wrong customer");
    EXPECT_EQ(db().scalar("SELECT cancelled_by FROM vouchers WHERE id = ?", {stored.id}).toString(), voucherActor(context()));
    EXPECT_NE(voucherActor(context()), "Admin");
    ASSERT_TRUE(test::waitUntil([&] { return has("voucherDetailCancelledBanner"); }));
    EXPECT_EQ(test::labelText(screen.get(), "voucherDetailCancelledReason"), "Reason: Wrong customer");
    EXPECT_FALSE(has("voucherDetailCancel"));
    EXPECT_TRUE(has("voucherDetailActions")) << "print, share and duplicate stay";
    EXPECT_EQ(screen->findChildren<QWidget*>("voucherDetailAuditRow").size(), 2);

    // A cancelled voucher without a stored reason: the banner has no reason line.
    db().run("UPDATE vouchers SET cancelled_reason = NULL WHERE id = ?", {stored.id});
    singleVoucherProvider(context().scope(), stored.id).invalidate();
    open(stored.id);
    EXPECT_TRUE(has("voucherDetailCancelledBanner"));
    EXPECT_FALSE(has("voucherDetailCancelledReason"));
}

TEST_F(VoucherDetailScreenTest, TheDuplicateStartsAsANewVoucher)
{
    VoucherModel v = sale();
    v.id = QStringLiteral("v-1");
    v.voucherNumber = QStringLiteral("SV-2603-0001");
    v.status = VoucherModel::kCancelled;
    v.isPos = true;
    v.invoiceId = QStringLiteral("bill-1");
    v.entryId = QStringLiteral("entry-1");
    v.createdBy = QStringLiteral("Sara");
    v.approvedBy = QStringLiteral("Sara");
    v.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    v.cancelledBy = QStringLiteral("Ali");
    v.cancelledReason = QStringLiteral("typo");
    v.cancelledAt = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
    v.isReversed = true;
    v.reversedVoucherId = QStringLiteral("rev-1");
    v.updatedAt = QDateTime(QDate(2026, 3, 6), QTime(9, 0), Qt::UTC);
    v.items[0].id = QStringLiteral("i-1");
    v.items[0].voucherId = v.id;
    v.entries = {VoucherEntryModel{.id = QStringLiteral("e-1"), .voucherId = v.id, .accountName = QStringLiteral("Cash in Hand"),
                                   .debit = rs("230"), .entryDate = v.createdAt}};
    v.auditLogs = {VoucherAuditModel{.id = QStringLiteral("a-1")}};
    const VoucherModel copy = voucherDuplicate(v);

    struct Cleared {
        const char* field;
        bool cleared;
    };
    const Cleared cleared[] = {
        {"id", copy.id.isEmpty()},
        {"voucher_number", copy.voucherNumber.isEmpty()},
        {"status approved", copy.status == VoucherModel::kApproved},
        {"is_pos", !copy.isPos},
        {"invoice_id", !copy.invoiceId},
        {"entry_id", !copy.entryId},
        {"created_by", !copy.createdBy},
        {"approved_by", !copy.approvedBy},
        {"created_at", !copy.createdAt.isValid()},
        {"cancelled_by", !copy.cancelledBy},
        {"cancelled_reason", !copy.cancelledReason},
        {"cancelled_at", !copy.cancelledAt},
        {"is_reversed", !copy.isReversed},
        {"reversed_voucher_id", !copy.reversedVoucherId},
        {"updated_at", !copy.updatedAt},
        {"audit rows", copy.auditLogs.isEmpty()},
        {"item line ids", std::all_of(copy.items.begin(), copy.items.end(), [](const auto& l) { return l.id.isEmpty() && l.voucherId.isEmpty(); })},
        {"ledger lines made from the original's total", copy.entries.isEmpty()},
    };
    for (const Cleared& c : cleared)
        EXPECT_TRUE(c.cleared) << c.field;
    // What the copy keeps.
    EXPECT_EQ(copy.voucherType, v.voucherType);
    EXPECT_EQ(copy.partyName, v.partyName);
    EXPECT_EQ(copy.totalAmount, v.totalAmount);
    EXPECT_EQ(copy.items.size(), 2);
    EXPECT_EQ(copy.items[0].productName, "Basmati Rice");
    EXPECT_EQ(copy.businessId, kBusiness);

    // Saved, the copy is a voucher of its own; the original keeps its lines.
    const VoucherModel original = store(sale());
    VoucherModel again = voucherDuplicate(original);
    const VoucherModel second = store(again);
    EXPECT_NE(second.id, original.id);
    EXPECT_NE(second.voucherNumber, original.voucherNumber);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM voucher_items WHERE voucher_id = ?", {original.id}).toLongLong(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM voucher_items WHERE voucher_id = ?", {second.id}).toLongLong(), 2);

    // The button opens the form on that copy.
    open(original.id);
    screen->findChild<QToolButton*>("voucherDetailDuplicate")->click();
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/vouchers/entry"; }));
    const QVariant extra = routerProvider().stack().last().extra;
    const VoucherModel routed = extra.toMap().value("initialVoucher").value<VoucherModel>();
    EXPECT_TRUE(routed.id.isEmpty());
    EXPECT_EQ(routed.partyName, original.partyName);
}

// A copy's ledger lines are its own: a receipt posted with another amount books that amount, while
// a journal keeps the lines the user wrote, dated afresh.
TEST_F(VoucherDetailScreenTest, ADuplicatePostsLedgerLinesOfItsOwnAmount)
{
    VoucherModel receipt;
    receipt.businessId = kBusiness;
    receipt.voucherType = VoucherType::receipt;
    receipt.voucherDate = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    receipt.partyName = QStringLiteral("Khalid Traders");
    receipt.accountId = VoucherModel::kCashInHand;
    receipt.accountName = QStringLiteral("Cash in Hand");
    receipt.paymentMethod = QStringLiteral("cash");
    receipt.totalAmount = rs("500");
    const VoucherModel original = store(receipt);
    ASSERT_FALSE(original.entries.isEmpty());
    const char* sums = "SELECT SUM(debit) AS d, SUM(credit) AS c, COUNT(*) AS n FROM voucher_entries WHERE voucher_id = ?";
    const auto totals = [&](const QString& id) {
        const auto row = db().query(sums, {id});
        return row.isEmpty() ? QString() : QStringLiteral("%1/%2/%3").arg(row[0].value("d").toString(), row[0].value("c").toString(), row[0].value("n").toString());
    };
    const QString before = totals(original.id);

    const QDateTime now(QDate(2026, 4, 1), QTime(10, 0));
    VoucherEntryState state(VoucherType::receipt, voucherDuplicate(original), now);
    state.businessId = kBusiness; // as the form sets it when it has read the active business
    state.amountText = QStringLiteral("800");
    const VoucherModel copy = store(state.toSave(true, now));
    ASSERT_FALSE(copy.id.isEmpty());
    Money debits, credits;
    for (const VoucherEntryModel& line : copy.entries) {
        debits = debits + line.debit;
        credits = credits + line.credit;
    }
    EXPECT_EQ(debits, rs("800"));
    EXPECT_EQ(credits, rs("800"));
    const std::optional<VoucherModel> read = test::run(repository().getVoucherById(copy.id));
    ASSERT_TRUE(read);
    Money storedDebits;
    for (const VoucherEntryModel& line : read->entries)
        storedDebits = storedDebits + line.debit;
    EXPECT_EQ(storedDebits, rs("800")) << "the stored lines book the copy's amount";
    EXPECT_EQ(totals(original.id), before) << "the original keeps its own";

    // A journal's lines are the user's: the copy keeps them.
    VoucherModel journal;
    journal.businessId = kBusiness;
    journal.voucherType = VoucherType::journal;
    journal.voucherDate = receipt.voucherDate;
    journal.totalAmount = rs("300");
    journal.entries = {VoucherEntryModel{.accountId = QStringLiteral("cash_in_hand"), .accountName = QStringLiteral("Cash in Hand"), .debit = rs("300")},
                       VoucherEntryModel{.accountId = QStringLiteral("owner_capital"), .accountName = QStringLiteral("Owner Equity / Capital"),
                                         .accountType = VoucherAccountType::equity, .credit = rs("300")}};
    const VoucherModel storedJournal = store(journal);
    const VoucherModel journalCopy = voucherDuplicate(storedJournal);
    ASSERT_EQ(journalCopy.entries.size(), 2);
    EXPECT_EQ(journalCopy.entries[1].accountId, "owner_capital");
    EXPECT_TRUE(std::all_of(journalCopy.entries.begin(), journalCopy.entries.end(),
                            [](const auto& l) { return l.id.isEmpty() && l.voucherId.isEmpty() && !l.entryDate.isValid(); }));
}

TEST_F(VoucherDetailScreenTest, PrintAndShareHandOnTheVoucherOrSayWhy)
{
    const VoucherModel stored = store(sale());
    open(stored.id);
    auto* printing = PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    auto* share = PluginRegistry::instance().get<test::FakeShare>(plugin_names::share);
    ASSERT_TRUE(printing && share);

    EXPECT_TRUE(test::run(screen->print()));
    ASSERT_EQ(printing->jobs.size(), 1);
    EXPECT_EQ(printing->jobs[0].jobName, stored.voucherNumber + ".pdf");
    if (const std::optional<QString> text = test::foldedPdfText(printing->jobs[0].pdf)) {
        EXPECT_TRUE(text->contains("MADINA STORE"));
        EXPECT_TRUE(text->contains("Contact: 042-111"));
        EXPECT_TRUE(text->contains(stored.voucherNumber));
    }
    printing->dialogAccepts = false;
    SnackBar::clearLast();
    EXPECT_FALSE(test::run(screen->print()));
    EXPECT_EQ(SnackBar::lastText(), "") << "a closed print dialog is no failure";

    EXPECT_TRUE(test::run(screen->share()));
    ASSERT_EQ(share->sharedFiles.size(), 1);
    EXPECT_TRUE(share->sharedFiles[0].value(0).endsWith(QString(stored.voucherNumber).replace(u'-', u'_') + ".pdf")) << share->sharedFiles[0].join(' ').toStdString();
    share->failWith = QStringLiteral("no share target");
    EXPECT_FALSE(test::run(screen->share()));
    EXPECT_TRUE(SnackBar::lastText().startsWith("The voucher could not be shared: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
}

TEST_F(VoucherDetailScreenTest, Pictures)
{
    VoucherModel v = sale();
    v.status = VoucherModel::kApproved;
    const VoucherModel stored = store(v);
    VoucherModel j = sale();
    j.voucherType = VoucherType::journal;
    j.items.clear();
    j.entries = {VoucherEntryModel{.accountName = QStringLiteral("Rent Expense"), .debit = rs("250"), .narration = QStringLiteral("March rent")},
                 VoucherEntryModel{.accountName = QStringLiteral("Cash in Hand"), .credit = rs("250")}};
    j.totalAmount = rs("250");
    const VoucherModel journal = store(j);
    ASSERT_TRUE(test::run(repository().cancelOrReverseVoucher(journal.id, kBusiness, QStringLiteral("Entered twice"))).ok());
    const auto prepare = [](QWidget& w) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return !w.findChild<QWidget*>("voucherDetailLoading"); }));
        test::settle();
        return nullptr;
    };
    const QString saleId = stored.id;
    const QString journalId = journal.id;
    renderLooks("voucher_detail_sale", [saleId]() -> QWidget* { return new VoucherDetailScreen(saleId); }, prepare, kWindowLooks);
    renderLooks("voucher_detail_cancelled", [journalId]() -> QWidget* { return new VoucherDetailScreen(journalId); }, prepare, kWindowLooks);
    // The whole page at once: the total, the history and the cancel button below the fold.
    static constexpr Look kWhole[] = {{"en_whole", false, false, 1366, 1400}};
    renderLooks("voucher_detail_sale", [saleId]() -> QWidget* { return new VoucherDetailScreen(saleId); }, prepare, kWhole);

    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("voucher_detail_sale", [saleId]() -> QWidget* { return new VoucherDetailScreen(saleId); }, prepare, kUrduLooks);
    renderLooks("voucher_detail_cancelled", [journalId]() -> QWidget* { return new VoucherDetailScreen(journalId); }, prepare, kUrduLooks);
}

} // namespace
} // namespace tv
