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
    // Only a journal's ledger lines are the user's own; every other type's were made from the
    // original's total, party and account, and are made afresh from the copy's when it is posted.
    if (copy.voucherType != VoucherType::journal)
        copy.entries.clear();
    // A journal's lines take the copy's voucher date when it is saved (the form may change it).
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
