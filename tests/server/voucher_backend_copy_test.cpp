// The header copy of a saved voucher in the backend's `vouchers` table: what arrives, and that the
// row rules keep it inside the owner's own business.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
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
        v.cancelledReason = "never sent";
        return v;
    }
    QString row(const QString& id)
    {
        return harness->sql("SELECT voucher_number || '|' || coalesce(party_id, 'null') || '|' || is_reversed::text || '|' || "
                            "total_amount::text || '|' || coalesce(cancelled_reason, 'null') FROM public.vouchers WHERE id = '"
                            + id + "'");
    }

    QString business;
};

TEST_F(VoucherBackendCopyTest, TheHeaderArrivesInTheOwnersBusinessOnly)
{
    ASSERT_TRUE(harness);
    VoucherRepository& repository = context().service<VoucherRepository>();
    const QString customer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const VoucherModel placeholder = receipt(business, QString("party_default"));
    // Numbers are the business's own: the second receipt has one of its own.
    VoucherModel named = receipt(business, customer);
    named.voucherNumber = "RV-202512-AB12-0002";
    test::run(repository.pushToBackend(placeholder));
    test::run(repository.pushToBackend(named));
    EXPECT_EQ(row(placeholder.id), "RV-202512-AB12-0001|null|false|500.00|null");
    EXPECT_EQ(row(named.id), "RV-202512-AB12-0002|" + customer + "|false|500.00|null");

    // Saved again with a change: the copy follows.
    VoucherModel again = named;
    again.totalAmount = Money::fromRupees(650);
    test::run(repository.pushToBackend(again));
    EXPECT_EQ(row(named.id), "RV-202512-AB12-0002|" + customer + "|false|650.00|null");

    const VoucherModel foreign = receipt(QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt);
    test::run(repository.pushToBackend(foreign));
    EXPECT_EQ(row(foreign.id), "") << "a business of someone else takes no row";
}

} // namespace
} // namespace tv
