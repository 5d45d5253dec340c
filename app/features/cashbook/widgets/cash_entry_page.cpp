#include "features/cashbook/widgets/cash_entry_page.h"

#include <QtCore/QDebug>
#include <QtWidgets/QWidget>

namespace tv {

void openCashEntryPage(QWidget* from, CashDirection direction, std::optional<QDateTime> initialDate)
{
    // The page itself follows; until then the call is harmless.
    Q_UNUSED(from);
    Q_UNUSED(direction);
    Q_UNUSED(initialDate);
    qWarning().noquote() << "Cash entry page: not available yet";
}

} // namespace tv
