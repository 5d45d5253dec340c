#pragma once
// The copy of a stored voucher that the entry form starts from when the user duplicates it: the
// same type, party, account, amounts and lines, as a new voucher that has not been saved.
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QVariantMap>

namespace tv {

// No id or number (the form numbers it), lines without ids (the save gives them their own, so the
// shown voucher keeps its lines), no ledger lines but a journal's (the post makes them from the
// copy's own amount, party and account), status approved, no POS mark (a duplicated POS sale posts its
// stock like any sale), no bill or cash-book entry it books, no cancellation, history, author or
// stamps of the original.
VoucherModel voucherDuplicate(const VoucherModel& voucher);

// What "/vouchers/entry" is pushed with to open the form on the copy.
QVariantMap voucherDuplicateRoute(const VoucherModel& voucher);

} // namespace tv
