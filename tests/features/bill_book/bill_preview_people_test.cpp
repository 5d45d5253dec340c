// Who a previewed bill names: the party from the route, its record or map, or the customer list;
// the cashier from the route, the saved bill, the stored bill, or the counter's roster, shift and
// device, a generic label never counting as a name.
#include "features/bill_book/services/bill_preview_people.h"

#include "features/suppliers/models/supplier_model.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A blank name or phone may be passed on purpose, to make a customer who is found but has nothing
// to print.
CustomerModel customer(const char* id, const char* name, const char* phone)
{
    CustomerModel c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(name);
    c.phoneNumber = QString::fromLatin1(phone);
    return c;
}

// Each case starts from a default input and setUp fills in just what the case is about;
// std::function lets it capture the records built in the test.
struct PartyCase {
    const char* name;
    std::function<void(BillPreviewInput&)> setUp;
    const char* shownName;
    const char* shownPhone;
};

TEST(BillPreviewPeopleTest, ThePartyPrintedOnTheBill)
{
    // c-2 exists but has a blank name, which has to end the same way as an id that is not in the
    // list at all.
    const QList<CustomerModel> loaded{customer("c-1", "Ali", "03001112223"), customer("c-2", "", "")};
    SupplierModel metro;
    metro.id = QStringLiteral("s-1");
    metro.name = QStringLiteral("Metro Wholesale");
    metro.phoneNumber = QStringLiteral("0423555111");
    // Name and phone are looked up separately, so one may be found without the other: the map
    // holding only a phoneNumber prints the walk-in name beside "0345". The lambdas that capture
    // by reference use records which live until the end of the test.
    const PartyCase cases[] = {
        {"nothing given: the walk-in customer", [](BillPreviewInput&) {}, "Walk-in / Cash Customer", ""},
        {"the route's name and phone first",
         [](BillPreviewInput& in) {
             in.partyName = "Bilal";
             in.partyPhone = "0300";
             // This id would find Ali and his number in the loaded list, so the expected Bilal
             // shows that the route's own values come first.
             in.customerId = "c-1";
         },
         "Bilal", "0300"},
        {"a blank route name gives way to the party record",
         [&](BillPreviewInput& in) {
             // Spaces alone do not count as a name; without trimming, the bill would print an
             // empty party.
             in.partyName = "  ";
             in.party = QVariant::fromValue(customer("c-9", "Khalid", "0311"));
         },
         "Khalid", "0311"},
        {"a supplier party prints its own name and number", [&](BillPreviewInput& in) { in.party = QVariant::fromValue(metro); },
         "Metro Wholesale", "0423555111"},
        {"a map without a name is the walk-in customer", [](BillPreviewInput& in) { in.party = QVariantMap{{"phoneNumber", "0345"}}; },
         "Walk-in / Cash Customer", "0345"},
        {"a map's phone wins over its phoneNumber",
         [](BillPreviewInput& in) { in.party = QVariantMap{{"name", "Zara"}, {"phone", "0321"}, {"phoneNumber", "0345"}}; }, "Zara", "0321"},
        {"the customer id finds the loaded customer", [](BillPreviewInput& in) { in.customerId = "c-1"; }, "Ali", "03001112223"},
        {"a loaded customer without a name is no name", [](BillPreviewInput& in) { in.customerId = "c-2"; }, "Walk-in / Cash Customer", ""},
        {"an unknown customer id", [](BillPreviewInput& in) { in.customerId = "c-404"; }, "Walk-in / Cash Customer", ""},
    };
    for (const PartyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so nothing set by an earlier one can leak into the next lookup.
        BillPreviewInput in;
        c.setUp(in);
        EXPECT_EQ(billPartyDisplayName(in, loaded), c.shownName);
        EXPECT_EQ(billPartyPhone(in, loaded), c.shownPhone);
    }
}

// The two optionals separate a bill with no cashier recorded, nullopt, from one whose recorded
// text is generic or padded.
InvoiceModel storedBill(const char* id, const char* number, std::optional<QString> cashier, std::optional<QString> slot)
{
    InvoiceModel b;
    b.id = QString::fromLatin1(id);
    b.invoiceNumber = QString::fromLatin1(number);
    b.cashierName = std::move(cashier);
    b.cashierSlot = std::move(slot);
    return b;
}

// nullopt in the expected fields means that nothing is to be printed, which is not equal to an
// empty string.
struct CashierCase {
    const char* name;
    std::function<void(BillPreviewInput&, BillPreviewState&, BillCashierSources&)> setUp;
    std::optional<QString> cashier, slot;
};

TEST(BillPreviewPeopleTest, TheCashierPrintedOnTheBill)
{
    CashierAllocationModel roster;
    roster.cashierName = QStringLiteral("Bilal");
    roster.slotName = QStringLiteral("Morning Shift");
    roster.startTime = QStringLiteral("08:00");
    roster.endTime = QStringLiteral("16:00");
    // Taken from the model and not written out, so the expected slot follows whatever form
    // slotDisplay gives the name and times.
    const QString rosterSlot = roster.slotDisplay();
    // An empty slot would make the roster cases unable to tell a roster slot from a missing one.
    ASSERT_FALSE(rosterSlot.isEmpty());
    const auto stored = [](BillPreviewInput& in, const char* id) {
        in.isExistingInvoice = true;
        in.invoiceId = QString::fromLatin1(id);
    };
    // For a new bill the sources give way in turn: the route or the saved cashier, then the
    // roster, the open shift and the device. A stored bill takes its cashier from its own record
    // or prints none, even when a roster and an open shift are at hand. Name and slot may come
    // from different places: when the shift names Sana, the slot is still the roster's.
    const CashierCase cases[] = {
        {"a new bill without anyone: no cashier", [](auto&, auto&, auto&) {}, std::nullopt, std::nullopt},
        {"the route's name, trimmed, with its slot",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             in.cashierName = "  Asad ";
             in.cashierSlot = " Evening ";
             s.activeAllocation = roster;
         },
         "Asad", "Evening"},
        {"the word owner in any case is no name: the roster speaks",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             // Mixed case and padding together, so the generic word is recognised only after
             // trimming and without regard to case.
             in.cashierName = "  oWnEr ";
             s.activeAllocation = roster;
         },
         "Bilal", rosterSlot},
        {"a saved bill keeps the cashier it was saved with",
         [&](auto&, BillPreviewState& st, BillCashierSources& s) {
             // The roster set below names Bilal, yet the cashier of the moment of saving stays on
             // the bill.
             st.savedCashierName = "Asad";
             st.savedCashierSlot = "Night";
             s.activeAllocation = roster;
         },
         "Asad", "Night"},
        {"a generic roster name gives way to the open shift's cashier",
         [&](auto&, auto&, BillCashierSources& s) {
             // A copy is changed, because the later cases still need the roster with its real
             // name.
             CashierAllocationModel generic = roster;
             generic.cashierName = "POS Cashier";
             s.activeAllocation = generic;
             s.openShiftCashier = "Sana";
         },
         "Sana", rosterSlot},
        {"a cashier device with a generic name is the Cashier, in its cached slot",
         [](auto&, auto&, BillCashierSources& s) {
             // This flag is what lets the device speak at all: its generic name is then replaced
             // by "Cashier" and the cached slot is trimmed.
             s.isCashierDevice = true;
             s.deviceDisplayName = "Follower Device";
             s.cachedCashierSlot = " Morning ";
         },
         "Cashier", "Morning"},
        {"a device that is no cashier's names nobody",
         [](auto&, auto&, BillCashierSources& s) {
             // The flag stays at its default here, so the name goes unused, and the cached slot is
             // dropped along with it.
             s.deviceDisplayName = "Counter PC";
             s.cachedCashierSlot = "Morning";
         },
         std::nullopt, std::nullopt},
        {"a stored bill prints its own cashier, found by id",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             stored(in, "i-2");
             // The number points at i-1 and the id at i-2. Expecting Hamza shows that the id
             // decides when both are given.
             in.billNo = "INV-1";
             s.bills = {storedBill("i-1", "INV-1", "Wrong", "x"), storedBill("i-2", "INV-2", "Hamza", " Evening ")};
             s.activeAllocation = roster;
         },
         "Hamza", "Evening"},
        {"a stored bill without an id is found by its number",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             // Set directly and not through the helper, which would also give an id.
             in.isExistingInvoice = true;
             in.billNo = "INV-2";
             s.bills = {storedBill("i-2", "INV-2", "Hamza", std::nullopt)};
             s.activeAllocation = roster;
         },
         "Hamza", std::nullopt},
        {"a stored bill with a generic cashier prints none, never today's roster",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             stored(in, "i-1");
             // Once the name is refused as generic its slot goes too, so "Morning" is not printed
             // alone.
             s.bills = {storedBill("i-1", "INV-1", " Owner ", "Morning")};
             s.activeAllocation = roster;
             s.openShiftCashier = "Sana";
         },
         std::nullopt, std::nullopt},
        {"a stored bill not loaded prints no cashier",
         [&](BillPreviewInput& in, auto&, BillCashierSources& s) {
             // No bill in the list has this id, and the lookup does not fall back to the roster.
             stored(in, "i-9");
             s.activeAllocation = roster;
         },
         std::nullopt, std::nullopt},
    };
    for (const CashierCase& c : cases) {
        SCOPED_TRACE(c.name);
        BillPreviewInput in;
        BillPreviewState state;
        BillCashierSources sources;
        // Has to run before the lookup, as it fills all three objects the cashier is resolved
        // from.
        c.setUp(in, state, sources);
        const BillCashier who = resolveBillCashier(in, state, sources);
        EXPECT_EQ(who.name, c.cashier);
        EXPECT_EQ(who.slot, c.slot);
    }
}

} // namespace
} // namespace tv
