/*
 * Turns locations into a stack of built pages. Both go and push run the redirect, match the final
 * path against the route table and build the page before the entry joins the stack. Each entry
 * carries its own pop signal: push waits on it, and pop or a replacing go emits it after
 * stackChanged, so the waiting caller resumes with the stack already updated.
 */
#include "app_router.h"

#include "core/utils/error_hooks.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace tv {

namespace {
// Ends a redirect that keeps changing its answer, such as two locations pointing at each other;
// the location reached after the fifth hop is then used as it is.
constexpr int kRedirectLimit = 5;

QStringList segments(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Pattern segments against path segments; ":name" takes one segment.
bool matchSegments(const QStringList& pattern, const QStringList& path, QHash<QString, QString>& params)
{
    if (pattern.size() != path.size())
        return false;
    // Collected apart so that a pattern failing halfway leaves the caller's params untouched.
    QHash<QString, QString> found;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i].startsWith(QLatin1Char(':')))
            found.insert(pattern[i].mid(1), path[i]);
        else if (pattern[i] != path[i])
            return false;
    }
    params = found;
    return true;
}
} // namespace

RouteState parseLocation(const QString& location, const QVariant& extra)
{
    RouteState s;
    s.location = location;
    s.extra = extra;
    const QUrl url(location);
    s.path = url.path(QUrl::FullyDecoded);
    if (s.path.isEmpty())
        s.path = QStringLiteral("/");
    const QUrlQuery q(url);
    // The first of repeated keys wins: "?a=1&a=2" gives a = 1.
    for (const auto& [k, v] : q.queryItems(QUrl::FullyDecoded))
        if (!s.queryParameters.contains(k))
            s.queryParameters.insert(k, v);
    return s;
}

AppRouter::AppRouter(QList<RouteDef> routes, QObject* parent) : QObject(parent), m_routes(std::move(routes)) {}

std::optional<AppRouter::Match> AppRouter::match(const QString& path) const
{
    const QStringList wanted = segments(path);
    Match m;
    // The first match in table order wins, a route before its own children, so a literal path must
    // stand before a ":name" pattern of the same length. Child paths extend the parent's: "/a"
    // with child "b/:id" matches "/a/b/7" with id = 7. The Match points into m_routes, which must
    // therefore not change while it is in use.
    for (const RouteDef& route : m_routes) {
        const QStringList own = segments(route.path);
        if (matchSegments(own, wanted, m.params)) {
            m.route = &route;
            return m;
        }
        for (const RouteDef& child : route.children) {
            if (matchSegments(own + segments(child.path), wanted, m.params)) {
                m.route = &child;
                return m;
            }
        }
    }
    return std::nullopt;
}

RouteResolution AppRouter::resolve(const QString& location, const QVariant& extra) const
{
    RouteState state = parseLocation(location, extra);
    const auto m = match(state.path);
    RouteResolution r;
    if (!m) {
        r.kind = RouteResolution::Kind::notFound;
        return r;
    }
    state.pathParameters = m->params;
    // A builder that throws, for instance on an extra of the wrong type, gives an error resolution
    // instead of breaking the navigation.
    try {
        r.page = m->route->build(state);
        r.kind = RouteResolution::Kind::page;
    } catch (...) {
        r.kind = RouteResolution::Kind::error;
        r.error = error_hooks::currentExceptionText();
    }
    return r;
}

QString AppRouter::redirected(const QString& location, const QVariant& extra) const
{
    QString current = location;
    for (int i = 0; m_redirect && i < kRedirectLimit; ++i) {
        const auto next = m_redirect(parseLocation(current, extra));
        // Answering the current location counts as staying, so a redirect may name its own target
        // again.
        if (!next || *next == current)
            break;
        current = *next;
    }
    return current;
}

PageEntry AppRouter::makeEntry(const QString& location, const QVariant& extra)
{
    PageEntry e;
    e.serial = m_nextSerial++;
    e.location = redirected(location, extra);
    e.extra = extra;
    e.resolution = resolve(e.location, extra);
    e.onPop = std::make_shared<detail::PopSignal>();
    return e;
}

void AppRouter::dropEntries(QList<PageEntry> entries)
{
    // Whoever awaits a dropped page gets null, after the stack has settled.
    for (const PageEntry& e : entries)
        emit e.onPop->popped(QVariant());
}

void AppRouter::go(const QString& location, const QVariant& extra)
{
    // The old entries are held until the new page is in place and announced; only then do those
    // awaiting them get their null.
    QList<PageEntry> old = std::move(m_stack);
    m_stack = {makeEntry(location, extra)};
    emit stackChanged();
    dropEntries(std::move(old));
}

QCoro::Task<QVariant> AppRouter::push(QString location, QVariant extra)
{
    PageEntry e = makeEntry(location, extra);
    // This copy keeps the signal alive for the wait after the entry has left the stack. QCoro
    // tasks start at once, so the page is already on the stack when push returns its task.
    auto signal = e.onPop;
    m_stack.append(std::move(e));
    emit stackChanged();
    const QVariant value = co_await qCoro(signal.get(), &detail::PopSignal::popped);
    co_return value;
}

void AppRouter::pop(const QVariant& value)
{
    if (!canPop())
        return;
    PageEntry top = m_stack.takeLast();
    emit stackChanged();
    emit top.onPop->popped(value);
}

void AppRouter::refresh()
{
    if (m_stack.isEmpty())
        return;
    const PageEntry& top = m_stack.last();
    const QString target = redirected(top.location, top.extra);
    // An unchanged target leaves the stack alone; a changed one replaces all of it, not just the
    // top page.
    if (target != top.location)
        go(target, top.extra);
}

} // namespace tv

#include "moc_app_router.cpp"
