#include "studio_page_card.h"

#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

const QColor kGuideBlue(0x1E, 0x88, 0xE5);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kAmberText(0x92, 0x40, 0x0E);

} // namespace

// Paints the card's guides over the page; clicks and wheel turns go through it to the card.
class StudioPageGuides : public QWidget {
public:
    explicit StudioPageGuides(StudioPageCard* card) : QWidget(card), m_card(card)
    {
        setObjectName("studioPageGuides");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF frame = m_card->guideFrameRect();
        if (frame.isEmpty())
            return;
        QPainter p(this);
        QFont small = font();
        small.setPixelSize(9);
        small.setBold(true);
        p.setFont(small);
        const QFontMetricsF fm(small);

        p.setPen(QPen(kGuideBlue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
        const QString label = fm.elidedText(m_card->guideLabel(), Qt::ElideRight, std::max(0.0, frame.width() - 6));
        const double labelWidth = fm.horizontalAdvance(label) + 6;
        // Over the frame's top edge, mostly in the top margin, so it hides as little of the page as it can.
        const double labelHeight = fm.height() + 2;
        const double labelTop = std::max(m_card->cardRect().top() + 1, frame.top() - labelHeight + 4);
        const QRectF labelBox(frame.center().x() - labelWidth / 2, labelTop, labelWidth, labelHeight);
        p.fillRect(labelBox, QColor(255, 255, 255, 235));
        p.setPen(kGuideBlue);
        p.drawText(labelBox, Qt::AlignCenter, label);

        const QRectF band = m_card->feedBandRect();
        if (band.isEmpty())
            return;
        p.fillRect(band, QColor(kAmber.red(), kAmber.green(), kAmber.blue(), 56));
        p.setPen(QPen(kAmber, 1));
        p.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
        if (band.height() >= fm.height()) {
            p.setPen(kAmberText);
            p.drawText(band, Qt::AlignCenter, fm.elidedText(m_card->feedLabel(), Qt::ElideRight, band.width()));
        }
    }

private:
    StudioPageCard* m_card;
};

StudioPageCard::StudioPageCard(QWidget* parent) : QWidget(parent), m_layer(new StudioPageGuides(this))
{
    setObjectName("studioPageCard");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayoutDirection(Qt::LeftToRight);
}

void StudioPageCard::setPage(const QImage& page, int position, int count)
{
    // The same picture again (a zoom, a new page count) keeps its scaled copy.
    if (page.cacheKey() != m_page.cacheKey()) {
        m_page = page;
        m_scaled = QPixmap();
    }
    m_position = position;
    m_count = count;
    resizeToPage();
    m_layer->update();
    update();
}

void StudioPageCard::setGuides(const StudioPreviewMetrics& metrics, double leftMarginMm, double rightMarginMm, double bottomFeedMm,
                               bool shown)
{
    m_metrics = metrics;
    m_leftMm = leftMarginMm;
    m_rightMm = rightMarginMm;
    m_feedMm = bottomFeedMm;
    m_guides = shown;
    resizeToPage();
    m_layer->update();
    update();
}

void StudioPageCard::resizeToPage()
{
    const double width = m_metrics.paperWidth;
    const double height = m_page.isNull() || m_page.width() <= 0 ? width : width * m_page.height() / m_page.width();
    setFixedSize(int(std::lround(width)) + 2 * kShadow, int(std::lround(height)) + 2 * kShadow);
}

QRectF StudioPageCard::cardRect() const
{
    return QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

QRectF StudioPageCard::guideFrameRect() const
{
    if (!m_guides)
        return {};
    const QRectF frame = cardRect().adjusted(m_metrics.leftMargin, m_metrics.topMargin, -m_metrics.rightMargin, -m_metrics.bottomMargin);
    return frame.isValid() ? frame : QRectF();
}

QString StudioPageCard::guideLabel() const
{
    return translate(QStringLiteral("Exact PDF Output · Page %1/%2 · Safe %3mm (L:%4 R:%5)"))
        .arg(m_position)
        .arg(m_count)
        .arg(m_metrics.printableWidthMm, 0, 'f', 1)
        .arg(m_leftMm, 0, 'f', 1)
        .arg(m_rightMm, 0, 'f', 1);
}

QRectF StudioPageCard::feedBandRect() const
{
    if (!m_guides || m_metrics.feedHeight <= 0 || m_position != m_count)
        return {};
    const QRectF card = cardRect();
    const double bottom = card.bottom() - m_metrics.bottomMargin;
    return QRectF(QPointF(card.left() + m_metrics.leftMargin, bottom - m_metrics.feedHeight),
                  QPointF(card.right() - m_metrics.rightMargin, bottom));
}

QString StudioPageCard::feedLabel() const
{
    return translate(QStringLiteral("Bottom Cutter Feed (+%1mm)")).arg(m_feedMm, 0, 'f', 1);
}

QWidget* StudioPageCard::guidesLayer() const
{
    return m_layer;
}

void StudioPageCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
}

void StudioPageCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF card = cardRect();
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= 3; ++i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(card.adjusted(-i + 1, -i + 2, i - 1, i), 2 + i, 2 + i);
    }
    p.fillRect(card, Qt::white);
    if (m_page.isNull())
        return;
    const QSize size = card.size().toSize();
    if (m_scaled.size() != size)
        m_scaled = QPixmap::fromImage(m_page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.drawPixmap(card.topLeft(), m_scaled);
}

} // namespace tv

#include "moc_studio_page_card.cpp"
