#pragma once
// The units, categories, racks and tax profiles a business starts with while it has no unit.
#include "item_attribute_model.h"

#include <QtCore/QList>

namespace tv {

// Twenty active attributes stamped with `now`; their ids ("seed_<first 8 of the business id>_
// <type>_<code>") are the same every time for one business.
QList<ItemAttributeModel> buildStarterAttributes(const QString& businessId, const QDateTime& now);

} // namespace tv
