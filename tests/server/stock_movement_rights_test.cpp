// A stock movement moves its product's stock on whichever counter books it: the right to add
// the movement is the right to move the stock, whatever that counter may do to product rows.
#include "device_credential_fixture.h"

namespace tv::test {
namespace {

class StockMovementRightsTest : public DeviceCredentialFixture {
protected:
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    // A product of the owner's business with 10 in stock; its id.
    QString product(const Owner& o)
    {
        const QString id = newId();
        const auto made = call("POST", "/rest/v1/products",
                               QJsonObject{{"id", id}, {"business_id", o.businessId}, {"name", "Milk Pak 1L"}, {"stock_quantity", 10}}, o.accessToken);
        EXPECT_EQ(made.status, 201) << made.body.toStdString();
        return id;
    }
    static QJsonObject sale(const QString& businessId, const QString& productId, double quantity)
    {
        return {{"id", newId()}, {"business_id", businessId}, {"product_id", productId}, {"direction", "stock_out"}, {"quantity", quantity},
                {"reason", "sale"}, {"reference_type", "invoice"}};
    }
    QString stockOf(const QString& productId) const { return harness->sql("SELECT stock_quantity FROM products WHERE id = '" + productId + "'"); }
};

TEST_F(StockMovementRightsTest, AMovementACounterMayAddMovesItsProduct)
{
    struct Case {
        const char* name;
        QString role;
        int level;
        bool adds;
    };
    const Case cases[] = {
        {"view only", "viewer", 1, false},
        {"view and add", "staff", 2, true},
        {"editor", "editor", 3, true},
        {"manager", "manager", 4, true},
        {"cashier", "cashier", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = pairedDevice(c.role, c.level);
        const QString milk = product(owner);
        const auto booked = call("POST", "/rest/v1/stock_movements", sale(owner.businessId, milk, 3), token);
        EXPECT_EQ(booked.status, c.adds ? 201 : 403) << booked.body.toStdString();
        EXPECT_EQ(stockOf(milk), c.adds ? "7" : "10");
    }
}

TEST_F(StockMovementRightsTest, AMovementMovesOnlyTheProductOfItsOwnBusiness)
{
    const QString token = pairedDevice("staff", 2);
    const Owner other = newOwner("Khalid");
    const QString theirs = product(other);
    // Alone it names a product of another business: it is stored, and moves nothing there.
    EXPECT_EQ(call("POST", "/rest/v1/stock_movements", sale(owner.businessId, theirs, 3), token).status, 201);
    EXPECT_EQ(stockOf(theirs), "10");
    EXPECT_EQ(call("POST", "/rest/v1/stock_movements", sale(other.businessId, theirs, 3), token).status, 403);
    EXPECT_EQ(stockOf(theirs), "10");

    // The manager's delete of a movement takes its change back.
    const QString manager = pairedDevice("manager", 4);
    const QString milk = product(owner);
    const QJsonObject booked = sale(owner.businessId, milk, 4);
    ASSERT_EQ(call("POST", "/rest/v1/stock_movements", booked, token).status, 201);
    ASSERT_EQ(stockOf(milk), "6");
    const auto removed = call("DELETE", "/rest/v1/stock_movements?id=eq." + booked.value("id").toString(), {}, manager,
                              {{"Prefer", "return=representation"}});
    EXPECT_EQ(removed.json().array().size(), 1) << removed.body.toStdString();
    EXPECT_EQ(stockOf(milk), "10");
}

} // namespace
} // namespace tv::test
