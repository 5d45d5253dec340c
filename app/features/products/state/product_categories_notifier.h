#pragma once
// The category names the active business's products are filed under, read from the file on the
// database worker: again only when the file took a write since the last read (a product saved
// here, or pulled), never by walking the catalogue.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <QtCore/QStringList>

namespace tv {

class ProductCategoriesNotifier : public QueryNotifier<QueryState<QStringList>> {
    Q_OBJECT
public:
    explicit ProductCategoriesNotifier(AppContext& context, QObject* parent = nullptr);
    // The names of the last answer (trimmed, each once, in plain character order); none before it.
    QStringList names() const { return state().value.value_or(QStringList()); }
};

} // namespace tv
