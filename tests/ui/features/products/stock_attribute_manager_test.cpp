// The catalogue's master lists as the owner keeps them: add, rename and delete on every list, the
// rows' second lines, names that are taken, refusals that say so, the way in from the stock book
// and the sheet's pictures in English and Urdu.
#include "core/services/device_session_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/widgets/quick_add_attribute_dialog.h"
#include "features/products/widgets/stock_attribute_manager_sheet.h"
#include "core/utils/async.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Works the master-list sheet through its own fields, buttons and rows, and compares what it shows
// with what the item attributes provider holds after each step. The sheet lives over a 400 by 800
// host; open() puts its address in the shared sheet pointer, and add(), rename(), row() and
// rowNames() go through that pointer, so one of the sheets must be open before they are called.
// TearDown closes the sheet before it frees the host, and puts the language back to English. The
// quick-add dialog and the stock book are other ways in to the same lists and are checked against
// the same provider.
class StockAttributeManagerTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before the attributes are loaded, so that the load and all that follows run with the
        // connection reported as down.
        test::fakeConnectivity().set(false);
        // The tests compare rows with ofType(), so the provider has to be filled before the first
        // sheet opens.
        test::run(itemAttributesProvider().loadAttributes(false));
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        // A child widget counts as visible only while its ancestors are shown, so the isVisible()
        // checks on sheets and dialogs need a host that is on screen.
        host->show();
        test::settle();
    }
    void TearDown() override
    {
        // The pointer is null when no sheet was opened or when the sheet has already been
        // destroyed; then there is nothing to close.
        if (sheet)
            sheet->reject();
        // Lets the closing finish while the host still exists, since the next line destroys the
        // host with whatever children it has left.
        test::settle();
        host.reset();
        // Some tests switch to Urdu. The language goes back to English here, before the base class
        // takes its own parts down.
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }
    // The reference is good only while the sheet lives. The pointer follows the latest sheet, so a
    // test that opens several in a row rejects each one itself; TearDown closes just the last.
    StockAttributeManagerSheet& open(const QString& type)
    {
        sheet = StockAttributeManagerSheet::open(host.get(), type);
        test::settle();
        return *sheet;
    }
    // Matches the exact spelling, case included, and returns a copy of the first hit, so the
    // result stays usable after the store's list changes. An empty optional means that the name is
    // not stored.
    static std::optional<ItemAttributeModel> stored(AttributeType type, const QString& name)
    {
        for (const ItemAttributeModel& a : itemAttributesProvider().ofType(type))
            if (a.name == name)
                return a;
        return std::nullopt;
    }
    // Ignores case, unlike stored(), so "Shan" and "SHAN" count as one name twice. This shows a
    // duplicate that an exact match would miss.
    static int countNamed(AttributeType type, const QString& name)
    {
        int n = 0;
        // The comparison yields true or false, which adds 1 or 0 to the sum.
        for (const ItemAttributeModel& a : itemAttributesProvider().ofType(type))
            n += a.name.compare(name, Qt::CaseInsensitive) == 0;
        return n;
    }
    // Finds the row by the text of its name label, or returns null. Ask again after a change to
    // the list instead of keeping the pointer, because the rows follow the store.
    QWidget* row(const QString& name) const
    {
        for (QWidget* r : sheet->findChildren<QWidget*>("attributeRow"))
            if (r->findChild<QLabel*>("attributeRowName")->text() == name)
                return r;
        return nullptr;
    }
    // Gives the names in the order in which findChildren meets the rows, unsorted, so a comparison
    // with the store's list checks the order as well as the names.
    QStringList rowNames() const
    {
        QStringList out;
        for (QWidget* r : sheet->findChildren<QWidget*>("attributeRow"))
            out << r->findChild<QLabel*>("attributeRowName")->text();
        return out;
    }
    // A number left out is a null string and leaves the field as the sheet filled it, for example
    // "18" on the tax tab. The short name is written in any case, and is blank when left out.
    void add(const QString& name, const QString& shortName = {}, const QString& number = {})
    {
        sheet->nameInput()->setText(name);
        sheet->shortInput()->setText(shortName);
        if (!number.isNull())
            sheet->numberInput()->setText(number);
        sheet->addButton()->click();
        test::settle();
    }
    // Presses the row's edit icon, types the new name and saves (or cancels).
    void rename(const QString& from, const QString& to, bool save = true)
    {
        QWidget* r = row(from);
        // An ASSERT leaves only this helper, not the test that called it. The calling test goes
        // on, so it has to check the outcome itself.
        ASSERT_TRUE(r) << from.toStdString();
        r->findChild<QToolButton*>("attributeRename")->click();
        test::settle();
        auto* dialog = sheet->window()->findChild<AppDialog*>("attributeRenameDialog");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleLabel()->text(), "Rename " + from);
        auto* field = dialog->findChild<QLineEdit*>("attributeNewName");
        // The field starts with the present name, so saving without typing would hand back the
        // same name.
        EXPECT_EQ(field->text(), from);
        field->setText(to);
        dialog->findChild<KitButton*>(save ? "attributeRenameSave" : "attributeRenameCancel")->click();
        test::settle();
    }

    // Owned here and freed in TearDown, after the sheet over it has been rejected.
    std::unique_ptr<QWidget> host;
    // Turns null by itself when the sheet is destroyed, so it can be tested at any time without
    // touching freed memory.
    QPointer<StockAttributeManagerSheet> sheet;
};

TEST_F(StockAttributeManagerTest, EveryListAddsRenamesAndDeletes)
{
    // The flag numbered stands for two fields at once: the short name and the number are shown
    // together or hidden together.
    struct Case {
        const char* type;
        AttributeType kind;
        const char* nameHint;
        bool numbered;
        const char* startNumber;
    };
    // The start number is checked on the lists that hide the field too: it holds "1" there, and
    // "18" for tax.
    const Case cases[] = {
        {"category", AttributeType::category, "Category Name", false, "1"},
        {"sub_category", AttributeType::subCategory, "Sub-Category Name", false, "1"},
        {"brand", AttributeType::brand, "Brand Name", false, "1"},
        {"unit", AttributeType::unit, "Unit Name (e.g. Carton)", true, "1"},
        {"rack", AttributeType::rack, "Rack / Shelf Code", false, "1"},
        {"tax", AttributeType::tax, "Tax Profile Name", true, "18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StockAttributeManagerSheet& s = open(QString::fromLatin1(c.type));
        EXPECT_EQ(s.selectedType(), c.kind);
        EXPECT_EQ(s.nameInput()->placeholderText(), c.nameHint);
        EXPECT_EQ(s.shortInput()->isVisibleTo(&s), c.numbered);
        EXPECT_EQ(s.numberInput()->isVisibleTo(&s), c.numbered);
        EXPECT_EQ(s.numberInput()->text(), c.startNumber);
        // Read from the store before anything is added, so the check holds whatever entries the
        // lists start with.
        QStringList expected;
        for (const ItemAttributeModel& a : itemAttributesProvider().ofType(c.kind))
            expected << a.name;
        EXPECT_EQ(rowNames(), expected) << "the open tab lists its own entries only";

        add(QStringLiteral("Zeta Entry"));
        ASSERT_TRUE(stored(c.kind, "Zeta Entry"));
        EXPECT_EQ(SnackBar::lastText(), "Added \"Zeta Entry\"");
        EXPECT_TRUE(row("Zeta Entry")) << "the list follows the store";
        EXPECT_TRUE(s.nameInput()->text().isEmpty());

        // Copied before the rename, so that the entry found under the new name can be shown to be
        // the same one and not a fresh entry beside a deleted one.
        const QString id = stored(c.kind, "Zeta Entry")->id;
        // The spaces around the new name must go: "  Omega Entry " is stored as "Omega Entry".
        rename("Zeta Entry", "  Omega Entry ");
        ASSERT_TRUE(stored(c.kind, "Omega Entry"));
        EXPECT_EQ(stored(c.kind, "Omega Entry")->id, id) << "a rename keeps the entry";
        EXPECT_FALSE(stored(c.kind, "Zeta Entry"));
        EXPECT_TRUE(row("Omega Entry"));

        row("Omega Entry")->findChild<QToolButton*>("attributeDelete")->click();
        // Waits for the store to lose the entry first; settling afterwards gives the sheet time to
        // drop the row.
        ASSERT_TRUE(test::waitUntil([&] { return !stored(c.kind, "Omega Entry"); }));
        test::settle();
        EXPECT_FALSE(row("Omega Entry"));
        // Closed before the next turn opens another sheet, because the shared pointer can follow
        // only one.
        s.reject();
        test::settle();
    }
}

// Builds entries by hand and passes them to the static detailLine(), so neither the store nor an
// open sheet plays a part.
TEST_F(StockAttributeManagerTest, RowsSayWhatTheEntryHolds)
{
    struct Case {
        AttributeType type;
        const char* name;
        std::optional<QString> shortName;
        std::optional<QString> parent;
        double ratio;
        const char* detail;
    };
    // A unit's ratio shows only when it is not 1: 24 gives "1 Carton = 24 Base" and 2.5 keeps its
    // decimal. A tax rate has one decimal, so 18 reads "18.0%". The bullet stands only between two
    // parts, and an entry with neither gives an empty line.
    const Case cases[] = {
        {AttributeType::unit, "Carton", "ctn", std::nullopt, 24, "ctn \u2022 1 Carton = 24 Base"},
        {AttributeType::unit, "Carton", "ctn", std::nullopt, 1, "ctn"},
        {AttributeType::unit, "Half", "hf", std::nullopt, 2.5, "hf \u2022 1 Half = 2.5 Base"},
        {AttributeType::unit, "Pcs", std::nullopt, std::nullopt, 1, ""},
        {AttributeType::tax, "GST (18%)", "18%", std::nullopt, 18, "18% \u2022 Tax Rate: 18.0%"},
        {AttributeType::tax, "Reduced", std::nullopt, std::nullopt, 7.5, "Tax Rate: 7.5%"},
        {AttributeType::subCategory, "Juices", std::nullopt, "Beverages", 1, "Under: Beverages"},
        {AttributeType::brand, "Nestle", std::nullopt, std::nullopt, 1, ""},
    };
    for (const Case& c : cases) {
        ItemAttributeModel entry;
        entry.attrType = c.type;
        entry.name = QString::fromUtf8(c.name);
        entry.shortName = c.shortName;
        entry.parentName = c.parent;
        entry.conversionRatio = c.ratio;
        EXPECT_EQ(StockAttributeManagerSheet::detailLine(entry), QString::fromUtf8(c.detail)) << c.name << " " << c.ratio;
    }
}

TEST_F(StockAttributeManagerTest, UnitsTaxesAndSubCategoriesCarryTheirExtras)
{
    StockAttributeManagerSheet& s = open(QStringLiteral("unit"));
    add(QStringLiteral("Crate"), QStringLiteral("crt"), QStringLiteral("12"));
    ASSERT_TRUE(stored(AttributeType::unit, "Crate"));
    EXPECT_EQ(stored(AttributeType::unit, "Crate")->shortName, "crt");
    EXPECT_EQ(stored(AttributeType::unit, "Crate")->conversionRatio, 12);
    EXPECT_EQ(row("Crate")->findChild<QLabel*>("attributeRowDetail")->text(), "crt \u2022 1 Crate = 12 Base");
    // A saved unit puts the number back to 1, so the 12 just typed does not slip into the next
    // unit.
    EXPECT_EQ(s.numberInput()->text(), "1");

    // Tabs are reached by position: 5 is tax and, further down, 1 is sub-category. A change to the
    // order of the tabs has to be followed here.
    s.tabs()[5]->click();
    EXPECT_EQ(s.selectedType(), AttributeType::tax);
    EXPECT_EQ(s.numberInput()->text(), "18");
    add(QStringLiteral("GST (17%)"), QStringLiteral("17%"), QStringLiteral("17"));
    ASSERT_TRUE(stored(AttributeType::tax, "GST (17%)"));
    EXPECT_EQ(stored(AttributeType::tax, "GST (17%)")->conversionRatio, 17);
    EXPECT_EQ(s.numberInput()->text(), "0") << "after an add the rate starts from nothing";

    // "abc" cannot be read as a number. The entry is stored all the same, with 1 and not with the
    // 0 that stood in the field.
    add(QStringLiteral("Odd Rate"), {}, QStringLiteral("abc"));
    ASSERT_TRUE(stored(AttributeType::tax, "Odd Rate"));
    EXPECT_EQ(stored(AttributeType::tax, "Odd Rate")->conversionRatio, 1) << "no number reads as 1";

    s.tabs()[1]->click();
    ASSERT_TRUE(s.parentBox()->isVisibleTo(&s)) << "the store holds categories";
    EXPECT_EQ(s.parentBox()->itemText(0), "Any Category (General)");
    const int beverages = s.parentBox()->findText(QStringLiteral("Beverages"));
    // findText() gives -1 for a missing text, and position 0 is the general entry, so a real
    // category must lie above 0.
    ASSERT_GT(beverages, 0);
    s.parentBox()->setCurrentIndex(beverages);
    // Setting the index from code does not send activated(), which Qt sends only for a choice made
    // by the user, so the signal is sent by hand.
    emit s.parentBox()->activated(beverages);
    add(QStringLiteral("Juices"));
    ASSERT_TRUE(stored(AttributeType::subCategory, "Juices"));
    EXPECT_EQ(stored(AttributeType::subCategory, "Juices")->parentName, "Beverages");
    EXPECT_EQ(s.parentBox()->currentText(), "Beverages") << "the chosen parent stays";
    s.parentBox()->setCurrentIndex(0);
    emit s.parentBox()->activated(0);
    add(QStringLiteral("Snacks Misc"));
    ASSERT_TRUE(stored(AttributeType::subCategory, "Snacks Misc"));
    EXPECT_FALSE(stored(AttributeType::subCategory, "Snacks Misc")->parentName);
    // With no parent and no short name there is nothing to say, and the row then has no detail
    // label at all, not an empty one.
    EXPECT_FALSE(row("Snacks Misc")->findChild<QLabel*>("attributeRowDetail"));
}

TEST_F(StockAttributeManagerTest, TakenNamesBlankNamesAndCancelsChangeNothing)
{
    StockAttributeManagerSheet& s = open(QStringLiteral("brand"));
    add(QStringLiteral("Shan"));
    add(QStringLiteral("National"));
    ASSERT_TRUE(stored(AttributeType::brand, "Shan") && stored(AttributeType::brand, "National"));
    // A copy of the whole list. Comparing it later catches a changed name, an added entry and a
    // changed order alike.
    const QList<ItemAttributeModel> before = itemAttributesProvider().ofType(AttributeType::brand);

    SnackBar::clearLast();
    // " shan " differs from "Shan" in case and in spaces, and still counts as taken.
    rename("National", " shan ");
    EXPECT_EQ(SnackBar::lastText(), CategoryStorage::kNameTaken) << "a rename onto a taken name is refused and said";
    rename("National", "   ");
    // The last argument presses Cancel, so a valid new name that was typed must be dropped.
    rename("National", "Knorr", false);
    EXPECT_EQ(itemAttributesProvider().ofType(AttributeType::brand), before);

    SnackBar::clearLast();
    add(QStringLiteral("SHAN"));
    EXPECT_EQ(SnackBar::lastText(), CategoryStorage::kNameTaken);
    EXPECT_EQ(s.nameInput()->text(), "SHAN") << "the typed name stays to be mended";
    // Overwrites the refused "SHAN" with blanks; neither attempt may leave an entry.
    add(QStringLiteral("   "));
    EXPECT_EQ(itemAttributesProvider().ofType(AttributeType::brand), before);
    EXPECT_EQ(countNamed(AttributeType::brand, "Shan"), 1);
}

TEST_F(StockAttributeManagerTest, ARefusedChangeSaysSoAndKeepsTheInput)
{
    StockAttributeManagerSheet& s = open(QStringLiteral("rack"));
    add(QStringLiteral("A-1"));
    ASSERT_TRUE(stored(AttributeType::rack, "A-1"));
    // The rack above has to be added before this, because a viewer's changes are refused from here
    // on.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});

    SnackBar::clearLast();
    add(QStringLiteral("B-2"));
    EXPECT_FALSE(stored(AttributeType::rack, "B-2"));
    EXPECT_EQ(SnackBar::lastText(), "Not saved. Please try again.") << "never a success for an add that did not happen";
    EXPECT_EQ(s.nameInput()->text(), "B-2");
    EXPECT_TRUE(s.addButton()->isEnabled());

    SnackBar::clearLast();
    row("A-1")->findChild<QToolButton*>("attributeDelete")->click();
    // The text was cleared just before the press, so the first text to appear belongs to this
    // delete.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Not deleted. Please try again.");
    EXPECT_TRUE(stored(AttributeType::rack, "A-1"));
    EXPECT_TRUE(row("A-1"));
}

// Starts the quick-add dialog over the host and answers the dialog shown, with the answer filled in once it closes.
struct QuickAdd {
    // Two levels of empty: no outer value means that the dialog has not closed yet, while an outer
    // value with nothing inside means that it closed without adding a name.
    std::optional<std::optional<QString>> answer;
    QPointer<AppDialog> dialog;
};

// The coroutine writes through a pointer to run when the dialog closes, so run must stay alive
// until then.
void startQuickAdd(QuickAdd& run, QWidget* host, AttributeType type, std::optional<QString> parent = std::nullopt)
{
    // The lambda captures nothing and takes its values as parameters. A coroutine keeps its
    // parameters in its own frame, whereas captures would live in this temporary lambda, which is
    // gone at the end of the statement while the dialog is still open.
    startDetached([](QuickAdd* run, QWidget* host, AttributeType type, std::optional<QString> parent) -> QCoro::Task<> {
        run->answer = co_await showQuickAddAttributeDialog(host, type, parent);
    }(&run, host, type, parent));
    test::settle();
    run.dialog = host->findChild<AppDialog*>("quickAddAttributeDialog");
}

TEST_F(StockAttributeManagerTest, QuickAddAnswersTheAddedName)
{
    struct Case {
        AttributeType type;
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {AttributeType::category, "Add Category", "Dairy"},
        {AttributeType::subCategory, "Add Sub-Category", "Yogurt"},
        {AttributeType::brand, "Add Brand", "Olpers"},
        {AttributeType::rack, "Add Rack / Shelf", "C-3"},
        {AttributeType::unit, "Add Unit", "Tray"},
        {AttributeType::tax, "Add Category", "Zero Rated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QuickAdd run;
        startQuickAdd(run, host.get(), c.type);
        ASSERT_TRUE(run.dialog);
        EXPECT_EQ(run.dialog->titleLabel()->text(), c.title);
        auto* add = run.dialog->findChild<KitButton*>("quickAddAdd");
        add->click();
        // The outer optional must still be empty after this: the press on a blank name has been
        // handled, yet the dialog has not answered.
        test::settle();
        EXPECT_FALSE(run.answer) << "a blank name adds nothing and keeps the dialog";
        // Blanks are put round the name; the answer and the stored entry must both come without
        // them.
        run.dialog->findChild<QLineEdit*>("quickAddName")->setText(QStringLiteral("  %1 ").arg(QString::fromUtf8(c.name)));
        add->click();
        ASSERT_TRUE(test::waitUntil([&] { return run.answer.has_value(); }));
        EXPECT_EQ(*run.answer, QString::fromUtf8(c.name));
        ASSERT_TRUE(stored(c.type, QString::fromUtf8(c.name)));
        // The quick way in asks for no number, so a unit and a tax entry get 1 as well, not the 18
        // that the sheet offers for tax.
        EXPECT_EQ(stored(c.type, QString::fromUtf8(c.name))->conversionRatio, 1);
    }
}

TEST_F(StockAttributeManagerTest, QuickAddTakesTheParentRefusesTakenNamesAndLeadsToTheLists)
{
    QuickAdd sub;
    startQuickAdd(sub, host.get(), AttributeType::subCategory, QStringLiteral("Beverages"));
    ASSERT_TRUE(sub.dialog);
    auto* parent = sub.dialog->findChild<QComboBox*>("quickAddParent");
    ASSERT_TRUE(parent) << "the store holds categories";
    // The parent handed to the dialog is already chosen, so the name alone is enough to add under
    // "Beverages".
    EXPECT_EQ(parent->currentText(), "Beverages");
    sub.dialog->findChild<QLineEdit*>("quickAddName")->setText(QStringLiteral("Soda"));
    sub.dialog->findChild<KitButton*>("quickAddAdd")->click();
    ASSERT_TRUE(test::waitUntil([&] { return sub.answer.has_value(); }));
    ASSERT_TRUE(stored(AttributeType::subCategory, "Soda"));
    EXPECT_EQ(stored(AttributeType::subCategory, "Soda")->parentName, "Beverages");

    QuickAdd taken;
    // No parent is given this time, and "soda" is still refused although "Soda" stands under
    // "Beverages": the same name under another parent counts as taken.
    startQuickAdd(taken, host.get(), AttributeType::subCategory);
    ASSERT_TRUE(taken.dialog);
    taken.dialog->findChild<QLineEdit*>("quickAddName")->setText(QStringLiteral("soda"));
    SnackBar::clearLast();
    taken.dialog->findChild<KitButton*>("quickAddAdd")->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), CategoryStorage::kNameTaken);
    EXPECT_FALSE(taken.answer);
    ASSERT_TRUE(taken.dialog && taken.dialog->isVisible()) << "the typed name stays to be mended";
    EXPECT_EQ(countNamed(AttributeType::subCategory, "Soda"), 1);
    taken.dialog->findChild<KitButton*>("quickAddCancel")->click();
    ASSERT_TRUE(test::waitUntil([&] { return taken.answer.has_value(); }));
    // The dialog has answered, but the inner value is empty, which is how a cancel differs from a
    // dialog that is still open.
    EXPECT_FALSE(*taken.answer);

    QuickAdd manage;
    startQuickAdd(manage, host.get(), AttributeType::brand);
    ASSERT_TRUE(manage.dialog);
    manage.dialog->findChild<KitButton*>("quickAddManageAll")->click();
    ASSERT_TRUE(test::waitUntil([&] { return manage.answer.has_value(); }));
    EXPECT_FALSE(*manage.answer);
    test::settle();
    // Kept in the fixture's pointer so that TearDown closes this sheet too, although open() did
    // not make it.
    sheet = host->findChild<StockAttributeManagerSheet*>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->selectedType(), AttributeType::brand);
}

TEST_F(StockAttributeManagerTest, TheStockBookOpensTheListsAtCategories)
{
    InventoryScreen book;
    book.resize(400, 800);
    book.show();
    test::settle();
    auto* tool = book.findChild<QToolButton*>("inventoryAttributes");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->toolTip(), "Categories, Units, Brands & Racks");
    tool->click();
    test::settle();
    sheet = book.window()->findChild<StockAttributeManagerSheet*>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->selectedType(), AttributeType::category);
    EXPECT_EQ(sheet->findChild<QLabel*>("attributeManagerTitle")->text(), "Catalog Attributes & Master Lists");
    sheet->findChild<QToolButton*>("attributeManagerClose")->click();
    test::settle();
    // Holds both when the sheet has been destroyed and when it is merely hidden.
    EXPECT_FALSE(sheet && sheet->isVisible());
}

TEST_F(StockAttributeManagerTest, InUrduTheSheetSpeaksUrdu)
{
    // Set before the sheet is built, so this checks the texts a sheet starts with, not a switch of
    // language while it is open.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    StockAttributeManagerSheet& s = open(QStringLiteral("tax"));
    EXPECT_EQ(s.findChild<QLabel*>("attributeManagerTitle")->text(), "کیٹلاگ کی فہرستیں");
    EXPECT_EQ(s.tabs()[0]->text(), "کیٹیگریز");
    EXPECT_EQ(s.nameInput()->placeholderText(), "ٹیکس پروفائل کا نام");
    EXPECT_EQ(s.addButton()->text(), "شامل کریں");
}

// In Urdu the tab row runs right to left and overflows a phone: the open tab must be scrolled
// into sight, whether the sheet opens on it or it is picked.
TEST_F(StockAttributeManagerTest, TheOpenTabIsAlwaysInSight)
{
    struct Case {
        const char* locale;
        const char* opensOn;
        QList<AttributeType> picks;
    };
    // The picks jump between the ends of the row, as from tax to category, so a tab has to be
    // brought in from either side.
    const Case cases[] = {
        {"ur", "tax", {AttributeType::category, AttributeType::rack, AttributeType::subCategory, AttributeType::tax}},
        {"ur", "rack", {AttributeType::brand, AttributeType::tax}},
        {"ur", "category", {AttributeType::tax, AttributeType::category}},
        {"en", "tax", {AttributeType::category, AttributeType::tax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.opensOn);
        test::run(localeProvider().setLocale(QString::fromLatin1(c.locale)));
        // As the application mirrors itself for Urdu.
        qApp->setLayoutDirection(c.locale == std::string("ur") ? Qt::RightToLeft : Qt::LeftToRight);
        StockAttributeManagerSheet& s = open(QString::fromLatin1(c.opensOn));
        auto* scroll = s.findChild<QScrollArea*>("attributeTabs");
        ASSERT_TRUE(scroll);
        // Maps the tab's corner into the coordinates of the visible area and asks for the whole
        // rectangle to fit; a tab that is cut off at the edge counts as out of sight.
        const auto inSight = [&](AttributeType type) {
            QWidget* chip = s.tabs()[int(StockAttributeManagerSheet::types().indexOf(type))];
            const QRect at(chip->mapTo(scroll->viewport(), QPoint(0, 0)), chip->size());
            return scroll->viewport()->rect().contains(at);
        };
        if (c.locale == std::string("ur")) {
            // If the whole row fitted, each tab would be in sight without any scrolling and the
            // checks below would prove nothing.
            ASSERT_GT(scroll->widget()->width(), scroll->viewport()->width()) << "the row overflows a phone";
        }
        EXPECT_TRUE(inSight(s.selectedType())) << "as the sheet opens";
        for (AttributeType type : c.picks) {
            SCOPED_TRACE(toText(type).toStdString());
            s.tabs()[int(StockAttributeManagerSheet::types().indexOf(type))]->click();
            test::settle();
            ASSERT_EQ(s.selectedType(), type);
            EXPECT_TRUE(inSight(type));
        }
        s.reject();
        test::settle();
    }
}

TEST_F(StockAttributeManagerTest, PicturesShowTheSheetWhole)
{
    // Makes a step for renderLooks that opens the sheet at the given list over the widget it
    // receives and hands the sheet back. The captured pointer is to a string literal, so it stays
    // good after withSheet returns.
    const auto withSheet = [](const char* type) {
        return [type](QWidget& w) -> QWidget* {
            StockAttributeManagerSheet* s = StockAttributeManagerSheet::open(&w, QString::fromLatin1(type));
            test::settle();
            return s;
        };
    };
    renderLooks(QStringLiteral("attribute_manager_units"), [] { return new InventoryScreen; }, withSheet("unit"), kWindowLooks);
    renderLooks(QStringLiteral("attribute_manager_sub_categories"), [] { return new InventoryScreen; }, withSheet("sub_category"),
                kWindowLooks);
    // Comes after the English pictures, since the language holds for everything drawn from here
    // on.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("attribute_manager_tax"), [] { return new InventoryScreen; }, withSheet("tax"), urdu);
}

} // namespace
} // namespace tv
