#pragma once
// The ledger entries the global search shows for the text typed: found in the local file on the
// database worker (notes with case ignored, or the amount in whole rupees, as written), newest
// first, at most kLimit. Read again on each new text, on every change of the ledger store and on
// entries pulled from the backend; an answer overtaken by a newer ask is dropped.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/shell/models/search_records.h"

#include <memory>

namespace tv {

class ProviderScope;

struct EntrySearchAnswer {
    // The text this answers, as asked (before the case is folded).
    QString text{};
    QList<SearchEntry> entries{};
};

class EntrySearchNotifier : public QueryNotifier<QueryState<EntrySearchAnswer>> {
public:
    static constexpr int kLimit = 200;
    explicit EntrySearchNotifier(AppContext& context, QObject* parent = nullptr);

    // An empty text finds nothing and reads nothing.
    void setText(const QString& text);
    const QString& text() const { return *m_text; }

private:
    // The text is shared with the read, which the base starts before this object is made whole.
    EntrySearchNotifier(AppContext& context, std::shared_ptr<QString> text, QObject* parent);
    std::shared_ptr<QString> m_text;
};

EntrySearchNotifier& entrySearchProvider(ProviderScope& scope);
EntrySearchNotifier& entrySearchProvider();

} // namespace tv
