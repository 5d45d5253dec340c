#pragma once
// The one path-based router: a page stack built from the route table, with go, push (awaiting
// the value the pushed page is popped with), pop, canPop and a refresh that re-runs the redirect.
#include "route_def.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

struct RouteResolution {
    enum class Kind { page, notFound, error };
    Kind kind = Kind::notFound;
    PageRequest page;
    QString error; // why the page could not be built
};

namespace detail {
class PopSignal : public QObject {
    Q_OBJECT
signals:
    void popped(const QVariant& value);
};
} // namespace detail

struct PageEntry {
    quint64 serial = 0; // unique for the life of the router; the view keys its pages by it
    QString location;
    QVariant extra;
    RouteResolution resolution;
    std::shared_ptr<detail::PopSignal> onPop;
};

class AppRouter : public QObject {
    Q_OBJECT
public:
    // Answers the location to go to instead, or nothing to stay.
    using Redirect = std::function<std::optional<QString>(const RouteState&)>;

    explicit AppRouter(QList<RouteDef> routes, QObject* parent = nullptr);

    void setRedirect(Redirect redirect) { m_redirect = std::move(redirect); }

    // Replaces the page stack with the page of the location.
    void go(const QString& location, const QVariant& extra = {});
    // Adds a page; completes with the value it is popped with (null when it is dropped).
    QCoro::Task<QVariant> push(QString location, QVariant extra = {});
    bool canPop() const { return m_stack.size() > 1; }
    void pop(const QVariant& value = {});
    // Runs the redirect again for the current location.
    void refresh();

    const QList<PageEntry>& stack() const { return m_stack; }
    QString location() const { return m_stack.isEmpty() ? QString() : m_stack.last().location; }

    // The page a location would show with this extra, without navigating (no redirect).
    RouteResolution resolve(const QString& location, const QVariant& extra) const;

signals:
    void stackChanged();

private:
    struct Match {
        const RouteDef* route = nullptr;
        QHash<QString, QString> params;
    };
    std::optional<Match> match(const QString& path) const;
    QString redirected(const QString& location, const QVariant& extra) const;
    PageEntry makeEntry(const QString& location, const QVariant& extra);
    void dropEntries(QList<PageEntry> entries);

    QList<RouteDef> m_routes;
    Redirect m_redirect;
    QList<PageEntry> m_stack;
    quint64 m_nextSerial = 1;
};

// Parses "/path?query" into its parts.
RouteState parseLocation(const QString& location, const QVariant& extra);

} // namespace tv
