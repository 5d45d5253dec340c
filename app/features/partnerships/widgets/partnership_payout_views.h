#pragma once
// What the distribution, profit accounts and payouts tabs share: the card those lists are made of
// and the colours their figures are written in.
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

namespace payout_colours {
QColor teal();
QColor green();
QColor red();
QColor orange();
QColor grey();
} // namespace payout_colours

// A rounded card of a tab's list in the current look, following a change of theme.
class PayoutCardFrame : public QFrame {
    Q_OBJECT
public:
    explicit PayoutCardFrame(const char* name, QWidget* parent = nullptr);
};

// A one-line label of a card, named for the tests and the screen reader.
QLabel* payoutCardLabel(const char* name, const char* look, QWidget* parent, Qt::Alignment alignment = {});
// The label's text colour and weight.
void paintPayoutLabel(QLabel* label, const QColor& colour, bool bold = false);

} // namespace tv
