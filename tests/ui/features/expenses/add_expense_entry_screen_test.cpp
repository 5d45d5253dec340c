// The add expense entry screen as the owner uses it, reached by its route: the amount on the
// keypad, refusals that say why and keep the screen open, an edit whose bill file stays until
// SAVE, the save closing the screen with true; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/widgets/amount_keypad.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"
#include "core/offline/sync_payload.h"
#include "core/offline/table_description.h"
#include "features/expenses/screens/add_expense_entry_screen.h"
#include "features/expenses/services/expense_attachment_uploads.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/widgets/expense_category_picker.h"
#include "l10n/translate.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the entry screen through the app's router and a database, with clicks and key presses in
// place of the user. The behaviour tests open the screen by its route, act on it, then check the
// last snack bar message, the value the route closed with and the row in expense_entries. open()
// runs the push as a detached coroutine that writes into popped, so an empty popped means the
// screen has not closed. The picture tests build the screen directly and render it in English and
// Urdu.
class AddExpenseEntryScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerAddExpensePage();
        // The row carries the same id and name that account() hands to the screen, so entries are
        // saved against an account that exists.
        OfflineDatabase::instance().connection().run(
            "INSERT INTO expense_accounts (id, business_id, name, created_at) VALUES ('acc-rent', ?, 'Rent', '2026-01-01T09:00:00.000')",
            {businessId()});
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(400, 800);
        view->show();
        // A page has to lie under the entry screen, so that closing it has somewhere to return to.
        routerProvider().go("/dashboard");
        test::settle();
    }
    void TearDown() override
    {
        // The view goes first, so that none of its pages outlives the base fixture's world.
        view.reset();
        ScreenTest::TearDown();
    }
    // Gives a table row a fresh database by tearing down and setting up in the middle of a test.
    // The old view is destroyed on the way, so screens opened before the call must not be used
    // after it.
    void freshWorld()
    {
        TearDown();
        SetUp();
    }
    QString businessId() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    ExpenseAccountModel account() { return {.id = "acc-rent", .businessId = businessId(), .name = "Rent", .createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0))}; }
    // The screen pushed by its route; popped tells what it closed with.
    QPointer<AddExpenseEntryScreen> open(bool cashIn, std::optional<ExpenseEntryModel> entry = std::nullopt)
    {
        // An edit differs from a new entry only by the extra "entry" key, which is left out
        // altogether when there is none.
        QVariantMap extra{{"account", QVariant::fromValue(account())}, {"isCashIn", cashIn}};
        if (entry)
            extra.insert("entry", QVariant::fromValue(*entry));
        // Reset before the push, so that a value left by an earlier visit cannot pass for this
        // one's result.
        popped.reset();
        // The lambda captures nothing on purpose: a coroutine copies its parameters into its own
        // frame, while captures would die with the lambda when open() returns. popped is a fixture
        // member, so the pointer to it stays good while the route is open.
        auto pushed = [](QVariantMap extra, std::optional<QVariant>* popped) -> QCoro::Task<> {
            const QVariant result = co_await routerProvider().push("/add_expense_entry", extra);
            *popped = result;
        };
        startDetached(pushed(extra, &popped));
        test::settle();
        // A QPointer turns null when the screen is deleted, which lets a test ask whether the
        // screen is still there.
        QPointer<AddExpenseEntryScreen> screen = qobject_cast<AddExpenseEntryScreen*>(view->currentPage());
        EXPECT_TRUE(screen);
        // The categories load asynchronously; waiting here keeps later clicks and category checks
        // from running ahead of them.
        if (screen)
            EXPECT_TRUE(test::waitUntil([&] { return screen->categories().loaded(); }));
        return screen;
    }
    // Clicks the keypad's own buttons, named by their faces and parted by blanks: "5 - 8 =" makes
    // four clicks and an empty string none. A missing key ends this helper but not the calling
    // test.
    static void tap(AddExpenseEntryScreen& screen, const char* keys)
    {
        for (const QString& key : QString::fromUtf8(keys).split(u' ', Qt::SkipEmptyParts)) {
            QAbstractButton* button = screen.frame().keypad()->key(key);
            ASSERT_TRUE(button) << key.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // A missing row comes back as an empty map, so value() on it gives an invalid variant.
    QVariantMap storedEntry(const QString& id)
    {
        return test::run(OfflineRepository::instance().getById("expense_entries", id)).value_or(QVariantMap{});
    }
    // Stores an entry marked as synced and returns the model of the same row, ready for open().
    // The amount is written in two places that must agree: 125050 paisas in the model and 1250.5
    // in the SQL.
    ExpenseEntryModel storeEntry(const QString& attachment)
    {
        ExpenseEntryModel e{.id = "5b1e6f0a-3c2d-4e8f-9a1b-7c6d5e4f3a2b", .businessId = businessId(), .expenseAccountId = "acc-rent",
                            .amount = Money::fromPaisas(125050), .description = "May rent (Bill No: 12) [Type:cash_out]", .category = "Rent",
                            .attachmentUrl = attachment, .expenseDate = QDateTime(QDate(2026, 5, 2), QTime(18, 5)),
                            .createdAt = QDateTime(QDate(2026, 5, 2), QTime(18, 6))};
        OfflineDatabase::instance().connection().run(
            "INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, attachment_url, expense_date,"
            " created_at, _sync_status) VALUES (?, ?, ?, 1250.5, ?, ?, ?, '2026-05-02T18:05:00.000', '2026-05-02T18:06:00.000', 'synced')",
            {e.id, e.businessId, e.expenseAccountId, *e.description, *e.category, attachment});
        return e;
    }

    std::unique_ptr<RouterView> view;
    // Empty while the route is open; after that, the value it closed with.
    std::optional<QVariant> popped;
};

TEST_F(AddExpenseEntryScreenTest, RefusalsSayWhyAndKeepTheScreenOpen)
{
    struct Row {
        const char* what;
        const char* language;
        const char* keys;
        bool canAdd;
        const char* message; // empty: the store's own reason, in the language
    };
    // 5 - 8 leaves -3, which is refused like no amount at all, and 100 ÷ 0 must end in the same
    // refusal.
    const Row rows[] = {
        {"no amount", "en", "", true, "Amount must be greater than zero"},
        {"a sum below zero", "en", "5 - 8 =", true, "Amount must be greater than zero"},
        {"a division by zero leaves the sum", "en", "1 0 0 ÷ 0 =", true, "Amount must be greater than zero"},
        {"no amount in Urdu", "ur", "", true, "رقم صفر سے زیادہ ہونی چاہیے"},
        {"the store refuses", "en", "4 0", false, ""},
        {"the store refuses, in Urdu", "ur", "4 0", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshWorld();
        test::chooseLanguage(row.language);
        // Both the session and the sub-device flag are set, and the ASSERT proves the right to add
        // is gone before the screen opens; otherwise the row could test an ordinary save.
        if (!row.canAdd) {
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
            test::fakeSecureStorage().values.insert("is_sub_device", "true");
            ASSERT_FALSE(DeviceSessionService::instance().canAdd());
        }
        QPointer<AddExpenseEntryScreen> screen = open(false);
        ASSERT_TRUE(screen);
        tap(*screen, row.keys);
        // Forgets messages shown so far, so that the wait below ends on the one that SAVE brings.
        SnackBar::clearLast();
        QTest::mouseClick(screen->frame().save(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !screen->draft().isSaving && !SnackBar::lastText().isEmpty(); }));
        if (*row.message) {
            EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(row.message));
        } else {
            // The expected text is the store's own reason put through translate(), so one branch
            // serves both languages. The last check rules out the general failure text.
            const std::optional<QString> reason = expenseEntriesProvider().lastError();
            ASSERT_TRUE(reason) << "the store says why";
            EXPECT_EQ(SnackBar::lastText(), translate(*reason));
            EXPECT_NE(SnackBar::lastText(), "Failed to save entry.");
        }
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(screen) << "the screen stays open with its input";
        EXPECT_FALSE(popped.has_value());
        EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM expense_entries").toInt(), 0);
        // Back to English, so that the chosen language does not leak into the next row or test.
        test::chooseLanguage("en");
    }
}

TEST_F(AddExpenseEntryScreenTest, ANewEntryIsSavedWithItsDescriptionAndClosesWithTrue)
{
    QPointer<AddExpenseEntryScreen> screen = open(false);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->details()->isVisibleTo(screen)) << "a new entry opens short";
    EXPECT_FALSE(screen->shortcuts()->addItems()) << "no item lines for an expense, so no Add Items";
    QTest::mouseClick(screen->shortcuts()->addDetails(), Qt::LeftButton);
    ASSERT_TRUE(screen->details()->isVisibleTo(screen));
    // "100 + 50" not worked out saves what the field shows.
    tap(*screen, "1 0 0 + 5 0");
    QTest::keyClicks(screen->details()->noteField(), "Lunch");
    QTest::keyClicks(screen->details()->billNoField(), "123");
    screen->setEntryDay(QDate(2026, 12, 14));
    screen->setEntryTime(QTime(13, 45));
    // This back only folds the details. What was typed there must still be saved, as the
    // description checked below shows.
    screen->goBack();
    EXPECT_FALSE(screen->details()->isVisibleTo(screen)) << "the first back folds the details";
    QTest::mouseClick(screen->frame().save(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return popped.has_value(); })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(*popped, QVariant(true));
    const QList<QVariantMap> rows = OfflineDatabase::instance().connection().query(
        "SELECT expense_account_id, amount, description, category, expense_date FROM expense_entries");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("expense_account_id"), "acc-rent");
    // Without "=" the field shows the second number, so 50 is stored and not 150.
    EXPECT_EQ(rows[0].value("amount").toDouble(), 50.0);
    EXPECT_EQ(rows[0].value("description"), "Lunch (Bill No: 123) [Type:cash_out]");
    // No category was picked, so the row gets this one.
    EXPECT_EQ(rows[0].value("category"), "Expense");
    // Only the start is compared, because the stored text may go on with fractions of a second.
    EXPECT_TRUE(rows[0].value("expense_date").toString().startsWith("2026-12-14T13:45:00")) << rows[0].value("expense_date").toString().toStdString();
}

// Removing the file while editing changes nothing stored until SAVE: leaving keeps the entry as
// it was, file and all; SAVE stores it without the file, with the amount and category shown.
TEST_F(AddExpenseEntryScreenTest, AnEditKeepsItsFileUntilSave)
{
    // The last part of the address has a prefix ending in an underscore; the tile must show just
    // "rent.pdf".
    const QString file = QStringLiteral("https://files.example/transactions/9f3a_rent.pdf");
    const ExpenseEntryModel stored = storeEntry(file);
    // The route says cash in while the entry's tag says cash out, to show which of the two counts.
    QPointer<AddExpenseEntryScreen> screen = open(true, stored);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->draft().cashIn) << "the entry's own direction, not the route's";
    EXPECT_EQ(screen->draft().keypad.amountText(), "1250.5");
    EXPECT_EQ(screen->details()->noteField()->text(), "May rent");
    EXPECT_EQ(screen->details()->billNoField()->text(), "12");
    EXPECT_EQ(screen->categories().category(), "Rent");
    EXPECT_EQ(screen->details()->attachmentTile()->text(), "rent.pdf");
    QTest::mouseClick(screen->details()->removeAttachmentButton(), Qt::LeftButton);
    EXPECT_EQ(SnackBar::lastText(), "Attachment has been removed");
    EXPECT_EQ(screen->details()->attachmentTile()->text(), "PDF/Photos");
    // AC clears the stored 1250.5 first, so that 900 is the whole amount and not digits added to
    // the old one.
    tap(*screen, "AC 9 0 0");
    test::settle();
    EXPECT_EQ(storedEntry(stored.id).value("attachment_url"), file) << "nothing is stored before SAVE";
    screen->goBack();
    ASSERT_TRUE(test::waitUntil([&] { return popped.has_value(); }));
    // Leaving also completes the push, with a value that reads as false, so the caller can tell it
    // from a save.
    EXPECT_FALSE(popped->toBool());
    EXPECT_EQ(storedEntry(stored.id).value("attachment_url"), file) << "leaving keeps the entry whole";
    EXPECT_EQ(storedEntry(stored.id).value("amount").toDouble(), 1250.5);

    // open() resets popped, so the second visit is judged by its own result.
    screen = open(true, stored);
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->details()->removeAttachmentButton(), Qt::LeftButton);
    tap(*screen, "AC 9 0 0");
    QTest::mouseClick(screen->frame().save(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return popped.has_value(); })) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(popped->toBool());
    const QVariantMap after = storedEntry(stored.id);
    // Both NULL and an empty text pass here as "no file".
    EXPECT_TRUE(after.value("attachment_url").toString().isEmpty());
    EXPECT_EQ(after.value("amount").toDouble(), 900.0);
    EXPECT_EQ(after.value("category"), "Rent");
    EXPECT_EQ(after.value("expense_account_id"), "acc-rent");
    EXPECT_EQ(after.value("description"), "May rent (Bill No: 12) [Type:cash_out]");
}

// Without the backend the file stays in the entry on this PC, and the entry's change waits until
// the file is uploaded: the backend's row never gets the file itself nor loses its address.
TEST_F(AddExpenseEntryScreenTest, AFileThatCannotUploadIsKeptAndTheEntryWaitsForIt)
{
    QPointer<AddExpenseEntryScreen> screen = open(false);
    ASSERT_TRUE(screen);
    tap(*screen, "7 5");
    // The file is handed over directly and awaited, so no file chooser opens and the upload
    // attempt is over before the checks.
    test::run(screen->attachFile(writePhoto("bill.png")));
    EXPECT_TRUE(screen->draft().attachmentOnThisPc());
    EXPECT_EQ(SnackBar::lastText(), "Saved on this PC; it will upload when online");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
    EXPECT_EQ(screen->details()->attachmentTile()->text(), "bill.png");
    QTest::mouseClick(screen->frame().save(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return popped.has_value(); })) << SnackBar::lastText().toStdString();
    const QList<QVariantMap> rows = OfflineDatabase::instance().connection().query("SELECT * FROM expense_entries");
    ASSERT_EQ(rows.size(), 1);
    const QString id = rows[0].value("id").toString();
    // Until the file has an address, the column holds its whole content as a base64 data URL.
    EXPECT_TRUE(rows[0].value("attachment_url").toString().startsWith("data:image/png;base64,"));
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    EXPECT_TRUE(ExpenseAttachmentUploads::keptHere(c, id));
    const TableSpec& spec = TableSpecs::of("expense_entries");
    // The table's hook must be set before it can be called, so an ASSERT guards it here and
    // cleanPayload below.
    ASSERT_TRUE(spec.waitsToPush);
    EXPECT_TRUE(spec.waitsToPush(context(), c, id)) << "sent only once its file is uploaded";
    EXPECT_EQ(test::run(context().service<ExpenseAttachmentUploads>().upload(id)), KeptFileUploads::Outcome::failed) << "no backend: the file stays";
    EXPECT_TRUE(ExpenseAttachmentUploads::keptHere(c, id));
    // The payload starts from the raw row, data URL included. The key must be gone and not merely
    // emptied, since an empty value could still overwrite the address in the backend's row.
    QJsonObject payload = QJsonObject::fromVariantMap(rows[0]);
    ASSERT_TRUE(spec.cleanPayload);
    spec.cleanPayload(payload, PayloadPurpose::update);
    EXPECT_FALSE(payload.contains("attachment_url"));
}

TEST_F(AddExpenseEntryScreenTest, PicturesOfTheFullAndTheShortScreen)
{
    // The arrays are static and reach renderLooks as spans, which refer to the elements without
    // owning them.
    static constexpr Look english[] = {{"en_phone", false, false, 400, 800}, {"en_desktop", false, false, 1366, 768}};
    static constexpr Look urdu[] = {{"ur_phone", false, true, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    for (const char* language : {"en", "ur"}) {
        test::chooseLanguage(language);
        for (const bool full : {true, false}) {
            renderLooks(
                full ? "add_expense_full" : "add_expense_short",
                [this, full] {
                    // Built without the router, so the keys go in through pressKey() and not
                    // through tap(), which needs a shown keypad to click.
                    auto* screen = new AddExpenseEntryScreen(account(), std::nullopt, full);
                    for (const char* key : {"1", "2", "5", "0", ".", "5"})
                        screen->pressKey(key);
                    // Only the long form gets a party, a day and a time; the short one shows just
                    // the amount.
                    if (full) {
                        QTest::mouseClick(screen->shortcuts()->addDetails(), Qt::LeftButton);
                        screen->linkParty("supplier", QString("s-1"), "Sajid Traders - Lahore");
                        screen->setEntryDay(QDate(2026, 3, 3));
                        screen->setEntryTime(QTime(16, 20));
                    }
                    return screen;
                },
                {}, QLatin1String(language) == QLatin1String("en") ? std::span<const Look>(english) : std::span<const Look>(urdu));
        }
    }
    test::chooseLanguage("en");
}

TEST_F(AddExpenseEntryScreenTest, PictureOfTheCategorySheet)
{
    static constexpr Look looks[] = {{"en_phone", false, false, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    // The shop's own categories are stored before any screen is built, so the picker finds them
    // when it loads.
    ASSERT_TRUE(AppContext::current().preferences().setValue(ExpenseCategoryPicker::kStoredKey, QStringList{"Bijli Bill", "Chai"}));
    // Each look gets its own render call, because the language has to be chosen before the screen
    // is built.
    for (const Look& look : looks) {
        test::chooseLanguage(look.rightToLeft ? "ur" : "en");
        renderLooks(
            "add_expense_categories", [this] { return new AddExpenseEntryScreen(account(), std::nullopt, false); },
            [](QWidget& window) -> QWidget* {
                auto* screen = qobject_cast<AddExpenseEntryScreen*>(&window);
                // Opened any sooner, the sheet could be drawn without its categories.
                test::waitUntil([screen] { return screen->categories().loaded(); });
                screen->openCategories();
                test::settle();
                // The search starts at the top window, because the sheet need not be a child of
                // the screen itself.
                return screen->window()->findChild<QWidget*>("expenseCategorySheet");
            },
            std::span<const Look>(&look, 1));
    }
    test::chooseLanguage("en");
}

} // namespace
} // namespace tv
