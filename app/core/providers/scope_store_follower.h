#pragma once
// Hands every store of a scope to `follow`: those in it now and each one made into it later. A
// store made whole joins the scope as it is handed over and may publish at once, so it is
// followed then; one that joins from its own constructor, before it is all made, is looked at
// again once the event loop turns. `follow` is called more than once for a store: it connects
// with Qt::UniqueConnection.
#include <QtCore/QObject>

#include <functional>

namespace tv {

class ProviderScope;

class ScopeStoreFollower : public QObject {
public:
    ScopeStoreFollower(ProviderScope& scope, std::function<void(QObject* store)> follow, QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProviderScope& m_scope;
    std::function<void(QObject*)> m_follow;
};

} // namespace tv
