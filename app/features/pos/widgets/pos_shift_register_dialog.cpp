/*
 * Creates the shift register view under the given parent and suspends the calling coroutine until
 * openAndAwaitAccepted is done with it.
 */
#include "pos_shift_register_dialog.h"

#include "features/pos/widgets/pos_shift_register_view.h"

#include "core/widgets/app_dialog.h"

#include <QtCore/QPointer>

namespace tv {

QCoro::Task<> showPosShiftRegisterDialog(QWidget* parent, QString currencyPrefix)
{
    QPointer<AppDialog> dialog = new PosShiftRegisterView(currencyPrefix, parent);
    co_await openAndAwaitAccepted(dialog);
}

} // namespace tv
