#pragma once
// The counter rail's entry that narrows nothing. The product area finds a category's products in
// the file (see CounterSearchNotifier): filed under it by id or, in any letter case, by name, and
// every product whose name holds it, so a category Milk also finds Milk Pak 1L.
#include <QtCore/QString>

namespace tv {

inline const QString kAllCategories = QStringLiteral("All");

} // namespace tv
