#include "qr_payments_sheet.h"

namespace tv {

void showQrPaymentsSheet(QWidget*) {}

} // namespace tv
