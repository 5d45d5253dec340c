#pragma once
// The bar under the journal rows that says whether the debits equal the credits, with both
// totals. It only informs: saving is the form's and the repository's to refuse.
#include "features/vouchers/services/voucher_line_edits.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class VoucherLineBalanceBar : public QFrame {
    Q_OBJECT
public:
    explicit VoucherLineBalanceBar(QWidget* parent = nullptr);
    void showBalance(const JournalBalance& balance);
    JournalBalance::State state() const { return m_balance.state; }

private:
    void restyle();

    JournalBalance m_balance;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_totals;
};

} // namespace tv
