#pragma once
// A figure card of the analytics page: its icon and label in one line, the figure under them in
// the card's colour (cut with an ellipsis when it does not fit), the border tinted with it.
#include "core/widgets/icons.h"

#include <QtWidgets/QFrame>

namespace tv {

class ElidedLabel;

class AnalyticsKpiCard : public QFrame {
    Q_OBJECT
public:
    struct Look {
        QString label;
        IconKind icon;
        QColor colour;
        // The icon upside down: the falling trend of what went out.
        bool iconFlipped = false;
    };
    explicit AnalyticsKpiCard(const Look& look, QWidget* parent = nullptr);

    void setValueText(const QString& text);
    QString valueText() const;
    // The net profit's card turns red for a loss.
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

private:
    void restyle();

    QColor m_colour;
    ElidedLabel* m_value = nullptr;
};

} // namespace tv
