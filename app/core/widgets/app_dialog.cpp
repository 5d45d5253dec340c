/*
 * Lays out a dialog card as a column of header, content and actions, and offers coroutines that
 * open such a dialog and wait for its answer. The card's size is worked out in panelGeometry from
 * the content, the fixed width and the window's size, and setScrollable moves the same content
 * widget into or out of a scroll area. pickDayIn adds a calendar and then relies on
 * openAndAwaitAccepted, which also disposes of the dialog, so a dialog handed to either serves for
 * one answer.
 */
#include "app_dialog.h"

#include "core/theme/app_theme.h"
#include "icon_badge.h"
#include "kit_theme.h"

#include <QCoro/QCoroSignal>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 560;
constexpr int kWindowMargin = 24;

} // namespace

AppDialog::AppDialog(const QString& title, QWidget* parent) : ModalOverlay(parent)
{
    setObjectName("appDialog");
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(16);

    m_header = new QWidget(panel());
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    m_titleIcon = new IconBadge(std::nullopt, 40, 9, m_header);
    m_titleIcon->hide();
    m_title = new QLabel(m_header);
    m_title->setObjectName("dialogTitle");
    m_title->setProperty("tvText", "title");
    m_title->setWordWrap(true);
    header->addWidget(m_titleIcon);
    header->addWidget(m_title, 1);
    column->addWidget(m_header);

    m_content = new QWidget(panel());
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(12);
    column->addWidget(m_content, 1);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    // The stretch comes first, so buttons added later are pushed to the row's far end in the order
    // of the calls.
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    setTitle(title);
    // paintPanel reads the colours at each paint, so a repaint is enough to take on a new theme.
    KitTheme::follow(this, [this] { update(); });
}

void AppDialog::setTitle(const QString& title)
{
    m_title->setText(title);
    // An empty header is hidden so it takes no space in the column. isHidden() tells the icon's
    // own state; isVisible() would be false for as long as the dialog is not on screen.
    m_header->setVisible(!title.isEmpty() || !m_titleIcon->isHidden());
}

void AppDialog::setTitleIcon(std::optional<IconKind> icon)
{
    // The header declares the badge as a plain QWidget; the constructor makes it an IconBadge, so
    // the cast holds.
    static_cast<IconBadge*>(m_titleIcon)->setIcon(icon);
    m_titleIcon->setVisible(icon.has_value());
    m_header->setVisible(!m_title->text().isEmpty() || icon.has_value());
}

void AppDialog::setFixedCardWidth(int width)
{
    m_fixedWidth = std::max(0, width);
    placePanel();
}

void AppDialog::setScrollable(bool scrollable)
{
    if (scrollable == (m_scroll != nullptr))
        return;
    auto* column = static_cast<QVBoxLayout*>(panel()->layout());
    if (scrollable) {
        m_scroll = new QScrollArea(panel());
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        // Must come before setWidget, which gives the content a new parent and so takes it out of
        // the column; there would be nothing left to replace.
        column->replaceWidget(m_content, m_scroll);
        m_scroll->setWidget(m_content);
    } else {
        // Takes the content back from the scroll area first, as deleting the area would delete the
        // content with it.
        m_scroll->takeWidget();
        column->replaceWidget(m_scroll, m_content);
        delete m_scroll;
        m_scroll = nullptr;
        // A widget is hidden when its parent changes, so it has to be shown again.
        m_content->show();
    }
}

KitButton* AppDialog::addAction(const QString& text, ButtonKind kind)
{
    auto* button = new KitButton(text, kind, panel());
    m_actions->addWidget(button);
    return button;
}

QRect AppDialog::panelGeometry(const QSize& overlay) const
{
    // In a window 400 px wide the room is 400 - 48 = 352, so content that wants 600 is first
    // clamped to 560 and then cut to 352. A fixed width skips the clamp but not the cut.
    const int room = std::max(kMinWidth, overlay.width() - 2 * kWindowMargin);
    const int wanted = m_fixedWidth > 0 ? m_fixedWidth : std::clamp(panel()->sizeHint().width(), kMinWidth, kMaxWidth);
    const int w = std::min(wanted, room);
    QLayout* column = panel()->layout();
    // Wrapped text grows taller as the card gets narrower, so the height is asked for at the width
    // just chosen.
    int h = column->hasHeightForWidth() ? column->heightForWidth(w) : panel()->sizeHint().height();
    // A scroll area's own size hint does not follow the full height of tall content, so it is
    // exchanged for the content's hint. With h = 400, an area hint of 200 and a content hint of
    // 900, h becomes 1100; a window 800 px high then caps it at 752 and the rest scrolls.
    if (m_scroll && m_content->layout())
        h += m_content->sizeHint().height() - m_scroll->sizeHint().height();
    h = std::min(h, overlay.height() - 2 * kWindowMargin);
    return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
}

void AppDialog::paintPanel(QPainter& p, const QRectF& box)
{
    const ThemeColors& c = panelColors();
    // The dark theme draws a thin border around the card, the light one none.
    p.setPen(c.dark ? QPen(c.fieldBorder, 1) : QPen(Qt::NoPen));
    p.setBrush(c.card);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

QCoro::Task<bool> openAndAwaitAccepted(QPointer<AppDialog> dialog)
{
    if (!dialog)
        co_return false;
    // Shared between the coroutine and the slot, so it can still be read when the dialog is gone.
    // It starts as Rejected: without a result the answer is no.
    auto answer = std::make_shared<int>(QDialog::Rejected);
    QObject::connect(dialog, &QDialog::finished, dialog, [answer](int result) { *answer = result; });
    // Set up before open(), so that a close right upon opening is not missed.
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    // The dialog may have been destroyed during the wait, for instance with its parent.
    // deleteLater is used because the dialog may still be in the middle of emitting finished.
    if (dialog)
        dialog->deleteLater();
    co_return *answer == QDialog::Accepted;
}

// The arguments are taken by value because the coroutine uses them beyond its caller's statement,
// and references could dangle by then.
QCoro::Task<std::optional<QDate>> pickDayIn(QPointer<AppDialog> dialog, QString calendarName, QDate initial, QDate first, QDate last)
{
    if (!dialog)
        co_return std::nullopt;
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(calendarName);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    dialog->contentLayout()->addWidget(calendar);
    // activated comes from the Enter key on a day as well as from a double click.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    auto picked = std::make_shared<QDate>();
    // The day is copied out while the calendar surely exists; after the wait the dialog, and the
    // calendar with it, is due for deletion.
    QObject::connect(dialog, &QDialog::accepted, calendar, [picked, calendar] { *picked = calendar->selectedDate(); });
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted || !picked->isValid())
        co_return std::nullopt;
    co_return *picked;
}

} // namespace tv

#include "moc_app_dialog.cpp"
