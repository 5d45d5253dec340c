#pragma once
// The console's merchants: a search over name and phone and the list of those that pass, its
// rows built only as they come into sight so ten thousand merchants cost a screenful of rows.
#include "features/admin/models/admin_merchant.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace tv::admin {

// The places of the merchants that pass the query, in list order: the name holds it in any
// case, or else the phone holds it as typed. An empty query passes every merchant. lowerNames,
// when given, holds each merchant's name in lower case, so a keystroke folds only the query.
QList<int> filterMerchants(const QList<AdminMerchant>& merchants, const QString& query, const QStringList* lowerNames = nullptr);

} // namespace tv::admin
