/*
 * Builds one scrolling onboarding page: a picture on top, a stretch, then the tag, title, body and
 * bullet chips. The constructor creates the widgets once and ends with applyMetrics, which sets
 * the sizes that depend on the height. Each resize picks the compact or regular set again and
 * calls applyMetrics anew. The content gets a minimum height close to that of the viewport, so on
 * a tall page the stretch pushes the words down, and on a short one the content outgrows the
 * viewport and scrolls.
 */
#include "onboarding_slide_body.h"

#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "l10n/translate.h"
#include "showcase_paint.h"
#include "showcase_stage.h"
#include "stage_card_shell.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using showcase::cardFont;
using showcase::withAlpha;

namespace {
// Sizes in pixels for one of the two page modes; applyMetrics is where they reach the widgets.
struct Metrics {
    int top, stage, gap;
    double title, body;
    int spare; // how much shorter than the offered height the content may be
};
constexpr Metrics kCompact{8, 215, 14, 24, 13.2, 16};
constexpr Metrics kRegular{14, 265, 20, 28, 14.2, 24};

QString css(const QColor& c)
{
    // Style sheets need the alpha written out, since QColor::name() by default gives only red,
    // green and blue.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// A column of at most maxWidth, centred or at the leading edge of its row.
QHBoxLayout* bounded(QWidget* column, int maxWidth, bool centred)
{
    column->setMaximumWidth(maxWidth);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (centred)
        row->addStretch(1);
    // The factor 1000 against 1 gives the column nearly the whole row until it hits maxWidth; the
    // surplus then goes to the stretches. In a row of 600, a centred column of 460 has 70 on each
    // side, while an uncentred one of 520 has 80 after it. The returned layout has no parent, so
    // the caller must add it to one.
    row->addWidget(column, 1000);
    row->addStretch(1);
    return row;
}

QString richLines(const QString& text, double lineHeight)
{
    // Escaping comes first, or the br tags added next would be escaped too and show up as text.
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    // The percentage is cut to a whole number, so 1.48 becomes 148%. The text is inserted last, so
    // a percent sign followed by a digit in it is not taken for a placeholder.
    return QStringLiteral("<div style=\"line-height:%1%;\">%2</div>").arg(int(lineHeight * 100)).arg(html);
}

QWidget* bulletChip(const QString& text, const QColor& accent, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName("bulletChip");
    // The selector names the chip because QLabel is itself a QFrame; a plain QFrame rule would
    // also put the border and fill on the labels inside.
    chip->setStyleSheet(QStringLiteral("QFrame#bulletChip { background: rgba(0, 0, 0, 0.22); border: 1px solid rgba(255, 255, 255, 0.12);"
                                       " border-radius: 12px; }"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 7, 12, 7);
    row->setSpacing(6);
    auto* mark = new QLabel(chip);
    mark->setPixmap(makeIcon(IconKind::check, accent, 16).pixmap(16, 16));
    auto* label = new QLabel(text, chip);
    label->setObjectName("bulletText");
    label->setFont(cardFont(12.5, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    row->addWidget(mark);
    row->addWidget(label);
    return chip;
}
} // namespace

OnboardingSlideBody::OnboardingSlideBody(int index, const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : QScrollArea(parent), m_slide(slide)
{
    setObjectName(QStringLiteral("slide%1").arg(index));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen's gradient shows through the page.
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                 "QWidget#qt_scrollarea_viewport, QWidget#slideContent { background: transparent; }"
                                 "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px; }"
                                 "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.30); border-radius: 3px; min-height: 24px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page { background: none; height: 0; }"));
    viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setObjectName("slideContent");
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setSpacing(0);

    m_stage = buildShowcaseStage(index, slide, clocks, m_content);
    m_column->addLayout(bounded(m_stage, kStageMaxWidth, true));
    // applyMetrics finds this stretch by its position, index 1 in the column, so nothing may be
    // inserted before it without changing that index.
    m_column->addStretch(1);

    auto* text = new QWidget(m_content);
    text->setObjectName("slideText");
    auto* words = new QVBoxLayout(text);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(12);
    auto* tag = new QLabel(translate(slide.tagLine), text);
    tag->setObjectName("slideTag");
    tag->setFont(cardFont(11, QFont::ExtraBold, 0.8));
    tag->setStyleSheet(QStringLiteral("QLabel#slideTag { color: %1; background: %2; border: 1px solid %3; border-radius: 13px;"
                                      " padding: 5px 12px; }")
                           .arg(slide.lightAccent.name(), css(withAlpha(slide.lightAccent, 0.12)), css(withAlpha(slide.lightAccent, 0.35))));
    auto* tagRow = new QHBoxLayout;
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->addWidget(tag);
    tagRow->addStretch(1);
    words->addLayout(tagRow);

    m_title = new QLabel(text);
    m_title->setObjectName("slideTitle");
    m_title->setTextFormat(Qt::RichText);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_title->setText(richLines(translate(slide.title), 1.15));
    // The label holds HTML, so assistive tools are given the plain words instead of the markup.
    m_title->setAccessibleName(translate(slide.title));
    words->addWidget(m_title);

    m_body = new QLabel(text);
    m_body->setObjectName("slideBody");
    m_body->setTextFormat(Qt::RichText);
    m_body->setWordWrap(true);
    m_body->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.86); background: transparent;"));
    m_body->setText(richLines(translate(slide.body), 1.48));
    m_body->setAccessibleName(translate(slide.body));
    words->addWidget(m_body);

    auto* chips = new QWidget(text);
    chips->setObjectName("slideBullets");
    auto* flow = new FlowLayout(chips, 8, 8);
    for (const QString& bullet : slide.bullets)
        flow->addWidget(bulletChip(translate(bullet), slide.lightAccent, chips));
    words->addWidget(chips);
    m_column->addLayout(bounded(text, kTextMaxWidth, false));

    // The scroll area takes ownership of the content here. The content already has its layout,
    // which QScrollArea requires before setWidget, and applyMetrics follows once all the widgets
    // it touches exist.
    setWidget(m_content);
    applyMetrics();
}

int OnboardingSlideBody::stageHeight() const
{
    return m_stage->height();
}

void OnboardingSlideBody::applyMetrics()
{
    const Metrics& m = m_compact ? kCompact : kRegular;
    m_column->setContentsMargins(20, m.top, 20, 8);
    m_stage->setFixedHeight(m.stage);
    // The gap is the preferred height of the stretch, which still expands to take up spare room. A
    // spacer changed this way has no effect until its layout is invalidated, as the last line of
    // this method does.
    if (auto* after = m_column->itemAt(1))
        if (auto* spacer = after->spacerItem())
            spacer->changeSize(0, m.gap, QSizePolicy::Minimum, QSizePolicy::Expanding);
    QFont title = cardFont(m.title, QFont::ExtraBold, -0.5);
    m_title->setFont(title);
    m_body->setFont(cardFont(m.body));
    // With a regular viewport of 600 this gives 576. The floor of 0 covers a viewport shorter than
    // the spare, for which the difference would be negative.
    m_content->setMinimumHeight(std::max(0, viewport()->height() - m.spare));
    m_column->invalidate();
}

void OnboardingSlideBody::resizeEvent(QResizeEvent* event)
{
    // A scroll area gets the resize events of its viewport, so this is the height of the visible
    // area. Exactly 560 is still regular; 559 is compact.
    const bool compact = event->size().height() < kCompactBelow;
    m_compact = compact;
    applyMetrics();
    QScrollArea::resizeEvent(event);
    const Metrics& m = m_compact ? kCompact : kRegular;
    // Set again after the base handler, from the viewport height as it stands once that handler
    // has run.
    m_content->setMinimumHeight(std::max(0, viewport()->height() - m.spare));
}

} // namespace tv

#include "moc_onboarding_slide_body.cpp"
