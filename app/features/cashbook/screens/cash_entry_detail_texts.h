#pragma once
// What the cash entry detail page shows and sends of one cash-book entry, apart from the widgets:
// the exact amount in the business's currency, the date, the share text and the edit form's map.
#include "core/ledger/linked_party_info.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv::cash_entry_detail {

// "Rs 1,234.50", "Rs 500": exactly, digits grouped by thousands.
QString amountText(const QString& currencySymbol, Money amount);
// "Mon, 5 Feb 24 • 3:07 PM"; an entry that keeps only its day (stored at midnight) shows the day
// alone, never an invented "12:00 AM". withBullet false drops the bullet, as the share text has it.
QString dateText(const QDateTime& when, bool withBullet = true);
// "Cash In" for money in; any other direction is "Cash Out".
QString directionText(const CashEntryModel& entry);
// "Entry Details: Cash In Rs 500 on Mon, 5 Feb 24 3:07 PM."
QString shareText(const CashEntryModel& entry, const QString& currencySymbol);

// The entry form's map for editing the entry in cash-entry mode: its party by the entry's own
// columns, else by the linked party.
QVariantMap editArgs(const CashEntryModel& entry, const QString& partyName, const std::optional<LinkedPartyInfo>& linked);

} // namespace tv::cash_entry_detail
