// Ids a counter derives from its business, and the ids kept of deleted rows: another shop that
// knows a business id can neither take that business's settings rows nor, by deleting rows of
// its own, make the backend refuse that business's inserts.
#include "features/tax_authority/models/fbr_settings_model.h"
#include "server_fixture.h"

#include <functional>

namespace tv::test {
namespace {

// Checks which ids a shop may store rows under, by sending REST calls as different owners and
// comparing the status codes: 201 for a stored row, 403 for a settings id that belongs to another
// business, 410 for an id already deleted. The fixture's helpers reduce each call to a number, and
// the tests string them together per table; their order matters, since a 410 needs an earlier
// delete. The headers here make a POST merge into a row that has the same id, and return the
// stored row.
const QList<QPair<QByteArray, QByteArray>> kUpsert{{"Prefer", "resolution=merge-duplicates,return=representation"}};

// Two owners, each with a business and an access token, so that what one stores or deletes can be
// tried against the other.
class DerivedIdsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (!harness)
            return;
        ali = newOwner("Ali");
        khalid = newOwner("Khalid");
    }
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    // Gives 201 for a new row and for a merge into an existing one alike, so the status does not
    // tell them apart.
    int upsert(const QString& table, const QJsonObject& row, const QString& token) const
    {
        return call("POST", "/rest/v1/" + table + "?on_conflict=id", QJsonArray{row}, token, kUpsert).status;
    }
    // Sends no merge preference, so unlike upsert it can only add a row.
    int insert(const QString& table, const QJsonObject& row, const QString& token) const
    {
        return call("POST", "/rest/v1/" + table, row, token).status;
    }
    // Gives the number of deleted rows, or the negated status on any answer but 200: one row gives
    // 1, no match 0, a refusal with 403 gives -403. The count comes from the returned rows, so the
    // return=representation header is needed.
    int remove(const QString& table, const QString& id, const QString& token) const
    {
        const auto gone = call("DELETE", "/rest/v1/" + table + "?id=eq." + id, {}, token, {{"Prefer", "return=representation"}});
        return gone.status == 200 ? int(gone.json().array().size()) : -gone.status;
    }
    QJsonObject bill(const Owner& o, const QString& id) const
    {
        return {{"id", id}, {"business_id", o.businessId}, {"invoice_number", "INV-" + id.left(8)}, {"total_amount", 560}, {"status", "paid"}};
    }
    // A line has no business id of its own; only its bill ties it to a business. The amounts agree
    // with the bill's total: 2 × 280 = 560.
    static QJsonObject line(const QString& id, const QString& billId)
    {
        return {{"id", id}, {"invoice_id", billId}, {"product_name", "Milk Pak 1L"}, {"quantity", 2}, {"unit_price", 280}, {"total_price", 560}};
    }

    Owner ali, khalid;
};

// The server's derivation of the tax profile id is the counters' own, byte for byte.
TEST_F(DerivedIdsTest, TheTaxProfileIdIsTheOneTheCountersDerive)
{
    // The Urdu name would give different ids if the SQL and C++ sides encoded the text
    // differently. The values go into the SQL unescaped, so none may contain a single quote.
    for (const QString& business : {newId(), QString(), QStringLiteral("shop-1"), QStringLiteral("دکان نمبر ۱")}) {
        SCOPED_TRACE(business.toStdString());
        EXPECT_EQ(harness->sql("SELECT public.tv_fbr_settings_id('" + business + "')"), FbrSettingsModel::defaultForBusiness(business).id);
    }
}

TEST_F(DerivedIdsTest, ASettingsIdDerivedFromABusinessBelongsToItAlone)
{
    struct Case {
        const char* table;
        // Gives the settings id that belongs to a business: the business id itself for two of the
        // tables, the application model's derived id for the tax profile.
        std::function<QString(const QString& business)> idOf;
    };
    const Case cases[] = {
        {"pos_settings", [](const QString& b) { return b; }},
        {"barcode_settings", [](const QString& b) { return b; }},
        {"fbr_settings", [](const QString& b) { return FbrSettingsModel::defaultForBusiness(b).id; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString alis = c.idOf(ali.businessId);
        // Khalid tries before Ali has saved anything, so the refusal comes from the id's link to
        // Ali's business and not from a clash with an existing row.
        EXPECT_EQ(upsert(c.table, {{"id", alis}, {"business_id", khalid.businessId}}, khalid.accessToken), 403) << "Khalid cannot take Ali's id";
        EXPECT_EQ(upsert(c.table, {{"id", alis}, {"business_id", ali.businessId}}, ali.accessToken), 201) << "Ali's own save";
        EXPECT_EQ(upsert(c.table, {{"id", alis}, {"business_id", ali.businessId}}, ali.accessToken), 201) << "and the next one";

        const QString khalids = c.idOf(khalid.businessId);
        ASSERT_EQ(upsert(c.table, {{"id", khalids}, {"business_id", khalid.businessId}}, khalid.accessToken), 201);
        // The target is derived from Ali's business id with an "x" added, which no row in this
        // test uses, so a duplicate key cannot be the cause of the refusal.
        const auto moved = call("PATCH", "/rest/v1/" + QString(c.table) + "?id=eq." + khalids, QJsonObject{{"id", c.idOf(ali.businessId + "x")}},
                                khalid.accessToken, {{"Prefer", "return=representation"}});
        EXPECT_EQ(moved.status, 403) << "a row is not renamed to an id that is not its business's: " << moved.body.toStdString();
        // The count of 1 also shows that the refused rename left the row under its old id.
        EXPECT_EQ(remove(c.table, khalids, khalid.accessToken), 1);
        EXPECT_EQ(upsert(c.table, {{"id", alis}, {"business_id", ali.businessId}}, ali.accessToken), 201) << "Khalid's delete refuses nothing of Ali's";
    }
    // A profile stored without an id is read with "fbr_" and its business id, and saved so.
    const Owner third = newOwner("Bilal");
    // So fbr_settings accepts two ids for a business: the derived one and this prefixed one.
    EXPECT_EQ(upsert("fbr_settings", {{"id", "fbr_" + third.businessId}, {"business_id", third.businessId}}, third.accessToken), 201);
}

TEST_F(DerivedIdsTest, ADeletedIdIsRefusedOnlyInTheBusinessItWasDeletedIn)
{
    struct Case {
        const char* name;
        const char* table;
        // Stores a row under the id in the owner's business; answers the insert's status.
        std::function<int(const Owner& o, const QString& id)> store;
        // Deletes the row of the id in the owner's business (and whatever goes with it).
        std::function<void(const Owner& o, const QString& id)> drop;
    };
    // Maps business id plus line id to the bill made for that line, so that a second store uses
    // the same bill and a drop can find it.
    QHash<QString, QString> billOf;
    auto lineIn = [&](const Owner& o, const QString& id) {
        // operator[] adds an empty entry for a new key, and assigning through the reference fills
        // it in; a later call with the same pair skips making the bill.
        QString& billId = billOf[o.businessId + id];
        if (billId.isEmpty()) {
            billId = newId();
            EXPECT_EQ(insert("invoices", bill(o, billId), o.accessToken), 201);
        }
        return insert("invoice_items", line(id, billId), o.accessToken);
    };
    const Case cases[] = {
        {"a customer", "customers",
         [&](const Owner& o, const QString& id) {
             return insert("customers", {{"id", id}, {"business_id", o.businessId}, {"name", "Khalid"}, {"phone_number", "03001112223"}}, o.accessToken);
         },
         [&](const Owner& o, const QString& id) { EXPECT_EQ(remove("customers", id, o.accessToken), 1); }},
        {"a bill line removed from its bill", "invoice_items", lineIn,
         [&](const Owner& o, const QString& id) { EXPECT_EQ(remove("invoice_items", id, o.accessToken), 1); }},
        {"a bill line deleted with its bill", "invoice_items", lineIn,
         [&](const Owner& o, const QString& id) { EXPECT_EQ(remove("invoices", billOf.value(o.businessId + id), o.accessToken), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = newId();
        ASSERT_EQ(c.store(khalid, id), 201);
        c.drop(khalid, id);
        // IS DISTINCT FROM also counts entries whose business is NULL, which a plain <> would pass
        // over.
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM tv_deleted_rows WHERE table_name = '%1' AND id = '%2' "
                                              "AND business_id IS DISTINCT FROM '%3'")
                                   .arg(c.table, id, khalid.businessId)),
                  "0")
            << "a kept id names only the business it was deleted in";
        // In the last case the bill is gone as well, yet the answer must still be 410 for the
        // deleted line and not an error about the missing bill.
        EXPECT_EQ(c.store(khalid, id), 410) << "Khalid's stale copy stays deleted";
        EXPECT_EQ(c.store(ali, id), 201) << "Ali's insert of the same id is Ali's";
    }
}

// An id kept before kept ids named their business stays refused in every business, as it was.
TEST_F(DerivedIdsTest, IdsKeptBeforeTheyNamedABusinessStayRefused)
{
    const QString id = newId();
    // Written straight to the table with no business named. Ali never had this row, so only this
    // entry can cause the refusal.
    harness->sql("INSERT INTO tv_deleted_rows (table_name, id) VALUES ('customers', '" + id + "')");
    EXPECT_EQ(insert("customers", {{"id", id}, {"business_id", ali.businessId}, {"name", "Khalid"}, {"phone_number", "03001112223"}}, ali.accessToken),
              410);
}

} // namespace
} // namespace tv::test
