/*
 * Sends HTTP requests to the running backend and checks its REST answers: filters, ordering,
 * upserts, embedded rows, error codes, access between owners, and procedures. The fixture first
 * makes an owner and stores three customers, chosen so that their balances, addresses and archive
 * flags give different results for different filters. The tests then work with that owner's token,
 * and bring in a second owner or no token where access is the subject. The procedure test also
 * sets up and reads rows by SQL through the harness, past the API.
 */
#include "server_fixture.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>

namespace tv::test {
namespace {

class RestTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (!harness)
            return;
        a = newOwner("Ali");
        // A balance above zero, one below and one of exactly zero tell gt from gte and lt from
        // lte; only the first customer has an address and only the last is archived. The comma in
        // the last name puts the quoting of list values to the test.
        const QJsonArray customers{
            QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId}, {"name", "Ali Raza"},
                        {"phone_number", "+923001234567"}, {"cached_balance", 500.0}, {"address", "Lahore"}},
            QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId}, {"name", "Khalid"},
                        {"phone_number", "03219876543"}, {"cached_balance", -250.0}},
            QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId}, {"name", "Sana, Traders"},
                        {"phone_number", "0423000000"}, {"cached_balance", 0.0}, {"is_archived", true}}};
        const auto r = call("POST", "/rest/v1/customers", customers, a.accessToken);
        ASSERT_EQ(r.status, 201) << r.body.toStdString();
    }

    // Keeps the order in which the server sent the rows, so a query that expects several names has
    // to carry its own order=. The query is appended as it stands, which means special characters
    // in it must already be percent-encoded.
    QStringList names(const QString& query)
    {
        QStringList out;
        for (const QJsonValue& v : rows("/rest/v1/customers?business_id=eq." + a.businessId + "&" + query, a.accessToken))
            out << v.toObject().value("name").toString();
        return out;
    }

    Owner a;
};

struct FilterCase {
    const char* query;
    QStringList expected;
};

TEST_F(RestTest, TheFilterDialect)
{
    const QString plus = QUrl::toPercentEncoding("+923001234567");
    // In the nested or, Khalid matches by name and "Sana, Traders" by a balance of 0 together with
    // the archive flag, while Ali Raza has 500 but is not archived. In the in. list the quotes
    // keep the comma of a name from splitting it in two. Khalid and Sana have no address, so
    // nullsfirst puts them ahead of Ali Raza, and name settles the order between the two.
    const FilterCase cases[] = {
        {"order=name.asc", {"Ali Raza", "Khalid", "Sana, Traders"}},
        {"order=cached_balance.desc", {"Ali Raza", "Sana, Traders", "Khalid"}},
        {"name=eq.Khalid", {"Khalid"}},
        {"name=neq.Khalid&order=name", {"Ali Raza", "Sana, Traders"}},
        {"cached_balance=gt.0", {"Ali Raza"}},
        {"cached_balance=gte.0&order=name", {"Ali Raza", "Sana, Traders"}},
        {"cached_balance=lt.0", {"Khalid"}},
        {"cached_balance=lte.0&order=name", {"Khalid", "Sana, Traders"}},
        {"name=like.*Raza", {"Ali Raza"}},
        {"name=ilike.*khal*", {"Khalid"}},
        {"address=is.null&order=name", {"Khalid", "Sana, Traders"}},
        {"address=not.is.null", {"Ali Raza"}},
        {"is_archived=is.true", {"Sana, Traders"}},
        {"name=in.(Khalid,%22Sana,%20Traders%22)&order=name", {"Khalid", "Sana, Traders"}},
        {"name=not.in.(Khalid)&order=name", {"Ali Raza", "Sana, Traders"}},
        {"or=(name.eq.Khalid,cached_balance.gt.100)&order=name", {"Ali Raza", "Khalid"}},
        {"or=(name.eq.Khalid,and(cached_balance.gte.0,is_archived.is.true))&order=name", {"Khalid", "Sana, Traders"}},
        {"order=name&limit=1&offset=1", {"Khalid"}},
        {"order=address.asc.nullsfirst,name", {"Khalid", "Sana, Traders", "Ali Raza"}},
        {"order=address.asc.nullslast,name", {"Ali Raza", "Khalid", "Sana, Traders"}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(names(QString::fromLatin1(c.query)), c.expected) << c.query;
    // A "+" of a phone number arrives as a plus, not as a space.
    EXPECT_EQ(names("or=(phone_number.eq." + plus + ",phone_number.eq.03219876543)&order=name"), (QStringList{"Ali Raza", "Khalid"}));
    EXPECT_EQ(names("phone_number=eq." + plus), QStringList{"Ali Raza"});
}

TEST_F(RestTest, TextAndNumbersRoundTripExactly)
{
    // Holds characters that JSON has to escape, a control character and Urdu text. The space after
    // \x01 matters: a hex escape takes in all hex digits that follow it, so a digit or a letter
    // such as "a" there would change the character.
    const QString tricky = QString::fromUtf8("Ali \"Raza\" \\ tab\tline\n\x01 اردو دکان");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/customers",
                   QJsonObject{{"id", id}, {"business_id", a.businessId}, {"name", tricky}, {"phone_number", "1"}, {"cached_balance", 1234.56},
                               {"is_archived", false}},
                   a.accessToken).status,
              201);
    const QJsonObject back = rows("/rest/v1/customers?id=eq." + id, a.accessToken).first().toObject();
    EXPECT_EQ(back.value("name").toString(), tricky);
    EXPECT_EQ(back.value("cached_balance").toDouble(), 1234.56);
    EXPECT_TRUE(back.value("is_archived").isBool());
    // The key must be there with a JSON null although notes was never sent: a key left out would
    // read as undefined, for which isNull() is false.
    EXPECT_TRUE(back.value("notes").isNull());
}

TEST_F(RestTest, SingleObjectReads)
{
    // The Accept header asks for a bare object in place of an array, which works only when exactly
    // one row matches: no row gives 406, and so do the three customers of the last call.
    const auto one = call("GET", "/rest/v1/customers?business_id=eq." + a.businessId + "&name=eq.Khalid", {}, a.accessToken,
                          {{"Accept", "application/vnd.pgrst.object+json"}});
    ASSERT_EQ(one.status, 200);
    EXPECT_EQ(one.json().object().value("name").toString(), "Khalid");
    const auto none = call("GET", "/rest/v1/customers?name=eq.Nobody", {}, a.accessToken, {{"Accept", "application/vnd.pgrst.object+json"}});
    EXPECT_EQ(none.status, 406);
    EXPECT_EQ(none.json().object().value("code").toString(), "PGRST116");
    EXPECT_EQ(call("GET", "/rest/v1/customers?business_id=eq." + a.businessId, {}, a.accessToken,
                   {{"Accept", "application/vnd.pgrst.object+json"}}).status,
              406);
}

TEST_F(RestTest, UpsertWithEachConflictTarget)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // merge-duplicates turns an insert that meets the conflict target into an update, and
    // return=representation sends the resulting row back, from which the new name is read.
    const QList<QPair<QByteArray, QByteArray>> merge{{"Prefer", "resolution=merge-duplicates,return=representation"}};
    auto up = call("POST", "/rest/v1/suppliers?on_conflict=id", QJsonArray{QJsonObject{{"id", id}, {"business_id", a.businessId}, {"name", "Metro"}, {"phone_number", "1"}}},
                   a.accessToken, merge);
    ASSERT_EQ(up.status, 201) << up.body.toStdString();
    up = call("POST", "/rest/v1/suppliers?on_conflict=id", QJsonArray{QJsonObject{{"id", id}, {"business_id", a.businessId}, {"name", "Metro Cash"}, {"phone_number", "1"}}},
              a.accessToken, merge);
    ASSERT_EQ(up.status, 201);
    EXPECT_EQ(up.json().array().first().toObject().value("name").toString(), "Metro Cash");
    EXPECT_EQ(rows("/rest/v1/suppliers?id=eq." + id, a.accessToken).size(), 1);

    // No id is sent, so the second post can meet the first only by business and fingerprint
    // together. It must set the device name on that one row and not add another session.
    const QJsonObject device{{"business_id", a.businessId}, {"owner_user_id", a.userId}, {"device_fingerprint", "fp-1"}, {"role", "owner"}};
    ASSERT_EQ(call("POST", "/rest/v1/device_sessions?on_conflict=business_id,device_fingerprint", QJsonArray{device}, a.accessToken, merge).status, 201);
    QJsonObject renamed = device;
    renamed.insert("device_name", "Counter 2");
    const auto again = call("POST", "/rest/v1/device_sessions?on_conflict=business_id,device_fingerprint", QJsonArray{renamed}, a.accessToken, merge);
    ASSERT_EQ(again.status, 201) << again.body.toStdString();
    const QJsonArray sessions = rows("/rest/v1/device_sessions?business_id=eq." + a.businessId, a.accessToken);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().toObject().value("device_name").toString(), "Counter 2");

    const QJsonObject token{{"user_id", a.userId}, {"device_token", "tok-" + a.userId}, {"platform", "linux"}};
    ASSERT_EQ(call("POST", "/rest/v1/user_device_tokens?on_conflict=device_token", QJsonArray{token}, a.accessToken, merge).status, 201);
    ASSERT_EQ(call("POST", "/rest/v1/user_device_tokens?on_conflict=device_token", QJsonArray{token}, a.accessToken, merge).status, 201);
    EXPECT_EQ(rows("/rest/v1/user_device_tokens?device_token=eq.tok-" + a.userId, a.accessToken).size(), 1);
}

TEST_F(RestTest, ErrorCodesTheClientReads)
{
    const auto table = call("GET", "/rest/v1/no_such_table", {}, a.accessToken);
    EXPECT_EQ(table.status, 404);
    EXPECT_EQ(table.json().object().value("code").toString(), "PGRST205");

    // transactions has no payment_method column, and the answer must name both the column and the
    // table, word for word. A filter on an unknown column gets the same code below.
    const auto column = call("POST", "/rest/v1/transactions",
                             QJsonObject{{"id", "t1"}, {"business_id", a.businessId}, {"amount", 5}, {"type", "credit"}, {"transaction_date", "2026-01-01"},
                                         {"payment_method", "cash"}},
                             a.accessToken);
    EXPECT_EQ(column.status, 400);
    EXPECT_EQ(column.json().object().value("code").toString(), "PGRST204");
    EXPECT_EQ(column.json().object().value("message").toString(), "Could not find the 'payment_method' column of 'transactions' in the schema cache");
    EXPECT_EQ(call("GET", "/rest/v1/customers?nickname=eq.x", {}, a.accessToken).json().object().value("code").toString(), "PGRST204");

    // The business id in the key keeps it apart from the rows of other runs, so the first insert
    // succeeds and only the second one collides.
    const QJsonObject row{{"id", "dup-" + a.businessId}, {"business_id", a.businessId}, {"name", "Once"}};
    ASSERT_EQ(call("POST", "/rest/v1/expense_accounts", row, a.accessToken).status, 201);
    const auto dup = call("POST", "/rest/v1/expense_accounts", row, a.accessToken);
    EXPECT_EQ(dup.status, 409);
    EXPECT_EQ(dup.json().object().value("code").toString(), "23505");

    // B is signed in and the row is well formed; only its business belongs to another owner. That
    // is a 403 with the code of row-level security, unlike the 401 of a call without a token.
    Owner b = newOwner("Khalid");
    const auto foreign = call("POST", "/rest/v1/expense_accounts", QJsonObject{{"id", "x-" + b.userId}, {"business_id", a.businessId}, {"name", "Sneaky"}},
                              b.accessToken);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.json().object().value("code").toString(), "42501");
    EXPECT_EQ(foreign.json().object().value("message").toString(), "new row violates row-level security policy for table \"expense_accounts\"");
}

TEST_F(RestTest, OwnersAreIsolatedAndAnonymousReadsNothing)
{
    Owner b = newOwner("Khalid");
    // Rows of another owner are filtered out, not refused: B gets an empty list when naming A's
    // business, and also when asking with no filter at all.
    EXPECT_EQ(rows("/rest/v1/customers?business_id=eq." + a.businessId, b.accessToken).size(), 0);
    EXPECT_EQ(rows("/rest/v1/customers", b.accessToken).size(), 0);
    EXPECT_EQ(rows("/rest/v1/businesses?id=eq." + a.businessId, b.accessToken).size(), 0);

    // return=representation makes the reach of a write visible: status 200 with an empty array
    // means that the update matched no row B may change. A's customers are then counted again with
    // A's own token.
    const auto patch = call("PATCH", "/rest/v1/customers?business_id=eq." + a.businessId, QJsonObject{{"name", "Hacked"}}, b.accessToken,
                            {{"Prefer", "return=representation"}});
    EXPECT_EQ(patch.status, 200);
    EXPECT_EQ(patch.json().array().size(), 0);
    const auto del = call("DELETE", "/rest/v1/customers?business_id=eq." + a.businessId, {}, b.accessToken, {{"Prefer", "return=representation"}});
    EXPECT_EQ(del.json().array().size(), 0);
    EXPECT_EQ(names("order=name").size(), 3) << "A's rows are untouched";

    EXPECT_EQ(call("GET", "/rest/v1/profiles").status, 401) << "anonymous";
    EXPECT_EQ(call("GET", "/rest/v1/customers").status, 401);
}

TEST_F(RestTest, UpdateDeleteAndEmbeddedRows)
{
    const auto upd = call("PATCH", "/rest/v1/customers?business_id=eq." + a.businessId + "&name=eq.Khalid", QJsonObject{{"cached_balance", 75.5}},
                          a.accessToken, {{"Prefer", "return=representation"}});
    ASSERT_EQ(upd.status, 200);
    EXPECT_EQ(upd.json().array().first().toObject().value("cached_balance").toDouble(), 75.5);
    EXPECT_EQ(call("DELETE", "/rest/v1/customers?business_id=eq." + a.businessId + "&name=eq.Khalid", {}, a.accessToken).status, 204);
    EXPECT_EQ(names("order=name"), (QStringList{"Ali Raza", "Sana, Traders"}));

    const QString product = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString invoice = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/products", QJsonObject{{"id", product}, {"business_id", a.businessId}, {"name", "Chai"}}, a.accessToken).status, 201);
    ASSERT_EQ(call("POST", "/rest/v1/invoices",
                   QJsonObject{{"id", invoice}, {"business_id", a.businessId}, {"invoice_number", "INV-1"}, {"total_amount", 100}, {"status", "paid"}},
                   a.accessToken).status,
              201);
    ASSERT_EQ(call("POST", "/rest/v1/invoice_items",
                   QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"invoice_id", invoice}, {"product_id", product},
                               {"quantity", 2}, {"unit_price", 50}, {"total_price", 100}},
                   a.accessToken).status,
              201);
    // invoice_items comes back as an array, since a bill can have many lines, while products
    // inside a line is a single object, since a line points to one product.
    const QJsonArray bills = rows("/rest/v1/invoices?id=eq." + invoice + "&select=" + QUrl::toPercentEncoding("*, invoice_items(*, products(*))"), a.accessToken);
    ASSERT_EQ(bills.size(), 1);
    const QJsonArray lines = bills.first().toObject().value("invoice_items").toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().toObject().value("products").toObject().value("name").toString(), "Chai");
    // This embed goes by the column product_id, puts the result under the key product and asks for
    // its name alone.
    const QJsonArray named = rows("/rest/v1/invoice_items?invoice_id=eq." + invoice + "&select=" + QUrl::toPercentEncoding("*, product:product_id(name)"), a.accessToken);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().toObject().value("product").toObject().value("name").toString(), "Chai");
}

TEST_F(RestTest, BadInputGetsAClearAnswerAndTheServerGoesOn)
{
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + "/rest/v1/customers", "{not json", headers(a.accessToken)).status, 400);
    // The query can fail in several ways: an unknown operator, a bracket that is never closed, a
    // limit that is no number, and an embed of a relation that does not exist. Each must end in
    // 400.
    EXPECT_EQ(call("GET", "/rest/v1/customers?name=regex.x", {}, a.accessToken).status, 400);
    EXPECT_EQ(call("GET", "/rest/v1/customers?or=(name.eq.x", {}, a.accessToken).status, 400);
    EXPECT_EQ(call("GET", "/rest/v1/customers?limit=lots", {}, a.accessToken).status, 400);
    EXPECT_EQ(call("GET", "/rest/v1/customers?select=" + QUrl::toPercentEncoding("*, nothing(*)"), {}, a.accessToken).status, 400);
    // At 21 MiB the body is over what the server accepts. It is no JSON either, so the 413 also
    // shows that the size is judged before the content, which would have given 400.
    const QByteArray huge(21 * 1024 * 1024, 'x');
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + "/rest/v1/customers", huge, headers(a.accessToken)).status, 413);
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + "/health", {}, headers()).status, 200);
    EXPECT_EQ(names("order=name").size(), 3);
}

TEST_F(RestTest, ProceduresRunAsTheCaller)
{
    ASSERT_EQ(call("POST", "/rest/v1/device_sessions", QJsonObject{{"business_id", a.businessId}, {"device_fingerprint", "fp-h"}}, a.accessToken).status, 201);
    // Set back by a day, so that a recent time read afterwards can come only from the heartbeat
    // and not from the insert just before.
    harness->sql("UPDATE device_sessions SET last_active_at = now() - interval '1 day' WHERE device_fingerprint = 'fp-h'");
    const auto beat = call("POST", "/rest/v1/rpc/device_heartbeat", QJsonObject{{"p_fingerprint", "fp-h"}, {"p_business_id", a.businessId}}, a.accessToken);
    EXPECT_EQ(beat.status, 200) << beat.body.toStdString();
    // PostgreSQL prints a true boolean as t; comparing inside the query keeps both times on the
    // database's own clock.
    EXPECT_EQ(harness->sql("SELECT last_active_at > now() - interval '1 minute' FROM device_sessions WHERE device_fingerprint = 'fp-h'"), "t");
    EXPECT_EQ(call("POST", "/rest/v1/rpc/no_such_function", QJsonObject{}, a.accessToken).status, 404);
    EXPECT_EQ(call("POST", "/rest/v1/rpc/tv_has_business_access", QJsonObject{{"p_business_id", a.businessId}}, a.accessToken).status, 404)
        << "helpers are not procedures";

    // Pairing: refused answers, then the lock after five failures, all without a session.
    const QString mobile = "0300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
    // The owner's number has seven random digits after 0300, so failures and locks left under the
    // number of an earlier run are unlikely to touch this one.
    harness->sql(QStringLiteral("INSERT INTO device_link_pins (business_id, owner_mobile, pin_code, role, permission_level) VALUES ('%1', '%2', '4321', 'cashier', 5)")
                     .arg(a.businessId, mobile));
    // Passes no access token, because the device that asks has yet to be paired and has no
    // session.
    auto pair = [&](const QString& pin, const QString& fp) {
        return call("POST", "/rest/v1/rpc/verify_device_pairing_pin_secure",
                    QJsonObject{{"p_owner_mobile", mobile}, {"p_pin_code", pin}, {"p_device_fingerprint", fp}})
            .json()
            .object();
    };
    EXPECT_EQ(pair("12", "fp-x").value("message").toString(), "PIN must be exactly 4 digits");
    const QJsonObject good = pair("4321", "fp-x");
    EXPECT_TRUE(good.value("success").toBool());
    EXPECT_EQ(good.value("role").toString(), "cashier");
    // Five wrong PINs set the lock. After them even the right PIN, which worked for fp-x a moment
    // ago, is refused.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pair("9999", "fp-y").value("success").toBool());
    const QJsonObject locked = pair("4321", "fp-y");
    EXPECT_FALSE(locked.value("success").toBool());
    EXPECT_TRUE(locked.value("locked").toBool());
    EXPECT_TRUE(pair("4321", "fp-z").value("locked").toBool()) << "the lock is the owner's, whichever device asks";
}

} // namespace
} // namespace tv::test
