// The supplier list and the add-supplier form as a user drives them: by keyboard from the list to
// the form and back to the new row, the form's shape by window width and its answers, a refused or
// unsaved add that keeps the form with the store's reason, and the opening goods bought on credit
// coming into the stock; and pictures.
#include "core/offline/offline_database.h"
#include "core/platform/plugin_registry.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/state/party_book_notifier.h"
#include "features/parties/widgets/party_add_form.h"
#include "features/parties/widgets/party_book_model.h"
#include "features/parties/widgets/party_pdf_settings_sheet.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/screens/supplier_list_screen.h"
#include "features/suppliers/screens/supplier_pages.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/suppliers/widgets/add_supplier_dialog.h"
#include "support/ledger_listed.h"
#include "support/fake_plugins.h"
#include "ui/features/screen_test.h"
#include "support/party_balances_wait.h"
#include "support/products_listed.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// The tests here check each action twice: on the screen or in the notifier, and in the suppliers
// table through SQL. open() gives a test the form together with a slot for its answer, so the test
// can act on the form while the dialog's coroutine is still waiting.
class SupplierScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        registerSupplierPages();
        // Three stores have to finish loading before a test starts, since the tests compare exact
        // rows, counts and stock. A timeout here is a fatal failure in SetUp, so the test body is
        // not run.
        ASSERT_TRUE(test::waitUntil([] { return !suppliersProvider().state().isLoading() && test::ledgerListed()
                                                && test::productsListed(); }));
    }
    // Reads the database itself and not the notifier's state, so a value seen here has really been
    // written. Everything comes back as text: a count is "0", and a REAL joined with || reads
    // "700.0".
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static QStringList rowNames(const PartyBookPage& page)
    {
        QStringList out;
        for (int i = 0; i < page.model()->rowCount(); ++i)
            out << page.model()->index(i).data().toString();
        return out;
    }
    // Opens the form over host and keeps its answer once it closes.
    struct Opened {
        // Two optionals are nested because "not answered yet" and "closed without an answer"
        // differ. The outer one is empty while the form is open; the inner one is true, false or
        // nullopt once it has closed. It is shared because the coroutine writes to it after open()
        // has returned its copy.
        std::shared_ptr<std::optional<std::optional<bool>>> answer = std::make_shared<std::optional<std::optional<bool>>>();
        ModalOverlay* overlay = nullptr;
        PartyAddForm* form = nullptr;
    };
    // The host must outlive the form, since the detached coroutine holds a plain pointer to it.
    // The overlay is looked up by object name in the host's window, so a test should let one form
    // answer before it opens the next.
    static Opened open(QWidget& host)
    {
        Opened o;
        // The host and the slot are passed as parameters, not captured. Parameters are copied into
        // the coroutine's frame, while captures would die with the temporary lambda at the end of
        // this statement, before the dialog answers.
        startDetached([](QWidget* host, std::shared_ptr<std::optional<std::optional<bool>>> answer) -> QCoro::Task<> {
            const std::optional<bool> a = co_await showAddSupplierDialog(host);
            *answer = a;
        }(&host, o.answer));
        test::settle();
        o.overlay = host.window()->findChild<ModalOverlay*>("addSupplierForm");
        o.form = AddSupplierForm::formOf(o.overlay);
        return o;
    }
};

TEST_F(SupplierScreensTest, ListToAddFormToTheNewRowByKeyboardOnly)
{
    RouterView view(routerProvider());
    // 400 is well under the 700 at which the form becomes a dialog, so the sheet is expected
    // below.
    view.resize(400, 800);
    view.show();
    routerProvider().go("/suppliers");
    test::settle();
    auto* list = view.currentPage()->findChild<SupplierListScreen*>();
    ASSERT_TRUE(list);
    // Key presses follow the focus, so the window is made active and the list focused to give the
    // Tab walk a known start.
    view.activateWindow();
    list->setFocus();
    EXPECT_EQ(list->emptyTitle()->text(), "No suppliers added yet.");
    ASSERT_TRUE(tabTo("bookAdd"));
    QTest::keyClick(focused(), Qt::Key_Return);
    test::settle();
    auto* sheet = view.findChild<BottomSheet*>("addSupplierForm");
    ASSERT_TRUE(sheet) << "a narrow window gets the sheet";
    // No click leads to the name field: the form has to put the focus there itself, which may take
    // a few turns of the event loop.
    ASSERT_TRUE(test::waitUntil([&] { return focusInside("formName"); }));
    // The blanks around the name are deliberate. The row and the table are both expected to hold
    // it trimmed.
    QTest::keyClicks(focused(), " Metro Wholesale ");
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClicks(focused(), "042 35555555");
    ASSERT_TRUE(tabTo("formAmount"));
    QTest::keyClicks(focused(), "700");
    // Return in the amount field saves the form, so the Save button is never reached in this test.
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return rowNames(*list) == QStringList{"Metro Wholesale"}; })) << "the new supplier shows without a reload";
    // cached_balance is read below, so the balances must have been worked out first; the row's
    // appearance in the list does not show that.
    ASSERT_TRUE(test::waitForPartyBalances(context().scope()));
    test::settle();
    EXPECT_FALSE(view.findChild<BottomSheet*>("addSupplierForm")) << "the form closes after a save";
    // In SQL, joining with NULL makes the whole text NULL, so ifnull turns a missing address or
    // notes into the word "null". With both stored as empty texts the result is the name, three
    // bars in a row and 700.0.
    EXPECT_EQ(scalar("SELECT name || '|' || ifnull(address, 'null') || '|' || ifnull(notes, 'null') || '|' || cached_balance FROM suppliers"),
              "Metro Wholesale|||700.0") << "blank address and notes are stored as empty texts";
    const auto row = list->model()->index(0).data(PartyBookModel::RowRole).value<PartyBookRow>();
    EXPECT_EQ(party_book::standingText(party_book::standing(row.owed)), "You will give") << "the business owes what it was sold on credit";
    EXPECT_EQ(list->giveTotalLabel()->text(), "Rs. 700");

    list->tabs()[2]->click();
    EXPECT_EQ(list->areaState(), "empty");
    EXPECT_EQ(list->emptyTitle()->text(), "No suppliers added yet.") << "a filter that hides everything";
    // The payable tab stays chosen for the search that follows, so "zz" is looked for among rows
    // that were showing a moment before, and the empty title changes to name the query.
    list->tabs()[1]->click();
    EXPECT_EQ(rowNames(*list), QStringList{"Metro Wholesale"}) << "payable";
    list->searchButton()->click();
    QTest::keyClicks(list->searchField(), "zz");
    EXPECT_EQ(list->emptyTitle()->text(), "No suppliers found for \"zz\"");
}

TEST_F(SupplierScreensTest, FormShapeByWidthAndItsAnswers)
{
    struct Row {
        int width;
        bool dialog;
    };
    // Both sides of the boundary are tried: 699 still gets the bottom sheet and 700 is the first
    // width with the dialog. The two casts below check that the overlay is one kind and not the
    // other.
    for (const Row row : {Row{699, false}, Row{700, true}}) {
        SCOPED_TRACE(row.width);
        QWidget host;
        host.resize(row.width, 800);
        host.show();
        Opened o = open(host);
        ASSERT_TRUE(o.form);
        EXPECT_EQ(qobject_cast<AppDialog*>(o.overlay) != nullptr, row.dialog);
        EXPECT_EQ(qobject_cast<BottomSheet*>(o.overlay) != nullptr, !row.dialog);
        // Three blanks count as no name, so the save is refused although the phone is filled in.
        // The message names both fields whichever is missing.
        o.form->nameField()->setText("   ");
        o.form->phoneField()->setText("0300");
        o.form->saveButton()->click();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), "Please enter Supplier Name and Phone Number");
        EXPECT_EQ(scalar("SELECT count(*) FROM suppliers"), "0");
        EXPECT_FALSE(o.answer->has_value()) << "the form stays open";
        o.overlay->findChild<QToolButton*>("addSupplierClose")->click();
        ASSERT_TRUE(test::waitUntil([&] { return o.answer->has_value(); }));
        // The first star follows the shared pointer and the second opens the outer optional, which
        // leaves the form's own answer to compare. The wait above makes sure that the outer one is
        // filled.
        EXPECT_EQ(**o.answer, std::optional<bool>(false)) << "the close icon answers false";

        Opened dismissed = open(host);
        QTest::keyClick(dismissed.overlay, Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([&] { return dismissed.answer->has_value(); }));
        EXPECT_EQ(**dismissed.answer, std::nullopt) << "dismissed otherwise: no answer";
    }
}

// Both rows take the same path: fill the form, make the save fail, check that nothing was lost,
// remove the cause and save the same form again. The first failure comes from the session's
// permission and the second from the database.
TEST_F(SupplierScreensTest, ARefusedOrUnsavedAddKeepsTheFormWithTheStoresReason)
{
    struct Row {
        const char* what;
        bool viewOnly;       // a counter the owner lets only view
        bool tableRefuses;   // this PC's suppliers table will not take the row
    };
    const Row rows[] = {
        {"a view-only counter is refused", true, false},
        {"this PC could not keep the row", false, true},
    };
    // Kept so that the second save runs under the session the test began with.
    const QVariantMap ownSession = DeviceSessionService::instance().session();
    auto& db = OfflineDatabase::instance().connection();
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows share one database and each ends with a saved supplier, so a name of its own keeps
        // the count for the second row from finding the first row's supplier.
        const QString name = QStringLiteral("Metro Wholesale %1").arg(++n);
        QWidget host;
        host.resize(1000, 800);
        host.show();
        Opened o = open(host);
        ASSERT_TRUE(o.form);
        o.form->nameField()->setText(name);
        o.form->phoneField()->setText("042 35555555");
        o.form->addressField()->setText("Shah Alam Market");
        o.form->amountField()->setText("700");
        // The session changes only after the form is open and filled, so the refusal meets typed
        // values that could be lost.
        if (row.viewOnly)
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
        // The trigger makes SQLite abort every insert into suppliers with this text, which gives a
        // real write failure without touching the disk.
        if (row.tableRefuses)
            db.exec("CREATE TRIGGER tv_test_refuse BEFORE INSERT ON suppliers BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
        // An older message would end the wait below at once, before this save had answered.
        SnackBar::clearLast();
        o.form->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); })) << "the store's answer is shown";
        const std::optional<QString> reason = suppliersProvider().lastError();
        if (row.viewOnly) {
            EXPECT_EQ(reason.value_or(QString()), SupplierNotifier::kAddRefused);
        }
        // A known reason is cut to 80 characters, so with its 14-character prefix the message is
        // 94 at most. Without a reason, or with an empty one, the general sentence is expected.
        EXPECT_EQ(SnackBar::lastText(), reason && !reason->isEmpty() ? "Error saving: " + reason->left(80) : QString("Failed to save. Please try again."))
            << "the store's reason on one line";
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        // Pending events run first, so a form that closed a moment late would be caught by the
        // checks below.
        test::settle();
        EXPECT_FALSE(o.answer->has_value()) << "the form stays open";
        EXPECT_TRUE(o.overlay->isVisible());
        EXPECT_FALSE(o.form->isSaving()) << "and can be saved again";
        EXPECT_EQ(o.form->nameField()->text(), name) << "what was typed is kept";
        EXPECT_EQ(o.form->phoneField()->text(), "042 35555555");
        EXPECT_EQ(o.form->addressField()->text(), "Shah Alam Market");
        EXPECT_EQ(o.form->amountField()->text(), "700");
        EXPECT_EQ(scalar("SELECT count(*) FROM suppliers WHERE name = '" + name + "'"), "0");

        // Once the cause is gone the same form saves what it kept.
        DeviceSessionService::instance().setSession(ownSession);
        // The trigger has to go before the second save, or that insert would be aborted too.
        if (row.tableRefuses)
            db.exec("DROP TRIGGER tv_test_refuse");
        o.form->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return o.answer->has_value(); }));
        EXPECT_EQ(**o.answer, std::optional<bool>(true));
        EXPECT_EQ(scalar("SELECT phone_number || '|' || address || '|' || cached_balance FROM suppliers WHERE name = '" + name + "'"),
                  "042 35555555|Shah Alam Market|700.0");
    }
}

TEST_F(SupplierScreensTest, GoodsBoughtOnCreditComeIntoTheStock)
{
    struct Row {
        const char* what;
        bool supplierOwes;
        double stockAfter;
        const char* direction;
        double cachedBalance;
    };
    // Each row starts from a stock of 10 and moves 2 units at Rs. 150. Bought on credit, the stock
    // is 10 + 2 = 12 and the balance 2 x 150 = 300. Gone to the supplier, the stock is 10 - 2 = 8
    // and the balance -300.
    const Row rows[] = {
        {"you owe supplier: bought on credit", false, 12, "stock_in", 300},
        {"supplier owes you: goods went to them", true, 8, "stock_out", -300},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProductModel rice = ProductNotifier::draft();
        rice.name = QStringLiteral("Rice %1").arg(++n);
        rice.stockQuantity = 10;
        ASSERT_TRUE(test::run(productsProvider().addProduct(rice)));
        // Takes the product just added to be first in the list, which must also hold in the second
        // round, when an earlier product is there too.
        const QString product = productsProvider().state().list().first().id;

        QWidget host;
        host.resize(1000, 800);
        host.show();
        Opened o = open(host);
        ASSERT_TRUE(o.form);
        EXPECT_FALSE(o.form->values().partyOwesBusiness) << "\"You owe supplier\" is chosen when the form opens";
        o.form->nameField()->setText(QStringLiteral("Supplier %1").arg(n));
        o.form->phoneField()->setText("0423");
        if (row.supplierOwes)
            o.form->owesChoice()->click();
        o.form->addItem({product, rice.name, 2, Money::fromRupees(150)});
        // This line has no product id and no price, so it should leave both the 300 and the rice
        // stock as they are. The amount field is left alone, so the balance comes from the goods.
        o.form->addItem({std::nullopt, "Loose bags", 1, Money::fromRupees(0)});
        o.form->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return o.answer->has_value(); }));
        EXPECT_EQ(**o.answer, std::optional<bool>(true));
        EXPECT_EQ(productsProvider().productById(product).value().stockQuantity, row.stockAfter);
        // The quantity is 2.0 in both rows; the direction alone tells whether goods came in or
        // went out.
        EXPECT_EQ(scalar("SELECT direction || '|' || quantity || '|' || reference_type FROM stock_movements WHERE product_id = '" + product
                         + "' AND reference_type = 'supplier'"),
                  QString::fromLatin1(row.direction) + "|2.0|supplier");
        EXPECT_EQ(scalar("SELECT cached_balance FROM suppliers WHERE name = 'Supplier " + QString::number(n) + "'").toDouble(), row.cachedBalance);
    }
}

TEST_F(SupplierScreensTest, ThePdfActionListsTheHubsSuppliers)
{
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "03001234567", .openingBalance = Money::fromRupees(700)})));
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    routerProvider().go("/suppliers");
    test::settle();
    auto* list = view.currentPage()->findChild<SupplierListScreen*>();
    ASSERT_TRUE(list);
    auto* actions = list->reportsButton()->parentWidget();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->layout()->indexOf(list->reportsButton()), 0) << "the PDF action stands first";
    EXPECT_TRUE(list->reportsButton()->isVisible());

    // The registry's own fake is used, the one the screen prints through. Its jobs are cleared so
    // that the count of one below means this report.
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    printing.jobs.clear();
    list->reportsButton()->setFocus();
    QTest::keyClick(list->reportsButton(), Qt::Key_Space);
    test::settle();
    PartyPdfSettingsSheet* chooser = nullptr;
    // findChild looks only at descendants, so a chooser that is itself a top-level window needs
    // the second test. Hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = w->findChild<PartyPdfSettingsSheet*>(); found && found->isVisible())
            chooser = found;
        else if (auto* self = qobject_cast<PartyPdfSettingsSheet*>(w); self && self->isVisible())
            chooser = self;
    }
    ASSERT_TRUE(chooser) << "the report chooser opens";
    chooser->options()[0]->setFocus();
    QTest::keyClick(chooser->options()[0], Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return printing.jobs.size() == 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(printing.jobs[0].jobName, "Talvoro_Suppliers_Report.pdf");
}

TEST_F(SupplierScreensTest, Pictures)
{
    // The three suppliers give the list one balance of each kind: payable, owed by the supplier,
    // and none.
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "042 35555555", .openingBalance = Money::fromRupees(12500)})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Karachi Oils", .phone = "021 3333333", .openingBalance = Money::fromRupees(-800)})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Settled Co", .phone = "0300 1231231"})));
    renderLooks("supplier_list", [] { return buildSupplierListPage({}); }, {}, kWindowLooks);
    renderLooks("supplier_list", [] { return buildSupplierListPage({}); }, {}, std::span(kLooks).subspan(0, 2));
    // The form is built directly and not through showAddSupplierDialog, so it can be filled before
    // it opens and no coroutine waits for an answer. WA_DeleteOnClose lets the overlay free itself
    // when it is closed.
    renderLooks("supplier_add", [] { return new QWidget; }, [](QWidget& host) -> QWidget* {
        ModalOverlay* overlay = AddSupplierForm::build(&host);
        PartyAddForm* form = AddSupplierForm::formOf(overlay);
        form->nameField()->setText("Metro");
        form->addItem({QStringLiteral("p1"), "Rice", 2, Money::fromRupees(150)});
        overlay->setAttribute(Qt::WA_DeleteOnClose);
        overlay->open();
        return overlay;
    });
}

} // namespace
} // namespace tv
