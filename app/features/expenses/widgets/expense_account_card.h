#pragma once
// One account of the expense book: a wallet mark, the name, the description (or a hint to open
// it), the period's net on the trailing side and a chevron. A tap or Enter opens it.
#include "core/utils/money.h"
#include "features/expenses/models/expense_account_model.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {

class ElidedLabel;

class ExpenseAccountCard : public QFrame {
    Q_OBJECT
public:
    explicit ExpenseAccountCard(ExpenseAccountModel account, QWidget* parent = nullptr);

    const ExpenseAccountModel& account() const { return m_account; }
    // The period's net, out less in; none while it is being read.
    void setNet(std::optional<Money> outLessIn, const QString& symbol);
    QString netText() const;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExpenseAccountModel m_account;
    QLabel* m_net;
};

} // namespace tv
