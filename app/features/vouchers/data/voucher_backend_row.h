#pragma once
// The copy of a saved voucher's header that the backend's `vouchers` table receives.
#include <QtCore/QJsonObject>

namespace tv {

struct VoucherModel;

// The 26 header columns the backend keeps (no cancellation columns, no lines), and the debit and
// credit totals of the voucher's ledger lines. party_id goes only when it has the length of a
// UUID, so a placeholder such as "party_default" is sent as null.
QJsonObject voucherBackendRow(const VoucherModel& voucher);

} // namespace tv
