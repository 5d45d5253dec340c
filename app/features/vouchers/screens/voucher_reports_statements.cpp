#include "voucher_reports_statements.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/services/financial_statements.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace tv {

QLabel* reportText(const QString& text, QWidget* parent, int weight, qreal scale)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont f = scaledFont(label->font(), scale);
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    return label;
}

QLabel* reportAmount(const char* objectName, const QColor& colour, QWidget* parent, int weight)
{
    auto* label = reportText({}, parent, weight);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(false);
    label->setLayoutDirection(Qt::LeftToRight);
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

QString reportAmountText(Money amount)
{
    return voucherAmountText(amount);
}

namespace {

// A line of a statement: the label at the leading edge and the amount at the trailing one.
QWidget* statementRow(const QString& label, Money value, bool bold, std::optional<QColor> colour, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName("statementLine");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 5, 4, 5);
    QLabel* name = reportText(label, row, bold ? QFont::Bold : QFont::Normal);
    // An account named in English still starts at the reading edge of an Urdu page.
    const Qt::Alignment edge = row->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    name->setAlignment(edge | Qt::AlignAbsolute | Qt::AlignVCenter);
    line->addWidget(name, 1);
    QLabel* figure = reportAmount("statementAmount", colour.value_or(QColor()), row, bold ? QFont::Bold : QFont::Normal);
    figure->setText(reportAmountText(value));
    line->addWidget(figure, 0, Qt::AlignVCenter);
    return row;
}

QWidget* sectionHeader(const QString& title, QWidget* parent)
{
    QLabel* label = reportText(title, parent, QFont::Bold, 1.1);
    label->setObjectName("statementSection");
    label->setStyleSheet(QStringLiteral("color: %1; padding-top: 10px;").arg(kReportAccent.name()));
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #CBD5E1;"));
    return rule;
}

void addSection(QVBoxLayout* lines, const QString& title, const QList<StatementLine>& accounts, const QString& totalLabel, Money total)
{
    QWidget* parent = lines->parentWidget();
    lines->addWidget(sectionHeader(translate(title), parent));
    for (const StatementLine& l : accounts)
        lines->addWidget(statementRow(l.accountName, l.amount, false, std::nullopt, parent));
    if (!totalLabel.isEmpty())
        lines->addWidget(statementRow(translate(totalLabel), total, true, std::nullopt, parent));
}

} // namespace

void fillProfitAndLoss(QVBoxLayout* lines, const ProfitAndLoss& pl)
{
    QWidget* parent = lines->parentWidget();
    const Money net = pl.netResult();
    auto* card = new QFrame(parent);
    card->setObjectName("profitLossCard");
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#profitLossCard { background: %1; border-radius: 14px; }")
                            .arg(KitTheme::isDark() ? QStringLiteral("#1E293B") : QStringLiteral("#F0FDF4")));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->addWidget(reportText(translate(QStringLiteral("Net Profit / Loss")), card, QFont::DemiBold));
    QLabel* result = reportAmount("profitLossResult", net.isNegative() ? kReportRed : kReportEmerald, card);
    result->setFont(scaledFont(result->font(), 1.8));
    result->setText(reportAmountText(net));
    cardColumn->addWidget(result);
    lines->addWidget(card);
    addSection(lines, QStringLiteral("Operating Revenue"), pl.revenue, QStringLiteral("Total Revenue"), pl.totalRevenue);
    lines->addWidget(divider(parent));
    addSection(lines, QStringLiteral("Operating Expenses"), pl.expenses, QStringLiteral("Total Expenses"), pl.totalExpenses);
    lines->addWidget(divider(parent));
    lines->addWidget(statementRow(translate(QStringLiteral("NET INCOME")), net, true, net.isNegative() ? kReportRed : kReportGreen, parent));
}

void fillBalanceSheet(QVBoxLayout* lines, const BalanceSheet& bs)
{
    QWidget* parent = lines->parentWidget();
    addSection(lines, QStringLiteral("Assets"), bs.assets, QStringLiteral("Total Assets"), bs.totalAssets);
    lines->addWidget(divider(parent));
    addSection(lines, QStringLiteral("Liabilities"), bs.liabilities, QStringLiteral("Total Liabilities"), bs.totalLiabilities);
    lines->addWidget(divider(parent));
    addSection(lines, QStringLiteral("Equity"), bs.equity, {}, {});
    // The period's result belongs to the owners until it is closed into capital.
    lines->addWidget(statementRow(translate(QStringLiteral("Net Profit / (Loss)")), bs.netResult, false,
                                  bs.netResult.isNegative() ? std::optional<QColor>(kReportRed) : std::nullopt, parent));
    lines->addWidget(statementRow(translate(QStringLiteral("Total Equity & Liabilities")), bs.totalLiabilitiesAndEquity(), true, std::nullopt, parent));
    const QString check = bs.balances()
        ? translate(QStringLiteral("Balanced: Total Assets equal Total Liabilities & Equity."))
        : translate(QStringLiteral("Not balanced: Total Assets differ from Total Liabilities & Equity by %1")).arg(reportAmountText(bs.difference()));
    QLabel* line = reportText(check, parent, QFont::Bold);
    line->setObjectName("balanceSheetCheck");
    line->setStyleSheet(QStringLiteral("color: %1; padding-top: 10px;").arg((bs.balances() ? kReportGreen : kReportRed).name()));
    lines->addWidget(line);
}

} // namespace tv
