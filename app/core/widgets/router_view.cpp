/*
 * Keeps one widget for each entry of the router's stack, keyed by the entry's serial, and shows
 * the last one. A stackChanged signal runs sync, which reuses the widgets it knows, builds the new
 * ones and drops those whose entry has left. Entries that cannot be built get a substitute page,
 * so the map stays in step with the stack. rebuildPages empties the map and lets sync fill it
 * again.
 */
#include "router_view.h"

#include "core/routing/app_router.h"
#include "core/utils/error_hooks.h"
#include "error_view.h"
#include "not_found_page.h"
#include "page_registry.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace tv {

namespace {
RouterView::ErrorViewBuilder& errorViewBuilder()
{
    // One builder shared by all router views; while it is empty, errorView falls back to the plain
    // ErrorView.
    static RouterView::ErrorViewBuilder b;
    return b;
}

QWidget* errorView()
{
    if (auto& b = errorViewBuilder())
        return b();
    return new ErrorView;
}
} // namespace

RouterView::RouterView(AppRouter& router, QWidget* parent) : QStackedWidget(parent), m_router(router)
{
    connect(&m_router, &AppRouter::stackChanged, this, &RouterView::sync);
    // The signal only tells of later changes, so the stack that is already there is shown now.
    sync();
}

void RouterView::setErrorViewBuilder(ErrorViewBuilder builder)
{
    errorViewBuilder() = std::move(builder);
}

QWidget* RouterView::build(const PageEntry& entry)
{
    const RouteResolution& r = entry.resolution;
    switch (r.kind) {
    case RouteResolution::Kind::notFound:
        return new NotFoundPage(entry.location);
    case RouteResolution::Kind::error:
        error_hooks::frameworkError(r.error);
        return errorView();
    case RouteResolution::Kind::page:
        break;
    }
    try {
        return PageRegistry::instance().create(r.page.page, r.page.args);
    } catch (...) {
        error_hooks::frameworkError(error_hooks::currentExceptionText());
        return errorView();
    }
}

void RouterView::rebuildPages()
{
    for (QWidget* w : std::as_const(m_pages)) {
        removeWidget(w);
        w->deleteLater();
    }
    m_pages.clear();
    sync();
}

void RouterView::sync()
{
    QHash<quint64, QWidget*> kept;
    for (const PageEntry& e : m_router.stack()) {
        // Taking a widget out leaves only the departed ones in m_pages. When serials 1, 2, 3
        // become 1, 2, 4, the first two move to kept, 4 is built and 3 is left for the loop below.
        QWidget* w = m_pages.take(e.serial);
        if (!w) {
            w = build(e);
            addWidget(w);
        }
        kept.insert(e.serial, w);
    }
    for (QWidget* gone : std::as_const(m_pages)) {
        removeWidget(gone);
        // Deleted later, since the navigation may have been started by a handler of this very
        // page.
        gone->deleteLater();
    }
    m_pages = kept;
    if (!m_router.stack().isEmpty()) {
        QWidget* page = m_pages.value(m_router.stack().last().serial);
        setCurrentWidget(page);
        focusFirstField(page);
    }
}

void RouterView::focusFirstField(QWidget* page)
{
    // Once the page is in place: a page that names its first field (its focus proxy) opens with
    // the keys there, unless the user has already put them somewhere on it.
    QTimer::singleShot(0, page, [this, page = QPointer<QWidget>(page)] {
        // The page may have been deleted or covered by another before the timer fires.
        if (!page || currentWidget() != page || !page->focusProxy())
            return;
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused != page && page->isAncestorOf(focused))
            return;
        if (focused && focused->window() == window() && !isAncestorOf(focused) && focused != window())
            return; // a dialog or sheet over the page keeps them
        page->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace tv

#include "moc_router_view.cpp"
