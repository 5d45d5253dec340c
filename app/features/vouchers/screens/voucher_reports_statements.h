#pragma once
// The reports screen's two statements drawn from the trial balance, a line each, and the plain
// texts and amounts the screen's tabs share.
#include "core/utils/money.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtCore/QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace tv {

struct BalanceSheet;
struct ProfitAndLoss;

inline const QColor kReportAccent{0x0F, 0x76, 0x6E};
inline const QColor kReportGreen{0x2E, 0x7D, 0x32};
inline const QColor kReportBlue{0x15, 0x65, 0xC0};
inline const QColor kReportRed{0xC6, 0x28, 0x28};
inline const QColor kReportEmerald{0x10, 0xB9, 0x81};

// A wrapping text in the weight and scale given.
QLabel* reportText(const QString& text, QWidget* parent, int weight = QFont::Normal, qreal scale = 1.0);
// An amount's label in its colour, reading left to right in Urdu too.
QLabel* reportAmount(const char* objectName, const QColor& colour, QWidget* parent, int weight = QFont::Bold);
// "PKR 1250.00".
QString reportAmountText(Money amount);

// The result card, the revenue and expense sections with their totals, and the net income.
void fillProfitAndLoss(QVBoxLayout* lines, const ProfitAndLoss& pl);
// Assets, liabilities and equity with the period's net result carried in, the total of
// liabilities and equity, and the line saying whether the sheet balances.
void fillBalanceSheet(QVBoxLayout* lines, const BalanceSheet& bs);

} // namespace tv
