// The edit sheets of customers and suppliers, opened from the party's ledger as the user opens
// them, and the supplier's delete: a blank name never reaches the store, a refused or unsaved
// change keeps the sheet open with what was typed and the store's reason, and only the store's
// yes closes it; a delete that did not happen says why and leaves the supplier in place.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/widgets/party_settings_sheet.h"
#include "features/suppliers/screens/supplier_detail_screen.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the ledger screens of a customer and a supplier through real widgets and checks what the
// user sees against what the local database holds. The fixture goes offline, adds one party of
// each kind and remembers their ids and the session in force. Each test then runs a table of
// causes: it opens the sheet or dialog, puts the cause in place, clicks, and compares the snack
// bar with the notifier's last error and the row with its earlier state. Causes are a replaced
// session or a trigger that aborts the write, and both must be undone before the next row, since
// rows share one database and one session.
class PartyEditSheetTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // Both lists must have finished loading before anything is added, because the ids are read
        // back from those lists just below.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Sara", .phone = "0345 1112223"})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "0321 7654321"})));
        // Taking the first entry is enough because the adds above were asserted to succeed and
        // each list is expected to hold only that one party.
        customerId = *customersProvider().state().listOrEmpty().first().id;
        supplierId = *suppliersProvider().state().listOrEmpty().first().id;
        ownSession = DeviceSessionService::instance().session();
    }

    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static void exec(const QString& sql) { OfflineDatabase::instance().connection().exec(sql.toUtf8()); }
    // This PC's table will not take the operation's change, as when the disk is full.
    static void refuseOn(const char* operation, const char* table)
    {
        // The operation fills both the trigger's name and its event, so refuseOn("UPDATE",
        // "customers") creates tv_test_refuse_UPDATE on customers. The table is not part of the
        // name: only one refusal per operation can exist at a time, and a second CREATE fails
        // until stopRefusing has dropped the first. RAISE(ABORT) undoes the statement and hands
        // the text back as the database error.
        exec(QStringLiteral("CREATE TRIGGER tv_test_refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                 .arg(QLatin1String(operation), QLatin1String(table)));
    }
    static void stopRefusing(const char* operation) { exec(QStringLiteral("DROP TRIGGER tv_test_refuse_%1").arg(QLatin1String(operation))); }
    static void withoutRight(int level)
    {
        // This replaces the whole session rather than changing one entry, so a test gets its
        // rights back only by setting ownSession again.
        DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", level}, {"is_active", true}});
    }

    // What the user reads when the store's answer was not "done": its reason on one line, or a
    // plea to try again when it kept none.
    static QString savingFailed(const std::optional<QString>& reason)
    {
        return reason && !reason->isEmpty() ? "Error saving: " + reason->left(80) : QStringLiteral("Failed to save. Please try again.");
    }
    static QString deletingFailed(const std::optional<QString>& reason)
    {
        return reason && !reason->isEmpty() ? "Error deleting: " + reason->left(80) : QStringLiteral("Failed to delete. Please try again.");
    }

    // The settings sheet showing now, or null.
    static PartySettingsSheet* shownSheet()
    {
        // allWidgets also lists hidden widgets, so the visibility check keeps a sheet that was
        // closed but not yet destroyed from being taken for the current one.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* sheet = qobject_cast<PartySettingsSheet*>(w); sheet && sheet->isVisible())
                return sheet;
        return nullptr;
    }

    struct Party {
        const char* what;
        const char* table;
        // Index of the notes box in the sheet's fields. It differs between the two kinds of party,
        // while name and phone are at 0 and 1 in both.
        int notesField;
    };
    bool isCustomer(const Party& p) const { return QLatin1String(p.table) == QLatin1String("customers"); }
    QString idOf(const Party& p) const { return isCustomer(p) ? customerId : supplierId; }
    std::unique_ptr<PartyLedgerScreen> ledgerOf(const Party& p) const
    {
        if (isCustomer(p))
            return std::make_unique<CustomerDetailScreen>(customerId);
        return std::make_unique<SupplierDetailScreen>(supplierId);
    }
    std::optional<QString> reasonOf(const Party& p) const
    {
        return isCustomer(p) ? customersProvider().lastError() : suppliersProvider().lastError();
    }
    // name|phone|notes as this PC keeps them.
    QString stored(const Party& p) const
    {
        // In SQLite, joining NULL to text gives NULL, so without ifnull a party with no notes
        // would lose its name and phone here too. Sara as first added reads "Sara|0345 1112223|".
        return scalar(QStringLiteral("SELECT name || '|' || phone_number || '|' || ifnull(notes, '') FROM %1 WHERE id = '%2'").arg(QLatin1String(p.table), idOf(p)));
    }

    QString customerId;
    QString supplierId;
    QVariantMap ownSession;
};

TEST_F(PartyEditSheetTest, TheSheetClosesOnlyOnTheStoresYes)
{
    const Party parties[] = {{"customer", "customers", 4}, {"supplier", "suppliers", 3}};
    enum class Cause { blankName, noEditRight, tableRefuses };
    struct Row {
        const char* what;
        Cause cause;
    };
    const Row rows[] = {
        {"a blank name is refused in the sheet", Cause::blankName},
        {"a counter that lost the edit right is refused by the store", Cause::noEditRight},
        {"this PC could not keep the change", Cause::tableRefuses},
    };
    // Goes up only for rows that type a real name, so customers get New Name 1 and 2 and suppliers
    // 3 and 4. Each save therefore changes the row.
    int n = 0;
    for (const Party& party : parties) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(party.what) + ": " + row.what);
            // Read afresh for each row, because the party still carries what the previous row
            // saved in the end.
            const QString before = stored(party);
            std::unique_ptr<PartyLedgerScreen> ledger = ledgerOf(party);
            ledger->resize(420, 820);
            ledger->show();
            test::settle();
            ASSERT_TRUE(ledger->settingsButton()->isVisible());
            ledger->settingsButton()->click();
            test::settle();
            // QPointer turns null when the sheet is destroyed, so the waits below can ask about a
            // sheet that may have closed and gone.
            QPointer<PartySettingsSheet> sheet = shownSheet();
            ASSERT_TRUE(sheet);
            const QString name = row.cause == Cause::blankName ? QStringLiteral("   ") : QStringLiteral(" New Name %1 ").arg(++n);
            sheet->field(0)->setText(name);
            sheet->field(1)->setText("0300 9998887");
            sheet->field(party.notesField)->setText("Pays on Fridays");
            const QStringList typed = sheet->values().texts;
            // The cause comes only after the sheet is open and filled, so the ledger and its
            // settings button still work under the full session and the refusal falls on the save.
            if (row.cause == Cause::noEditRight)
                withoutRight(2);
            if (row.cause == Cause::tableRefuses)
                refuseOn("UPDATE", party.table);
            // A message left from an earlier row would end the wait below before this save had
            // answered.
            SnackBar::clearLast();
            sheet->saveButton()->click();
            if (row.cause == Cause::blankName) {
                // The wait also ends when the sheet closes, so a wrong close fails at the next
                // assertion instead of running into the timeout.
                ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible() || !sheet->field(0)->error().isEmpty(); }));
                ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open";
                EXPECT_EQ(sheet->field(0)->error(), "Name is required");
            } else {
                ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible() || !SnackBar::lastText().isEmpty(); }));
                ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open";
                const std::optional<QString> reason = reasonOf(party);
                if (isCustomer(party) && row.cause == Cause::noEditRight) {
                    EXPECT_EQ(reason.value_or(QString()), CustomerNotifier::kEditRefused);
                }
                EXPECT_EQ(SnackBar::lastText(), savingFailed(reason)) << "the store's reason is shown";
                EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
            }
            test::settle();
            // Checked again after settling, to catch a sheet that shows the message first and
            // closes a moment later.
            ASSERT_TRUE(sheet && sheet->isVisible());
            EXPECT_EQ(sheet->values().texts, typed) << "what was typed is kept";
            EXPECT_FALSE(sheet->isSaving()) << "and can be saved again";
            EXPECT_EQ(stored(party), before) << "nothing is stored";

            // With the cause gone the same sheet saves what it kept, and closes.
            DeviceSessionService::instance().setSession(ownSession);
            if (row.cause == Cause::tableRefuses)
                stopRefusing("UPDATE");
            // The name was typed with a space at each end, and the row must hold it without them:
            // " New Name 1 " is stored as "New Name 1".
            QString kept = name.trimmed();
            if (row.cause == Cause::blankName) {
                kept = QStringLiteral("Named Again");
                sheet->field(0)->setText(kept);
                EXPECT_EQ(sheet->field(0)->error(), "") << "the message goes once a name is typed";
            }
            sheet->saveButton()->click();
            ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible(); })) << "a saved change closes the sheet";
            EXPECT_EQ(stored(party), kept + "|0300 9998887|Pays on Fridays");
            // The ledger goes before the next row opens its own, so two ledgers never stand side
            // by side.
            ledger.reset();
            test::settle();
        }
    }
}

// Both causes can use the same supplier because neither may remove it; the second row relies on
// the first having left it in place.
TEST_F(PartyEditSheetTest, ADeleteThatDidNotHappenSaysWhyAndKeepsTheSupplier)
{
    enum class Cause { noDeleteRight, tableRefuses };
    struct Row {
        const char* what;
        Cause cause;
    };
    const Row rows[] = {
        {"a counter that lost the delete right is refused by the store", Cause::noDeleteRight},
        {"this PC could not remove the row", Cause::tableRefuses},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SupplierDetailScreen ledger(supplierId);
        ledger.resize(420, 820);
        ledger.show();
        test::settle();
        // Started detached so that the test can carry on and answer the confirmation dialog
        // itself.
        startDetached(ledger.confirmDelete());
        test::settle();
        AppDialog* dialog = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "supplierDeleteConfirm" && w->isVisible())
                dialog = qobject_cast<AppDialog*>(w);
        ASSERT_TRUE(dialog);
        if (row.cause == Cause::noDeleteRight)
            withoutRight(3);
        // Both operations are refused, so the delete fails whether the store removes the row or
        // only marks it as deleted.
        if (row.cause == Cause::tableRefuses) {
            refuseOn("DELETE", "suppliers");
            refuseOn("UPDATE", "suppliers");
        }
        SnackBar::clearLast();
        QTest::mouseClick(dialog->findChild<KitButton*>("supplierDeleteYes"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); })) << "the store's answer is shown";
        EXPECT_EQ(SnackBar::lastText(), deletingFailed(suppliersProvider().lastError()));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        test::settle();
        EXPECT_TRUE(ledger.isVisible()) << "the ledger stays";
        // Reading the sync status covers both ways of deleting: a removed row yields no status,
        // and a marked one would no longer say pending_create.
        EXPECT_EQ(scalar("SELECT _sync_status FROM suppliers WHERE id = '" + supplierId + "'"), "pending_create") << "the supplier is still here";
        ASSERT_EQ(suppliersProvider().state().listOrEmpty().size(), 1);

        DeviceSessionService::instance().setSession(ownSession);
        if (row.cause == Cause::tableRefuses) {
            stopRefusing("DELETE");
            stopRefusing("UPDATE");
        }
    }
}

} // namespace
} // namespace tv
