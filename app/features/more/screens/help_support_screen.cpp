/*
 * Builds the Help page in two layers: an inner content widget with its own bar and the scrolling
 * list of tiles, and around it the desktop frame. The contact addresses are read from the build
 * settings during construction, and each tile keeps a copy for its click. The frame reports when
 * it becomes framed or unframed, and the page's own bar is shown or hidden to match. The questions
 * open in a sheet over the page; the other tiles go through openLink.
 */
#include "help_support_screen.h"

#include "features/more/widgets/about_help_actions.h"
#include "features/more/widgets/about_icon_mark.h"
#include "features/more/widgets/about_link_tile.h"
#include "features/more/widgets/help_faq_sheet.h"

#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

namespace tv {

HelpSupportScreen::HelpSupportScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("HelpSupportScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    // Everything the page shows goes into this widget rather than into the screen itself, because
    // the frame takes the page as one widget; the screen's own layout holds only the frame.
    auto* content = new QWidget;
    content->setObjectName("helpContent");
    content->setProperty("tvRole", "page");
    content->setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_bar = new AppBar(QStringLiteral("Help & Support"), content);
    m_bar->setObjectName("helpAppBar");
    connect(m_bar, &AppBar::backRequested, this, [this] { aboutHelpGoBack(this); });
    page->addWidget(m_bar);

    auto* column = new QWidget;
    column->setObjectName("helpColumn");
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(aboutHeadingRow(IconKind::help, QStringLiteral("Help & Support"), "helpHeading", column));

    const QString number = supportHelplineNumber();
    const QString chatBase = whatsAppChatBase();
    // The number is converted only when there is one, so an empty result reliably means "not set"
    // and hides the call tile below.
    const QString dial = number.isEmpty() ? QString() : helplineForDialling(number);
    const QString chat = number.isEmpty() || chatBase.isEmpty() ? QString() : chatBase + helplineForChat(number);
    const QString videos = videoGuidesUrl();
    auto* card = new AboutTileCard(column);
    card->setObjectName("helpLinkCard");
    auto add = [&](const char* objectName, IconKind icon, const QString& title, bool shown, auto action) {
        auto* tile = new AboutLinkTile(icon, title, {}, card);
        tile->setObjectName(QLatin1String(objectName));
        card->addTile(tile, shown);
        connect(tile, &QAbstractButton::clicked, this, action);
    };
    // Needs no address, so it is shown in every build, and the card is never left without a tile.
    add("helpFaqs", IconKind::help, QStringLiteral("FAQs"), true, [this] { HelpFaqSheet::open(this); });
    add("helpCall", IconKind::phone, QStringLiteral("Call Us"), !dial.isEmpty(), [this, dial] { openLink(dial); });
    add("helpChat", IconKind::message, QStringLiteral("Chat with support"), !chat.isEmpty(), [this, chat] { openLink(chat); });
    add("helpVideos", IconKind::lightbulb, QStringLiteral("How to use Talvoro"), !videos.isEmpty(), [this, videos] { openLink(videos); });
    stack->addWidget(card);
    stack->addStretch(1);
    QScrollArea* scroll = scrollColumn(column, {.maxWidth = kMaxContentWidth, .margins = {16, 20, 16, 24}});
    scroll->setObjectName("helpScroll");
    page->addWidget(scroll, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The page's own texts are fixed English in every language; the frame around it is the
    // app's and speaks the user's language.
    content->setProperty("tvData", true);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/help-support"), translate(QStringLiteral("Help & Customer Support")), this);
    root->addWidget(m_frame);
    // The frame's header names the page and leads back: the page's own bar shows only without it.
    auto followFrame = [this](bool framed) { m_bar->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal tells only of later changes, and the frame was constructed before anything was
    // connected to it. The starting state must be applied by hand, or the bar could stay visible
    // below the frame's header.
    followFrame(m_frame->isFramed());
}

void HelpSupportScreen::openLink(const QString& address)
{
    // The guarded pointer turns null if the page is closed before the work is done.
    startDetached(openAboutHelpLink(QPointer<QWidget>(this), address));
}

void registerHelpSupportPage()
{
    // Each call of the factory returns a fresh screen without a parent, which the caller must own;
    // the arguments are not used.
    PageRegistry::instance().add(QStringLiteral("HelpSupportScreen"), [](const QVariantMap&) { return new HelpSupportScreen; });
}

} // namespace tv

#include "moc_help_support_screen.cpp"
