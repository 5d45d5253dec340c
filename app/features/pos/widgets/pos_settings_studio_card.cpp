/*
 * Draws a clickable tile with a printer icon, two lines of text and a forward arrow, and emits
 * opened() when it is activated by mouse or keyboard. It opens nothing itself; whoever connects to
 * the signal does. Icons are redrawn through KitTheme::follow, and a border from the card's own
 * style sheet marks keyboard focus.
 */
#include "pos_settings_studio_card.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>

namespace tv {

namespace {
constexpr int kPosSettingsStudioIcon = 28;
} // namespace

PosSettingsStudioCard::PosSettingsStudioCard(QWidget* parent) : QFrame(parent), m_printer(new QLabel(this)), m_forward(new QLabel(this))
{
    setObjectName("posSettingsStudioCard");
    setProperty("tvRole", "tile");
    setCursor(Qt::PointingHandCursor);
    // A QFrame takes no focus by default; without this the key handler and the focus border would
    // never come into play.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    m_printer->setFixedSize(kPosSettingsStudioIcon, kPosSettingsStudioIcon);
    m_forward->setFixedSize(20, 20);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = textLabel(translate(QStringLiteral("Open Printer Studio (Calibration & Margins)")), "bodyLarge", this);
    title->setObjectName("posSettingsStudioTitle");
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    auto* line = textLabel(translate(QStringLiteral("Attach any thermal/office printer, calibrate left/right/top/bottom margins, multi-page "
                                                    "A4/A5 & test up to 400 products live")),
                           "bodyMedium", this);
    line->setObjectName("posSettingsStudioLine");
    texts->addWidget(title);
    texts->addWidget(line);
    row->addWidget(m_printer, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(m_forward, 0, Qt::AlignVCenter);
    // The card acts as one control, so it carries the title as its name for screen readers.
    setAccessibleName(title->text());
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void PosSettingsStudioCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_printer->setPixmap(makeIcon(IconKind::printer, c.primary, kPosSettingsStudioIcon).pixmap(kPosSettingsStudioIcon, kPosSettingsStudioIcon));
    m_forward->setPixmap(makeIcon(IconKind::forward, c.bodyMedium, 20).pixmap(20, 20));
}

void PosSettingsStudioCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the card, so dragging off before letting go cancels: on a card
    // 300 wide, a release at x = 310 opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit opened();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void PosSettingsStudioCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit opened();
        // Skipping the base handler leaves the key event accepted, so it does not travel on to the
        // parent.
        return;
    }
    QFrame::keyPressEvent(event);
}

// The tile's border shows where the keys are, as its hover does for the mouse.
void PosSettingsStudioCard::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // QLabel is a QFrame too, so the object name in the selector keeps the border off the labels
    // inside. It must match the name set in the constructor.
    setStyleSheet(QStringLiteral("QFrame#posSettingsStudioCard { border: 2px solid %1; }").arg(KitTheme::colors().primary.name()));
}

void PosSettingsStudioCard::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // Clearing the card's own sheet returns it to the look it has from outside.
    setStyleSheet(QString());
}

} // namespace tv

#include "moc_pos_settings_studio_card.cpp"
