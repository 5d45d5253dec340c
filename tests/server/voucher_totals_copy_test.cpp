// A saved voucher's row reaches the backend with the totals of its ledger lines, and its lines
// after it, so the backend holds any further line sent for it to them.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/double_entry_generator.h"
#include "support/backend_app_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

// A fresh id in plain form, without the braces Qt puts around a UUID by default.
QString totalsId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

class VoucherTotalsCopyTest : public test::BackendAppTest {};

// Works in two halves. First a voucher goes through the ordinary save and queue, and the backend
// must end up with its lines and totals. Then lines are sent straight to the table, past the
// queue, to show that the backend itself does the check: the same lines again are taken, one more
// is refused.
TEST_F(VoucherTotalsCopyTest, TheBackendHoldsTheLinesToTheTotalsTheHeaderBrings)
{
    ASSERT_TRUE(harness);
    connectClient();
    signInByCode(uniqueEmail("totals"));
    BackendClient& client = BackendClient::instance();
    const QString business = totalsId();
    // The business row comes first and names the signed-in user as its owner, because the voucher
    // and its lines are sent under that user's sign-in.
    ASSERT_TRUE(test::run(client.from("businesses")
                              .insert(QJsonObject{{"id", business}, {"owner_id", client.auth().session()->user.id}, {"name", "Madina Store"}}, false)
                              .execute())
                    .ok());

    // A receipt as a save makes it: approved, its lines generated from the header.
    VoucherModel v;
    v.id = totalsId();
    v.businessId = business;
    v.voucherNumber = "RV-202512-AB12-0001";
    v.voucherDate = QDateTime(QDate(2025, 12, 9), QTime(16, 45));
    v.createdAt = v.voucherDate;
    v.partyType = "customer";
    v.partyId = totalsId();
    v.partyName = "Ali";
    v.accountId = VoucherModel::kCashInHand;
    // 123456 paisas are 1234.56 rupees. An amount that is not whole rupees also shows that the
    // decimals survive the trip to the backend.
    v.totalAmount = Money::fromPaisas(123456);
    v.paidAmount = v.totalAmount;
    // Generated last, since the lines are derived from the account, party and amounts set above.
    v.entries = generateDoubleEntries(v);
    ASSERT_FALSE(v.entries.isEmpty());
    test::run(BusinessService::instance().setActiveBusinessId(business));
    SyncEngine::instance().initialize();
    const VoucherSaveOutcome saved = test::run(context().service<VoucherRepository>().saveVoucher(v));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // From here on the test works with the voucher as the repository saved it, so the ids and
    // lines sent below are the stored ones.
    v = *saved.voucher;
    const auto linesStored = [&] {
        return harness->sql("SELECT count(*) FROM public.voucher_entries WHERE voucher_id = '" + v.id + "'").toInt();
    };
    // Each try pushes again, so lines that one push left waiting can go with the next.
    EXPECT_TRUE(test::waitUntil([&] {
        test::run(SyncEngine::instance().pushPendingChanges());
        return linesStored() == v.entries.size();
    })) << "the lines come after their voucher, within its totals";
    EXPECT_EQ(harness->sql("SELECT total_debit::text || '|' || total_credit::text FROM public.vouchers WHERE id = '" + v.id + "'").toStdString(),
              "1234.56|1234.56");

    const auto sendLines = [&](const QList<VoucherEntryModel>& lines) {
        QJsonArray rows;
        // Each line is copied, so filling in its ids leaves the caller's list alone. An id that is
        // already there is kept, which makes the upsert replace that row; an empty one gets a new
        // id and so becomes a new row.
        for (VoucherEntryModel line : lines) {
            line.id = line.id.isEmpty() ? totalsId() : line.id;
            line.voucherId = v.id;
            line.businessId = business;
            rows.append(line.toMap());
        }
        return test::run(client.from("voucher_entries").upsert(rows, "id", false).execute());
    };
    // Sent a second time under the same ids, the lines replace themselves. The check must not add
    // them to the totals twice.
    EXPECT_TRUE(sendLines(v.entries).ok()) << "the voucher's own lines";
    VoucherEntryModel more = v.entries.first();
    // Without its id the copy counts as a further line. Both sides are already full at 1234.56, so
    // its amount has to go past them.
    more.id.clear();
    const auto past = sendLines({more});
    ASSERT_FALSE(past.ok()) << "a line beyond the totals";
    // The text is checked too, so that a refusal for some other reason does not pass for this one.
    EXPECT_TRUE(past.errorText().contains("past its totals")) << past.errorText().toStdString();
}

} // namespace
} // namespace tv
