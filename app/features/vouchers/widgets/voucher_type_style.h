#pragma once
// How each voucher type looks wherever vouchers are shown: the colour it is drawn in (the type
// colour) and its icon. The register, the entry form's type chips, the header and summary cards,
// the item editor and the detail screen all take them from here.
#include "features/vouchers/models/voucher_type.h"

#include "core/widgets/icons.h"

#include <QtGui/QColor>

namespace tv {

struct VoucherTypeStyle {
    QColor colour;
    IconKind icon;
};

const VoucherTypeStyle& voucherTypeStyle(VoucherType type);

} // namespace tv
