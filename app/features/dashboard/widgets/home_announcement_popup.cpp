/*
 * Shows a list of announcements one card at a time over the parent's window, and records that the
 * run has had them when it closes. The constructor builds one set of widgets, and showCard()
 * refills it for a given index, so the arrows, the secondary button and a sideways fling all go
 * through that method. Pictures arrive separately from the texts: showCard() hands the address to
 * a hidden BannerImage, whose settled signal leads to fitImage(), which scales the picture and
 * places the panel again. Both rely on m_index for the current card.
 */
#include "home_announcement_popup.h"

#include "banner_image.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/dashboard/services/home_links.h"
#include "features/dashboard/services/mobile_home_rules.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// n dots, the current one 18 wide, the others 6.
class PagerDots : public QWidget {
public:
    // Asks the popup for the count and the index at each paint, so a change of card needs no more
    // than an update() here.
    PagerDots(const HomeAnnouncementPopup* popup, QWidget* parent) : QWidget(parent), m_popup(popup)
    {
        setObjectName("announcementDots");
        setFixedHeight(10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = m_popup->count();
        const qreal gap = 6;
        // Measured first so that the row can be centred: three dots take 2 * (6 + 6) + 18 = 42 px,
        // and in a width of 300 they start at x = 129.
        const qreal total = (n - 1) * (6 + gap) + 18;
        qreal x = (width() - total) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < n; ++i) {
            // The row is drawn from left to right in either direction, so for right to left the
            // indexes are turned round: of three cards the leftmost dot then stands for index 2.
            const int index = rtl ? n - 1 - i : i;
            const bool current = index == m_popup->currentIndex();
            const qreal w = current ? 18 : 6;
            QColor c(0x25, 0x63, 0xEB);
            if (!current)
                c.setAlphaF(0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, 2, w, 6), 3, 3);
            x += w + gap;
        }
    }

private:
    const HomeAnnouncementPopup* m_popup;
};

} // namespace

HomeAnnouncementPopup::HomeAnnouncementPopup(const QList<AdminAnnouncement>& announcements, QWidget* parent)
    : ModalOverlay(parent), m_items(announcements)
{
    setObjectName("announcementPopup");
    QWidget* box = panel();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 22, 18, 16);
    column->setSpacing(12);

    m_strip = new QWidget(box);
    m_strip->setObjectName("announcementStrip");
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(0, 0, 0, 0);
    m_prev = new KitButton(QStringLiteral("Prev"), ButtonKind::text, IconKind::back, m_strip);
    m_prev->setObjectName("announcementPrev");
    m_next = new KitButton(QStringLiteral("Next"), ButtonKind::text, IconKind::forward, m_strip);
    m_next->setObjectName("announcementNextArrow");
    // Turned against the popup's own direction, so that "Next" is laid out as the mirror image of
    // "Prev".
    m_next->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    m_position = new QLabel(m_strip);
    m_position->setObjectName("announcementPosition");
    m_position->setAlignment(Qt::AlignCenter);
    strip->addWidget(m_prev);
    strip->addWidget(m_position, 1);
    strip->addWidget(m_next);
    connect(m_prev, &QPushButton::clicked, this, [this] { showCard(m_index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showCard(m_index + 1); });
    column->addWidget(m_strip);

    m_card = new QWidget(box);
    m_card->setObjectName("announcementCard");
    // The card's mouse events go through eventFilter(), which reads flings from them.
    m_card->installEventFilter(this);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(10);
    m_image = new QLabel(m_card);
    m_image->setObjectName("announcementImage");
    m_image->setAlignment(Qt::AlignCenter);
    m_image->hide();
    // Used for loading and kept hidden: the picture appears in m_image, scaled by fitImage() once
    // this has settled.
    m_imageLoader = new BannerImage(QString(), nullptr, this);
    m_imageLoader->hide();
    connect(m_imageLoader, &BannerImage::settled, this, [this] { fitImage(); });
    card->addWidget(m_image);
    m_textBlock = new QWidget(m_card);
    auto* text = new QVBoxLayout(m_textBlock);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(8);
    m_chip = new QLabel(QStringLiteral("📢 ") + QStringLiteral("Announcement"), m_textBlock);
    m_chip->setObjectName("announcementChip");
    m_chip->setProperty("tvData", true);
    m_chip->setStyleSheet(QStringLiteral("QLabel#announcementChip { background: rgba(37, 99, 235, 0.14); color: #2563EB;"
                                         " border-radius: 10px; padding: 3px 10px; font-size: 11px; font-weight: 700; }"));
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(m_chip);
    chipRow->addStretch(1);
    text->addLayout(chipRow);
    m_title = new QLabel(m_textBlock);
    m_title->setObjectName("announcementTitle");
    m_title->setProperty("tvData", true);
    // Plain text, since QLabel would otherwise guess the format and could render an announcement's
    // words as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont tf = m_title->font();
    tf.setPixelSize(20);
    tf.setWeight(QFont::Bold);
    m_title->setFont(tf);
    m_message = new QLabel(m_textBlock);
    m_message->setObjectName("announcementMessage");
    m_message->setProperty("tvData", true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setProperty("tvText", "bodyLarge");
    text->addWidget(m_title);
    text->addWidget(m_message);
    card->addWidget(m_textBlock);
    column->addWidget(m_card);

    m_dots = new PagerDots(this, box);
    column->addWidget(m_dots);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_secondary = new KitButton(QStringLiteral("Dismiss"), ButtonKind::outlined, box);
    m_secondary->setObjectName("announcementSecondary");
    m_secondary->setProperty("tvData", true);
    m_action = new KitButton(QString(), ButtonKind::filled, box);
    m_action->setObjectName("announcementAction");
    m_action->setProperty("tvData", true);
    buttons->addWidget(m_secondary, 1);
    buttons->addWidget(m_action, 2);
    column->addLayout(buttons);
    // Moves on from each card but the last, where it dismisses; a single card is dismissed at
    // once. showCard() chooses the button's text by the same test, so the two have to change
    // together.
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        if (m_items.size() > 1 && m_index < m_items.size() - 1)
            showCard(m_index + 1);
        else
            reject();
    });
    // The link is copied before accept(), so closing cannot affect it, and followed afterwards, so
    // that what it opens does not come up under the popup.
    connect(m_action, &QPushButton::clicked, this, [this] {
        const QString link = m_items[m_index].buttonLink.value_or(QString()).trimmed();
        accept();
        followHomeLink(link);
    });

    // A child of the popup rather than of the panel, so it can stick out over the panel's corner
    // without being clipped.
    m_close = new QToolButton(this);
    m_close->setObjectName("announcementClose");
    m_close->setFixedSize(34, 34);
    m_close->setIcon(makeIcon(IconKind::close, Qt::white, 18));
    m_close->setIconSize(QSize(18, 18));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setProperty("tvData", true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton#announcementClose { background: #1F2937; border: 2px solid white; border-radius: 17px; }"));
    connect(m_close, &QToolButton::clicked, this, [this] { reject(); });

    // However it closes, the run has had its announcements.
    connect(this, &QDialog::finished, this, [] { homeRunValues().announcementShown = true; });
    // Comes last because showCard() writes to the strip, the dots, the image loader and the
    // buttons, which have to exist by then.
    showCard(0);
}

// Refills the shared widgets from the announcement at this index. An index outside the list is
// ignored, so a move past the first or last card does nothing. Each part's visibility is set anew,
// because the card before may have left it the other way.
void HomeAnnouncementPopup::showCard(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Another card fades in; the first one simply shows.
    if (m_card->isVisible() && index != m_index) {
        auto* fade = new QGraphicsOpacityEffect(m_card);
        // The card holds one effect at a time: setting this one deletes an earlier fade's effect
        // that is still in place.
        m_card->setGraphicsEffect(fade);
        auto* in = new QPropertyAnimation(fade, "opacity", m_card);
        in->setDuration(200);
        in->setStartValue(0.0);
        in->setEndValue(1.0);
        // Once faded in the card draws plainly again; the effect goes after the animation is done
        // with it.
        connect(in, &QPropertyAnimation::finished, m_card, [card = m_card, effect = QPointer<QGraphicsOpacityEffect>(fade)] {
            // If another card has begun its own fade by now, this effect is already deleted and
            // the QPointer is null, so the newer effect stays.
            QMetaObject::invokeMethod(card, [card, effect] {
                if (effect && card->graphicsEffect() == effect)
                    card->setGraphicsEffect(nullptr);
            }, Qt::QueuedConnection);
        });
        in->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Set before the address is handed over, since fitImage() finds the announcement through
    // m_index.
    m_index = index;
    const AdminAnnouncement& a = m_items[index];
    const int n = int(m_items.size());
    m_strip->setVisible(n > 1);
    m_dots->setVisible(n > 1);
    m_prev->setEnabled(index > 0);
    m_next->setEnabled(index < n - 1);
    m_position->setText(QStringLiteral("%1 of %2").arg(index + 1).arg(n));
    const QString title = mobile_home::shownTitle(a);
    const QString message = a.message.trimmed();
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // The chip is in this block too, so a card with neither title nor message is a picture alone,
    // and fitImage() then allows it more height.
    m_textBlock->setVisible(!title.isEmpty() || !message.isEmpty());
    m_card->setProperty("cardKey", QStringLiteral("ann_") + a.id);
    // The last card's picture goes at once, so that it does not stand over the new text while the
    // next one loads.
    m_image->hide();
    m_image->clear();
    if (a.hasImage())
        m_imageLoader->setAddress(*a.imageUrl);
    else
        m_imageLoader->setAddress(QString());
    m_secondary->setText(n > 1 && index < n - 1 ? QStringLiteral("Next") : QStringLiteral("Dismiss"));
    const QString action = a.buttonText.value_or(QString()).trimmed();
    m_action->setText(action);
    // Without a text of its own the button is left out, and the secondary one has the row to
    // itself.
    m_action->setVisible(!action.isEmpty());
    m_dots->update();
    // The texts and the visible parts have changed, so the panel's height has to be worked out
    // again.
    placePanel();
}

// Fitted inside its area without cropping; a picture that did not come takes no room.
void HomeAnnouncementPopup::fitImage()
{
    const AdminAnnouncement& a = m_items[m_index];
    const QPixmap& picture = m_imageLoader->picture();
    // The announcement is the current one, not the one the loading began with: if it has no image,
    // the label stays hidden whatever the loader holds.
    if (!a.hasImage() || picture.isNull()) {
        m_image->hide();
        placePanel();
        return;
    }
    // Beside text the picture's height limit is 280. For a picture alone it is 68% of the window's
    // height, kept between 320 and 560: a window of 720 gives 489, one of 900 gives 612 and so
    // 560. isHidden() is asked rather than isVisible(), which would be false for every part until
    // the popup is on screen.
    const int screenHeight = parentWidget() ? parentWidget()->window()->height() : 720;
    // The fitted picture is at most as tall as this, whatever its own shape.
    const int most = !m_textBlock->isHidden() ? 280 : std::clamp(int(screenHeight * 0.68), 320, 560);
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // The 36 is the column's left and right margins, 18 each: a panel 480 wide leaves 444 for the
    // picture.
    const int room = std::max(100, panelGeometry(host ? host->size() : QSize(480, 720)).width() - 36);
    // In an area of 444 by 280 a picture of 1000 by 500 becomes 444 by 222; one smaller than the
    // area is enlarged.
    const QPixmap fitted = picture.scaled(QSize(room, most), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(fitted);
    m_image->setFixedHeight(fitted.height());
    m_image->show();
    placePanel();
}

// Centres the panel in the overlay. From kAnnouncementWideFrom on it is 480 wide, below that 90%
// of the window's width, kept between 280 and 400: a window of 300 gives 270 and so 280. The
// overlay's width less 16 is the limit in both cases.
QRect HomeAnnouncementPopup::panelGeometry(const QSize& overlay) const
{
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const int windowWidth = host ? host->width() : overlay.width();
    const int w = windowWidth >= mobile_home::kAnnouncementWideFrom ? 480 : std::clamp(int(windowWidth * 0.9), 280, 400);
    const int width = std::min(w, overlay.width() - 16);
    QLayout* column = panel()->layout();
    // Wrapped labels grow taller as the panel gets narrower, so the height is asked for at the
    // chosen width. The cap below leaves at least 20 px free above and below the panel.
    int h = column->hasHeightForWidth() ? column->heightForWidth(width) : panel()->sizeHint().height();
    h = std::min(h, overlay.height() - 40);
    return QRect((overlay.width() - width) / 2, (overlay.height() - h) / 2, width, h);
}

void HomeAnnouncementPopup::paintPanel(QPainter& p, const QRectF& box)
{
    const ThemeColors& c = panelColors();
    p.setPen(c.dark ? QPen(c.fieldBorder, 1) : QPen(Qt::NoPen));
    p.setBrush(c.card);
    // Half a pixel in, the dark theme's 1 px border falls wholly inside the box and is drawn
    // sharp.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

void HomeAnnouncementPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Over a parent the home shows through a black veil of about 72%; without one there is nothing
    // to dim, so the theme's background fills the popup.
    p.fillRect(rect(), parentWidget() ? QColor(0, 0, 0, 184) : panelColors().background);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(panel()->geometry()));
}

void HomeAnnouncementPopup::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize first, so the close button is placed by the geometry the panel
    // has afterwards.
    ModalOverlay::resizeEvent(event);
    placeClose();
}

void HomeAnnouncementPopup::showEvent(QShowEvent* event)
{
    ModalOverlay::showEvent(event);
    // The keys start on the card's own button, not on the pager above it.
    m_secondary->setFocus(Qt::OtherFocusReason);
}

// Puts the close button over the panel's top corner at the reading end, about 12 px outside it:
// with the panel's right edge at 499 the button, 34 wide, starts at 477. The clamp keeps it within
// the popup when the panel nearly fills it, and the inner max keeps the clamp's upper bound from
// going below 0.
void HomeAnnouncementPopup::placeClose()
{
    const QRect box = panel()->geometry();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? box.left() - 12 : box.right() - m_close->width() + 12;
    m_close->move(std::clamp(x, 0, std::max(0, width() - m_close->width())), std::max(0, box.top() - 12));
    m_close->raise();
}

// Watches the panel, so that the close button follows when it moves or changes size, and the card,
// for flings. Events still go on to the base, so nothing is swallowed here.
bool HomeAnnouncementPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeClose();
    if (watched == m_card) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_pressTime.start();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const int dx = static_cast<QMouseEvent*>(event)->position().toPoint().x() - m_pressAt.x();
            // At least 1 ms, so that the speed is not divided by zero; with no press timed, a full
            // second is assumed. 60 px in 300 ms is 200 px a second and turns the card, while 60
            // px in one second does not.
            const qint64 ms = std::max<qint64>(1, m_pressTime.isValid() ? m_pressTime.elapsed() : 1000);
            // A fling: faster than 80 px a second and far enough not to be a tap.
            if (std::abs(dx) > 30 && std::abs(dx) * 1000 / ms > 80) {
                const bool toStart = layoutDirection() == Qt::RightToLeft ? dx > 0 : dx < 0;
                showCard(toStart ? m_index + 1 : m_index - 1);
            }
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

} // namespace tv

#include "moc_home_announcement_popup.cpp"
