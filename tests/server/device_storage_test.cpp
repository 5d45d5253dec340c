// Objects written under a linked device's credential follow its row as rows do: a new object is
// an add, a replaced one an edit (a mirror document, rewritten by every add, an add), a removal
// a delete; a paused device reaches none until resumed, a removed one none at all.
#include "device_credential_fixture.h"

namespace tv::test {
namespace {

class DeviceStorageTest : public DeviceCredentialFixture {
protected:
    QString objectUrl(const QString& name) const { return harness->baseUrl() + "/storage/v1/object/attachments/" + name; }
    int upload(const QString& name, const QString& token, bool upsert = true) const
    {
        QList<QPair<QByteArray, QByteArray>> extra{{"Content-Type", "image/jpeg"}};
        if (upsert)
            extra.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        return httpCall("POST", objectUrl(name), "JPEGDATA", headers(token, extra)).status;
    }
    int remove(const QString& name, const QString& token) const { return httpCall("DELETE", objectUrl(name), {}, headers(token)).status; }
    int download(const QString& name, const QString& token) const { return httpCall("GET", objectUrl(name), {}, headers(token)).status; }
    QString productImage() const { return "product_images/" + owner.businessId + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg"; }
    static QString mediaName() { return "tv_media/products/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg"; }
};

TEST_F(DeviceStorageTest, WhatEachLevelMayDoWithObjects)
{
    struct Case {
        const char* name;
        QString role;
        int level;
        bool add, replace, remove;
    };
    const Case cases[] = {
        {"view only", "viewer", 1, false, false, false},
        {"view and add", "staff", 2, true, false, false},
        {"editor", "editor", 3, true, true, false},
        {"manager", "manager", 4, true, true, true},
        {"cashier", "cashier", 5, true, true, false},
    };
    const QString heldBills = "retail_sync/" + owner.businessId + "/pos_held_bills.json";
    ASSERT_EQ(upload(heldBills, owner.accessToken), 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = pairedDevice(c.role, c.level);
        // Objects of the business's folders and the account's own media alike.
        for (const QString& fresh : {productImage(), mediaName()}) {
            SCOPED_TRACE(fresh.toStdString());
            EXPECT_EQ(upload(fresh, token) == 200, c.add);
            EXPECT_EQ(download(fresh, owner.accessToken) == 200, c.add) << "a refused upload stores nothing";
        }
        for (const QString& existing : {productImage(), mediaName()}) {
            SCOPED_TRACE(existing.toStdString());
            ASSERT_EQ(upload(existing, owner.accessToken), 200);
            EXPECT_EQ(upload(existing, token) == 200, c.replace);
            EXPECT_EQ(httpCall("PUT", objectUrl(existing), "JPEGDATA", headers(token)).status == 200, c.replace);
            EXPECT_EQ(remove(existing, token) == 200, c.remove);
            EXPECT_EQ(download(existing, token), c.remove ? 404 : 200) << "every level reads";
        }
        EXPECT_EQ(upload(heldBills, token) == 200, c.add) << "a mirror document is rewritten by every add";
    }
}

TEST_F(DeviceStorageTest, PausingStopsObjectWritesAndRemovingTheRowEndsThem)
{
    QString sessionId;
    const QString token = pairedDevice("cashier", 5, &sessionId);
    const QString stored = productImage();
    ASSERT_EQ(upload(stored, token), 200);
    const QString row = "/rest/v1/device_sessions?id=eq." + sessionId;

    ASSERT_EQ(call("PATCH", row, QJsonObject{{"is_active", false}}, owner.accessToken).status, 204);
    EXPECT_EQ(upload(productImage(), token), 403) << "a paused cashier stores nothing new";
    EXPECT_EQ(upload(stored, token), 403) << "nor replaces what it stored";
    EXPECT_EQ(upload(mediaName(), token), 403);
    EXPECT_EQ(download(stored, token), 403) << "nor reads the shop's files";
    EXPECT_EQ(upload(stored, owner.accessToken), 200) << "the owner is not paused with it";

    ASSERT_EQ(call("PATCH", row, QJsonObject{{"is_active", true}}, owner.accessToken).status, 204);
    EXPECT_EQ(upload(productImage(), token), 200);

    ASSERT_EQ(call("DELETE", row, {}, owner.accessToken).status, 204);
    EXPECT_EQ(upload(productImage(), token), 401);
    EXPECT_EQ(download(stored, token), 401);
    EXPECT_EQ(download(stored, owner.accessToken), 200);
}

TEST_F(DeviceStorageTest, ADeviceStoresNothingForTheOwnersOtherBusiness)
{
    const QString token = pairedDevice("manager", 4);
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/businesses", QJsonObject{{"id", second}, {"owner_id", owner.userId}, {"name", "Second shop"}}, owner.accessToken).status,
              201);
    const QString theirs = "retail_sync/" + second + "/pos_settings.json";
    ASSERT_EQ(upload(theirs, owner.accessToken), 200);
    EXPECT_EQ(upload(theirs, token), 403);
    EXPECT_EQ(remove(theirs, token), 403);
    EXPECT_EQ(download(theirs, token), 403);
}

// The shop's settings documents are kept on pages a cashier's counter never opens; what the
// counter's sales write beside them in the same folder stays open to it.
TEST_F(DeviceStorageTest, ACashiersCounterWritesNoSettingsDocument)
{
    const QString cashier = pairedDevice("cashier", 5);
    const QString manager = pairedDevice("manager", 4);
    const QString folder = "retail_sync/" + owner.businessId + "/";
    struct Case {
        const char* document;
        bool cashierWrites;
    };
    const Case cases[] = {
        {"pos_settings.json", false},
        {"printer_studio_settings.json", false},
        {"barcode_settings.json", false},
        {"invoice_cashier_meta.json", true},
        {"pos_held_bills.json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const QString name = folder + c.document;
        ASSERT_EQ(upload(name, owner.accessToken), 200);
        EXPECT_EQ(upload(name, cashier), c.cashierWrites ? 200 : 403);
        EXPECT_EQ(upload(name, manager), 200);
        EXPECT_EQ(download(name, cashier), 200) << "the counter still reads them";
    }
}

} // namespace
} // namespace tv::test
