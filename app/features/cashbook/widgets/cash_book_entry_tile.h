#pragma once
// One entry of the cash book's Overview: the direction's arrow, the party's name (or the note, or
// the direction), the party's badge, the category and note lines, and the signed amount with its
// day. A tap opens the entry's details.
#include "core/ledger/linked_party_info.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {
class ElidedLabel;
}

namespace tv {

class CashBookEntryTile : public QFrame {
    Q_OBJECT
public:
    CashBookEntryTile(const CashEntryModel& entry, std::optional<LinkedPartyInfo> party, const QString& symbol, QWidget* parent = nullptr);

    const CashEntryModel& entry() const { return m_entry; }
    const std::optional<LinkedPartyInfo>& party() const { return m_party; }
    QString titleText() const;
    QString amountText() const;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CashEntryModel m_entry;
    std::optional<LinkedPartyInfo> m_party;
    QLabel* m_amount = nullptr;
    ElidedLabel* m_title = nullptr;
};

} // namespace tv
