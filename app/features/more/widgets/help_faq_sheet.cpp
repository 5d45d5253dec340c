/*
 * Shows a fixed list of questions and answers in a bottom sheet whose height can be dragged. Each
 * question is a checkable button, and its toggled signal both turns its arrow and shows or hides
 * the answer below it, so the checked state is the only record of what is open. The height is kept
 * as a share of the window in m_share: a drag in eventFilter changes it through setHeightShare,
 * and panelGeometry turns it into pixels.
 */
#include "help_faq_sheet.h"

#include "about_icon_mark.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {

namespace {

// The strip at the top of the panel that the drag handle sits in.
constexpr int kHelpFaqHandleStrip = 32;

// The texts hold characters outside ASCII, such as the arrows, so they have to be read with
// QString::fromUtf8. A new entry here gets its row, divider and index from the constructor's loop.
constexpr HelpFaq kHelpFaqs[] = {
    {"How do I add a new customer?", "Go to Customers tab → tap the \"+\" button → fill in the customer details and save."},
    {"How do I record a payment?",
     "Open a customer profile → tap \"Add Transaction\" → choose Credit or Debit → enter amount and save."},
    {"How do I backup my data?", "Go to More → Backup. Connect your cloud drive account and tap \"Backup Now\"."},
    {"Can I change the business currency?", "Yes. Go to More → Settings → Business Currency → select your currency."},
    {"How do I add staff members?", "Go to More → Staff Book → tap \"+\" → fill in staff details and assign a role."},
};

} // namespace

HelpFaqQuestion::HelpFaqQuestion(const QString& question, QWidget* parent) : QAbstractButton(parent)
{
    setText(question);
    setAccessibleName(question);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The height comes from the layout's size hint, so it follows the label and the margins.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 12, 4, 12);
    row->setSpacing(10);
    // A label reads its text's own direction: an English question keeps its mark at its end in a
    // right-to-left window.
    QLabel* text = textLabel(question, "bodyLarge", this);
    text->setObjectName("helpFaqQuestionText");
    text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // The label covers most of the button, so clicks must pass through it to reach the button.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    m_mark = new AboutIconMark(IconKind::arrowDown, 18, this);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::toggled, this, [this](bool open) { m_mark->setIcon(open ? IconKind::arrowUp : IconKind::arrowDown); });
}

// The label and the mark are child widgets that paint themselves, so only the tint is drawn here.
// A pressed button gets the stronger tint even when it also has focus.
void HelpFaqQuestion::paintEvent(QPaintEvent*)
{
    if (!hasFocus() && !isDown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = KitTheme::colors().primary;
    tint.setAlphaF(isDown() ? 0.14f : 0.07f);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

std::span<const HelpFaq> helpFaqs()
{
    return kHelpFaqs;
}

HelpFaqSheet::HelpFaqSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("helpFaqSheet");
    // Fixed English in every language, as the Help page that opens it.
    panel()->setProperty("tvData", true);
    QLabel* title = textLabel(QStringLiteral("Frequently Asked Questions"), "displayMedium", panel());
    title->setObjectName("helpFaqTitle");
    title->setStyleSheet(QStringLiteral("font-size: 20px;"));
    contentLayout()->addWidget(title);

    auto* body = new QWidget;
    body->setObjectName("helpFaqList");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int index = 0;
    for (const HelpFaq& faq : kHelpFaqs) {
        // Dividers go only between questions: five questions have four.
        if (index > 0) {
            auto* divider = new QFrame(body);
            divider->setObjectName("helpFaqDivider");
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.2)));
            column->addWidget(divider);
        }
        auto* question = new HelpFaqQuestion(QString::fromUtf8(faq.question), body);
        question->setObjectName(QStringLiteral("helpFaqQuestion%1").arg(index));
        column->addWidget(question);
        QLabel* answer = textLabel(QString::fromUtf8(faq.answer), "bodyMedium", body);
        answer->setObjectName(QStringLiteral("helpFaqAnswer%1").arg(index));
        answer->setContentsMargins(4, 0, 4, 12);
        answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Matches the unchecked button. toggled fires only on a change, so the starting state has
        // to be set here.
        answer->hide();
        column->addWidget(answer);
        connect(question, &QAbstractButton::toggled, answer, &QWidget::setVisible);
        // Both lists grow together, so a question and its answer share the same index.
        m_questions.append(question);
        m_answers.append(answer);
        ++index;
    }
    column->addStretch(1);
    addScrollingBody(body, QStringLiteral("helpFaqScroll"));
}

HelpFaqSheet* HelpFaqSheet::open(QWidget* host)
{
    auto* sheet = new HelpFaqSheet(host ? host->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The static open(host) hides QDialog::open(), so the base version has to be named.
    sheet->QDialog::open();
    return sheet;
}

// A share outside the limits is pulled to the nearer one, 0.95 to 0.9 for example, before the
// panel is placed again.
void HelpFaqSheet::setHeightShare(double share)
{
    m_share = std::clamp(share, kOpenHeight, kTallestHeight);
    placePanel();
}

QRect HelpFaqSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * m_share);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Drags the panel by the strip at its top. Positions are mapped to the overlay because the panel's
// top moves during the drag. In a window 1000 high, a press at 420 followed by a move to 320 takes
// the share from 0.6 to 0.6 + 100 / 1000 = 0.7. The height check keeps the division from dividing
// by zero.
bool HelpFaqSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel() && height() > 0) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && mouse->position().y() < kHelpFaqHandleStrip) {
                m_dragFrom = int(panel()->mapTo(this, mouse->position().toPoint()).y());
                m_dragShare = m_share;
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_dragFrom) {
                const int y = panel()->mapTo(this, mouse->position().toPoint()).y();
                // Counted from the share at the press and not from the last move, so a drag past a
                // limit and back follows the pointer again.
                setHeightShare(m_dragShare + double(*m_dragFrom - y) / height());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragFrom) {
                m_dragFrom.reset();
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Events that are not part of a drag go on to the base class.
    return BottomSheet::eventFilter(watched, event);
}

} // namespace tv

#include "moc_help_faq_sheet.cpp"
