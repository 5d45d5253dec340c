/*
 * Keeps the whole text apart from what the label shows and derives the shown lines from it.
 * Changes of text, line limit, size, font or style all end in relayout(), which breaks the whole
 * text anew, so no cut ever builds on an earlier cut. The size hints take their height from the
 * lines relayout() last set.
 */
#include "elided_label.h"

#include <QtGui/QTextLayout>

#include <algorithm>

namespace tv {

ElidedLabel::ElidedLabel(const QString& text, const char* look, int maxLines, QWidget* parent)
    : QLabel(parent)
    , m_maxLines(std::max(1, maxLines))
{
    setProperty("tvText", look);
    // Plain text, so a name holding markup characters shows them as typed.
    setTextFormat(Qt::PlainText);
    // relayout() puts in the line breaks itself; wrapping by the label could break its lines
    // again.
    setWordWrap(false);
    keepReadingSide();
    // The width hint is ignored, so a long name cannot widen its row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    relayout();
}

void ElidedLabel::setMaxLines(int maxLines)
{
    m_maxLines = std::max(1, maxLines);
    relayout();
}

void ElidedLabel::setCentred(bool centred)
{
    m_centred = centred;
    keepReadingSide();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(m_fullText), std::max(1, int(text().count(u'\n')) + 1) * metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
    if (event->type() == QEvent::LayoutDirectionChange)
        keepReadingSide();
}

// AlignAbsolute keeps Qt from mirroring the chosen side once more in a right-to-left layout.
void ElidedLabel::keepReadingSide()
{
    // At the start of the reading direction, whatever the text's own: on the right in a
    // right-to-left window even for an English name.
    if (m_centred)
        setAlignment(Qt::AlignCenter);
    else
        setAlignment(Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void ElidedLabel::relayout()
{
    // Until a layout or the code gave it a size, the label's width is the toolkit's default, not
    // its room: the text stays whole.
    const int room = testAttribute(Qt::WA_Resized) ? contentsRect().width() : 0;
    const QFontMetrics metrics = fontMetrics();
    QStringList lines;
    if (room <= 0) {
        lines << m_fullText;
    } else {
        QTextLayout layout(m_fullText, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            // The last allowed line takes all the remaining text, not just its wrapped part, so
            // elidedText can see that something is cut. With m_maxLines 2 this is the second line.
            // simplified() turns line breaks in the rest into spaces.
            if (lines.size() == m_maxLines - 1) {
                lines << metrics.elidedText(m_fullText.mid(line.textStart()).simplified(), Qt::ElideRight, room);
                break;
            }
            lines << m_fullText.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    const QString shown = lines.join(u'\n');
    // Setting only a changed text stops a resize, relayout and geometry update from chasing each
    // other.
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
    setMinimumHeight(std::max(1, int(lines.size())) * metrics.height());
}

} // namespace tv

#include "moc_elided_label.cpp"
