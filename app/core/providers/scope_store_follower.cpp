/*
 * Calls back for the scope's present children, then for each later one as its ChildAdded event
 * arrives and again from the event loop.
 */
#include "scope_store_follower.h"

#include "core/providers/provider_scope.h"

#include <QtCore/QChildEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace tv {

ScopeStoreFollower::ScopeStoreFollower(ProviderScope& scope, std::function<void(QObject*)> follow, QObject* owner)
    : QObject(owner), m_scope(scope), m_follow(std::move(follow))
{
    for (QObject* child : scope.children())
        m_follow(child);
    scope.installEventFilter(this);
}

bool ScopeStoreFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_scope && event->type() == QEvent::ChildAdded) {
        QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
        m_follow(child);
        // During its QObject base constructor a child is not yet its final class, so qobject_cast
        // can fail on the first call.
        QTimer::singleShot(0, this, [this, child] {
            if (child)
                m_follow(child);
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tv
