// The customer list, the add-customer page and the edit sheet as a user drives them: by keyboard
// from the list to the form and back to the new row, the form's checks and messages, opening
// items standing in for the amount, the kept search, the sheet's photo choices; and pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/customers/screens/add_customer_screen.h"
#include "features/customers/screens/customer_list_screen.h"
#include "features/customers/screens/customer_pages.h"
#include "features/customers/state/customer_list_filters.h"
#include "features/customers/state/customer_notifier.h"
#include "features/customers/widgets/customer_edit_sheet.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/state/party_book_notifier.h"
#include "features/parties/widgets/party_add_form.h"
#include "features/parties/widgets/party_book_model.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "features/suppliers/screens/supplier_list_screen.h"
#include "features/suppliers/screens/supplier_pages.h"
#include "ui/features/screen_test.h"
#include "support/ledger_listed.h"
#include "support/party_balances_wait.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Runs the customer pages against a real local database with the connection switched off, and
// checks the outcome twice: in the widgets or the router, and in the stored rows read by SQL.
// Tests that need customers put them in through the provider, wait where balances matter, then
// open a page and drive it by keys, clicks or direct calls. The key helpers act on whatever holds
// the focus, so a test has to place the focus before it types. Saves, navigation and balances
// arrive later than the action that starts them, which is why tests poll with waitUntil before
// they read a result.
class CustomerScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        registerCustomerPages();
        // A fatal failure here keeps the test body from running. Without this wait a test could
        // read a customer list that is still loading and take it for an empty one.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && test::ledgerListed(); }));
    }
    // Reads the database itself rather than a provider's state, so an expectation on it proves
    // what was stored and not only what is displayed.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static void type(const QString& text) { QTest::keyClicks(focused(), text); }
    static void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    // The current page is either the screen itself or a frame that holds it, as with the sidebar
    // beside a desktop-wide list, so both are tried. Null comes back while there is no page or
    // another screen is up, which lets callers poll with it until the screen arrives.
    template <typename Screen>
    static Screen* shown(RouterView& view)
    {
        if (!view.currentPage())
            return nullptr;
        if (auto* s = qobject_cast<Screen*>(view.currentPage()))
            return s;
        return view.currentPage()->findChild<Screen*>();
    }
    // The opening amount is in whole rupees and its sign is the direction: 300 is owed by the
    // customer, -1234 is owed to them. An empty cnic leaves the field at its default instead of
    // storing an empty text. A failed assertion ends only this helper; the calling test is marked
    // failed but runs on.
    static void add(const QString& name, const QString& phone, qint64 opening = 0, const QString& cnic = {})
    {
        CustomerNotifier::NewCustomer c{.name = name, .phone = phone, .openingBalance = Money::fromRupees(opening)};
        if (!cnic.isEmpty())
            c.cnic = cnic;
        ASSERT_TRUE(test::run(customersProvider().addCustomer(c)));
    }
    // Takes the names from the model in row order, so comparing the list checks the filter and the
    // sort together.
    static QStringList rowNames(const PartyBookPage& page)
    {
        QStringList out;
        for (int i = 0; i < page.model()->rowCount(); ++i)
            out << page.model()->index(i).data().toString();
        return out;
    }
};

TEST_F(CustomerScreensTest, ListToAddFormToTheNewRowByKeyboardOnly)
{
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    routerProvider().go("/customers");
    test::settle();
    auto* list = shown<CustomerListScreen>(view);
    ASSERT_TRUE(list);
    view.activateWindow();
    list->setFocus();
    EXPECT_EQ(list->areaState(), "empty");
    EXPECT_EQ(list->emptyTitle()->text(), "No customers added yet");
    EXPECT_EQ(list->emptyHint()->text(), "Tap + to add your first customer");

    ASSERT_TRUE(tabTo("bookAdd"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return shown<AddCustomerScreen>(view) != nullptr; }));
    EXPECT_EQ(routerProvider().location(), "/customers/add");
    auto* form = shown<AddCustomerScreen>(view)->form();
    // Keys go to the focused widget, so typing before the name field has the focus would send the
    // name elsewhere.
    ASSERT_TRUE(test::waitUntil([&] { return focusInside("formName"); })) << "the name takes the keys first";
    type("  Sajid Khan ");
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_TRUE(focusInside("formPhone"));
    type("0300 1234567");
    ASSERT_TRUE(tabTo("formOwed")) << "the direction can be chosen from the keyboard";
    // Space switches the direction away from the customer owing the business, so the 500 typed
    // next has to end up as a balance of -500.
    press(Qt::Key_Space);
    EXPECT_FALSE(form->values().partyOwesBusiness);
    ASSERT_TRUE(tabTo("formAmount"));
    type("-5x00");
    EXPECT_EQ(form->amountField()->text(), "500") << "the amount takes digits only; its sign is the direction";
    press(Qt::Key_Return);

    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/customers"; })) << "a save goes back to the list";
    EXPECT_EQ(SnackBar::lastText(), "Customer added successfully!");
    // In SQL, joining with NULL makes the whole text NULL, so notes need ifnull, and a match also
    // proves that the address was saved as an empty text. The name is stored without its outer
    // spaces, while the phone keeps its inner one.
    EXPECT_EQ(scalar("SELECT name || '|' || phone_number || '|' || cached_balance || '|' || address || '|' || ifnull(notes, 'null') FROM customers"),
              "Sajid Khan|0300 1234567|-500.0||null");
    // The opening entry holds the amount without a sign; here the sub type carries the direction
    // that the cached balance shows as a minus.
    EXPECT_EQ(scalar("SELECT sub_type || '|' || amount || '|' || notes FROM transactions"), "debit_entry|500.0|Opening Balance");
    // Looked up again because the page shown after the save need not be the object the test
    // started with.
    list = shown<CustomerListScreen>(view);
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::waitUntil([&] { return rowNames(*list) == QStringList{"Sajid Khan"}; }));
    ASSERT_TRUE(test::waitForPartyBalances(context().scope())) << "the balance is read from the books after the save";
    // The amount text drops the sign, so -500 reads "Rs. 500" and only the standing text tells
    // that the business has to pay.
    const auto row = list->model()->index(0).data(PartyBookModel::RowRole).value<PartyBookRow>();
    EXPECT_EQ(party_book::amountText("Rs.", row.balance), "Rs. 500");
    EXPECT_EQ(party_book::standingText(party_book::standing(row.owed)), "You will give");
    EXPECT_EQ(list->giveTotalLabel()->text(), "Rs. 500");
    EXPECT_EQ(list->getTotalLabel()->text(), "Rs. 0");

    // Enter on the row opens the customer's ledger.
    list->list()->setFocus();
    // Return acts on the current row, so one has to be set besides giving the list the focus.
    list->list()->setCurrentIndex(list->model()->index(0));
    press(Qt::Key_Return);
    // The add page also lies under "/customers/", so it is ruled out by its ending; only a
    // customer's own page ends the wait.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location().startsWith("/customers/") && !routerProvider().location().endsWith("add"); }));
    EXPECT_EQ(routerProvider().location(), "/customers/" + *customersProvider().state().listOrEmpty().first().id);
}

TEST_F(CustomerScreensTest, AddFormChecksAndExplainsRefusals)
{
    AddCustomerScreen screen;
    screen.resize(400, 800);
    screen.show();
    PartyAddForm& form = *screen.form();
    struct Row {
        const char* what;
        const char* name;
        const char* phone;
        const char* nameError;
        const char* phoneError;
    };
    // A text of spaces alone counts as missing, and a filled field shows no error while the other
    // one is refused.
    const Row rows[] = {
        {"both empty", "", "", "Name is required", "Phone is required"},
        {"blank name", "   ", "0300", "Name is required", ""},
        {"blank phone", "Ali", " ", "", "Phone is required"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form.nameField()->setText(row.name);
        form.phoneField()->setText(row.phone);
        screen.save();
        test::settle();
        EXPECT_EQ(form.nameField()->error(), row.nameError);
        EXPECT_EQ(form.phoneField()->error(), row.phoneError);
        EXPECT_EQ(scalar("SELECT count(*) FROM customers"), "0");
    }

    // The rights are lowered only after the table, so those rows fail on their fields alone. With
    // both fields filled, the save gets past the form's checks and is refused for the missing
    // right to add.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    form.nameField()->setText("Ali");
    form.phoneField()->setText("0300");
    form.amountField()->setText("1500");
    screen.save();
    // The wait ends at the first message of any kind, so it depends on the refused rows above
    // having shown their errors at the fields and not in the snack bar.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Error saving: Permission denied: Add not allowed.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(screen.isVisible()) << "the page stays with what was typed";
    EXPECT_EQ(form.amountField()->text(), "1500");
    EXPECT_FALSE(form.isSaving());

    // The reason is cut to its first 80 characters after the prefix, so 120 come out as 80. A
    // missing reason and an empty one both give the general sentence.
    EXPECT_EQ(AddCustomerScreen::failureText(QString(120, u'x')), "Error saving: " + QString(80, u'x'));
    EXPECT_EQ(AddCustomerScreen::failureText(std::nullopt), "Failed to save. Please try again.");
    EXPECT_EQ(AddCustomerScreen::failureText(QString()), "Failed to save. Please try again.");
}

TEST_F(CustomerScreensTest, OpeningItemsStandInForTheAmount)
{
    AddCustomerScreen screen;
    screen.resize(400, 900);
    screen.show();
    PartyAddForm& form = *screen.form();
    form.nameField()->setText("Green Grocers");
    form.phoneField()->setText("0321 7654321");
    form.amountField()->setText("999");
    form.addItem({QStringLiteral("p-rice"), "Rice", 2, Money::fromRupees(150)});
    // A price with paisas and a broken quantity bring out the cutting: 1.5 x 99.90 is 149.85,
    // shown as 99 for the price and 149 for the line.
    form.addItem({QStringLiteral("p-oil"), "Oil", 1.5, Money::fromPaisas(9990)});
    test::settle();
    EXPECT_FALSE(form.amountField()->isVisible());
    EXPECT_EQ(form.itemsHeading()->text(), "Added Items (2)");
    EXPECT_EQ(form.findChild<QLabel*>("formItemLine0")->text(), "Rice (2 x Rs 150)");
    EXPECT_EQ(form.findChild<QLabel*>("formItemTotal0")->text(), "Rs 300");
    EXPECT_EQ(form.findChild<QLabel*>("formItemLine1")->text(), "Oil (1.5 x Rs 99)");
    EXPECT_EQ(form.findChild<QLabel*>("formItemTotal1")->text(), "Rs 149");
    EXPECT_EQ(form.itemsTotal()->text(), "Rs 449") << "whole rupees cut, not rounded";
    // The plan keeps the paisas that the labels cut: 300.00 + 149.85 is 449.85, or 44985 paisas,
    // although the total reads "Rs 449".
    const OpeningPlan plan = form.values().opening(PartyKind::customer);
    EXPECT_EQ(plan.balance, Money::fromPaisas(44985)) << "the amount typed is ignored while items stand in";

    // The buttons are named by position, so the last item goes first and the one left is still
    // number 0. Once no item is left, the typed amount counts again.
    form.findChild<QToolButton*>("formItemRemove1")->click();
    test::settle();
    form.findChild<QToolButton*>("formItemRemove0")->click();
    test::settle();
    EXPECT_TRUE(form.amountField()->isVisible());
    EXPECT_EQ(form.amountField()->text(), "999") << "the amount comes back as it was";
    EXPECT_FALSE(form.itemsBox()->isVisible());
}

TEST_F(CustomerScreensTest, KeptSearchFiltersWhileTheFieldOpensClosed)
{
    add("Green Grocers", "0321 7654321", 300);
    // The spaces around the number are deliberate: the row is expected to show it trimmed.
    add("Ali Khan", "0300 1112223", 0, " 35202-1234567-1 ");
    add("Zahid", "0300 9998887", -1234);
    ASSERT_TRUE(test::waitForPartyBalances(context().scope()));
    {
        CustomerListScreen page;
        page.resize(400, 800);
        page.show();
        // The newest customer comes first, the reverse of the order in which they were added.
        EXPECT_EQ(rowNames(page), (QStringList{"Zahid", "Ali Khan", "Green Grocers"}));
        page.tabs()[1]->click();
        EXPECT_EQ(rowNames(page), QStringList{"Green Grocers"}) << "receivable";
        EXPECT_EQ(customerFilterProvider(context().scope()).state(), CustomerFilter::receivable);
        // Back to the first tab, so that the search alone narrows the list. "0300" then keeps
        // Zahid and Ali Khan by their phones and drops Green Grocers with 0321.
        page.tabs()[0]->click();
        page.searchButton()->click();
        ASSERT_TRUE(page.searchField()->isVisible());
        QTest::keyClicks(page.searchField(), "0300");
        EXPECT_EQ(rowNames(page), (QStringList{"Zahid", "Ali Khan"}));
        EXPECT_EQ(customerSearchQueryProvider(context().scope()).state(), "0300");
        const auto ali = page.model()->index(1).data(PartyBookModel::RowRole).value<PartyBookRow>();
        EXPECT_EQ(ali.cnic, "35202-1234567-1") << "shown trimmed under the phone";
        // The search carries over into the archive: nothing is archived, and the empty text quotes
        // the query instead of saying that there are no customers.
        page.archiveButton()->click();
        EXPECT_EQ(page.titleLabel()->text(), "Archived Customers");
        EXPECT_EQ(page.areaState(), "empty");
        EXPECT_EQ(page.emptyTitle()->text(), "No customers found for \"0300\"");
    }
    // Opened again: the search field is closed and empty, the list still filtered.
    CustomerListScreen again;
    // The first page is destroyed by now. The query lives in a provider of the scope and outlasts
    // it, while the open search field and the archive mode belong to the page and start afresh.
    again.resize(400, 800);
    again.show();
    EXPECT_FALSE(again.searchMode());
    EXPECT_FALSE(again.archiveMode());
    EXPECT_TRUE(again.searchField()->text().isEmpty());
    EXPECT_EQ(rowNames(again), (QStringList{"Zahid", "Ali Khan"}));
    again.searchButton()->click();
    again.searchButton()->click();
    EXPECT_EQ(customerSearchQueryProvider(context().scope()).state(), "") << "opening and closing the search clears it";
    EXPECT_EQ(rowNames(again).size(), 3);
}

TEST_F(CustomerScreensTest, EditSheetPassesItsPhotoChoices)
{
    // Draws a small green picture in memory and passes it through the app's own compression, so
    // the test needs no image file and stores bytes of the kind the app stores.
    const QByteArray photo = *EntityMediaService::compressForCloud([] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }());
    struct Row {
        const char* what;
        bool remove;
        bool pickAfter;
        const char* notes;
        const char* storedPhoto; // "old", "null" or "new"
    };
    const Row rows[] = {
        {"only the notes change", false, false, "Pays on Fridays", "old"},
        {"removing the photo clears it", true, false, "", "null"},
        {"remove, then pick: the new photo wins", true, true, "", "new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        add("Sara", "0345 1112223");
        // Each pass adds one more Sara and leaves the earlier ones in place, so taking the first
        // relies on the newest being listed first.
        CustomerModel sara = customersProvider().state().listOrEmpty().first();
        const QString old = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(photo.toBase64());
        ASSERT_TRUE(test::run(customersProvider().editCustomer({.id = *sara.id, .name = sara.name, .phone = sara.phoneNumber, .photoBytes = photo})));
        // The model is a copy taken before the photo was set. It is read again so that the sheet
        // opens with the stored photo and offers to remove it.
        sara = customersProvider().state().listOrEmpty().first();
        ASSERT_TRUE(sara.photoUrl);
        const QString oldUrl = *sara.photoUrl;

        QWidget host;
        host.resize(400, 800);
        host.show();
        CustomerEditSheet* sheet = CustomerEditSheet::showEditDialog(&host, sara);
        ASSERT_TRUE(sheet);
        test::settle();
        EXPECT_EQ(sheet->cnicField()->text(), "");
        EXPECT_EQ(sheet->addressField()->text(), "");
        EXPECT_TRUE(sheet->removePhotoButton()->isVisible());
        if (row.remove) {
            sheet->removePhotoButton()->click();
            EXPECT_TRUE(sheet->removesPhoto());
            EXPECT_FALSE(sheet->removePhotoButton()->isVisible());
        }
        if (row.pickAfter) {
            // One extra byte makes the picked photo differ from the stored one.
            sheet->setPickedPhoto(photo + QByteArray(1, '\0'));
            EXPECT_FALSE(sheet->removesPhoto()) << "a new photo ends the removal";
        }
        sheet->notesField()->setText(row.notes);
        // The sheet may delete itself on closing. The guarded pointer turns null then, so the wait
        // can ask about it without touching a destroyed widget.
        QPointer<CustomerEditSheet> guard(sheet);
        sheet->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return !guard || !guard->isVisible(); })) << "the sheet closes after the save";
        const QString stored = scalar("SELECT ifnull(photo_url, 'null') FROM customers WHERE id = '" + *sara.id + "'");
        if (QLatin1String(row.storedPhoto) == QLatin1String("old"))
            EXPECT_EQ(stored, oldUrl);
        else if (QLatin1String(row.storedPhoto) == QLatin1String("null"))
            EXPECT_EQ(stored, "null");
        else
            EXPECT_TRUE(stored != "null" && stored.startsWith("data:image/jpeg"));
        // An emptied note is stored as an empty text; a NULL would read 'null' here and fail. The
        // add form differs, as it leaves untouched notes NULL.
        EXPECT_EQ(scalar("SELECT ifnull(notes, 'null') FROM customers WHERE id = '" + *sara.id + "'"), row.notes) << "texts are passed as typed";
        (void)old;
    }

    // This level is one above that of the refused add, yet still lacks the edit right. The caller
    // gets a null pointer instead of a sheet and has to expect it.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 2}, {"is_active", true}});
    QWidget host;
    EXPECT_EQ(CustomerEditSheet::showEditDialog(&host, customersProvider().state().listOrEmpty().first()), nullptr) << "no edit right, no sheet";
}

TEST_F(CustomerScreensTest, SidebarEntriesReachBothLists)
{
    // SetUp registers only the customer pages, so the supplier route has to be added before the
    // sidebar can lead there.
    registerSupplierPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go("/customers");
    test::settle();
    ASSERT_TRUE(shown<CustomerListScreen>(view));
    auto* sidebar = view.currentPage()->findChild<DesktopSidebar*>();
    ASSERT_TRUE(sidebar && sidebar->isVisible()) << "a desktop-wide list sits in the frame";
    sidebar->entryButton("Suppliers")->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown<SupplierListScreen>(view) != nullptr; }));
    EXPECT_EQ(routerProvider().location(), "/suppliers");
    // The sidebar is part of the page, not of the router view, so it is looked up anew after each
    // change of page.
    view.currentPage()->findChild<DesktopSidebar*>()->entryButton("Customers")->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown<CustomerListScreen>(view) != nullptr; }));
    EXPECT_FALSE(shown<CustomerListScreen>(view)->findChild<QToolButton*>("bookBack")->isVisible()) << "the sidebar leads back, not the arrow";
}

TEST_F(CustomerScreensTest, Pictures)
{
    // One customer who owes, one settled and one who is owed, so the picture shows the three
    // standings side by side.
    add("Green Grocers", "0321 7654321", 12500);
    add("Ali Khan", "0300 1112223", 0, "35202-1234567-1");
    add("Zahid Traders", "0300 9998887", -1234);
    renderLooks("customer_list", [] { return buildCustomerListPage({}); }, {}, kWindowLooks);
    renderLooks("customer_list", [] { return buildCustomerListPage({}); }, {}, std::span(kLooks).subspan(0, 2));
    renderLooks("customer_add", [] {
        auto* screen = new AddCustomerScreen;
        screen->form()->nameField()->setText("Sajid");
        screen->form()->addItem({QStringLiteral("p1"), "Rice", 2, Money::fromRupees(150)});
        return screen;
    });
    // Ali was added second of three, so he is in the middle whether the newest or the oldest comes
    // first. The lambda below keeps its own copy of the model.
    const CustomerModel ali = customersProvider().state().listOrEmpty().at(1);
    renderLooks("customer_edit_sheet", [] { return new QWidget; }, [ali](QWidget& host) -> QWidget* {
        host.setStyleSheet(QString());
        return CustomerEditSheet::showEditDialog(&host, ali);
    });
}

} // namespace
} // namespace tv
