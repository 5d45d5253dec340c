/*
 * Shows the four ways of paying as a row of checkable buttons and keeps the chosen one in the
 * draft, not in the widget. A click writes the tab to the draft, and refresh() then reads it back
 * to set the check marks, the bold label and the icons. restyle() runs on a theme change as well,
 * and repaints the icons because the style sheet colours the labels but not the pixmaps.
 */
#include "payment_frame_tabs.h"

#include "payment_draft.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

struct PaymentTabEntry {
    PaymentTab tab;
    const char* label;
    const char* objectName;
    IconKind icon;
};
// The order here is the order on screen. m_tabs is filled in the same order, and refresh() and
// paintIcons() match the two by index, so both must keep the same length and sequence.
constexpr PaymentTabEntry kPaymentTabEntries[] = {
    {PaymentTab::cash, "Cash", "paymentTabCash", IconKind::cash},
    {PaymentTab::bank, "Bank / Digital", "paymentTabBank", IconKind::bank},
    {PaymentTab::credit, "Credit", "paymentTabCredit", IconKind::handshake},
    {PaymentTab::partial, "Partial", "paymentTabPartial", IconKind::percent},
};

} // namespace

PaymentFrameTabs::PaymentFrameTabs(PaymentDraft* draft, QWidget* parent) : QWidget(parent), m_draft(draft)
{
    setObjectName("paymentTabs");
    // A plain QWidget subclass paints its style sheet's background and border only with this
    // attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const PaymentTabEntry& entry : kPaymentTabEntries) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(entry.objectName));
        b->setText(translate(QLatin1String(entry.label)));
        b->setAccessibleName(b->text());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const PaymentTab tab = entry.tab;
        connect(b, &QToolButton::clicked, this, [this, tab] {
            m_draft->change([tab](PaymentChoice& c) { c.tab = tab; });
            // A click on the tab already chosen unchecks its button. Refreshing here checks it
            // again even if the draft, being unchanged, sends no signal.
            refresh();
        });
        row->addWidget(b, 1);
        m_tabs.append({b, entry.icon});
    }
    connect(m_draft, &PaymentDraft::changed, this, &PaymentFrameTabs::refresh);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    refresh();
}

void PaymentFrameTabs::refresh()
{
    const PaymentTab selected = m_draft->choice().tab;
    for (int i = 0; i < m_tabs.size(); ++i) {
        QToolButton* b = m_tabs[i].button;
        const bool chosen = kPaymentTabEntries[i].tab == selected;
        b->setChecked(chosen);
        QFont f = b->font();
        f.setBold(chosen);
        b->setFont(f);
    }
    paintIcons();
}

void PaymentFrameTabs::paintIcons()
{
    const ThemeColors& c = KitTheme::colors();
    const PaymentTab selected = m_draft->choice().tab;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool chosen = kPaymentTabEntries[i].tab == selected;
        m_tabs[i].button->setIcon(makeIcon(m_tabs[i].icon, chosen ? c.primary : c.bodyMedium, 20));
    }
}

void PaymentFrameTabs::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    paintIcons();
    setStyleSheet(QStringLiteral("#paymentTabs { background: %1; border-bottom: 1px solid %2; }"
                                 "#paymentTabs QToolButton { color: %3; font-size: 11px; padding: 6px 2px; border: none; border-bottom: 3px solid transparent; }"
                                 "#paymentTabs QToolButton:checked { color: %4; border-bottom: 3px solid %4; background: transparent; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.bodyMedium.name(), c.primary.name()));
    // Room for the label in bold, as it is when chosen, so no tab's label is ever cut.
    for (const TabButton& t : m_tabs) {
        // The style sheet's font size must be applied before the label is measured, or the widths
        // would be those of another font.
        t.button->ensurePolished();
        QFont bold = t.button->font();
        bold.setBold(true);
        const int labelRoom = QFontMetrics(bold).horizontalAdvance(t.button->text()) + 12;
        // Also leaves room for the icon next to the label. With a 20 pixel icon, a label 56 wide
        // plain and 60 in bold gives 80 here against 72 above, so the minimum is 80.
        const int besideIcon = t.button->fontMetrics().horizontalAdvance(t.button->text()) + t.button->iconSize().width() + 4;
        t.button->setMinimumWidth(std::max(labelRoom, besideIcon));
    }
}

} // namespace tv

#include "moc_payment_frame_tabs.cpp"
