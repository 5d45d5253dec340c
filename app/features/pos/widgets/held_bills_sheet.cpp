/*
 * Opens the held bills sheet and turns its closing into an awaited answer.
 */
#include "held_bills_sheet.h"

#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/widgets/held_bills_sheet_view.h"

#include "core/utils/async.h"

#include <QtCore/QPointer>

namespace tv {

QCoro::Task<std::optional<PosHeldBillModel>> showPosHeldBillsSheet(QWidget* parent, QString currencyPrefix)
{
    QPointer<HeldBillsSheet> sheet = new HeldBillsSheet(currencyPrefix, parent);
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    // If the parent is destroyed during the wait, the sheet goes too, and that counts as no
    // choice.
    if (!sheet)
        co_return std::nullopt;
    std::optional<PosHeldBillModel> chosen = sheet->chosen();
    sheet->deleteLater();
    co_return chosen;
}

} // namespace tv
