#pragma once
// The day a staff payment is shown and printed under: its moment on this device's clock. A
// payment stamped in UTC ("...Z") just after midnight here belongs to the local day, not the
// day before.
#include "features/staff/models/staff_payment_model.h"

#include <QtCore/QDate>

namespace tv {

inline QDate staffPaymentDay(const StaffPaymentModel& payment)
{
    return payment.paymentDate.toLocalTime().date();
}

} // namespace tv
