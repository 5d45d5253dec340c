/*
 * Draws one window of the comparison as a tinted card of fixed width. The constructor creates five
 * empty labels and styles them; setMetrics() then fills them and may be called again for each new
 * comparison. Styling is kept apart in restyle(), so following the theme leaves the texts alone.
 */
#include "cashier_compare_window_card.h"

#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QLabel* windowCardLabel(const char* look, QWidget* parent, const QString& name)
{
    QLabel* label = textLabel(QString(), look, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

CashierCompareWindowCard::CashierCompareWindowCard(const char* name, QColor accent, bool strong, QWidget* parent)
    : QFrame(parent), m_accent(std::move(accent)), m_strong(strong)
{
    const QString prefix = QLatin1String(name);
    // Must come before restyle(), which builds its style selector from the object name.
    setObjectName(prefix);
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    m_title = windowCardLabel("titleSmall", this, prefix + QStringLiteral("Title"));
    m_subtitle = windowCardLabel("bodySmall", this, prefix + QStringLiteral("Subtitle"));
    m_net = windowCardLabel("title", this, prefix + QStringLiteral("Net"));
    m_figures = windowCardLabel("bodySmall", this, prefix + QStringLiteral("Figures"));
    m_returns = windowCardLabel("bodySmall", this, prefix + QStringLiteral("Returns"));
    for (QLabel* label : {m_title, m_subtitle, m_net, m_figures, m_returns})
        column->addWidget(label);
    column->addStretch(1);
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void CashierCompareWindowCard::restyle()
{
    const bool dark = KitTheme::isDark();
    // The selector names this card so the labels inside, which are QFrames too, get no border of
    // their own. A strong card has a 2 pixel border at 0.9 opacity, the others 1 pixel at 0.45.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                      .arg(objectName(), KitTheme::rgba(m_accent, dark ? 0.18 : 0.08), QString::number(m_strong ? 2 : 1),
                           KitTheme::rgba(m_accent, m_strong ? 0.9 : 0.45)));
    // On the dark card the accent is lifted so the blue-grey title still reads.
    m_title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg((dark ? m_accent.lighter(150) : m_accent).name()));
    m_net->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 800;"));
    m_returns->setStyleSheet(QStringLiteral("color: #DC2626;"));
}

void CashierCompareWindowCard::setMetrics(const ShiftWindowMetrics& metrics, const QString& subtitle, const QString& symbol)
{
    // The label is translated here, whereas the subtitle is shown as passed and must arrive
    // already translated.
    m_title->setText(translate(metrics.label));
    m_subtitle->setText(subtitle);
    m_net->setText(cashierWholeAmount(symbol, metrics.netSales));
    // The bill count fills %1 first; the units and average then fill %2 and %3 in one call.
    m_figures->setText(translate(QStringLiteral("Bills: %1 • Units: %2 • Avg Bill: %3"))
                           .arg(metrics.billCount)
                           .arg(formatCashierQuantity(metrics.unitsSold), cashierWholeAmount(symbol, metrics.avgBill)));
    m_returns->setText(translate(QStringLiteral("Returns (%1): %2")).arg(metrics.returnCount).arg(cashierMinusAmount(symbol, metrics.returnsTotal)));
    // The line is hidden at zero returns and comes back when a later call brings some.
    m_returns->setVisible(metrics.returnCount > 0);
}

} // namespace tv
