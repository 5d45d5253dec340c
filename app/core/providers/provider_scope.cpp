#include "provider_scope.h"

#include "core/app_context.h"

namespace tv {

ProviderScope::~ProviderScope()
{
    // Children are deleted by QObject; forget them first so no accessor sees a dead entry.
    m_entries.clear();
}

void ProviderScope::resetAll()
{
    emit aboutToReset();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.keepAlive) {
            ++it;
            continue;
        }
        it->second.object->deleteLater();
        it = m_entries.erase(it);
    }
    emit wasReset();
}

AppContext& ProviderScope::context() const
{
    // Every scope that makes stores is the one an application context owns.
    auto* owner = qobject_cast<AppContext*>(parent());
    Q_ASSERT(owner);
    return owner ? *owner : AppContext::current();
}

} // namespace tv

#include "moc_provider_scope.cpp"
