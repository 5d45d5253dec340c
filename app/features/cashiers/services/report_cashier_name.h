#pragma once
// The cashier a bill is reported under: reports, the bill book and its filters group bills by it.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace tv {

// The name bills without a person's name are grouped under.
inline const QString kOwnerMainCounter = QStringLiteral("Owner / Main Counter");

// The trimmed name; "Owner / Main Counter" for none, a blank, or a label a device carries before
// anyone names it ("owner", "cashier", "pos cashier", "follower device", "main counter",
// "unassigned", in any letter case). Never empty.
QString normalizeReportCashierName(const std::optional<QString>& name);
// The same rule as SQL over a text column, for filters and groupings read from the book. The
// labels compare in any ASCII letter case, as SQLite's lower() folds them.
QByteArray reportCashierNameSql(const QByteArray& column);

} // namespace tv
