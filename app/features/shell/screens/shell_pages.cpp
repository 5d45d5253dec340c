/*
 * Tells the page registry how to make the search page, what stands in for pages still to come, and
 * how to put the desktop frame around the notification centre. In both framed cases the scaffold's
 * framedChanged signal and one direct call keep the page in step with its frame.
 */
#include "shell_pages.h"

#include "core/app_context.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/placeholder_page.h"
#include "features/notifications/screens/notification_center_screen.h"
#include "features/shell/models/page_frames.h"
#include "features/shell/state/search_feed.h"
#include "features/shell/widgets/coming_later_page.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"
#include "search_screen.h"

namespace tv {

namespace {
QWidget* comingLater(const QString& page, const QVariantMap& args)
{
    // A page may have no frame, or a frame without a title; in both cases the title is made
    // readable from the page's name.
    const std::optional<PageFrame> frame = pageFrameFor(page, args);
    const QString title = translate(frame && frame->title ? *frame->title : readablePageTitle(page));
    auto* body = new ComingLaterPage(title);
    if (!frame)
        return new PlaceholderPage(page, args, body);
    auto* scaffold = new DesktopLayoutScaffold(body, frame->currentRoute, frame->title ? std::optional<QString>(title) : std::nullopt);
    QObject::connect(scaffold, &DesktopLayoutScaffold::framedChanged, body, [body](bool framed) { body->setOwnBarVisible(!framed); });
    // The signal reports changes, so the starting state is set by hand: the page shows its own bar
    // exactly while the frame is not drawn.
    body->setOwnBarVisible(!scaffold->isFramed());
    return new PlaceholderPage(page, args, scaffold);
}
} // namespace

TV_START_ONLY void registerShellPages()
{
    auto& pages = PageRegistry::instance();
    pages.setPlaceholderFactory(comingLater);
    pages.add(QStringLiteral("SearchScreen"), [](const QVariantMap&) {
        // Run before the screen is made, because its constructor already reads the search sources.
        followStoresForSearch(AppContext::current().scope());
        return new SearchScreen;
    });
    // The centre is built below the frame, so the frame puts itself around it here.
    pages.wrap(QStringLiteral("NotificationCenterScreen"), [](PageRegistry::Factory centre) -> PageRegistry::Factory {
        // The inner factory is captured by value, since it is called long after this wrapper has
        // returned.
        return [centre](const QVariantMap& args) -> QWidget* {
            QWidget* built = centre(args);
            auto* screen = qobject_cast<NotificationCenterScreen*>(built);
            // A factory that returns some other widget has its page passed through without a
            // frame.
            if (!screen)
                return built;
            auto* scaffold = new DesktopLayoutScaffold(screen, QStringLiteral("/notifications"), translate(QStringLiteral("Notifications")));
            QObject::connect(scaffold, &DesktopLayoutScaffold::framedChanged, screen, &NotificationCenterScreen::setFramed);
            screen->setFramed(scaffold->isFramed());
            return scaffold;
        };
    });
}

} // namespace tv
