#pragma once
// One line of a bank's statement: its date, the party on the other side, the note and the balance
// after it, with the amount under "Cash Out" or "Cash In". A click opens the entry; a long press
// (or the context menu) asks for its actions.
#include "core/ledger/linked_party_info.h"
#include "features/banks/services/bank_ledger.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>

#include <optional>

namespace tv {

class BankStatementRow : public QFrame {
    Q_OBJECT
public:
    BankStatementRow(BankStatementLine line, std::optional<LinkedPartyInfo> party, const QString& currencySymbol, QWidget* parent);

    const BankStatementLine& line() const { return m_line; }
    const std::optional<LinkedPartyInfo>& party() const { return m_party; }

    // "E, dd MMM yy • hh:mm a" in English; a day without a time of its own shows the day only.
    static QString dateText(const QDateTime& at);
    // "Bal. Rs.120.60": the size of the balance, its colour telling the sign.
    static QString balanceChip(const QString& symbol, Money balance);

signals:
    void opened();
    void actionsRequested();
    void partyTapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    BankStatementLine m_line;
    std::optional<LinkedPartyInfo> m_party;
    QTimer m_hold;
    bool m_held = false;
};

} // namespace tv
