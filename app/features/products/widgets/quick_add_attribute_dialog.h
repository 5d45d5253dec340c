#pragma once
// A small dialog that adds one catalogue entry (a category, sub-category, brand, rack or unit)
// without leaving the form that needs it, with a way on to the full master lists.
#include "features/products/models/item_attribute_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// The added entry's name; none when cancelled, sent on to "Manage All", or refused (a taken name
// or the store's refusal, each said in a message).
QCoro::Task<std::optional<QString>> showQuickAddAttributeDialog(QWidget* host, AttributeType type,
                                                                std::optional<QString> defaultParentName = std::nullopt);

} // namespace tv
