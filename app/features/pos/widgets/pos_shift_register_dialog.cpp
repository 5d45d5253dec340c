#include "pos_shift_register_dialog.h"

namespace tv {

QCoro::Task<> showPosShiftRegisterDialog(QWidget* parent, QString currencyPrefix)
{
    Q_UNUSED(parent);
    Q_UNUSED(currencyPrefix);
    co_return;
}

} // namespace tv
