// What the features register through the start-up: how each synced table travels, the order the
// pull takes them in, and the cloud mirror's documents with the order of a full refresh.
#include "core/offline/table_description.h"
#include "core/services/mirror_domains.h"
#include "core/services/retail_cloud_mirror.h"
#include "startup/synced_tables.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A later table may read what an earlier one brought, so the order is part of the behaviour.
TEST(SyncedTables, ThePullTakesTheTablesInTheirOrder)
{
    // Each test registers for itself and so can run alone. When they share a process the call is
    // repeated, and the exact lists hold only if a repeat adds nothing.
    registerSyncedTables();
    QStringList pulled;
    for (const TableSpec* spec : TableSpecs::pulled())
        pulled << spec->name;
    // Parents stand before the rows that refer to them: vouchers before their items, entries and
    // audit logs, installments before their payments. The whole list is compared, so a newly
    // pulled table has to be given its place here.
    EXPECT_EQ(pulled, (QStringList{"customers", "suppliers", "transactions", "cash_entries", "expenses", "products", "staff_accounts", "staff_attendance", "staff_payments",
                                   "invoices", "vouchers", "voucher_items", "voucher_entries", "voucher_audit_logs", "installments", "installment_payments", "reminders", "bank_accounts", "loyalty_points",
                                   "expense_accounts", "expense_entries", "item_attributes", "pos_held_bills", "pos_shifts",
                                   "barcode_settings", "stock_movements", "pos_settings", "fbr_settings", "recycle_bin_items"}));
}

TEST(SyncedTables, EachTableTravelsAsItsFeatureDescribesIt)
{
    registerSyncedTables();
    // One row of the table below: the expected description of one synced table, in the order the
    // fields are written there.
    struct Case {
        const char* table;
        PushKind push;
        bool pulled;
        const char* order;
        bool ascending;
        MergeRule merge;
        QStringList flags;
        // These say whether a hook is set, and default to none so that a row names only what it
        // needs. For products, `true, true, true` means the payload is cleaned, the pull prepared
        // and the merge followed up, with nothing after a push.
        bool cleans = false, prepares = false, afterMerge = false, afterPush = false;
    };
    constexpr auto up = PushKind::upsert;
    constexpr auto ins = PushKind::insert;
    constexpr auto whole = MergeRule::wholeRow;
    constexpr auto keep = MergeRule::keepLocalFields;
    // An empty order column means the pull asks for no order. invoice_items and fbr_audit_logs are
    // sent but not pulled, so they are missing from the pull order checked above. Not every synced
    // table is listed; customers and suppliers, for example, are covered only by that order.
    const Case cases[] = {
        {"expenses", ins, true, "expense_date", false, whole, {}},
        {"products", up, true, "name", true, keep, {"is_active"}, true, true, true},
        {"staff_accounts", up, true, "created_at", false, whole, {}},
        {"invoices", up, true, "created_at", false, keep, {}, true, false, true},
        {"vouchers", up, true, "created_at", true, keep, {"is_reversed", "is_pos"}, true},
        {"voucher_items", up, true, "", false, whole, {}},
        {"voucher_entries", up, true, "", false, whole, {}},
        {"voucher_audit_logs", up, true, "", false, whole, {}},
        {"installments", ins, true, "created_at", false, whole, {"reminder_enabled"}, true, true},
        {"installment_payments", ins, true, "created_at", false, whole, {}},
        {"reminders", ins, true, "due_date", false, whole, {}},
        {"bank_accounts", ins, true, "bank_name", false, whole, {}},
        {"loyalty_points", ins, true, "created_at", false, whole, {}},
        {"expense_accounts", ins, true, "created_at", false, whole, {}},
        {"expense_entries", ins, true, "expense_date", false, whole, {}, true, false, false, true},
        {"item_attributes", up, true, "name", false, whole, {"is_active"}},
        {"pos_held_bills", up, true, "created_at", false, whole, {}},
        {"pos_shifts", up, true, "opened_at", false, whole, {}},
        {"barcode_settings", up, true, "updated_at", false, whole,
         {"show_business_name", "show_item_name", "show_price", "show_wholesale_price", "show_item_code", "show_barcode_digits",
          "show_category", "show_brand", "show_unit", "show_rack"}},
        {"stock_movements", up, true, "", false, keep, {}},
        {"invoice_items", up, false, "", false, whole, {}},
        {"fbr_settings", up, true, "updated_at", false, whole, {"is_enabled", "is_tier1_retailer", "sandbox_tested", "is_production_authorized"},
         true},
        {"fbr_audit_logs", up, false, "", false, whole, {}},
        {"recycle_bin_items", up, true, "deleted_at", false, whole, {}},
    };
    for (const Case& c : cases) {
        // Adds the table's name to each failure inside the loop, since the checks below do not
        // name it themselves.
        SCOPED_TRACE(c.table);
        // Checked before the lookup, so an unregistered table ends the test here with its name.
        ASSERT_TRUE(TableSpecs::has(c.table));
        const TableSpec& spec = TableSpecs::of(c.table);
        EXPECT_EQ(spec.push, c.push);
        EXPECT_EQ(spec.pulled, c.pulled);
        EXPECT_EQ(spec.pullOrderColumn, QString::fromLatin1(c.order));
        EXPECT_EQ(spec.pullAscending, c.ascending);
        EXPECT_EQ(spec.merge, c.merge);
        EXPECT_EQ(spec.flagColumns, c.flags);
        // A hook is a function and cannot be compared, so only its presence is checked. What some
        // of the cleaners do is tested below.
        EXPECT_EQ(bool(spec.cleanPayload), c.cleans);
        EXPECT_EQ(bool(spec.preparePull), c.prepares);
        EXPECT_EQ(bool(spec.afterMerge), c.afterMerge);
        EXPECT_EQ(bool(spec.afterPush), c.afterPush);
    }
}

// The lines of an invoice travel as rows of their own; an update of a product leaves the
// backend's stock figure to the movements.
TEST(SyncedTables, PayloadsLoseWhatTravelsElsewhere)
{
    registerSyncedTables();
    QJsonObject invoice{{"id", "i1"}, {"invoice_items", QJsonArray{QJsonObject{{"id", "l1"}}}}};
    // The cleaner changes the object it is given. Comparing the whole object afterwards shows that
    // the lines are gone and the id was left alone.
    TableSpecs::of("invoices").cleanPayload(invoice, PayloadPurpose::insert);
    EXPECT_EQ(invoice, (QJsonObject{{"id", "i1"}}));

    // The purpose decides what is dropped: the same payload keeps its stock of 5 as an insert,
    // which gives the new row its first figure, and loses it as an update.
    const auto& cleanProduct = TableSpecs::of("products").cleanPayload;
    QJsonObject inserted{{"id", "p1"}, {"stock_quantity", 5}};
    cleanProduct(inserted, PayloadPurpose::insert);
    EXPECT_EQ(inserted.value("stock_quantity").toInt(), 5);
    QJsonObject updated{{"id", "p1"}, {"stock_quantity", 5}};
    cleanProduct(updated, PayloadPurpose::update);
    EXPECT_FALSE(updated.contains("stock_quantity"));
}

// A voucher's row keeps the totals the backend holds its lines to; a party that is no UUID (a
// placeholder) travels as none.
TEST(SyncedTables, ACashEntryKeepsItsPartyIdOnTheBackend)
{
    registerSyncedTables();
    const auto& clean = TableSpecs::of("cash_entries").cleanPayload;
    // Cleaned to null before, while the row kept it: the counters disagreed on the entry's party.
    QJsonObject placeholder{{"id", "c1"}, {"direction", "cash_in"}, {"category", "Sales"}, {"party_type", "customer"}, {"party_id", "local-7"}};
    // A party id that is no UUID stays as it is here, while the cleaner for vouchers turns one
    // into null.
    clean(placeholder, PayloadPurpose::insert);
    EXPECT_EQ(placeholder.value("party_id").toString(), "local-7");
    QJsonObject none{{"id", "c2"}, {"direction", "cash_out"}, {"category", "Expense"}};
    clean(none, PayloadPurpose::insert);
    // A payload without a party gets the column written as null. Both checks matter: a missing key
    // reads as undefined in a QJsonObject, not as null, so the column has to be present.
    EXPECT_TRUE(none.contains("party_id") && none.value("party_id").isNull());
}

TEST(SyncedTables, AVoucherTravelsWithItsTotals)
{
    registerSyncedTables();
    const auto& clean = TableSpecs::of("vouchers").cleanPayload;
    // As an insert, "party_default" becomes null because it is no UUID, and both totals of 500.25
    // pass through untouched. Those totals have to arrive with the header, since the backend
    // measures the voucher's lines against them.
    QJsonObject placeholder{{"id", "v1"}, {"party_id", "party_default"}, {"total_debit", 500.25}, {"total_credit", 500.25}};
    clean(placeholder, PayloadPurpose::insert);
    EXPECT_EQ(placeholder, (QJsonObject{{"id", "v1"}, {"party_id", QJsonValue::Null}, {"total_debit", 500.25}, {"total_credit", 500.25}}));
    // An update carries just the changed columns. If the cleaner added a null party here, as it
    // does for an insert, cancelling a voucher would wipe the party from the backend's row.
    QJsonObject cancel{{"status", "cancelled"}};
    clean(cancel, PayloadPurpose::update);
    EXPECT_EQ(cancel, (QJsonObject{{"status", "cancelled"}})) << "a change leaves the party and the totals as they are";
}

TEST(SyncedTables, AFullRefreshTakesTheNineDomainsInTheirOrder)
{
    registerSyncedTables();
    // The order is compared as well as the names. These nine are part of the 21 domains known to
    // the mirror; the other twelve take no part in a full refresh.
    EXPECT_EQ(RetailCloudMirror::refreshedDomains(),
              (QStringList{"product_meta", "item_attributes", "pos_held_bills", "pos_shifts", "pos_settings", "barcode_settings",
                           "staff_accounts", "staff_attendance", "staff_payments"}));
}

TEST(SyncedTables, EveryDomainTheSystemWritesOrAnnouncesIsKnown)
{
    registerSyncedTables();
    QStringList known = RetailCloudMirror::knownDomains();
    // Both lists are sorted first, so this test checks which domains are known and leaves their
    // order open.
    known.sort();
    QStringList expected{"product_meta", "item_attributes", "pos_held_bills", "pos_shifts", "pos_settings", "barcode_settings",
                         "staff_accounts", "staff_attendance", "staff_payments", "entity_media", "cashier_allocations", "device_pins",
                         "printer_studio_settings", "invoice_cashier_meta", "expense_accounts_full", "expense_entries_full",
                         "installments_full", "installment_payments_full", "vouchers_full", "partnership_full", "invoices"};
    expected.sort();
    EXPECT_EQ(known, expected);
    // "invoices" is the one domain that is announced only. Walking through the whole list also
    // catches another domain marked that way by mistake.
    for (const QString& name : expected)
        EXPECT_EQ(MirrorDomains::isAnnouncedOnly(name), name == "invoices") << name.toStdString();
}

} // namespace
} // namespace tv
