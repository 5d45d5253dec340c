#pragma once
// One member's card on the staff book's team tab: the marks of the marking date as four chips,
// the month's figures and the payment actions. A tap elsewhere on the card opens the member.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <optional>

class QBoxLayout;
class QLabel;

namespace tv {

class ElidedLabel;
class KitButton;

struct StaffBookCardView {
    QString staffId;
    QString name;
    QString badge;
    // Phone, base rate and salary type.
    QString line;
    // The normalised status of the marking date; none when unmarked.
    std::optional<QString> status;
    QString monthLine;
    QString netText;
    QString paidText;
    QString dueText;
    // Something is still due: the due figure takes the accent colour, else green.
    bool due = false;

    bool operator==(const StaffBookCardView&) const = default;
};

class StaffBookCard : public QFrame {
    Q_OBJECT
public:
    // The chips' statuses, in their order.
    static const QStringList& chipStatuses();
    // From this width the chips stand beside the name.
    static constexpr int kChipsBesideFrom = 520;

    explicit StaffBookCard(QWidget* parent = nullptr);

    // Shows the view; the same view again changes nothing.
    void show(const StaffBookCardView& view);
    const StaffBookCardView& view() const { return m_view; }

    KitButton* chip(const QString& status) const;
    QLabel* figuresLabel() const { return m_figures; }
    QLabel* dueLabel() const { return m_due; }
    KitButton* historyButton() const { return m_history; }
    KitButton* payButton() const { return m_pay; }
    KitButton* advanceButton() const { return m_advance; }
    KitButton* bonusButton() const { return m_bonus; }
    KitButton* slipButton() const { return m_slip; }

signals:
    // A chip was tapped: its own status (the screen turns a tap on the filled one into a clear).
    void chipTapped(const QString& staffId, const QString& status);
    void openRequested(const QString& staffId);
    void payRequested(const QString& staffId, const QString& type);
    void slipRequested(const QString& staffId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void restyleChips();

    StaffBookCardView m_view;
    QBoxLayout* m_head;
    QLabel* m_avatar;
    ElidedLabel* m_name;
    QLabel* m_badge;
    ElidedLabel* m_line;
    QList<KitButton*> m_chips;
    QLabel* m_figures;
    QLabel* m_net;
    QLabel* m_paid;
    QLabel* m_due;
    KitButton* m_history;
    KitButton* m_pay;
    KitButton* m_advance;
    KitButton* m_bonus;
    KitButton* m_slip;
};

} // namespace tv
