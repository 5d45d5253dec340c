/*
 * Provides the coloured bar of a page in two forms: AppBar, with a back arrow and a centred title,
 * and toolAppBar, an empty bar that the page fills itself. AppBar recomputes how many lines its
 * title may take whenever the title, font, style or direction changes. It reports a click on the
 * arrow through backRequested and does not navigate itself; goBackOrDashboard is a separate step
 * for the page to use. The two action helpers make matching buttons for such bars.
 */
#include "app_bar.h"

#include "core/routing/router_provider.h"
#include "elided_label.h"
#include "icons.h"
#include "row_text_painter.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

AppBar::AppBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setProperty("tvRole", "appBar");
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    m_back = new QToolButton(this);
    m_back->setObjectName("appBarBack");
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24, layoutDirection()));
    m_back->setIconSize(QSize(24, 24));
    m_back->setCursor(Qt::PointingHandCursor);
    // A long title (Roman Urdu's run long) takes the lines the bar holds and is then cut with an
    // ellipsis, the whole title its tooltip: it never holds the window wider than a phone.
    m_title = new ElidedLabel(title, "appBarTitle", 2, this);
    m_title->setCentred(true);
    QFont f = m_title->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
    // Needs the bar's height and the title's final font, so it comes after both are set.
    fitTitleLines();
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
    // An empty space as wide as the back button balances it, which keeps the title in the middle
    // of the bar.
    row->addSpacing(m_back->sizeHint().width());
    connect(m_back, &QToolButton::clicked, this, &AppBar::backRequested);
}

// Defined here because the header only forward-declares ElidedLabel, and turning it into a QLabel
// needs the full type.
QLabel* AppBar::titleLabel() const
{
    return m_title;
}

void AppBar::setTitle(const QString& title)
{
    m_title->setFullText(title);
    // The new title may be in another script and so need another line height.
    fitTitleLines();
}

void AppBar::fitTitleLines()
{
    // Urdu's letters stand taller (its Naskh face): one line where two Latin ones fit.
    const QString& title = m_title->fullText();
    // One Arabic-script character is enough to count the whole title as Urdu, so a mixed title
    // gets the taller line as well.
    const bool urdu = std::any_of(title.begin(), title.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    const int line = urdu ? row_text::wordsLineHeight(m_title->font()) : m_title->fontMetrics().height();
    // Whole lines that fit: with 56 px, a line of 24 gives 2 and a line of 36 gives 1. The inner
    // max prevents a division by zero, the outer one keeps at least one line.
    m_title->setMaxLines(std::max(1, height() / std::max(1, line)));
}

void AppBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        fitTitleLines();
}

void AppBar::setBackVisible(bool visible)
{
    QSizePolicy policy = m_back->sizePolicy();
    // The hidden arrow keeps its place in the row; otherwise the title would shift towards it, as
    // the space on the other side stays.
    policy.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(policy);
    m_back->setVisible(visible);
}

void goBackOrDashboard()
{
    auto& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/dashboard"));
}

// Starts from appBarTool, so the text is also the tooltip and the accessible name.
QToolButton* appBarTextAction(IconKind icon, const QString& text, const char* objectName, QWidget* parent)
{
    QToolButton* b = appBarTool(icon, text, objectName, parent);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: 600; padding: 0 6px; }"
                                    "QToolButton:disabled { color: rgba(255, 255, 255, 0.5); }"));
    return b;
}

// Writes the new layout to *row without a test, so row must not be null. The layout belongs to the
// bar.
QWidget* toolAppBar(const char* objectName, QWidget* parent, QHBoxLayout** row)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(objectName));
    bar->setProperty("tvRole", "appBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(6, 0, 6, 0);
    line->setSpacing(2);
    *row = line;
    return bar;
}

QToolButton* appBarTool(IconKind icon, const QString& tip, const char* objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(makeIcon(icon, Qt::white, 22));
    b->setIconSize(QSize(22, 22));
    // Gives the 22 px icon a larger area to hit.
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace tv

#include "moc_app_bar.cpp"
