#include "voucher_posting.h"

#include <QtCore/QtGlobal>

namespace tv {

void postVoucherToBooks(SqliteConnection& c, const VoucherModel& voucher)
{
    Q_UNUSED(c);
    Q_UNUSED(voucher);
}

} // namespace tv
