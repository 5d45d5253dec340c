// The cash entry page as the owner uses it: the amount by keypad or by item lines, the party,
// category, note and bill number in both layouts, the one date and time the entry keeps, the
// bill file kept on this PC when it cannot upload, one save however often SAVE is pressed, the
// refusals; and its pictures.
#include "core/offline/offline_repository.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/amount_keypad.h"
#include "features/banks/data/bank_rows.h"
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/services/cash_attachment_uploads.h"
#include "features/cashbook/services/cash_categories.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/cashbook/widgets/cash_category_sheet.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "features/entry_form/widgets/amount_card.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/product_notifier.h"
#include "core/offline/sync_payload.h"
#include "support/local_stock_movements.h"
#include "support/money_printer.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Each case opens a CashEntryPage on `host`, works it through its keypad, fields and methods,
// saves it, and then reads the rows back from the offline repository. A page that saved closes and
// deletes itself, so the QPointer turning null is the sign that the save is done.
class CashEntryPageTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
    }
    // The host goes first and takes any page still open with it, before the base class takes down
    // what the pages work on.
    void TearDown() override
    {
        host.reset();
        ScreenTest::TearDown();
    }
    // Starts the whole fixture over inside one case, so that one table row cannot see the entries
    // or rights of the one before. Pages and ids obtained earlier are useless afterwards; `host`
    // is a new widget.
    void freshWorld()
    {
        TearDown();
        SetUp();
    }
    QString businessId() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    // Reads the rows of the active business only, so a row saved under another business would not
    // be found here.
    QList<QVariantMap> stored(const QString& table)
    {
        QList<QVariantMap> out;
        for (const LocalRow& r : test::run(OfflineRepository::instance().getAll(table, businessId())))
            out << r.toMap();
        return out;
    }
    // The page deletes itself on close, which turns the returned QPointer null. The categories are
    // read in the background after opening, and the wait makes sure that a case does not look at
    // the lists before that. The default moment, 3 March 2026 16:20, is the day the expected dates
    // and till figures use.
    QPointer<CashEntryPage> open(CashDirection direction, std::optional<QDateTime> when = QDateTime(QDate(2026, 3, 3), QTime(16, 20)))
    {
        QPointer<CashEntryPage> page = new CashEntryPage(direction, when, host.get());
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->open();
        EXPECT_TRUE(test::waitUntil([&] { return page->categoriesRead(); }));
        return page;
    }
    // The keys are separated by spaces, so "1 0 0 + 5 0" is six presses and "" is none. An unknown
    // key ends this helper with a failure, but the calling test goes on.
    void tap(CashEntryPage& page, const char* keys)
    {
        for (const QString& key : QString::fromUtf8(keys).split(u' ', Qt::SkipEmptyParts)) {
            QAbstractButton* button = page.keypad()->key(key);
            ASSERT_TRUE(button) << key.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    static void typeInto(QLineEdit* field, const char* text) { QTest::keyClicks(field, QString::fromUtf8(text)); }
    // addProduct() reports only success, so the id is found by looking for the name; a name used
    // twice would give the first match. The result is empty when the product is not listed.
    QString addProduct(const char* name, double stock)
    {
        ProductModel draft = ProductNotifier::draft();
        draft.name = QString::fromUtf8(name);
        draft.sellingPrice = Money::fromRupees(100);
        draft.stockQuantity = stock;
        EXPECT_TRUE(test::run(productsProvider().addProduct(draft)));
        for (const ProductModel& p : productsProvider().state().products)
            if (p.name == draft.name)
                return p.id;
        return {};
    }
    // The counter supplies the last digit of the id, so the first customer ends in 91. Up to nine
    // customers in one case keep the length of a UUID.
    QString addCustomer(const char* name)
    {
        const QString id = QStringLiteral("5f0c2a3e-1b4d-4c8e-9a7f-2e6d8b1c0a9%1").arg(++m_customers);
        EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", id, {{"business_id", businessId()}, {"name", name}, {"phone_number", "03001234567"}})));
        return id;
    }
    // Takes the pointer by reference and sees it turn null, so the page must not be used after
    // this call. A refused save keeps the page open; the wait then fails and prints the reason
    // from the snack bar.
    void saveAndWaitClosed(QPointer<CashEntryPage>& page)
    {
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !page; })) << SnackBar::lastText().toStdString();
    }

    std::unique_ptr<QWidget> host;
    // Not reset by freshWorld(), so ids do not repeat within a case.
    int m_customers = 0;
};

TEST_F(CashEntryPageTest, KeypadAmountNoteAndBillNumberAreSavedOnceFromTheCompactLayout)
{
    QPointer<CashEntryPage> page = open(CashDirection::cashOut);
    EXPECT_TRUE(page->detailsForm()->isVisible()) << "opens in the full layout";
    // The plus starts a new number, so the field shows 50 and no longer the 100. Without "=" the
    // sum stays pending.
    tap(*page, "1 0 0 + 5 0");
    EXPECT_EQ(page->amountCard()->amountField()->text(), "50");
    typeInto(page->noteField(), "Rent paid");
    typeInto(page->billNoField(), "45");
    // From the full layout, going back leads to the compact one and does not close the page. The
    // note and bill number typed before are no longer in sight but must still be saved.
    page->goBack();
    EXPECT_TRUE(page->compactForm()->isVisible());
    EXPECT_FALSE(page->detailsForm()->isVisible());
    // Two presses while the first save runs store one entry.
    startDetached(page->save());
    startDetached(page->save());
    ASSERT_TRUE(test::waitUntil([&] { return !page; }));
    const QList<QVariantMap> rows = stored("cash_entries");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("direction").toString(), "cash_out");
    EXPECT_DOUBLE_EQ(rows[0].value("amount").toDouble(), 50) << "the pending 100 + is not applied";
    EXPECT_EQ(rows[0].value("category").toString(), "Expense");
    // The bill number has no column of its own in what is checked here: it is added to the note in
    // brackets. Only the beginning is compared, which allows for more text after it.
    EXPECT_TRUE(rows[0].value("description").toString().startsWith("Rent paid (Bill No: 45)")) << rows[0].value("description").toString().toStdString();
    // The page was opened for 16:20, but the cash row keeps the day alone.
    EXPECT_EQ(rows[0].value("entry_date").toString(), "2026-03-03");
    EXPECT_EQ(SnackBar::lastText(), "Cash Out saved!");
}

TEST_F(CashEntryPageTest, TheDayAndTimePickedAreTheEntrysAndThePartyIsLinked)
{
    const QString sajid = addCustomer("Sajid");
    QPointer<CashEntryPage> page = open(CashDirection::cashIn);
    tap(*page, "2 5 0");
    // Sets day and time together; the next call then changes the time only. The entry must end up
    // at 2 March 9:30, neither at 11:45 nor on the 3 March it was opened with.
    page->setEntryDay(QDate(2026, 3, 2), QTime(11, 45));
    page->setEntryTime(QTime(9, 30));
    // The name is given with spaces around it and must be shown trimmed.
    page->linkParty(" Sajid ", "customer", sajid);
    EXPECT_EQ(page->findChild<QPushButton*>("cashEntryParty")->text(), "Sajid");
    saveAndWaitClosed(page);
    const QList<QVariantMap> cash = stored("cash_entries");
    ASSERT_EQ(cash.size(), 1);
    EXPECT_EQ(cash[0].value("entry_date").toString(), "2026-03-02");
    EXPECT_EQ(cash[0].value("party_id").toString(), sajid);
    const QList<QVariantMap> ledger = stored("transactions");
    ASSERT_EQ(ledger.size(), 1) << "the party's ledger entry of the same id";
    EXPECT_EQ(ledger[0].value("id"), cash[0].value("id"));
    // The ledger row keeps the time that the cash row drops, so this is where the picked 9:30 can
    // be checked.
    EXPECT_TRUE(ledger[0].value("transaction_date").toString().startsWith("2026-03-02T09:30")) << ledger[0].value("transaction_date").toString().toStdString();
}

// A bank chosen on the cash page is till cash put into it: the till has 1,000 less, the bank 1,000 more.
TEST_F(CashEntryPageTest, ADepositIntoABankMovesTheCashFromTheTillToTheBank)
{
    const QString hbl = QStringLiteral("6a1d3b4c-2e5f-4a7b-8c9d-0e1f2a3b4c5d");
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("bank_accounts", hbl, {{"business_id", businessId()}, {"bank_name", "HBL"}})));
    SqliteConnection& db = context().service<OfflineDatabase>().connection();
    // Both lambdas read the file anew on each call, so the same call gives the figure before and
    // after the save. The till is asked for 3 March 2026, the day open() gives the entry.
    const auto tillCash = [&] { return till_rows::figures(db, businessId(), QDate(2026, 3, 3)).cashInHand; };
    const auto bankBalance = [&] { return bank_rows::figures(db, businessId()).byAccount.value(hbl).balance; };
    // Only the differences are compared, so the figures do not depend on what the till or the bank
    // held before.
    const Money cashBefore = tillCash(), bankBefore = bankBalance();

    QPointer<CashEntryPage> page = open(CashDirection::cashOut);
    tap(*page, "1 0 0 0");
    page->linkParty("HBL", "bank", hbl);
    saveAndWaitClosed(page);
    EXPECT_EQ(tillCash() - cashBefore, Money::fromRupees(-1000));
    EXPECT_EQ(bankBalance() - bankBefore, Money::fromRupees(1000));
    EXPECT_EQ(stored("cash_entries").size(), 2) << "the till's row and the bank's";
}

TEST_F(CashEntryPageTest, ItemLinesMakeTheAmountAndMoveTheStockWithTheEntry)
{
    const QString pen = addProduct("Pen", 10);
    QPointer<CashEntryPage> page = open(CashDirection::cashIn);
    // Goes to the compact layout first; otherwise the full layout expected below would prove
    // nothing about addItem().
    page->goBack();
    // 2 x 12.50 makes 25 and 1.5 x 3 makes 4.50, together 29.50. The second line has no product
    // id, so it counts towards the amount but has no stock to move.
    page->addItem(TransactionItem{.productId = pen, .name = "Pen", .quantity = 2, .rate = *Money::fromText(u"12.50")});
    page->addItem(TransactionItem{.productId = {}, .name = "Wrapping", .quantity = 1.5, .rate = Money::fromRupees(3)});
    EXPECT_TRUE(page->detailsForm()->isVisible()) << "an item line shows the full layout";
    QStringList lines;
    for (auto* l : page->findChildren<QLabel*>("cashEntryItemLine"))
        lines << l->text();
    EXPECT_EQ(lines, (QStringList{"Pen (2 x Rs. 12.50)", "Wrapping (1.5 x Rs. 3)"})) << "a rate with paisas shows them";
    QStringList totals;
    for (auto* l : page->findChildren<QLabel*>("cashEntryItemTotal"))
        totals << l->text();
    EXPECT_EQ(totals, (QStringList{"Rs. 25", "Rs. 4.50"}));
    // Index 1 is the second line, Wrapping. Taking it out and adding it again must leave the
    // amount at 29.50; if the removal did not count, the two Wrapping lines would make it 34.
    page->removeItem(1);
    page->addItem(TransactionItem{.productId = {}, .name = "Wrapping", .quantity = 1.5, .rate = Money::fromRupees(3)});
    saveAndWaitClosed(page);
    const QList<QVariantMap> cash = stored("cash_entries");
    ASSERT_EQ(cash.size(), 1);
    EXPECT_DOUBLE_EQ(cash[0].value("amount").toDouble(), 29.5);
    // The newest movement comes first, so index 0 is the entry's and index 1 the opening stock of
    // 10. Two pens out leave the 8 checked at the end.
    const QList<StockMovement> moves = test::storedMovements(pen);
    ASSERT_EQ(moves.size(), 2) << "opening and the entry's";
    EXPECT_EQ(moves[0].direction, StockDirection::stockOut);
    EXPECT_EQ(moves[0].quantity, 2);
    EXPECT_EQ(moves[0].referenceType, StockReference::transaction);
    // The movement points to the cash entry by id, which ties the stock change to the entry that
    // caused it.
    EXPECT_EQ(moves[0].referenceId.value_or(""), cash[0].value("id").toString());
    EXPECT_EQ(moves[0].notes.value_or(""), "Cash Book Entry — Walk-in");
    EXPECT_EQ(productsProvider().productById(pen)->stockQuantity, 8);
}

TEST_F(CashEntryPageTest, RefusalsSayWhyInTheLanguageAndKeepThePageOpen)
{
    struct Row {
        const char* what;
        const char* language;
        const char* keys;
        bool canAdd;
        QString message;
    };
    // 5 - 8 gives -3 and is refused with the same words as an empty amount. The English and the
    // Roman Urdu rows share one message; only "ur" has its own script.
    const Row rows[] = {
        {"no amount", "en", "", true, "Pehle amount enter karein"},
        {"a sum below zero", "ur_roman", "5 - 8 =", true, "Pehle amount enter karein"},
        {"no amount in Urdu", "ur", "", true, u"پہلے رقم درج کریں"_qs},
        {"no add right", "en", "4 0", false, "Error saving: Permission denied: This device does not have Add permission."},
        {"no add right in Urdu", "ur", "4 0", false, translate(AppLocale{"ur", ""}, "Error saving: Permission denied: This device does not have Add permission.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The new fixture comes before the language and the rights, which are then set for this
        // row alone.
        freshWorld();
        test::chooseLanguage(row.language);
        if (!row.canAdd) {
            // The device is made a viewer of level 1 and also marked as a sub device. The ASSERT
            // after it makes sure the right is really gone, or the refusal below would test
            // nothing.
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
            test::fakeSecureStorage().values.insert("is_sub_device", "true");
            ASSERT_FALSE(DeviceSessionService::instance().canAdd());
        }
        QPointer<CashEntryPage> page = open(CashDirection::cashIn);
        tap(*page, row.keys);
        // Cleared after the typing, so the message read below can only come from the save.
        SnackBar::clearLast();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Saving runs in the background. Waiting for the message as well as for isSaving matters,
        // because isSaving is also false before the save has begun.
        ASSERT_TRUE(test::waitUntil([&] { return !page->draft().isSaving && !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), row.message);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(page) << "the page stays open with its input";
        EXPECT_TRUE(stored("cash_entries").isEmpty());
        // The expected text of the last row comes from translate() itself, so it would match even
        // if translate() handed back the English words. This check catches that.
        if (QLatin1String(row.language) == QLatin1String("ur")) {
            EXPECT_FALSE(SnackBar::lastText().contains("Permission") || SnackBar::lastText().contains("amount")) << "said in Urdu";
        }
        test::chooseLanguage("en");
        page->close();
        test::settle();
    }
}

// Opening the page (and switching direction) lists the categories entries use without storing
// them, so a deleted custom category stays deleted.
TEST_F(CashEntryPageTest, CategoriesInUseAreListedButNeverStored)
{
    const QString business = businessId();
    CategoryStorage& storage = CategoryStorage::instance();
    // Two sources feed the list: "Tea Stall" is stored as a category, while "Purchase" and
    // "Kiraya" exist only in the entries that use them.
    test::run(storage.addCategory(business, CategoryType::partyIn, "Tea Stall"));
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(5)})));
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = "Kiraya", .direction = CashDirection::cashIn, .amount = Money::fromRupees(5)})));

    QPointer<CashEntryPage> page = open(CashDirection::cashIn);
    // Stored names come first, then those found in entries of the same direction.
    EXPECT_EQ(page->customCategories(), (QStringList{"Tea Stall", "Kiraya"})) << "the cash-out entry's Purchase is not a cash-in category";
    EXPECT_EQ(page->storedCategories(), QStringList{"Tea Stall"});
    page->switchDirection(CashDirection::cashOut);
    // The switch reads the lists again in the background, so both the list and the default
    // category are waited for. On the cash-out side the draft moves to "Expense".
    ASSERT_TRUE(test::waitUntil([&] { return page->customCategories().isEmpty() && page->draft().category == "Expense"; }));
    page->switchDirection(CashDirection::cashIn);
    ASSERT_TRUE(test::waitUntil([&] { return page->customCategories().size() == 2; }));
    // Asked of the storage itself, not of the page: after switching there and back, "Kiraya" must
    // still not have been written.
    EXPECT_EQ(test::run(storage.getCategories(business, CategoryType::partyIn)), QStringList{"Tea Stall"});
    EXPECT_TRUE(test::run(storage.getCategories(business, CategoryType::partyOut)).isEmpty());

    // The sheet: only stored names can be renamed or deleted.
    auto* sheet = new CashCategorySheet(*page, page);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    QStringList rows, editable;
    // A row's delete button is looked for under the radio button's own parent, so finding one says
    // that this row, and not merely the sheet, can be edited.
    for (auto* r : sheet->findChildren<QRadioButton*>("cashCategoryRow")) {
        rows << r->property("category").toString();
        if (r->parentWidget()->findChild<QWidget*>("cashCategoryDelete"))
            editable << r->property("category").toString();
    }
    // The six fixed names come first, then the stored one, then the one in use. Only "Tea Stall"
    // is editable, as "Kiraya" has no stored record to rename or delete.
    EXPECT_EQ(rows, (QStringList{"Sales", "Payment Received", "Loan", "Investment", "Return", "Other", "Tea Stall", "Kiraya"}));
    EXPECT_EQ(editable, QStringList{"Tea Stall"});

    // The name is trimmed before it is stored, and adding it also chooses it.
    test::run(page->addCategory(" Sales "));
    EXPECT_EQ(page->draft().category, "Sales");
    EXPECT_EQ(page->customCategories(), (QStringList{"Tea Stall", "Sales", "Kiraya"})) << "a fixed name added is listed twice";
    page->chooseCategory("Tea Stall");
    // The renamed category is the one chosen, so the draft must follow to the new name. Deleting
    // it next makes the draft fall back to "Sales".
    test::run(page->renameCategory("Tea Stall", "Chai"));
    EXPECT_EQ(page->draft().category, "Chai");
    test::run(page->deleteCategory("Chai"));
    EXPECT_EQ(page->draft().category, "Sales");
    EXPECT_EQ(test::run(storage.getCategories(business, CategoryType::partyIn)), QStringList{"Sales"});
    sheet->close();
    page->close();
    test::settle();
    // Opened again: the deleted name stays deleted, the one in use is still offered.
    page = open(CashDirection::cashIn);
    // "Sales" is here because it was stored above, "Kiraya" because an entry still uses it. "Chai"
    // was stored only, so nothing brings it back.
    EXPECT_EQ(page->customCategories(), (QStringList{"Sales", "Kiraya"}));
    EXPECT_EQ(test::run(storage.getCategories(business, CategoryType::partyIn)), QStringList{"Sales"});
}

// Without the backend the photo cannot upload: it stays in the entry on this PC and says so,
// the entry waits in the queue until it is uploaded, and nothing sent ever erases it.
TEST_F(CashEntryPageTest, AFileThatCannotUploadIsKeptAndTheEntryWaitsForIt)
{
    QPointer<CashEntryPage> page = open(CashDirection::cashOut);
    tap(*page, "7 5");
    // The call finishes normally although the upload fails: the file stays with the draft, and the
    // user gets a warning, not an error.
    test::run(page->attachFile(writePhoto("bill.png")));
    EXPECT_TRUE(page->draft().attachmentOnThisPc());
    EXPECT_EQ(SnackBar::lastText(), "Saved on this PC; it will upload when online");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
    EXPECT_EQ(page->findChild<QPushButton*>("cashEntryAttachment")->text(), "bill.png");
    saveAndWaitClosed(page);
    const QList<QVariantMap> rows = stored("cash_entries");
    ASSERT_EQ(rows.size(), 1);
    const QString id = rows[0].value("id").toString();
    // The row carries the picture itself as a data URI in the column that otherwise holds its
    // address, so the file is not lost when the page closes.
    EXPECT_TRUE(rows[0].value("attachment_url").toString().startsWith("data:image/png;base64,"));
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    EXPECT_TRUE(CashAttachmentUploads::keptHere(c, id));
    const TableSpec& spec = TableSpecs::of("cash_entries");
    // Checked before the call, because calling an empty hook would break off the test instead of
    // reporting a failure.
    ASSERT_TRUE(spec.waitsToPush);
    EXPECT_TRUE(spec.waitsToPush(context(), c, id)) << "sent only once its file is uploaded";
    // A second attempt by hand must fail as well, and a failed attempt may not remove the kept
    // file, which the next line checks again.
    EXPECT_EQ(test::run(context().service<CashAttachmentUploads>().upload(id)), CashAttachmentUploads::Outcome::failed) << "no backend: the file stays";
    EXPECT_TRUE(CashAttachmentUploads::keptHere(c, id));
    // Should it ever be cleaned for sending, the address the backend holds is left alone.
    QJsonObject payload = QJsonObject::fromVariantMap(rows[0]);
    // The key has to be absent, not null or empty, since an update that names the column would
    // overwrite what is stored there.
    spec.cleanPayload(payload, PayloadPurpose::update);
    EXPECT_FALSE(payload.contains("attachment_url"));
}

TEST_F(CashEntryPageTest, APdfOverTwoMegabytesIsRefusedAndARemovedFileLeavesThePage)
{
    QPointer<CashEntryPage> page = open(CashDirection::cashIn);
    // The name ends in capitals, so the limit must apply whatever the case of the extension. The
    // content is plain filler, so the file is a PDF by its name only.
    const QString big = home() + "/BIG.PDF";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. The block around it
        // closes the file, so all bytes are written before the page looks at it.
        f.write(QByteArray(CashEntryPage::kPdfLimit + 1, 'x'));
    }
    test::run(page->attachFile(big));
    EXPECT_EQ(SnackBar::lastText(), "PDF must be smaller than 2MB");
    EXPECT_FALSE(page->draft().hasAttachment());
    // A refusal may not leave the page looking busy with an upload that never started.
    EXPECT_FALSE(page->draft().isUploading);
    test::run(page->attachFile(writePhoto("shelf.png")));
    ASSERT_TRUE(page->draft().hasAttachment());
    // The button is there all the time and only shown while a file is attached, so the same
    // pointer serves for both checks.
    auto* remove = page->findChild<QToolButton*>("cashEntryRemoveAttachment");
    ASSERT_TRUE(remove->isVisibleTo(page));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(SnackBar::lastText(), "Attachment has been removed");
    EXPECT_FALSE(page->draft().hasAttachment());
    EXPECT_FALSE(remove->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QPushButton*>("cashEntryAttachment")->text(), "PDF/Photos");
}

TEST_F(CashEntryPageTest, PicturesOfTheFullAndTheCompactPage)
{
    static constexpr Look english[] = {{"en_phone", false, false, 400, 800}, {"en_desktop", false, false, 1366, 768}};
    static constexpr Look urdu[] = {{"ur_phone", false, true, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    // Two languages, two layouts and two sizes: eight pictures in all, with the layout in the
    // group's name and the language in the look's.
    for (const char* language : {"en", "ur"}) {
        test::chooseLanguage(language);
        for (const bool full : {true, false}) {
            renderLooks(
                full ? "cash_entry_full" : "cash_entry_compact", [] { return new QWidget; },
                [full](QWidget& window) -> QWidget* {
                    auto* page = new CashEntryPage(full ? CashDirection::cashIn : CashDirection::cashOut,
                                                   QDateTime(QDate(2026, 3, 3), QTime(16, 20)), &window);
                    // The keys are pressed through the page and not by mouse, as the page is not
                    // open yet at this point. All input is in place before open().
                    for (const char* key : {"1", "2", "5", "0"})
                        page->pressKey(key);
                    // The full layout is pictured as cash in, with an item line and a linked
                    // party; the other branch goes back to the compact layout and is pictured as
                    // cash out.
                    if (full) {
                        page->addItem(TransactionItem{.productId = {}, .name = "Basmati", .quantity = 2.5, .rate = *Money::fromText(u"12.50")});
                        page->linkParty("Sajid Traders", "customer", "");
                    } else {
                        page->goBack();
                    }
                    page->open();
                    return page;
                },
                QLatin1String(language) == QLatin1String("en") ? std::span<const Look>(english) : std::span<const Look>(urdu));
        }
    }
    // Puts English back, as the language was chosen for more than this one page.
    test::chooseLanguage("en");
}

TEST_F(CashEntryPageTest, PictureOfTheCategorySheet)
{
    static constexpr Look english[] = {{"en_phone", false, false, 400, 800}};
    static constexpr Look urdu[] = {{"ur_desktop", false, true, 1366, 768}};
    // A stored name gives the sheet a row that can be renamed and deleted, beside the fixed ones.
    test::run(CategoryStorage::instance().addCategory(businessId(), CategoryType::partyOut, "Bijli Bill"));
    for (const char* language : {"en", "ur"}) {
        test::chooseLanguage(language);
        renderLooks(
            "cash_entry_categories", [] { return new QWidget; },
            [](QWidget& window) -> QWidget* {
                auto* page = new CashEntryPage(CashDirection::cashOut, QDateTime(QDate(2026, 3, 3), QTime(16, 20)), &window);
                page->open();
                // The sheet is built from the page's lists, so these must have been read first, or
                // the stored "Bijli Bill" could be missing from the picture.
                test::waitUntil([page] { return page->categoriesRead(); });
                auto* sheet = new CashCategorySheet(*page, &window);
                sheet->open();
                // The sheet is handed back here and not the page beneath it, since the sheet is
                // what this picture is about.
                return sheet;
            },
            QLatin1String(language) == QLatin1String("en") ? std::span<const Look>(english) : std::span<const Look>(urdu));
    }
    test::chooseLanguage("en");
}

} // namespace
} // namespace tv
