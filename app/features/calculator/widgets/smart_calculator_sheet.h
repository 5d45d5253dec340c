#pragma once
// The expression calculator as a sheet over the current screen: its display and its keys.
// It hands nothing back and keeps nothing once it closes.
#include "core/widgets/bottom_sheet.h"
#include "features/calculator/services/smart_calculator.h"

class QLabel;

namespace tv {

class ElidedLabel;

class SmartCalculatorSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit SmartCalculatorSheet(QWidget* parent);

    const SmartCalculator& calculator() const { return m_calculator; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void onKeyPress(const QString& key);
    void refresh();

    SmartCalculator m_calculator;
    QLabel* m_history = nullptr;
    QLabel* m_expression = nullptr;
    QLabel* m_live = nullptr;
};

// Opens the calculator over the screen and returns at once.
void showSmartCalculatorSheet(QWidget* context);

} // namespace tv
