/*
 * Shows one bill as a badge, a column of texts and a column of figures, and turns a click or a key
 * press into one signal. The child widgets are made once; bind() refills them for each new bill,
 * with the tone and the lines coming from the period_sales helpers. restyle() turns the stored
 * tone, the theme's colours and the layout direction into alignment and a style sheet, so it runs
 * after construction, each bind, a theme change and a direction change.
 */
#include "period_sales_bill_card.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/reports/screens/hub/period_sales_bill_texts.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Also colours the amount of a returned bill, not just its badge and status.
const QColor kPeriodSalesRed(0xEF, 0x44, 0x44);
const QColor kPeriodSalesGreen(0x10, 0xB9, 0x81);
const QColor kPeriodSalesAmber(0xF5, 0x9E, 0x0B);
// Used twice: as the badge's fixed side and as the least content height in sizeHint().
constexpr int kPeriodSalesBadge = 40;

// The round mark at the card's start: a return arrow or a receipt on the tone's tint.
class PeriodSalesBadge : public QWidget {
public:
    explicit PeriodSalesBadge(QWidget* parent) : QWidget(parent) { setFixedSize(kPeriodSalesBadge, kPeriodSalesBadge); }
    // The fields are plain data, so the repaint has to be asked for.
    void set(bool returned, const QColor& tone)
    {
        m_returned = returned;
        m_tone = tone;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_tone;
        // Only the copy is made faint: the disc lets the card show through while the icon keeps
        // the full tone.
        tint.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(rect());
        // An inset of 10 on each side leaves a 20 by 20 icon in the 40 by 40 badge.
        paintIcon(p, m_returned ? IconKind::assignmentReturn : IconKind::receipt, QRectF(rect()).adjusted(10, 10, -10, -10), m_tone);
    }

private:
    bool m_returned = false;
    QColor m_tone = kPeriodSalesGreen;
};

// Amber sits after the switch, so every path returns a colour. Without a default case, compilers
// can warn when a new tone is not handled.
QColor periodSalesToneColour(period_sales::BillTone tone)
{
    switch (tone) {
    case period_sales::BillTone::returned:
        return kPeriodSalesRed;
    case period_sales::BillTone::paid:
        return kPeriodSalesGreen;
    case period_sales::BillTone::pending:
        break;
    }
    return kPeriodSalesAmber;
}

} // namespace

// The tone needs a valid colour before the first bind, because the constructor already builds a
// style sheet from it.
PeriodSalesBillCard::PeriodSalesBillCard(QWidget* parent) : QFrame(parent), m_tone(kPeriodSalesGreen)
{
    // The object names here are the selectors of the sheet in restyle(); a name changed in one
    // place alone loses its styling.
    setObjectName(QStringLiteral("periodSalesBillCard"));
    setAttribute(Qt::WA_StyledBackground);
    // Keys arrive only with focus, which this policy grants by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 14, 10);
    row->setSpacing(12);
    m_badge = new PeriodSalesBadge(this);
    row->addWidget(m_badge, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_title->setObjectName(QStringLiteral("periodSalesBillTitle"));
    m_meta = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_meta->setObjectName(QStringLiteral("periodSalesBillMeta"));
    // The two lines allowed here match the two item lines counted in sizeHint(); change them
    // together.
    m_items = new ElidedLabel(QString(), "bodyMedium", 2, this);
    m_items->setObjectName(QStringLiteral("periodSalesBillItems"));
    texts->addWidget(m_title);
    texts->addWidget(m_meta);
    texts->addWidget(m_items);
    texts->addStretch(1);
    // The texts take all spare width, so long lines are cut before the figures are squeezed.
    row->addLayout(texts, 1);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("periodSalesBillAmount"));
    // Amounts read left to right in every language.
    m_amount->setLayoutDirection(Qt::LeftToRight);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("periodSalesBillStatus"));
    figures->addWidget(m_amount);
    figures->addWidget(m_status);
    figures->addStretch(1);
    row->addLayout(figures);

    // Must come after the labels are made, as it sets their alignment.
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void PeriodSalesBillCard::bind(const InvoiceModel& bill, const std::optional<QString>& customerName, const QString& symbol)
{
    // The card keeps its own copy, so bill() does not depend on the caller's object.
    m_bill = bill;
    const period_sales::BillTone tone = period_sales::billTone(bill);
    m_returned = tone == period_sales::BillTone::returned;
    m_tone = periodSalesToneColour(tone);
    // The member is a plain QWidget because the badge class is local to this file; the constructor
    // puts nothing else there.
    static_cast<PeriodSalesBadge*>(m_badge)->set(m_returned, m_tone);
    m_title->setFullText(period_sales::titleLine(bill, customerName));
    m_meta->setFullText(period_sales::metaLine(bill));
    m_items->setFullText(period_sales::itemsLine(bill));
    m_amount->setText(period_sales::amountLine(bill, symbol));
    m_status->setText(period_sales::statusLine(bill));
    restyle();
}

// These getters give the whole line, even where the label shows it cut.
QString PeriodSalesBillCard::titleText() const
{
    return m_title->fullText();
}

QString PeriodSalesBillCard::metaText() const
{
    return m_meta->fullText();
}

QString PeriodSalesBillCard::itemsText() const
{
    return m_items->fullText();
}

QString PeriodSalesBillCard::amountText() const
{
    return m_amount->text();
}

QString PeriodSalesBillCard::statusText() const
{
    return m_status->text();
}

QColor PeriodSalesBillCard::toneColour() const
{
    return m_tone;
}

QSize PeriodSalesBillCard::sizeHint() const
{
    // One height for every bill: two lines of items always have their room.
    const int text = m_title->fontMetrics().height() + m_meta->fontMetrics().height() + 2 * m_items->fontMetrics().height() + 3 * 2;
    // With line heights of 18, 16 and 16 the text needs 18 + 16 + 32 + 6 = 72, which beats the
    // badge's 40; the layout's margins of 10 above and below make it 92, plus any margins of the
    // frame.
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    return {320, std::max(text, kPeriodSalesBadge) + m.top() + m.bottom()};
}

void PeriodSalesBillCard::restyle()
{
    // The amount keeps its own left-to-right order but sits at the card's outer edge.
    const Qt::Alignment outerEdge = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    // The absolute flag stops Qt from mirroring the side a second time in a right-to-left layout,
    // where the status label would otherwise end up on the inner edge.
    m_amount->setAlignment(outerEdge);
    m_status->setAlignment(outerEdge);
    const ThemeColors& c = KitTheme::colors();
    const QColor main = c.bodyLarge;
    const QString sheet = QStringLiteral("#periodSalesBillCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "#periodSalesBillCard:focus { border: 1px solid %3; }"
                                 "#periodSalesBillTitle { font-size: 14px; font-weight: 600; }"
                                 "#periodSalesBillMeta, #periodSalesBillItems { font-size: 12px; }"
                                 "#periodSalesBillAmount { font-size: 15px; font-weight: bold; color: %4; }"
                                 "#periodSalesBillStatus { font-size: 11px; font-weight: 600; color: %5; }")
                              .arg(c.card.name(), c.fieldBorder.name(), c.primary.name(), (m_returned ? kPeriodSalesRed : main).name(), m_tone.name());
    // Cards are bound again as the list scrolls: only a change of colours restyles one.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void PeriodSalesBillCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        restyle();
}

// The release reaches the card that was pressed even when the pointer has left it, so the position
// test lets a user cancel by dragging away.
void PeriodSalesBillCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void PeriodSalesBillCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        // Skipping the base call leaves the key accepted, so it does not travel on to the list.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_period_sales_bill_card.cpp"
