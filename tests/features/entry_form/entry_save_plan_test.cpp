// What one SAVE of the entry form writes: the calls in order with their parties and signs, the
// stock each item line moves and the stored attachment it cleans up.
#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/services/entry_party_choice.h"
#include "features/entry_form/services/entry_save_plan.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The parties the form can resolve. Some cases store only an id, such as the cash entries with s1
// or c2, yet expect the party's name in the written text, so that name has to come from these
// lists. Changing a name here changes the expected lines below.
const EntryPartyLists kSaveLists{
    .customers = {{"c1", "Ali"}, {"c2", "Khalid"}},
    .suppliers = {{"s1", "City Traders"}},
    .banks = {{"b1", "HBL"}},
};
// A fixed opening moment keeps the results independent of the clock. It lies after the February
// dates of the stored entries, so an edit that took the opening time instead of the stored one
// would show up as a different date.
const QDateTime kSaveOpenedAt(QDate(2026, 3, 4), QTime(15, 45, 30));

// Unset and empty both print as "-", so the expected lines below cannot tell a missing field from
// a blank one.
QString orDash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// One line per call: the store, what it is, the parties and the sign-bearing fields.
QString describe(const EntrySavePlan::Call& call)
{
    // get_if returns null when the variant holds another kind of call, which lets the kinds be
    // tried in turn. The id is printed only as given or not, so its value is not pinned. Amounts
    // and dates are not printed at all, so a wrong one would pass here. The texts go through one
    // multi-argument arg call, which leaves a percent sign inside a note alone.
    if (const auto* c = std::get_if<TransactionNotifier::NewEntry>(&call))
        return QStringLiteral("ledger add %1/%2 %3 %4 id=%5 mirror=%6 notes=%7 desc=%8")
            .arg(orDash(c->customerId), orDash(c->supplierId), toStoredText(*c->subType), toStoredText(c->paymentMethod),
                 c->customId ? QStringLiteral("given") : QStringLiteral("-"), c->skipCashMirror ? "no" : "yes",
                 orDash(c->notes), orDash(c->description));
    // For edits the payment method is optional, and "-" means the edit carries none. The clear
    // flag tells dropping the stored attachment apart from leaving it as it is.
    if (const auto* c = std::get_if<TransactionNotifier::EntryEdit>(&call))
        return QStringLiteral("ledger edit %1 %2/%3 %4 %5 mirror=%6 clear=%7 notes=%8 desc=%9")
            .arg(c->id, orDash(c->customerId), orDash(c->supplierId), toStoredText(c->subType),
                 c->paymentMethod ? toStoredText(*c->paymentMethod) : "-", c->skipCashMirror ? "no" : "yes",
                 c->clearAttachment ? "yes" : "no", orDash(c->notes), orDash(c->description));
    if (const auto* c = std::get_if<CashEntryNotifier::NewCashEntry>(&call))
        return QStringLiteral("cash add %1 %2:%3 %4 desc=%5")
            .arg(toStoredText(c->direction), orDash(c->partyType), orDash(c->partyId), c->category, orDash(c->description));
    // The last kind is taken with get, which throws if the variant holds something else. A further
    // kind of call therefore needs its own branch above this line.
    const auto& c = std::get<CashEntryNotifier::CashEdit>(call);
    return QStringLiteral("cash edit %1 %2 %3:%4 clearParty=%5 mirror=%6 clear=%7 desc=%8")
        .arg(c.id, c.direction ? toStoredText(*c.direction) : "-", orDash(c.partyType), orDash(c.partyId),
             c.clearParty ? "yes" : "no", c.skipTxMirror ? "no" : "yes", c.clearAttachment ? "yes" : "no", orDash(c.description));
}

// Builds the ledger entry that the edit cases open. It has the item text, a method other than cash
// and an attachment filled in, so an edit that loses one of them gives a different line. The
// supplier is left unset.
TransactionModel storedLedgerEntry(TransactionSubType type, const char* customer, const char* notes)
{
    TransactionModel t;
    t.id = "t1";
    t.amount = Money::fromRupees(500);
    t.subType = type;
    // A null customer gives an entry without one, instead of a customer with an empty id.
    t.customerId = customer ? std::optional<QString>(customer) : std::nullopt;
    t.notes = QString::fromUtf8(notes);
    t.description = QStringLiteral("[{\"name\":\"Rice\"}]");
    t.paymentMethod = LedgerPaymentMethod::online;
    t.attachmentUrl = QStringLiteral("https://files.example/storage/v1/object/public/attachments/a1_bill.png");
    t.transactionDate = QDateTime(QDate(2026, 2, 1), QTime(9, 5));
    return t;
}

// Builds a cash-book entry without description or attachment. The party and category tags expected
// after an unchanged save are thus made from its fields and the party lists, not copied from a
// stored text.
CashEntryModel storedCashEntry(CashDirection direction, const char* partyType, const char* partyId, const char* category)
{
    CashEntryModel c;
    c.id = "e1";
    c.direction = direction;
    c.amount = Money::fromRupees(700);
    c.partyType = QString::fromUtf8(partyType);
    c.partyId = QString::fromUtf8(partyId);
    c.category = QString::fromUtf8(category);
    c.entryDate = QDateTime(QDate(2026, 2, 2), QTime(18, 30));
    return c;
}

// One row is a full pass through the form: open it with params, apply edit, then compare the
// planned calls with the expected lines, in order.
struct SaveCase {
    const char* name;
    EntryFormParams params;
    // May be empty, meaning saved as opened. Calling an empty std::function throws, so the loop
    // tests it first.
    std::function<void(EntryFormState&)> edit; // what the user changed on the form
    QStringList calls;
};

TEST(EntrySavePlanTest, EachFormWritesItsStoresWithTheirSigns)
{
    // Picked parties shared by several rows. The lambdas capture them by reference, which holds
    // because the rows are used up within this test.
    const LinkedPartyInfo khalid{"customer", "c2", "Khalid"};
    const LinkedPartyInfo hbl{"bank", "b1", "HBL"};
    // The sign depends on the screen as well as on the type: credit_entry is cash_out on the bank
    // screen but cash_in for a supplier paying through a bank. Where a bank and a party are both
    // involved, two calls are expected, cash first and then the ledger with mirror=no, since the
    // cash side is already written by the first. Each of the two names the other party in a tag,
    // for example [Party:bank:b1:HBL] in the ledger notes.
    const QList<SaveCase> cases = {
        {"customer ledger, shop got money, note and bill number",
         {.initialSubType = TransactionSubType::paymentReceived, .customerId = "c1", .customerName = "Ali"},
         [](EntryFormState& s) { s.note = "Rice"; s.billNo = "12"; },
         {"ledger add c1/- payment_received cash id=given mirror=yes notes=Rice (Bill No: 12) [Category:Sales] desc=-"}},
        {"bank account screen, money in, customer picked, empty note",
         {.initialSubType = TransactionSubType::paymentReceived, .bankId = "b1", .bankName = "HBL", .customerName = "HBL"},
         [&](EntryFormState& s) { EntryPartyChoice::choose(s, {.bankId = "b1"}, khalid); },
         {"cash add cash_in bank:b1 Sales desc=From Customer: Khalid (Payment Received) [Party:customer:c2:Khalid]",
          "ledger add c2/- payment_received bank id=given mirror=no notes=Payment Received via HBL [Party:bank:b1:HBL] "
          "[Category:Sales] desc=-"}},
        {"bank account screen, money out, nobody picked",
         {.initialSubType = TransactionSubType::creditEntry, .bankId = "b1", .bankName = "HBL"},
         [](EntryFormState& s) { s.note = "Rent"; },
         {"cash add cash_out bank:b1 Expense desc=Rent — HBL"}},
        {"supplier ledger through a bank, shop got",
         {.initialSubType = TransactionSubType::creditEntry, .supplierId = "s1", .customerName = "City Traders"},
         [&](EntryFormState& s) { EntryPartyChoice::choose(s, {.supplierId = "s1"}, hbl); },
         {"cash add cash_in bank:b1 Other desc=From Supplier: City Traders (Payment Received) [Party:supplier:s1:City Traders]",
          "ledger add -/s1 credit_entry bank id=given mirror=no notes=Payment Received via HBL [Party:bank:b1:HBL] "
          "[Category:Other] desc=-"}},
        {"supplier ledger through a bank, shop gave",
         {.initialSubType = TransactionSubType::debitEntry, .supplierId = "s1", .customerName = "City Traders"},
         [&](EntryFormState& s) { EntryPartyChoice::choose(s, {.supplierId = "s1"}, hbl); },
         {"cash add cash_out bank:b1 Other desc=From Supplier: City Traders (Payment Given) [Party:supplier:s1:City Traders]",
          "ledger add -/s1 debit_entry bank id=given mirror=no notes=Payment Given via HBL [Party:bank:b1:HBL] "
          "[Category:Other] desc=-"}},
        {"no party at all", {}, [](EntryFormState& s) { s.note = "Tea"; },
         {"cash add cash_out -:- Expense desc=Tea [Category:Expense]"}},
        {"a category with a hyphen never makes a bank movement",
         {.initialSubType = TransactionSubType::creditEntry, .customerId = "c1", .customerName = "Ali"},
         [](EntryFormState& s) { s.category = "Loan-Repayment"; },
         {"ledger add c1/- credit_entry cash id=given mirror=yes notes=[Category:Loan-Repayment] desc=-"}},
        {"edited ledger entry saved unchanged keeps its type, method and items",
         {.customerId = "c1", .customerName = "Ali",
          .editTransaction = storedLedgerEntry(TransactionSubType::creditEntry, "c1", "Rice [Category:Purchase]")},
         {},
         {"ledger edit t1 c1/- credit_entry online mirror=yes clear=no notes=Rice [Category:Purchase] desc=[{\"name\":\"Rice\"}]"}},
        {"edited cash-book entry of a supplier saved unchanged keeps party and direction",
         {.editCashEntry = storedCashEntry(CashDirection::cashOut, "supplier", "s1", "Purchase")},
         {},
         {"cash edit e1 cash_out supplier:s1 clearParty=no mirror=yes clear=no desc=[Party:supplier:s1:City Traders] [Category:Purchase]"}},
        {"edited cash-book entry of a customer, category with a hyphen, stays the customer's",
         {.editCashEntry = storedCashEntry(CashDirection::cashIn, "customer", "c2", "Loan-Repayment")},
         {},
         {"cash edit e1 cash_in customer:c2 clearParty=no mirror=yes clear=no desc=[Party:customer:c2:Khalid] [Category:Loan-Repayment]"}},
        {"edited entry whose attachment was removed",
         {.customerId = "c1", .customerName = "Ali",
          .editTransaction = storedLedgerEntry(TransactionSubType::creditEntry, "c1", "Rice [Category:Purchase]")},
         [](EntryFormState& s) { s.attachmentUrl.reset(); },
         {"ledger edit t1 c1/- credit_entry online mirror=yes clear=yes notes=Rice [Category:Purchase] desc=[{\"name\":\"Rice\"}]"}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefill runs before the edit, so a row changes what the user would see on the open form
        // rather than an empty state.
        EntryFormState s = EntryFormPrefill::open(c.params, kSaveLists, kSaveOpenedAt);
        if (c.edit)
            c.edit(s);
        // Only a ledger entry hands over its stored item text. New entries and cash-book edits
        // pass nothing.
        const std::optional<QString> stored = c.params.editTransaction ? c.params.editTransaction->description : std::nullopt;
        // The amount of 250 differs from the stored 500 and 700, but the described lines do not
        // show it, so this test says nothing about amounts.
        const EntrySavePlan plan = EntrySavePlan::make(s, c.params, kSaveLists, Money::fromRupees(250), "n1", stored);
        QStringList calls;
        for (const auto& call : plan.calls)
            calls << describe(call);
        // Joining the lines compares number, order and text of the calls in one go, and the
        // conversion to std::string lets a failure print them readably.
        EXPECT_EQ(calls.join('\n').toStdString(), c.calls.join('\n').toStdString());
        EXPECT_FALSE(plan.missingId);
    }
}

// One form state is taken through three stages in turn: attachment kept, replaced, removed. The
// order matters because each stage builds on the state left by the one before.
TEST(EntrySavePlanTest, AttachmentIsDeletedOnlyWhenTheSavedEntryDropsIt)
{
    const EntryFormParams params{.customerId = "c1", .customerName = "Ali",
                                 .editTransaction = storedLedgerEntry(TransactionSubType::creditEntry, "c1", "Rice")};
    EntryFormState s = EntryFormPrefill::open(params, kSaveLists, kSaveOpenedAt);
    // The form keeps the url it was opened with apart from the current one, and the plan compares
    // the two. The value is read without a check, so the prefill must have set it from the stored
    // entry.
    const QString stored = *s.initialAttachmentUrl;
    EXPECT_FALSE(EntrySavePlan::make(s, params, kSaveLists, Money::fromRupees(1), "n1").attachmentToDelete) << "unchanged";
    // A replacement makes the old file the one to delete, not the new one.
    s.attachmentUrl = QStringLiteral("https://files.example/storage/v1/object/public/attachments/a2_new.png");
    EXPECT_EQ(EntrySavePlan::make(s, params, kSaveLists, Money::fromRupees(1), "n1").attachmentToDelete, stored) << "replaced";
    s.attachmentUrl.reset();
    const EntrySavePlan removed = EntrySavePlan::make(s, params, kSaveLists, Money::fromRupees(1), "n1");
    EXPECT_EQ(removed.attachmentToDelete, stored);
    // The stored notes have no category tag, and dropping the attachment must not add one.
    EXPECT_EQ(removed.partyNotes.toStdString(), "Rice") << "removing the attachment keeps the notes as they were";
}

// Without an id there is no entry to address, so the plan reports missingId and stays empty
// throughout: no call, no stock move and no file to delete. Writing only part of it would leave
// the stock or the attachment out of step with the entry.
TEST(EntrySavePlanTest, AnEditWithoutIdWritesNothing)
{
    TransactionModel entry = storedLedgerEntry(TransactionSubType::creditEntry, "c1", "Rice");
    entry.id.clear();
    const EntryFormParams params{.customerId = "c1", .editTransaction = entry};
    const EntrySavePlan plan = EntrySavePlan::make(EntryFormPrefill::open(params, kSaveLists, kSaveOpenedAt), params, kSaveLists,
                                                   Money::fromRupees(1), "n1");
    EXPECT_TRUE(plan.missingId);
    EXPECT_TRUE(plan.calls.isEmpty());
    EXPECT_TRUE(plan.stockMoves.isEmpty());
    EXPECT_FALSE(plan.attachmentToDelete);
}

// The type alone does not settle which way goods move. A creditEntry sends stock out to a customer
// but brings it in from a supplier or when there is no party. With paymentGiven the goods come in
// for customer, supplier and no party alike.
TEST(EntrySavePlanTest, GoodsFollowTheParty)
{
    struct Row {
        const char* name;
        EntryFormParams params;
        // Set when the party is chosen on the open form instead of arriving in params. The
        // direction must come out the same either way.
        std::optional<LinkedPartyInfo> picked;
        StockDirection expected;
    };
    const QList<Row> rows = {
        {"given to a customer", {.initialSubType = TransactionSubType::creditEntry, .customerId = "c1"}, {}, StockDirection::stockOut},
        {"paid for by a customer", {.initialSubType = TransactionSubType::paymentReceived, .customerId = "c1"}, {}, StockDirection::stockOut},
        {"brought back by a customer", {.initialSubType = TransactionSubType::debitEntry, .customerId = "c1"}, {}, StockDirection::stockIn},
        {"refunded to a customer", {.initialSubType = TransactionSubType::paymentGiven, .customerId = "c1"}, {}, StockDirection::stockIn},
        {"given to a picked customer", {.initialSubType = TransactionSubType::creditEntry},
         LinkedPartyInfo{"customer", "c2", "Khalid"}, StockDirection::stockOut},
        {"received from a supplier", {.initialSubType = TransactionSubType::creditEntry, .supplierId = "s1"}, {}, StockDirection::stockIn},
        {"given back to a supplier", {.initialSubType = TransactionSubType::debitEntry, .supplierId = "s1"}, {}, StockDirection::stockOut},
        {"paid to a supplier", {.initialSubType = TransactionSubType::paymentGiven, .supplierId = "s1"}, {}, StockDirection::stockIn},
        {"received from a picked supplier", {.initialSubType = TransactionSubType::creditEntry},
         LinkedPartyInfo{"supplier", "s1", "City Traders"}, StockDirection::stockIn},
        {"sold for cash (Cash In, no party)", {.initialSubType = TransactionSubType::paymentReceived}, {}, StockDirection::stockOut},
        {"bought for cash (Cash Out, no party)", {.initialSubType = TransactionSubType::creditEntry}, {}, StockDirection::stockIn},
        {"bought for cash, paid out", {.initialSubType = TransactionSubType::paymentGiven}, {}, StockDirection::stockIn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EntryFormState s = EntryFormPrefill::open(row.params, kSaveLists, kSaveOpenedAt);
        // params still holds no party in these rows, so the plan has to read the picked one from
        // the form state.
        if (row.picked)
            EntryPartyChoice::choose(s, row.params, *row.picked);
        // Two lines, of which only the first has a product id. The second counts towards the bill
        // but has no stock to move, so one movement of 2 is expected.
        s.items = {TransactionItem{.productId = "p1", .name = "Rice", .quantity = 2, .rate = Money::fromRupees(150)},
                   TransactionItem{.name = "Bag", .quantity = 1, .rate = Money::fromRupees(10)}};
        const EntrySavePlan plan = EntrySavePlan::make(s, row.params, kSaveLists, s.itemsTotal(), "n1");
        // ASSERT rather than EXPECT, because the lines below index the first movement and would
        // read past the end of an empty list.
        ASSERT_EQ(plan.stockMoves.size(), 1) << "a line without product books nothing";
        EXPECT_EQ(plan.stockMoves[0].direction, row.expected);
        EXPECT_EQ(plan.stockMoves[0].productId, "p1");
        EXPECT_EQ(plan.stockMoves[0].quantity, 2);
        EXPECT_EQ(plan.stockMoves[0].referenceType, StockReference::transaction);
        ASSERT_FALSE(plan.calls.isEmpty());
    }
}

// An edit saved as opened rewrites nothing the user did not touch: the moment to the second,
// the category, the item lines; the stock moves only by what changed in the lines.
TEST(EntrySavePlanTest, AnEditKeepsWhatTheUserDidNotTouch)
{
    // Two lines with a product and one without. The bag appears in no expected movement, not even
    // when all lines are removed.
    const TransactionItem rice{.productId = "p1", .name = "Rice", .quantity = 2, .rate = Money::fromRupees(150)};
    const TransactionItem oil{.productId = "p2", .name = "Oil", .quantity = 1, .rate = Money::fromRupees(500)};
    const TransactionItem bag{.name = "Bag", .quantity = 1, .rate = Money::fromRupees(10)};
    TransactionModel gave = storedLedgerEntry(TransactionSubType::creditEntry, "c1", "Tea [Category:Expense]");
    gave.paymentMethod = LedgerPaymentMethod::cash;
    // The seconds are not zero on purpose: a time cut to the minute would become 19:11:00 and fail
    // the date check.
    gave.transactionDate = QDateTime(QDate(2026, 2, 1), QTime(19, 11, 42));
    // The stored text is made by the same function that the expectations use, so both sides have
    // one format.
    gave.description = TransactionItem::itemsText({rice, oil, bag});
    const EntryFormParams params{.customerId = "c1", .customerName = "Ali", .editTransaction = gave};
    struct Row {
        const char* what;
        std::function<void(EntryFormState&)> edit;
        // A null pointer means the text is worked out from the edited lines at check time, while
        // "" means the text must be empty.
        const char* description; // "stored" for the stored lines unchanged
        QStringList moves;       // product:direction:quantity
        QDateTime date;
        // The products the edit only gives back: one deleted since may be left out of the goods.
        QSet<QString> givenBackOnly{};
    };
    const QDateTime stored = gave.transactionDate;
    // Movements are the difference between old and new quantities per product. Lowering rice from
    // 2 to 0.5 gives back 1.5, and adding a second rice line of 2 sends out 2 more, not 4. In the
    // last row the day stays and only the time changes, from 19:11:42 to 08:00.
    const Row rows[] = {
        {"nothing touched", {}, "stored", {}, stored},
        {"a line removed", [](EntryFormState& s) { s.items.removeAt(1); }, nullptr, {"p2:in:1"}, stored, {"p2"}},
        {"a line added", [&](EntryFormState& s) { s.items.append(rice); }, nullptr, {"p1:out:2"}, stored},
        {"a quantity lowered", [&](EntryFormState& s) { s.items[0].quantity = 0.5; }, nullptr, {"p1:in:1.5"}, stored},
        {"every line removed", [](EntryFormState& s) { s.items.clear(); }, "", {"p1:in:2", "p2:in:1"}, stored, {"p1", "p2"}},
        {"the time changed", [](EntryFormState& s) { s.selectedTime = QTime(8, 0); }, "stored", {},
         QDateTime(QDate(2026, 2, 1), QTime(8, 0))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EntryFormState s = EntryFormPrefill::open(params, kSaveLists, kSaveOpenedAt);
        if (row.edit)
            row.edit(s);
        // The stored item text is passed along so the plan can tell which quantities were booked
        // before.
        const EntrySavePlan plan = EntrySavePlan::make(s, params, kSaveLists, s.currentAmount(), "n1", gave.description);
        ASSERT_EQ(plan.calls.size(), 1);
        const auto* edit = std::get_if<TransactionNotifier::EntryEdit>(&plan.calls[0]);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->date, row.date);
        // The notes, type and customer are checked in every row, since no edit here touches them.
        EXPECT_EQ(edit->notes, "Tea [Category:Expense]");
        EXPECT_EQ(edit->subType, TransactionSubType::creditEntry);
        EXPECT_EQ(edit->customerId, "c1");
        // The null test has to come first, because the later branches read the pointer as text.
        const QString description = row.description && QLatin1String(row.description) == QLatin1String("stored")
                                        ? *gave.description
                                        : row.description ? QString::fromUtf8(row.description) : TransactionItem::itemsText(s.items);
        EXPECT_EQ(edit->description, description);
        QStringList moves;
        for (const StockMovementRequest& m : plan.stockMoves) {
            EXPECT_EQ(m.referenceId, "t1") << "booked against the edited entry";
            // Gives compact text such as p1:in:1.5. A whole quantity prints without decimals, so 2
            // appears as "2".
            moves << m.productId + (m.direction == StockDirection::stockIn ? ":in:" : ":out:") + QString::number(m.quantity);
        }
        EXPECT_EQ(moves, row.moves);
        // With rice lowered to 0.5 the product is still on a line, so the set stays empty although
        // stock comes back. Once the oil line is gone, p2 is in it.
        EXPECT_EQ(plan.givenBackOnly, row.givenBackOnly) << "a product still on a line must be there to move";
    }

    // An entry that carried no category gets none by being saved as it was.
    gave.notes = "Tea";
    // Built anew because the earlier params holds its own copy of the entry, with the tagged
    // notes.
    const EntryFormParams untagged{.customerId = "c1", .customerName = "Ali", .editTransaction = gave};
    EntryFormState s = EntryFormPrefill::open(untagged, kSaveLists, kSaveOpenedAt);
    EXPECT_EQ(EntrySavePlan::make(s, untagged, kSaveLists, s.currentAmount(), "n1", gave.description).partyNotes, "Tea");
    // Choosing a category is what separates the two checks: the same entry is saved first without
    // a tag and then with one.
    s.category = "Purchase";
    EXPECT_EQ(EntrySavePlan::make(s, untagged, kSaveLists, s.currentAmount(), "n1", gave.description).partyNotes,
              "Tea [Category:Purchase]") << "a category the user chose is written";
}

// Both inputs are trimmed before joining. The bill number stands in brackets after a note, stands
// alone without brackets when the note is empty, and leaves no trace when it is empty itself.
TEST(EntrySavePlanTest, UserNotesCarryTheBillNumber)
{
    EXPECT_EQ(EntrySavePlan::userNotesOf("  Rent ", " 77 "), "Rent (Bill No: 77)");
    EXPECT_EQ(EntrySavePlan::userNotesOf("", "77"), "Bill No: 77");
    EXPECT_EQ(EntrySavePlan::userNotesOf("Rent", ""), "Rent");
}

} // namespace
} // namespace tv
