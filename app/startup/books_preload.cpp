#include "books_preload.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>

namespace tv {

namespace {

bool signedInPage(const QString& location)
{
    return location == QLatin1String("/pin-unlock") || location == QLatin1String("/dashboard") || location == QLatin1String("/pos");
}

// A paint of the page the router shows, or of something on it: the router's view shows only its
// current page, so whatever paints inside a page of it is on the current one. The route changes
// before its page paints; a paint of a bar beside the pages, or of the window, is not that frame.
bool paintOfCurrentPage(QObject* watched)
{
    for (QObject* o = watched; o && o->parent(); o = o->parent())
        if (o->parent()->inherits("tv::RouterView"))
            return o->isWidgetType();
    return false;
}

class FirstScreenPreload : public QObject {
public:
    FirstScreenPreload(AppContext& context, std::function<void(AppContext&)> make) : QObject(&context), m_context(context), m_make(std::move(make))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A paint while a signed-in page is current is that page's frame; the reads are made
        // once the event loop turns after it, so the frame is out first.
        if (event->type() == QEvent::Paint && !m_due && signedInPage(routerProvider(m_context.scope()).location()) && paintOfCurrentPage(watched)) {
            m_due = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_make(m_context);
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AppContext& m_context;
    std::function<void(AppContext&)> m_make;
    bool m_due = false;
};

} // namespace

void preloadAfterFirstSignedInFrame(AppContext& context, std::function<void(AppContext&)> make)
{
    new FirstScreenPreload(context, std::move(make));
}

} // namespace tv
