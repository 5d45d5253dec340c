#pragma once
// One plan on the installments ledger: who bought what, the progress bar, the four amounts, the
// due banner and the actions. Every card holds the same parts at the same height (a part a plan
// has not got stays blank), so the ledger keeps only the cards in sight and rebinds them.
#include "features/installments/models/installment_model.h"

#include <QtWidgets/QFrame>

class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;

namespace tv {

class ElidedLabel;
class KitButton;

class InstallmentCard : public QFrame {
    Q_OBJECT
public:
    explicit InstallmentCard(QWidget* parent = nullptr);

    void bind(const InstallmentModel& plan, const QString& symbol);
    const InstallmentModel& plan() const { return m_plan; }

    // What a customer's initials read: the first letters of the name's first two pieces split at
    // single blanks, upper-cased; "IK" without a name.
    static QString initials(const std::optional<QString>& name);

    ElidedLabel* nameLabel() const { return m_name; }
    QLabel* avatar() const { return m_avatar; }
    QLabel* statusChip() const { return m_status; }
    ElidedLabel* banner() const { return m_banner; }
    QFrame* bannerBox() const { return m_bannerBox; }
    KitButton* payButton() const { return m_pay; }
    KitButton* scheduleButton() const { return m_schedule; }
    QToolButton* reminderButton() const { return m_reminder; }
    QToolButton* chatButton() const { return m_chat; }
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    QAction* completeAction() const { return m_complete; }
    QAction* deleteAction() const { return m_delete; }
    QAction* statementAction() const { return m_statement; }
    QProgressBar* progress() const { return m_progress; }
    ElidedLabel* remainingValue() const { return m_values[3]; }

signals:
    void payRequested(const InstallmentModel& plan);
    void scheduleRequested(const InstallmentModel& plan);
    void reminderRequested(const InstallmentModel& plan);
    void chatRequested(const InstallmentModel& plan);
    void statementRequested(const InstallmentModel& plan);
    void completeRequested(const InstallmentModel& plan);
    void deleteRequested(const InstallmentModel& plan);

private:
    void restyle();
    // The colours that follow the plan's state.
    void restyleLook();

    InstallmentModel m_plan;
    // The colours the card was last styled in.
    QString m_look;
    QString m_symbol;
    QLabel* m_avatar;
    ElidedLabel* m_name;
    QLabel* m_phone;
    QToolButton* m_chat;
    QLabel* m_paidChip;
    QLabel* m_status;
    QToolButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_statement;
    QAction* m_complete;
    QAction* m_delete;
    QLabel* m_item;
    QLabel* m_terms;
    QLabel* m_guarantor;
    QProgressBar* m_progress;
    QLabel* m_percent;
    QLabel* m_left;
    QLabel* m_captions[4];
    ElidedLabel* m_values[4];
    QFrame* m_bannerBox;
    ElidedLabel* m_banner;
    KitButton* m_pay;
    KitButton* m_schedule;
    QToolButton* m_reminder;
};

} // namespace tv
