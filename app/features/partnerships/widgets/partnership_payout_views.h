#pragma once
// What the distribution, profit accounts and payouts tabs share: the page that shows a read
// under way, its failure or empty text, or the content; the card those lists are made of; and
// the colours their figures are written in.
#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

class QLabel;
class QStackedLayout;

namespace tv {

class Spinner;

namespace payout_colours {
QColor teal();
QColor green();
QColor red();
QColor orange();
QColor grey();
} // namespace payout_colours

// A tab's body: a centred progress indicator, a centred message, or the content given.
class PayoutStatePages : public QWidget {
    Q_OBJECT
public:
    PayoutStatePages(QWidget* content, const char* messageName, QWidget* parent = nullptr);

    void showLoading();
    void showMessage(const QString& text);
    void showContent();

    QLabel* message() const { return m_message; }
    bool isLoadingShown() const;
    bool isContentShown() const;

private:
    QStackedLayout* m_stack;
    Spinner* m_spinner;
    QLabel* m_message;
    QWidget* m_content;
};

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
