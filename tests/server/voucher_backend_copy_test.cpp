// A saved voucher's row in the backend's `vouchers` table, sent through the sync queue: what
// arrives, and that the row rules keep it inside the owner's own business.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/backend_app_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class VoucherBackendCopyTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("vouchers"));
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance()
                                  .from("businesses")
                                  .insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Madina Store"}}, false)
                                  .execute())
                        .ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));
        SyncEngine::instance().initialize();
    }

    VoucherModel receipt(const QString& businessId, std::optional<QString> partyId)
    {
        VoucherModel v;
        v.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        v.businessId = businessId;
        v.voucherNumber = "RV-202512-AB12-0001";
        v.voucherDate = QDateTime(QDate(2025, 12, 9), QTime(16, 45));
        v.createdAt = v.voucherDate;
        v.partyType = "customer";
        v.partyId = partyId;
        v.partyName = "Ali";
        v.totalAmount = Money::fromRupees(500);
        v.paidAmount = Money::fromRupees(500);
        v.cancelledReason = "as written";
        return v;
    }
    QString row(const QString& id)
    {
        return harness->sql("SELECT voucher_number || '|' || coalesce(party_id, 'null') || '|' || is_reversed::text || '|' || "
                            "total_amount::text || '|' || coalesce(cancelled_reason, 'null') FROM public.vouchers WHERE id = '"
                            + id + "'");
    }

    // Saved here, then sent by the sync engine; answers whether the save was taken.
    static bool saveAndSend(const VoucherModel& v, bool isNew = true)
    {
        const bool saved = test::run(VoucherRepository::instance().saveVoucher(v, isNew)).ok();
        test::run(SyncEngine::instance().pushPendingChanges());
        return saved;
    }

    QString business;
};

TEST_F(VoucherBackendCopyTest, TheHeaderArrivesInTheOwnersBusinessOnly)
{
    ASSERT_TRUE(harness);
    const QString customer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const VoucherModel placeholder = receipt(business, QString("party_default"));
    // Numbers are the business's own: the second receipt has one of its own.
    VoucherModel named = receipt(business, customer);
    named.voucherNumber = "RV-202512-AB12-0002";
    // Queued first, so it is tried before the others arrive.
    const VoucherModel foreign = receipt(QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt);
    ASSERT_TRUE(saveAndSend(foreign));
    ASSERT_TRUE(saveAndSend(placeholder));
    named.status = VoucherModel::kDraft;
    ASSERT_TRUE(saveAndSend(named));
    ASSERT_TRUE(test::waitUntil([&] { return !row(named.id).isEmpty(); }));
    EXPECT_EQ(row(placeholder.id).toStdString(), "RV-202512-AB12-0001|null|false|500.00|as written");
    EXPECT_EQ(row(named.id).toStdString(), ("RV-202512-AB12-0002|" + customer + "|false|500.00|as written").toStdString());

    // A draft saved again with a change: the row follows.
    VoucherModel again = named;
    again.totalAmount = Money::fromRupees(650);
    ASSERT_TRUE(saveAndSend(again, false));
    EXPECT_TRUE(test::waitUntil([&] { return row(named.id) == "RV-202512-AB12-0002|" + customer + "|false|650.00|as written"; })) << row(named.id).toStdString();

    EXPECT_EQ(row(foreign.id), "") << "a business of someone else takes no row";
}

} // namespace
} // namespace tv
