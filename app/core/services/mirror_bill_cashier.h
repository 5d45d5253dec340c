#pragma once
// Who sold a bill and to whom, as the cloud mirror keeps it by bill id ("invoice_cashier_meta"):
// laid over a bill stored without them, so every read of bills (the bill book's, the cashier
// reports') names the same cashier. A bill's own value always wins.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv::mirror_bill_cashier {

inline const QString kDomain = QStringLiteral("invoice_cashier_meta");

// A text of the bill's entry into a gap of the bill: a missing or empty own text. The sale
// writes none as null, which fills nothing.
void fillText(std::optional<QString>& own, const QJsonObject& entry, const QString& key);
// The cashier, the slot and the party of the bill's entry, each where the bill has none.
void fillWho(const QJsonObject& entry, std::optional<QString>& cashierName, std::optional<QString>& cashierSlot,
             std::optional<QString>& partyName);

} // namespace tv::mirror_bill_cashier
