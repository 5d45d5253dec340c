#include "voucher_type_chip_row.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QEvent>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScroller>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

constexpr int kArrow = 32;
constexpr int kChipIcon = 14;

} // namespace

// A thin track under the chips with a thumb where the row stands, always shown: dragging or
// clicking it moves the row as a scroll bar would.
class ChipScrollTrack : public QWidget {
public:
    ChipScrollTrack(QScrollBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar)
    {
        setFixedHeight(kTrack);
        setCursor(Qt::PointingHandCursor);
        connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KitTheme::colors().thumbIdle);
        p.drawRoundedRect(thumb(), kTrack / 2.0, kTrack / 2.0);
    }
    void mousePressEvent(QMouseEvent* event) override { moveTo(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override { moveTo(event->position().x()); }

private:
    static constexpr int kTrack = 4;

    QRectF thumb() const
    {
        const double page = m_bar->pageStep();
        const double whole = m_bar->maximum() - m_bar->minimum() + page;
        const double share = whole <= 0 ? 1 : std::clamp(page / whole, 0.1, 1.0);
        const double length = width() * share;
        const double along = m_bar->maximum() <= 0 ? 0 : double(m_bar->value()) / m_bar->maximum() * (width() - length);
        // From the reading start, as the row scrolls.
        const double x = layoutDirection() == Qt::RightToLeft ? width() - length - along : along;
        return {x, 0, length, double(kTrack)};
    }
    void moveTo(double x)
    {
        const double reading = layoutDirection() == Qt::RightToLeft ? width() - x : x;
        m_bar->setValue(int(std::clamp(reading / std::max(1, width()), 0.0, 1.0) * m_bar->maximum()));
    }

    QScrollBar* m_bar;
};

namespace {

QToolButton* arrowButton(IconKind icon, const char* name, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(QLatin1String(name));
    arrow->setFixedSize(kArrow, kArrow);
    arrow->setIconSize(QSize(16, 16));
    arrow->setIcon(makeIcon(icon, KitTheme::colors().bodyLarge, 16));
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

QToolButton* chipButton(QWidget* parent)
{
    auto* chip = new QToolButton(parent);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setCheckable(true);
    chip->setIconSize(QSize(kChipIcon, kChipIcon));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFocusPolicy(Qt::TabFocus);
    return chip;
}

} // namespace

QString voucherTypeShortText(VoucherType type)
{
    return translate(voucher_type::shortLabel(type));
}

QString voucherTypeBadgeText(VoucherType type)
{
    return voucherTypeShortText(type) + QStringLiteral(" (") + voucher_type::code(type) + QLatin1Char(')');
}

VoucherTypeChipRow::VoucherTypeChipRow(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    setObjectName("voucherTypeChipRow");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_previous = arrowButton(IconKind::chevronLeft, "voucherChipsPrevious", this);
    m_next = arrowButton(IconKind::chevronRight, "voucherChipsNext", this);
    connect(m_previous, &QToolButton::clicked, this, [this] { slide(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { slide(true); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("voucherChipsScroll");
    // A carousel: sliding sideways through the types is what it is for.
    m_scroll->setProperty("tvCarousel", true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row's own thin track below it stands for the bar: a window never scrolls sideways.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(m_scroll);
    strip->setObjectName("voucherChipsStrip");
    strip->setAutoFillBackground(false);
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(2, 2, 2, 6);
    chips->setSpacing(8);
    if (m_mode == Mode::filter) {
        m_all = chipButton(strip);
        m_all->setObjectName("voucherChipAll");
        connect(m_all, &QToolButton::clicked, this, [this] { tap(std::nullopt); });
        chips->addWidget(m_all);
    }
    for (VoucherType type : voucher_type::all()) {
        QToolButton* chip = chipButton(strip);
        chip->setObjectName(QStringLiteral("voucherChip_") + voucher_type::name(type));
        // The code in brackets is the voucher numbers' prefix, written as printed in any language;
        // the label before it is translated.
        chip->setProperty("tvData", true);
        connect(chip, &QToolButton::clicked, this, [this, type] { tap(type); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    m_scroll->setWidget(strip);
    retext();
    restyle();
    // Measured as drawn: the chips' style gives them their padding once polished.
    for (QToolButton* chip : strip->findChildren<QToolButton*>())
        chip->ensurePolished();
    chips->invalidate();
    m_scroll->setFixedHeight(strip->sizeHint().height());
    m_track = new ChipScrollTrack(m_scroll->horizontalScrollBar(), this);
    m_track->setObjectName("voucherChipsTrack");
    // A finger drags the row; a mouse wheel turns it sideways.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    m_scroll->viewport()->installEventFilter(this);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    middle->addWidget(m_scroll);
    middle->addWidget(m_track);
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addLayout(middle, 1);
    row->addWidget(m_next, 0, Qt::AlignVCenter);

    m_slide = new QPropertyAnimation(m_scroll->horizontalScrollBar(), "value", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    KitTheme::follow(this, [this] { restyle(); });
}

QAbstractButton* VoucherTypeChipRow::chip(std::optional<VoucherType> type) const
{
    if (!type)
        return m_all;
    return m_chips.value(int(*type));
}

QScrollBar* VoucherTypeChipRow::rowScrollBar() const
{
    return m_scroll->horizontalScrollBar();
}

int VoucherTypeChipRow::slideTarget() const
{
    if (m_slide->state() == QAbstractAnimation::Running)
        return m_slide->endValue().toInt();
    return rowScrollBar()->value();
}

void VoucherTypeChipRow::setSelected(std::optional<VoucherType> type)
{
    if (m_selected == type)
        return;
    m_selected = type;
    restyle();
}

void VoucherTypeChipRow::slide(bool forward)
{
    QScrollBar* bar = rowScrollBar();
    // Not laid out yet: there is nothing to slide over.
    if (!m_scroll->widget() || !isVisible())
        return;
    // A press during a slide steps on from where that slide was heading.
    const int from = slideTarget();
    const int to = std::clamp(from + (forward ? kSlideStep : -kSlideStep), bar->minimum(), bar->maximum());
    m_slide->stop();
    if (to == bar->value())
        return;
    m_slide->setStartValue(bar->value());
    m_slide->setEndValue(to);
    m_slide->start();
}

void VoucherTypeChipRow::tap(std::optional<VoucherType> type)
{
    std::optional<VoucherType> next = type;
    if (m_mode == Mode::filter && type && m_selected == type)
        next = std::nullopt;
    if (m_mode == Mode::pick && !type)
        return;
    setSelected(next);
    // A checkable button flips itself on a click: the selection, not the click, decides.
    restyle();
    emit tapped(next);
}

bool VoucherTypeChipRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A plain wheel turns the row sideways; a trackpad's own sideways motion stays as it is.
        if (delta.x() == 0 && delta.y() != 0) {
            QScrollBar* bar = rowScrollBar();
            m_slide->stop();
            bar->setValue(bar->value() - delta.y() / 2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VoucherTypeChipRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retext();
}

void VoucherTypeChipRow::retext()
{
    if (m_all)
        m_all->setText(translate(QStringLiteral("All Vouchers")));
    for (VoucherType type : voucher_type::all()) {
        QToolButton* chip = m_chips.at(int(type));
        chip->setText(voucherTypeBadgeText(type));
        chip->setAccessibleName(chip->text());
    }
    // The register's row filters by category; the form's picks the voucher's type.
    const bool filter = m_mode == Mode::filter;
    const QString previous = translate(filter ? QStringLiteral("Previous Categories") : QStringLiteral("Previous Types"));
    const QString next = translate(filter ? QStringLiteral("More Categories") : QStringLiteral("More Types"));
    m_previous->setToolTip(previous);
    m_previous->setAccessibleName(previous);
    m_next->setToolTip(next);
    m_next->setAccessibleName(next);
}

void VoucherTypeChipRow::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QString base = QStringLiteral("QToolButton { border-radius: 12px; padding: 5px 12px; font-weight: bold; font-size: 12px; ");
    auto paint = [&](QToolButton* chip, const QColor& colour, bool selected, std::optional<IconKind> icon) {
        chip->setChecked(selected);
        const QString look = selected ? QStringLiteral("background: %1; color: white; border: 1px solid %1; }").arg(colour.name())
                                      : QStringLiteral("background: %1; color: %2; border: 1px solid %3; }")
                                            .arg(c.card.name(), c.bodyLarge.name(), KitTheme::rgba(colour, 0.35));
        chip->setStyleSheet(base + look);
        if (icon)
            chip->setIcon(makeIcon(*icon, selected ? QColor(Qt::white) : colour, kChipIcon));
    };
    if (m_all)
        paint(m_all, c.primary, !m_selected, std::nullopt);
    for (VoucherType type : voucher_type::all()) {
        const VoucherTypeStyle& style = voucherTypeStyle(type);
        paint(m_chips.at(int(type)), style.colour, m_selected == type, style.icon);
    }
    const QString arrowLook = QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                             "QToolButton:hover { background: %4; }")
                                  .arg(c.card.name(), c.fieldBorder.name())
                                  .arg(kArrow / 2)
                                  .arg(c.fieldFill.name());
    m_previous->setStyleSheet(arrowLook);
    m_next->setStyleSheet(arrowLook);
    m_previous->setIcon(makeIcon(IconKind::chevronLeft, c.bodyLarge, 16));
    m_next->setIcon(makeIcon(IconKind::chevronRight, c.bodyLarge, 16));
    if (m_track)
        m_track->update();
}

} // namespace tv

#include "moc_voucher_type_chip_row.cpp"
