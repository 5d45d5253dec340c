#include "voucher_detail_duplicate.h"

#include <QtCore/QVariant>

namespace tv {

VoucherModel voucherDuplicate(const VoucherModel& voucher)
{
    VoucherModel copy = voucher;
    copy.id.clear();
    copy.voucherNumber.clear();
    copy.status = VoucherModel::kApproved;
    copy.isPos = false;
    copy.invoiceId.reset();
    copy.entryId.reset();
    copy.approvedBy.reset();
    copy.cancelledBy.reset();
    copy.cancelledReason.reset();
    copy.cancelledAt.reset();
    copy.isReversed = false;
    copy.reversedVoucherId.reset();
    copy.createdBy.reset();
    copy.createdAt = {};
    copy.updatedAt.reset();
    copy.auditLogs.clear();
    for (VoucherItemModel& line : copy.items) {
        line.id.clear();
        line.voucherId.clear();
    }
    // Dated by the copy when it is saved, not by the original's day.
    for (VoucherEntryModel& line : copy.entries) {
        line.id.clear();
        line.voucherId.clear();
        line.entryDate = {};
    }
    return copy;
}

QVariantMap voucherDuplicateRoute(const VoucherModel& voucher)
{
    return {{QStringLiteral("initialType"), QVariant::fromValue(voucher.voucherType)},
            {QStringLiteral("initialVoucher"), QVariant::fromValue(voucherDuplicate(voucher))}};
}

} // namespace tv
