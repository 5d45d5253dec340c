// How the entry form fills itself: notes split back into note, bill number, category and party;
// new and edited entries by the opener; and which party a save would book against.
#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/services/entry_party_choice.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The names a party id can be looked up in. Rows below also use ids that are not here, such as s9
// and b9, to reach the fallback names.
const EntryPartyLists kPartyLists{
    .customers = {{"c1", "Ali"}, {"c2", "Khalid"}},
    .suppliers = {{"s1", "City Traders"}},
    .banks = {{"b1", "HBL"}},
};
// Has seconds on purpose: a new entry must open at 15:45, with the 30 s dropped.
const QDateTime kOpenedAt(QDate(2026, 3, 4), QTime(15, 45, 30));

// A null pointer becomes no value at all, which differs from an empty text. It lets a table row
// leave a column unset by writing nullptr.
std::optional<QString> optText(const char* text)
{
    return text ? std::optional(QString::fromUtf8(text)) : std::nullopt;
}

// A payment of Rs 500 as the ledger stores it. The ids set here are the entry's own; who opened
// the form is said separately by the openedFrom helpers, and the two may differ.
TransactionModel editedLedgerEntry(const char* notes, const char* customer = nullptr, const char* supplier = nullptr,
                        LedgerPaymentMethod method = LedgerPaymentMethod::cash)
{
    TransactionModel t;
    t.id = "t1";
    t.amount = Money::fromRupees(500);
    t.subType = TransactionSubType::paymentReceived;
    t.notes = optText(notes);
    t.customerId = optText(customer);
    t.supplierId = optText(supplier);
    t.paymentMethod = method;
    // 59 seconds, so that rounding up to 9:06 would show; the form has to read 9:05.
    t.transactionDate = QDateTime(QDate(2026, 2, 1), QTime(9, 5, 59));
    return t;
}

// Type and id of the party are separate arguments, so a row can have a type without an id. The
// amount of Rs 700 differs from the ledger entry's 500, which tells the two sources apart.
CashEntryModel editedCashEntry(const char* partyType, const char* partyId, const char* category, const char* description = nullptr,
                    CashDirection direction = CashDirection::cashIn)
{
    CashEntryModel c;
    c.id = "e1";
    c.direction = direction;
    c.amount = Money::fromRupees(700);
    c.partyType = optText(partyType);
    c.partyId = optText(partyId);
    c.category = optText(category);
    c.description = optText(description);
    c.entryDate = QDateTime(QDate(2026, 2, 2), QTime(18, 30));
    return c;
}

EntryFormParams openedFromCustomer(std::optional<TransactionModel> t = {}, std::optional<CashEntryModel> c = {})
{
    return {.customerId = "c1", .customerName = "Ali", .editTransaction = t, .editCashEntry = c};
}
EntryFormParams openedFromSupplier(std::optional<TransactionModel> t = {})
{
    // The supplier's name is passed as customerName too, so that field alone does not prove that
    // the party is a customer.
    return {.supplierId = "s1", .customerName = "City Traders", .supplierName = "City Traders", .editTransaction = t};
}
EntryFormParams openedFromBank(std::optional<TransactionModel> t = {}, std::optional<CashEntryModel> c = {})
{
    // The bank's id is passed a second time as linkedPartyId, but without a linked type. That
    // alone must not fill the party box: an entry with no party still opens with an empty one.
    return {.bankId = "b1", .bankName = "HBL", .customerName = "HBL", .editTransaction = t, .editCashEntry = c, .linkedPartyId = "b1"};
}
EntryFormParams openedFromList(std::optional<TransactionModel> t = {}, std::optional<CashEntryModel> c = {})
{
    // No ids from the opener, so whatever party the form shows has to come from the entry itself.
    return {.editTransaction = t, .editCashEntry = c};
}

// The party box and the ids behind it: type|name|customer|supplier|bank|tagged id.
std::string partyBox(const EntryFormState& s)
{
    // Puts the party fields into one string, so a mismatch shows them side by side. "-" marks an
    // id that is not set; an empty form reads "||-|-|-|-".
    return (s.selectedPartyType + u'|' + s.selectedPartyName + u'|' + s.selectedCustomerId.value_or("-") + u'|'
            + s.selectedSupplierId.value_or("-") + u'|' + s.selectedBankId.value_or("-") + u'|' + s.linkedPartyId.value_or("-"))
        .toStdString();
}

TEST(EntryFormPrefillTest, PageArgumentsOfTheRoute)
{
    const TransactionModel t = editedLedgerEntry("Tea", "c1");
    // The route hands over loose values: here the name arrives as displayName and ends up in
    // customerName, and the entry is a model inside a QVariant. The second case passes
    // customerName directly and its entries as maps.
    const EntryFormParams record = EntryFormParams::fromPageArgs({{"initialSubType", "payment_received"},
                                                                   {"customerId", "c1"},
                                                                   {"supplierId", ""},
                                                                   {"displayName", "Ali"},
                                                                   {"editTransaction", QVariant::fromValue(t)},
                                                                   {"linkedPartyId", "b1"}});
    EXPECT_EQ(record.initialSubType, TransactionSubType::paymentReceived);
    EXPECT_EQ(record.customerId, "c1");
    EXPECT_EQ(record.supplierId, std::nullopt) << "an empty text is not an id";
    EXPECT_EQ(record.customerName, "Ali");
    EXPECT_EQ(record.editTransaction, t);
    EXPECT_FALSE(record.editCashEntry);
    EXPECT_EQ(record.linkedPartyId, "b1");
    EXPECT_TRUE(record.isEditing());

    const EntryFormParams maps = EntryFormParams::fromPageArgs(
        {{"initialSubType", "refund"},
         {"customerName", "Ali"},
         {"editCashEntry", QVariantMap{{"id", "e1"}, {"business_id", "b"}, {"direction", "cash_out"}, {"amount", 12.5}}},
         {"editTransaction", QVariantMap{{"amount", "not a number"}}}});
    EXPECT_EQ(maps.initialSubType, TransactionSubType::creditEntry) << "an entry type outside the four is money out";
    EXPECT_EQ(maps.customerName, "Ali");
    // Stops the test if the map did not read, since the next line looks inside the optional.
    ASSERT_TRUE(maps.editCashEntry);
    EXPECT_EQ(maps.editCashEntry->amount, Money::fromPaisas(1250));
    EXPECT_FALSE(maps.editTransaction) << "a map that does not read is left out";

    const EntryFormParams none = EntryFormParams::fromPageArgs({});
    EXPECT_FALSE(none.isEditing());
    // No type given stays unset here, unlike the unknown "refund" above, which is turned into
    // creditEntry at once. The default for an unset type comes later, in EntryFormPrefill::open.
    EXPECT_FALSE(none.initialSubType);
}

TEST(EntryFormPrefillTest, NotesSplitBackIntoTheFormsFields)
{
    struct Row {
        const char* notes;
        const char* note;
        const char* billNo;
        const char* category; // the category before was "Sales"
        const char* party;    // type|name|customer|supplier|bank|tagged id
        bool detailed;        // the form was short before
    };
    // Bill marks and tags are cut out of the note, and a bill mark written twice is removed twice,
    // leaving "Rice" and 12. Text composed around a note is unwrapped: "From Customer: Ali
    // (Payment Received: Rice)" gives "Rice", and "Payment Received via HBL" leaves nothing. A
    // party tag reads type, id, name. It sets the box and the tagged id; for a bank the bank id
    // follows too, while the customer and supplier ids stay unset at this step.
    const Row rows[] = {
        {"Rent (Bill No: 77) [Category:Expense]", "Rent", "77", "Expense", "||-|-|-|-", true},
        {"Bill No: 77", "", "77", "Sales", "||-|-|-|-", true},
        {"Rice (bill no 12)", "Rice", "12", "Sales", "||-|-|-|-", true},
        {"Rice (Bill No: 12)(Bill No: 12)", "Rice", "12", "Sales", "||-|-|-|-", true},
        {"just words", "just words", "", "Sales", "||-|-|-|-", false},
        {"  spaced  ", "spaced", "", "Sales", "||-|-|-|-", false},
        {"Rice [Party:supplier:s1:City Traders] [Category:Purchase]", "Rice", "", "Purchase",
         "supplier|City Traders|-|-|-|s1", true},
        {"Payment Received via HBL [Party:bank:b1:HBL] [Category:Sales]", "", "", "Sales", "bank|HBL|-|-|b1|b1", true},
        {"From Customer: Ali (Payment Received: Rice) [Party:customer:c1:Ali]", "Rice", "", "Sales", "customer|Ali|-|-|-|c1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notes);
        EntryFormState s;
        // Starts short, so a true afterwards shows that a bill number, category or party was
        // found. Plain words leave the form short.
        s.showDetails = false;
        EntryFormPrefill::extractNotesAndBillNo(QString::fromUtf8(row.notes), s);
        EXPECT_EQ(s.note.toStdString(), row.note);
        EXPECT_EQ(s.billNo.toStdString(), row.billNo);
        EXPECT_EQ(s.category.toStdString(), row.category);
        EXPECT_EQ(partyBox(s), row.party);
        // The party is held in two places, the linked and the selected fields. With a party both
        // names must agree; without one, where the string starts with "|", the selected name must
        // be empty.
        EXPECT_EQ(partyBox(s).substr(0, 1) == "|" ? "" : s.linkedPartyName.toStdString(), s.selectedPartyName.toStdString());
        EXPECT_EQ(s.showDetails, row.detailed);
    }

    EntryFormState untouched;
    // Given a value first, since a form that was empty anyway could not show that missing notes
    // leave the fields alone.
    untouched.note = "kept";
    EntryFormState s = untouched;
    EntryFormPrefill::extractNotesAndBillNo({}, s);
    EXPECT_EQ(s, untouched) << "empty notes change nothing";
}

TEST(EntryFormPrefillTest, OpeningANewOrEditedEntry)
{
    struct Row {
        const char* what;
        EntryFormParams params;
        TransactionSubType subType;
        const char* amount;
        const char* category;
        const char* party;
        QDate date;
        QTime time;
    };
    const QDate today = kOpenedAt.date();
    // The opening moment without its seconds, as the form holds it.
    const QTime nowTime(15, 45);
    TransactionModel fraction = editedLedgerEntry(nullptr);
    // 250075 paisas is Rs 2500.75. The two amounts below cover the other ways of writing it:
    // 250000 becomes "2500" without decimals, and 150050 becomes "1500.5" without the last zero.
    fraction.amount = Money::fromPaisas(250075);
    TransactionModel whole = editedLedgerEntry("Tea [Category:Loan]");
    whole.amount = Money::fromPaisas(250000);
    whole.subType = TransactionSubType::creditEntry;
    TransactionModel half = editedLedgerEntry(nullptr);
    half.amount = Money::fromPaisas(150050);
    // Notes are unset on this entry, so the description is read in their place and its category
    // tag has to arrive as "Investment".
    half.description = "Bill No: 9 [Category:Investment]";
    // Without an entry to edit, date and time are those of opening; with one, they are the
    // entry's. In the row with both kinds, the ledger entry alone would give creditEntry, 2500 and
    // "Loan"; the result is paymentGiven, 700 and "Rent". The two entries there have different
    // ids, t1 and e1. In the next test they share one id, and the ledger's time and category hold.
    const Row rows[] = {
        {"nothing passed: money out", {}, TransactionSubType::creditEntry, "", "Expense", "||-|-|-|-", today, nowTime},
        {"a customer's gave: goods on credit are no expense", {.initialSubType = TransactionSubType::creditEntry, .customerId = "c1"},
         TransactionSubType::creditEntry, "", "Other", "||c1|-|-|-", today, nowTime},
        {"a customer's got", {.initialSubType = TransactionSubType::paymentReceived, .customerId = "c1"},
         TransactionSubType::paymentReceived, "", "Sales", "||c1|-|-|-", today, nowTime},
        {"a supplier's gave", {.initialSubType = TransactionSubType::debitEntry, .supplierId = "s1"}, TransactionSubType::debitEntry,
         "", "Other", "||-|s1|-|-", today, nowTime},
        {"an edited amount with a fraction", openedFromCustomer(fraction), TransactionSubType::paymentReceived, "2500.75", "Sales",
         "||c1|-|-|-", QDate(2026, 2, 1), QTime(9, 5)},
        {"a whole amount, the category tag kept", openedFromCustomer(whole), TransactionSubType::creditEntry, "2500", "Loan", "||c1|-|-|-",
         QDate(2026, 2, 1), QTime(9, 5)},
        {"notes missing: the description is read", openedFromCustomer(half), TransactionSubType::paymentReceived, "1500.5", "Investment",
         "||c1|-|-|-", QDate(2026, 2, 1), QTime(9, 5)},
        {"a cash-book entry wins over a ledger entry", openedFromList(whole, editedCashEntry(nullptr, nullptr, "Rent", nullptr, CashDirection::cashOut)),
         TransactionSubType::paymentGiven, "700", "Rent", "||-|-|-|-", QDate(2026, 2, 2), QTime(18, 30)},
        {"cash in without category", openedFromList({}, editedCashEntry(nullptr, nullptr, nullptr)), TransactionSubType::paymentReceived, "700",
         "Sales", "||-|-|-|-", QDate(2026, 2, 2), QTime(18, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const EntryFormState s = EntryFormPrefill::open(row.params, kPartyLists, kOpenedAt);
        EXPECT_EQ(s.selectedSubType, row.subType);
        EXPECT_EQ(s.keypad.amountText().toStdString(), row.amount);
        // A stored amount arrives as a finished number, not as a sum still being typed.
        EXPECT_EQ(s.keypad.expression(), "");
        EXPECT_EQ(s.category.toStdString(), row.category);
        EXPECT_EQ(partyBox(s), row.party);
        EXPECT_EQ(s.selectedDate, row.date);
        // QTime compares seconds too, so an entry of 9:05:59 passes only when they have been
        // dropped.
        EXPECT_EQ(s.selectedTime, row.time);
        EXPECT_TRUE(s.showDetails) << "the form opens detailed";
    }
}

// An edit opens on the entry as the ledger stored it: its minute, its category and its item
// lines, even when the opener also hands over the cash-book copy, which keeps only the day and a
// category of its own.
TEST(EntryFormPrefillTest, AnEditShowsTheEntrysOwnTimeCategoryAndLines)
{
    // 2 x 150 + 1 x 10 is 310, the amount set on the entry below. The second line has no product
    // id, so typed-in lines must survive as well.
    const QList<TransactionItem> lines{{.productId = "p1", .name = "Rice", .quantity = 2, .rate = Money::fromRupees(150)},
                                       {.name = "Bag", .quantity = 1, .rate = Money::fromRupees(10)}};
    TransactionModel gave = editedLedgerEntry("Tea [Category:Expense]", "c1");
    gave.subType = TransactionSubType::creditEntry;
    gave.amount = Money::fromRupees(310);
    gave.transactionDate = QDateTime(QDate(2026, 2, 1), QTime(19, 11, 42));
    // The item lines are stored as text in the description and have to be read back equal to the
    // originals. The note still comes from the notes, which are set here.
    gave.description = TransactionItem::itemsText(lines);
    // Differs from the ledger entry where it matters: "Sales" against the tagged "Expense", and
    // further down midnight against 19:11. Taking either from the copy would show.
    CashEntryModel copy = editedCashEntry("customer", "c1", "Sales", "Tea", CashDirection::cashOut);
    // The same id marks both as one entry seen from two books.
    copy.id = gave.id;
    copy.entryDate = QDate(2026, 2, 1).startOfDay();
    // Same day-only date, but this copy carries a bank tag in its description, which the ledger
    // entry does not have.
    CashEntryModel bankMovement = editedCashEntry("bank", "b1", "Expense", "Tea [Party:bank:b1:HBL]", CashDirection::cashOut);
    bankMovement.id = gave.id;
    bankMovement.entryDate = QDate(2026, 2, 1).startOfDay();
    struct Row {
        const char* what;
        QVariantMap args;
        const char* category;
        const char* partyType;
    };
    const Row rows[] = {
        {"the ledger entry alone", {{"customerId", "c1"}, {"customerName", "Ali"}, {"editTransaction", QVariant::fromValue(gave)}},
         "Expense", ""},
        {"with its cash-book copy",
         {{"customerId", "c1"}, {"customerName", "Ali"}, {"editTransaction", QVariant::fromValue(gave)},
          {"editCashEntry", QVariant::fromValue(copy)}},
         "Expense", ""},
        {"a bank movement with its party side",
         {{"customerId", "c1"}, {"customerName", "Ali"}, {"editTransaction", QVariant::fromValue(gave)},
          {"editCashEntry", QVariant::fromValue(bankMovement)}},
         "Expense", "bank"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Goes through the route's arguments, not a ready-made params object, so both entries have
        // to survive that step together.
        const EntryFormParams params = EntryFormParams::fromPageArgs(row.args);
        const EntryFormState s = EntryFormPrefill::open(params, kPartyLists, kOpenedAt);
        EXPECT_EQ(s.selectedDate, QDate(2026, 2, 1));
        EXPECT_EQ(s.selectedTime, QTime(19, 11));
        // The full moment, 19:11:42, is kept beside the shown 19:11. Without it the seconds would
        // be lost to a later save of an entry whose time was not changed.
        EXPECT_EQ(s.storedDateTime, gave.transactionDate);
        EXPECT_EQ(s.category.toStdString(), row.category);
        EXPECT_EQ(s.note, "Tea");
        EXPECT_EQ(s.items, lines);
        // The lines as opened are held apart from the editable ones; at opening the two are equal.
        EXPECT_EQ(s.storedItems, lines);
        EXPECT_EQ(s.currentAmount(), Money::fromRupees(310));
        // The bank comes from the cash-book side while time, category and lines stay the ledger's,
        // so in that row the form combines both entries.
        EXPECT_EQ(s.selectedPartyType.toStdString(), row.partyType);
    }
}

// Which party an opened entry shows, and what an unchanged save would then book: only a form
// for a bank account, or a bank account picked or tagged, moves money through a bank.
TEST(EntryFormPrefillTest, PartyResolution)
{
    struct Row {
        const char* what;
        EntryFormParams params;
        const char* party;    // type|name|customer|supplier|bank|tagged id
        const char* saveType; // the party type an unchanged save writes
        const char* bankAccount; // the bank an unchanged save moves the money through, or "-"
    };
    // The opener's own party is not shown as a second one: it is recognised by id, or by name
    // without regard to case and outer spaces, as " ali " with the id c7. Another party fills the
    // box while the opener's id stays: the c2 tag gives Khalid with c1 still selected. Ids not in
    // the lists show "Supplier" or "Bank". For cash entries a tag beats the party columns, and a
    // type without an id takes the opener's customer. A bank payment opened from the customer's
    // ledger names no account, so none is booked.
    const Row rows[] = {
        // Ledger entries.
        {"the opener's own customer by its tag id", openedFromCustomer(editedLedgerEntry("x [Party:customer:c1:Someone]")), "||c1|-|-|-", "", "-"},
        {"the opener's own customer by name", openedFromCustomer(editedLedgerEntry("x [Party:customer:c7: ali ]")), "||c1|-|-|-", "", "-"},
        {"another customer's tag stays", openedFromCustomer(editedLedgerEntry("x [Party:customer:c2:Khalid]")), "customer|Khalid|c1|-|-|c2",
         "customer", "-"},
        {"a supplier on a customer's entry", openedFromCustomer(editedLedgerEntry(nullptr, "c1", "s1")), "supplier|City Traders|c1|s1|-|s1",
         "supplier", "-"},
        {"an unknown supplier", openedFromCustomer(editedLedgerEntry(nullptr, "c1", "s9")), "supplier|Supplier|c1|s9|-|s9", "supplier", "-"},
        {"a customer on a supplier's entry", openedFromSupplier(editedLedgerEntry(nullptr, "c2", "s1")), "customer|Khalid|c2|s1|-|c2", "customer", "-"},
        {"paid by bank, from the bank's screen", openedFromBank(editedLedgerEntry(nullptr, "c1", nullptr, LedgerPaymentMethod::bank)),
         "bank|HBL|-|-|b1|b1", "bank", "b1"},
        {"paid by bank, from the customer's ledger", openedFromCustomer(editedLedgerEntry(nullptr, "c1", nullptr, LedgerPaymentMethod::bank)),
         "||c1|-|-|-", "", "-"},
        {"a bank tag on a customer's entry", openedFromCustomer(editedLedgerEntry("Payment Received via HBL [Party:bank:b1:HBL]", "c1")),
         "bank|HBL|c1|-|b1|b1", "bank", "b1"},
        // What the opener found tied to the entry.
        {"a linked bank account",
         {.customerId = "c1", .editTransaction = editedLedgerEntry(nullptr, "c1"), .linkedPartyName = "HBL", .linkedPartyType = "bank",
          .linkedPartyId = "b1"},
         "bank|HBL|c1|-|b1|b1", "bank", "b1"},
        {"the opener itself as the linked party",
         {.customerId = "c1", .editTransaction = editedLedgerEntry(nullptr, "c1"), .linkedPartyName = "Ali", .linkedPartyType = "customer",
          .linkedPartyId = "c1"},
         "||c1|-|-|-", "", "-"},
        {"a linked party of a new entry is not taken",
         {.customerId = "c1", .linkedPartyName = "HBL", .linkedPartyType = "bank", .linkedPartyId = "b1"}, "||c1|-|-|-", "", "-"},
        // Cash-book entries: a category never makes a bank movement.
        {"a customer's entry with a hyphen in its category", openedFromCustomer({}, editedCashEntry("customer", "c1", "Loan-Repayment")),
         "customer|Ali|c1|-|-|c1", "customer", "-"},
        {"a customer's entry with a dash in its category", openedFromList({}, editedCashEntry("customer", "c2", "Bank \u2014 HBL", "Tea")),
         "customer||c2|-|-|c2", "customer", "-"},
        {"a supplier's entry whose category starts with Bank", openedFromList({}, editedCashEntry("supplier", "s1", "Bank charges")),
         "supplier||-|s1|-|s1", "supplier", "-"},
        {"a bank account's entry named by its category", openedFromList({}, editedCashEntry("bank", "b1", "Bank \u2014 Meezan")),
         "bank|Meezan|-|-|b1|b1", "bank", "b1"},
        {"a bank account's entry named by the bank list", openedFromList({}, editedCashEntry("bank", "b1", "Sales")), "bank|HBL|-|-|b1|b1", "bank",
         "b1"},
        {"an unknown bank account", openedFromList({}, editedCashEntry("bank", "b9", "Sales")), "bank|Bank|-|-|b9|b9", "bank", "b9"},
        {"the bank's own entry for a customer", openedFromBank({}, editedCashEntry("bank", "b1", "Sales", "From Customer: Ali (Payment Received) [Party:customer:c1:Ali]")),
         "customer|Ali|c1|-|b1|c1", "customer", "b1"},
        {"the tag wins over the party columns", openedFromList({}, editedCashEntry("customer", "c1", "Sales", "x [Party:supplier:s1:City Traders]")),
         "supplier|City Traders|-|s1|-|s1", "supplier", "-"},
        {"a supplier named by the opener", {.supplierName = "City Traders", .editCashEntry = editedCashEntry("supplier", "s1", "Sales")},
         "supplier|City Traders|-|s1|-|s1", "supplier", "-"},
        {"a name without an id", openedFromCustomer({}, editedCashEntry("customer", nullptr, "Sales")), "customer|Ali|c1|-|-|-", "customer", "-"},
        {"no party at all, from a customer's ledger", openedFromCustomer({}, editedCashEntry(nullptr, nullptr, "Sales")), "||-|-|-|-", "", "-"},
        {"no party at all keeps the opener's bank", openedFromBank({}, editedCashEntry(nullptr, nullptr, "Sales")), "||-|-|b1|-", "", "b1"},
        {"a type the form does not know", openedFromList({}, editedCashEntry("cashbook", "x1", "Sales")), "||-|-|-|-", "", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const EntryFormState s = EntryFormPrefill::open(row.params, kPartyLists, kOpenedAt);
        EXPECT_EQ(partyBox(s), row.party);
        // Follows the party box: where that is empty, no party type is written, even if the
        // opener's own customer id is set.
        EXPECT_EQ(EntryPartyChoice::partyTypeToSave(s), row.saveType);
        // Needs the params as well, since a bank form moves money through its account whatever the
        // box shows: Ali's entry opened from HBL saves the type "customer" and the bank b1.
        EXPECT_EQ(EntryPartyChoice::bankAccountToSave(s, row.params).value_or("-").toStdString(), row.bankAccount);
        // Skipped where the box is empty or has no tagged id, as in the row of a name without an
        // id. Elsewhere the linked and the selected fields must tell the same party.
        if (!s.selectedPartyType.isEmpty() && s.linkedPartyId) {
            EXPECT_EQ(s.linkedPartyType, s.selectedPartyType);
            EXPECT_EQ(s.linkedPartyName, s.selectedPartyName);
        }
    }
}

TEST(EntryFormPrefillTest, MissingNamesAreLookedUpOnceTheListsHaveLoaded)
{
    // A cash-book entry of a customer with no tag and an opener without names.
    const EntryFormParams params = openedFromList({}, editedCashEntry("customer", "c2", "Sales"));
    // Opened with empty lists, as when the form appears before they have loaded: the id is known
    // at once and the name stays blank until the lookup.
    const EntryFormState opened = EntryFormPrefill::open(params, {}, kOpenedAt);
    EXPECT_EQ(partyBox(opened), "customer||c2|-|-|c2");
    EXPECT_EQ(EntryFormPrefill::missingPartyName(opened, params, {}), std::nullopt) << "lists not loaded yet";
    EXPECT_EQ(EntryFormPrefill::missingPartyName(opened, params, kPartyLists), "Khalid");

    // The opener's own party is not looked up, nor a party that has a name.
    const EntryFormParams own{.customerId = "c2", .editCashEntry = editedCashEntry("customer", "c2", "Sales")};
    // Here the name is missing and the lists do hold c2, but the opener's own customerId is the
    // same id, so nothing is offered.
    EXPECT_EQ(EntryFormPrefill::missingPartyName(EntryFormPrefill::open(own, {}, kOpenedAt), own, kPartyLists), std::nullopt);
    EntryFormState named = opened;
    // A name that differs from the list's Khalid, so replacing it would show.
    named.selectedPartyName = "Kashif";
    EXPECT_EQ(EntryFormPrefill::missingPartyName(named, params, kPartyLists), std::nullopt);

    const EntryFormParams supplier = openedFromList({}, editedCashEntry("supplier", "s1", "Sales"));
    // The lookup goes by the party's type as well: s1 is found among the suppliers.
    EXPECT_EQ(EntryFormPrefill::missingPartyName(EntryFormPrefill::open(supplier, {}, kOpenedAt), supplier, kPartyLists), "City Traders");
}

TEST(EntryFormPrefillTest, PickingAndClearingTheParty)
{
    struct Row {
        const char* what;
        EntryFormParams params;
        LinkedPartyInfo picked;
        const char* party;
    };
    // The picked id is added beside the opener's, not put in its place: Khalid on the form of s1
    // gives both c2 and s1. The box and the tagged id belong to the pick.
    const Row rows[] = {
        {"a customer from the list", {}, {"customer", "c2", "Khalid"}, "customer|Khalid|c2|-|-|c2"},
        {"a customer on a supplier's form keeps the supplier", {.supplierId = "s1"}, {"customer", "c2", "Khalid"},
         "customer|Khalid|c2|s1|-|c2"},
        {"a customer on a bank's form keeps the bank", {.bankId = "b1"}, {"customer", "c2", "Khalid"}, "customer|Khalid|c2|-|b1|c2"},
        {"a supplier on a customer's form keeps the customer", {.customerId = "c1"}, {"supplier", "s1", "City Traders"},
         "supplier|City Traders|c1|s1|-|s1"},
        {"a bank on a customer's form keeps the customer", {.customerId = "c1"}, {"bank", "b1", "HBL"}, "bank|HBL|c1|-|b1|b1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EntryFormState s = EntryFormPrefill::open(row.params, kPartyLists, kOpenedAt);
        EntryPartyChoice::choose(s, row.params, row.picked);
        EXPECT_EQ(partyBox(s), row.party);
        EntryPartyChoice::clear(s, row.params);
        // Compares the whole state with a freshly opened one, so a field that choose sets and
        // clear forgets would fail here, not just the ids.
        EXPECT_EQ(s, EntryFormPrefill::open(row.params, kPartyLists, kOpenedAt)) << "clearing returns to the opener's ids";
    }

    // A later pick of a customer or supplier drops the earlier picks the opener does not hold.
    const EntryFormParams customerForm{.customerId = "c1"};
    EntryFormState s = EntryFormPrefill::open(customerForm, kPartyLists, kOpenedAt);
    EntryPartyChoice::choose(s, customerForm, {"bank", "b1", "HBL"});
    EntryPartyChoice::choose(s, customerForm, {"supplier", "s1", "City Traders"});
    // The bank b1 from the first pick is gone, while c1 stays because the opener holds it. Left in
    // place, b1 would still count as a chosen bank beside a supplier.
    EXPECT_EQ(partyBox(s), "supplier|City Traders|c1|s1|-|s1");

    const EntryFormParams bankForm{.bankId = "b1"};
    // Opened afresh, so nothing picked on the customer's form carries over.
    s = EntryFormPrefill::open(bankForm, kPartyLists, kOpenedAt);
    EntryPartyChoice::choose(s, bankForm, {"supplier", "s1", "City Traders"});
    EntryPartyChoice::choose(s, bankForm, {"customer", "c2", "Khalid"});
    // The mirror case: now b1 is the opener's and stays, and the supplier s1 picked before is
    // dropped.
    EXPECT_EQ(partyBox(s), "customer|Khalid|c2|-|b1|c2");
}

TEST(EntryFormPrefillTest, AttachmentNames)
{
    struct Row {
        const char* address;
        const char* name;
    };
    // The name is the last part of the path, after a slash or a backslash, with percent codes
    // decoded. What stands before the first underscore is cut off, and later underscores stay:
    // "9c1d_shop_front.png" gives "shop_front.png". An address that ends in a slash has no last
    // part and gives "Attachment"; data held in the address itself gives an empty name.
    const Row rows[] = {
        {"https://files.example.pk/storage/v1/object/public/attachments/b1/3f2a_bill%20march.pdf", "bill march.pdf"},
        {"https://files.example.pk/a/photo.jpg", "photo.jpg"},
        {"https://files.example.pk/", "Attachment"},
        {"/home/ali/Pictures/9c1d_shop_front.png", "shop_front.png"},
        {"C:\\Users\\ali\\bill.pdf", "bill.pdf"},
        {"data:image/png;base64,iVBORw0KGgo=", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(EntryFormPrefill::attachmentNameOf(QString::fromUtf8(row.address)), QString::fromUtf8(row.name));
    }
    TransactionModel t = editedLedgerEntry(nullptr);
    // The same naming rule, now reached through open: "77_receipt.png" has to show as
    // "receipt.png".
    t.attachmentUrl = "https://files.example.pk/a/77_receipt.png";
    const EntryFormState s = EntryFormPrefill::open(openedFromCustomer(t), kPartyLists, kOpenedAt);
    EXPECT_EQ(s.attachmentUrl, t.attachmentUrl);
    // The address the form opened with is kept apart from the current one. At opening both are the
    // entry's own, so a later difference means that the attachment was changed.
    EXPECT_EQ(s.initialAttachmentUrl, t.attachmentUrl);
    EXPECT_EQ(s.attachmentName, "receipt.png");
}

} // namespace
} // namespace tv
