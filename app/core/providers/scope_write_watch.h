#pragma once
// Tells a reader of the local file that it may be out of date: whenever a notifier of the scope
// (made now or later) publishes after the file took a write since the reader's last mark, by
// this connection or another. A figure read by SQL follows every store this way without naming
// any of them.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <utility>

namespace tv {

class AppContext;
class ProviderScope;

class ScopeWriteWatch : public QObject {
public:
    // `wrote` is called on the window's thread; `owner` is left out of the watch.
    ScopeWriteWatch(ProviderScope& scope, QObject* owner, std::function<void()> wrote);

    // What the file holds now counts as read (call as a read begins).
    void mark();

private:
    void watch(QObject* store);
    void published();
    std::pair<qint64, qint64> stamp() const;

    AppContext& m_context;
    QPointer<QObject> m_owner;
    std::function<void()> m_wrote;
    std::pair<qint64, qint64> m_seen{-1, -1};
};

} // namespace tv
