#pragma once
// A read of the bill book for the active business that reads again once per burst of changes to
// its tables: a pull tells of the rows it merged and the bill store says changed() in the same
// turn of the event loop, and that is one read, after both.
#include "core/offline/sync_engine.h"
#include "core/providers/query_notifier.h"

#include <QtCore/QMetaObject>

#include <utility>

namespace tv {

template <typename State>
class BillBookQueryNotifier : public QueryNotifier<State> {
public:
    using Read = typename QueryNotifier<State>::Read;

    // Pulled rows of `tables` read it again; the reset of the application too (QueryNotifier).
    BillBookQueryNotifier(AppContext& context, QString name, QStringList tables, Read read, QObject* parent)
        : QueryNotifier<State>(context, std::move(name), {}, std::move(read), parent)
    {
        QObject::connect(&context.service<SyncEngine>(), &SyncEngine::rowsPulled, this,
                         [this, tables = std::move(tables)](const QString&, const QStringList& pulled) {
                             for (const QString& table : tables)
                                 if (pulled.contains(table)) {
                                     bookChanged();
                                     return;
                                 }
                         });
    }

    // The bills changed: one more read once the changes told in this turn are in.
    void bookChanged()
    {
        if (std::exchange(m_asked, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_asked = false;
                this->invalidate();
            },
            Qt::QueuedConnection);
    }
    // A read asked for by bookChanged() has not started yet.
    bool rereadAsked() const { return m_asked; }

private:
    bool m_asked = false;
};

} // namespace tv
