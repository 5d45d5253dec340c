#pragma once
// The days the voucher book's date pickers offer, the same on every screen.
#include <QtCore/QDate>

namespace tv {

inline const QDate kFirstVoucherDay{2020, 1, 1};
inline const QDate kLastVoucherDay{2035, 1, 1};

} // namespace tv
