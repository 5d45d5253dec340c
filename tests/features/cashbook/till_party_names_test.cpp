// The names the till's rows are named by, read for those rows only: each row names the same party
// as it does with the customers' and suppliers' whole lists, as their stores list them.
#include "features/cashbook/data/till_party_names.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/text_values.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tv {

void PrintTo(const LinkedPartyInfo& p, std::ostream* out)
{
    *out << p.type.toStdString() << " " << p.id.value_or("-").toStdString() << " " << p.name.toStdString();
}

namespace {

class TillPartyNamesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    void party(const char* table, const char* id, const QString& name, bool deleted = false)
    {
        db().run(QByteArray("INSERT INTO ") + table + " (id, business_id, name, phone_number, _sync_status) VALUES (?, ?, ?, '0300', ?)",
                 {id, business, name, deleted ? QVariant(QStringLiteral("pending_delete")) : QVariant()});
    }
    static CashEntryModel row(const char* description, const char* partyType = nullptr, const char* partyId = nullptr)
    {
        CashEntryModel e;
        e.id = newUuid();
        e.direction = CashDirection::cashIn;
        e.category = QStringLiteral("Sales");
        e.description = QString::fromUtf8(description);
        if (partyType)
            e.partyType = QString::fromLatin1(partyType);
        if (partyId)
            e.partyId = QString::fromLatin1(partyId);
        return e;
    }
    QString business;
};

TEST_F(TillPartyNamesTest, EachRowNamesThePartyItsWholeListWouldName)
{
    // Names that differ in letter case only, in an order unlike the one the list shows them in;
    // a deleted party of the same name; names outside ASCII.
    party("customers", "c-lower", "ali");
    party("customers", "c-first", "Ali");
    party("customers", "c-second", "Ali");
    party("customers", "c-gone", "ALI", true);
    party("customers", "c-accent", "\u00c9lise");
    party("customers", "c-urdu", "\u0627\u062d\u0645\u062f");
    party("customers", "c-other", "Khalid");
    party("suppliers", "s-mart", "Green Mart");
    party("suppliers", "s-ali", "Ali");

    const QList<CashEntryModel> rows{
        row("Paid", "customer", "c-second"),
        row("Goods", "supplier", "s-mart"),
        row("Gone", "customer", "c-gone"),
        row("Cash From Customer: ALI"),
        row("From Supplier: ali"),
        row("From Ali (Payment)"),
        row("From \u00e9lise (Cash)"),
        row("From Customer: \u0627\u062d\u0645\u062f"),
        row("From Nobody (Payment)"),
        row("Rent [Party:customer:c-other:Khalid]"),
        row("Tea for the staff"),
    };
    const till_party_names::Read read = till_party_names::forEntries(db(), business, rows);

    test::run(customersProvider().loadCustomers());
    test::run(suppliersProvider().loadSuppliers());
    const PartyNameMaps whole = partyNameMapsProvider(context().scope());
    ASSERT_EQ(whole.customers.size(), 6);
    for (const CashEntryModel& e : rows) {
        SCOPED_TRACE(e.description->toStdString());
        const CashEntryLink link{e.description, e.partyType, e.partyId, e.category};
        EXPECT_EQ(LinkedPartyResolver::forCashEntry(link, read.customers, read.suppliers, {}),
                  LinkedPartyResolver::forCashEntry(link, whole.customers, whole.suppliers, {}));
    }
    // Only what the rows name is read.
    QStringList ids;
    for (const auto& [id, name] : read.customers + read.suppliers)
        ids << id;
    EXPECT_FALSE(ids.contains("c-other")) << "a tagged row needs no list";
    EXPECT_FALSE(ids.contains("c-lower")) << "only the first party of a name";
    EXPECT_LE(ids.size(), 7);
    EXPECT_TRUE(till_party_names::forEntries(db(), business, {row("Tea for the staff")}) == till_party_names::Read{});
}

} // namespace
} // namespace tv
