// Embedding names a related table by its own name: a business's rows from "businesses", and a
// row's business from the rows' side.
#include "server_fixture.h"

#include <QtCore/QUrl>

namespace tv::test {
namespace {

class BusinessEmbedTest : public ServerTest {};

TEST_F(BusinessEmbedTest, BusinessesAndTheirRowsEmbedEachOther)
{
    Owner a = newOwner("Ali");
    const QString customer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/customers",
                   QJsonObject{{"id", customer}, {"business_id", a.businessId}, {"name", "Khalid"}, {"phone_number", "0300"}}, a.accessToken)
                  .status,
              201);
    struct EmbedCase {
        QString path;
        QString select;
        const char* embedded; // the key of the embedded row (or rows: the first one is read)
        QString name;
    };
    const EmbedCase cases[] = {
        {"/rest/v1/businesses?id=eq." + a.businessId, "*,customers(*)", "customers", "Khalid"},
        {"/rest/v1/businesses?id=eq." + a.businessId, "id,customers(name),products(name)", "customers", "Khalid"},
        {"/rest/v1/customers?id=eq." + customer, "id,businesses(name)", "businesses", "Ali's shop"},
        {"/rest/v1/customers?id=eq." + customer, "id,shop:business_id(name)", "shop", "Ali's shop"},
    };
    for (const EmbedCase& c : cases) {
        const auto answer = call("GET", c.path + "&select=" + QUrl::toPercentEncoding(c.select), {}, a.accessToken);
        ASSERT_EQ(answer.status, 200) << c.select.toStdString() << ": " << answer.body.toStdString();
        ASSERT_EQ(answer.json().array().size(), 1) << c.select.toStdString();
        const QJsonValue embedded = answer.json().array().first().toObject().value(c.embedded);
        const QJsonObject row = embedded.isArray() ? embedded.toArray().first().toObject() : embedded.toObject();
        EXPECT_EQ(row.value("name").toString(), c.name) << c.select.toStdString();
    }
}

} // namespace
} // namespace tv::test
