#pragma once
// Which category chips the new bill's catalogue offers (the products it shows are found in the
// file by CounterSearchNotifier).
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

struct ItemAttributeModel;

// The chip that narrows nothing.
inline const QString kNewBillAllCategories = QStringLiteral("All");

// The chips after "All": the bill categories, the catalogue's category names and those the
// products are filed under (as the file names them: trimmed, blanks left out), each once, in
// plain character order.
QStringList newBillCategoryNames(const QStringList& billCategories, const QList<ItemAttributeModel>& attributes,
                                 const QStringList& filed);

} // namespace tv
