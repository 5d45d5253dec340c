/*
 * Builds the About page from top to bottom in the constructor: its bar, then a scrolling column
 * with the product card, the link tiles and the follow-us row. The addresses come from the build
 * settings and are read while the page is built; an empty one hides its tile or leaves out its
 * button. Clicks on web links all go through openLink, which starts the opening and does not wait
 * for it, while sharing only fills the clipboard and shows a short notice.
 */
#include "about_us_screen.h"

#include "features/more/widgets/about_help_actions.h"
#include "features/more/widgets/about_icon_mark.h"
#include "features/more/widgets/about_link_tile.h"

#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

// The logo in a rounded square of the given edge.
QPixmap aboutRoundedLogo(int side, qreal ratio)
{
    // The pixmap is sized in device pixels but drawn in logical ones: for side 72 at ratio 2 it
    // holds 144 by 144 pixels, while the painter still works from 0 to 72.
    QPixmap out(QSize(side, side) * ratio);
    out.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined contents, and the clip below keeps the corners from being
    // painted, so they must be cleared first.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // The corner radius grows with the edge: side 72 gives 15.84.
    clip.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
    p.setClipPath(clip);
    p.drawImage(QRectF(0, 0, side, side), talvoroLogo());
    return out;
}

// A small round button of the follow-us row: a white icon on a filled circle.
QToolButton* aboutSocialButton(const QColor& fill, IconKind icon, const QString& name, const char* objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setFixedSize(40, 40);
    b->setIcon(makeIcon(icon, Qt::white, 18));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setCursor(Qt::PointingHandCursor);
    // A radius of 20 is half the fixed 40 pixel edge, which turns the square into a circle; change
    // both together. The hover shade is derived from the fill, so a new colour needs no second
    // value.
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }"
                                    "QToolButton:hover { background: %2; }")
                         .arg(fill.name(), fill.darker(115).name()));
    return b;
}

} // namespace

AboutUsScreen::AboutUsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("AboutUsScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    // The page's texts are fixed English in every language.
    setProperty("tvData", true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The About page keeps its own bar on every width.
    m_bar = new AppBar(QStringLiteral("About Us"), this);
    m_bar->setObjectName("aboutAppBar");
    connect(m_bar, &AppBar::backRequested, this, [this] { aboutHelpGoBack(this); });
    page->addWidget(m_bar);

    auto* column = new QWidget;
    column->setObjectName("aboutColumn");
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(buildHeader(column));
    QWidget* links = buildLinks(column);
    stack->addWidget(links);
    stack->addWidget(buildFollowUs(column));
    // Takes up the spare height, so that on a tall window the cards stay together at the top
    // instead of spreading out.
    stack->addStretch(1);
    QScrollArea* scroll = scrollColumn(column, {.maxWidth = 560, .margins = {16, 20, 16, 24}});
    scroll->setObjectName("aboutScroll");
    page->addWidget(scroll, 1);
}

QString AboutUsScreen::shortAddress(const QString& address)
{
    QString s = address.trimmed();
    // The scheme is matched in any letter case and cut by its own length, 8 characters for the
    // first and 7 for the second. Text without either scheme is kept as it is.
    for (const char* scheme : {"https://", "http://"})
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            s = s.mid(int(qstrlen(scheme)));
    // Removes a whole run of trailing slashes, not just one; a text of slashes alone ends up
    // empty.
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

QWidget* AboutUsScreen::buildHeader(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("aboutHeaderCard");
    card->setProperty("tvRole", "card");
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(6);
    auto* logo = new QLabel(card);
    logo->setObjectName("aboutLogo");
    logo->setFixedSize(72, 72);
    // The pixmap carries the widget's pixel ratio, so the 72 pixel logo fills its label exactly
    // and stays sharp on a dense screen.
    logo->setPixmap(aboutRoundedLogo(72, devicePixelRatioF()));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    QLabel* name = textLabel(QStringLiteral("Talvoro"), "displayMedium", card, Qt::AlignHCenter);
    name->setObjectName("aboutProductName");
    column->addWidget(name);
    QLabel* version = textLabel(QStringLiteral("Version ") + kVersion, "bodyMedium", card, Qt::AlignHCenter);
    version->setObjectName("aboutVersion");
    column->addWidget(version);
    column->addSpacing(4);
    QLabel* about = textLabel(QStringLiteral("Smart business management for everyone.\nTrack sales, expenses, staff, and customers effortlessly."),
                              "bodyMedium", card, Qt::AlignHCenter);
    about->setObjectName("aboutDescription");
    column->addWidget(about);
    return card;
}

QWidget* AboutUsScreen::buildLinks(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("aboutLinks");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(aboutHeadingRow(IconKind::info, QStringLiteral("About Us"), "aboutHeading", box));

    const QString site = websiteUrl();
    QString siteBase = site;
    // The paths added below begin with a slash, so one left here would be doubled. The web site
    // tile still opens the address exactly as it was set.
    while (siteBase.endsWith(u'/'))
        siteBase.chop(1);
    const QString listing = appStoreListingUrl();
    auto* card = new AboutTileCard(box);
    card->setObjectName("aboutLinkCard");
    // The action is a generic parameter because each lambda passed in has its own type. Capturing
    // by reference is fine for this helper, which runs only inside this method; the actions live
    // on in the connections and therefore capture their addresses by value.
    auto add = [&](const char* objectName, IconKind icon, const QString& title, const QString& subtitle, bool shown, auto action) {
        auto* tile = new AboutLinkTile(icon, title, subtitle, card);
        tile->setObjectName(QLatin1String(objectName));
        card->addTile(tile, shown);
        connect(tile, &QAbstractButton::clicked, this, action);
    };
    add("aboutWebSite", IconKind::globe, QStringLiteral("Web Site"), shortAddress(site), !site.isEmpty(), [this, site] { openLink(site); });
    // The policy and the terms are paths below the web site's address, so without a site all three
    // tiles are hidden together.
    add("aboutPrivacy", IconKind::shield, QStringLiteral("Privacy Policy"), {}, !site.isEmpty(),
        [this, siteBase] { openLink(siteBase + QStringLiteral("/privacy-policy")); });
    add("aboutTerms", IconKind::document, QStringLiteral("Terms & Conditions"), {}, !site.isEmpty(),
        [this, siteBase] { openLink(siteBase + QStringLiteral("/terms")); });
    add("aboutShare", IconKind::share, QStringLiteral("Share Talvoro"), {}, !listing.isEmpty(), [this] { shareApp(); });
    // With neither a site nor a store listing no tile is shown, and the card would remain as an
    // empty frame; the heading above it stays.
    card->setVisible(card->hasShownTiles());
    column->addWidget(card);
    return box;
}

QWidget* AboutUsScreen::buildFollowUs(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("aboutFollowUs");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);
    QLabel* caption = textLabel(QStringLiteral("Follow us on"), "bodyMedium", box, Qt::AlignHCenter);
    caption->setObjectName("aboutFollowCaption");
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    // This stretch and the one after the loop share the free width equally, which centres the row
    // however many buttons it gets.
    row->addStretch(1);

    const QString number = supportHelplineNumber();
    const QString chatBase = whatsAppChatBase();
    // The condition covers both tests: with the number or the chat base missing, the address is
    // empty and the loop below skips the button, so half an address is never opened.
    const QString chat = number.isEmpty() || chatBase.isEmpty() ? QString() : chatBase + helplineForChat(number);
    const struct {
        const char* objectName;
        QColor fill;
        IconKind icon;
        const char* name;
        QString address;
    } buttons[] = {
        {"aboutFollowChat", QColor(0x25, 0xD3, 0x66), IconKind::phone, "Chat with support", chat},
        {"aboutFollowPage", QColor(0x18, 0x77, 0xF2), IconKind::groups, "Our page", socialPageUrl()},
        {"aboutFollowVideos", QColor(0xFF, 0x00, 0x00), IconKind::campaign, "Video guides", videoGuidesUrl()},
    };
    bool any = false;
    for (const auto& b : buttons) {
        if (b.address.isEmpty())
            continue;
        any = true;
        QToolButton* button = aboutSocialButton(b.fill, b.icon, QString::fromLatin1(b.name), b.objectName, box);
        // The table is local to this method and gone by the time of a click, so the handler needs
        // its own copy of the address.
        const QString address = b.address;
        connect(button, &QToolButton::clicked, this, [this, address] { openLink(address); });
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    // Nothing to follow without any of the addresses.
    box->setVisible(any);
    return box;
}

void AboutUsScreen::shareApp()
{
    const QString listing = appStoreListingUrl();
    // Checked again here although the share tile is hidden without a listing: otherwise the
    // clipboard would be overwritten with a sentence that ends in no address.
    if (listing.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(QStringLiteral("Manage your business easily with Talvoro! Download now: ") + listing);
    SnackBar::show(this, kLinkCopied, SnackKind::success, 2s, IconKind::contentCopy);
}

void AboutUsScreen::openLink(const QString& address)
{
    // The QPointer becomes null when the page is destroyed, so work that outlasts the page can
    // notice this instead of using a dangling pointer.
    startDetached(openAboutHelpLink(QPointer<QWidget>(this), address));
}

void registerAboutUsPage()
{
    // Registers a factory, not a page: each call makes a new screen without a parent, so whoever
    // asks for it must take ownership. The arguments passed to it are ignored.
    PageRegistry::instance().add(QStringLiteral("AboutUsScreen"), [](const QVariantMap&) { return new AboutUsScreen; });
}

} // namespace tv

#include "moc_about_us_screen.cpp"
