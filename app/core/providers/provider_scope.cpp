#include "provider_scope.h"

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

} // namespace tv
