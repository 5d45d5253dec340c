#pragma once
// One voucher of the register: the type's tinted icon, its short-label badge and number, whom or
// what it concerns, the date and method, the amount in the type colour (struck through in grey
// once cancelled) and the status badge. A tap anywhere opens the voucher. The register's list
// binds a few of these to the rows in sight, so binding sets texts and colours, never a style.
#include "features/vouchers/models/voucher_model.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;
class VoucherPill;
class VoucherTypeSquare;

// What the card's second line names: the party, else the account, else the narration, else
// "General Ledger".
QString voucherCardSubject(const VoucherModel& voucher);
// "5/3/2025 • CASH": the date without leading zeros, then the method in capitals.
QString voucherCardDateLine(const VoucherModel& voucher);
// The cards' look, set once on what holds them: a card of its own would take a style pass each.
QString voucherCardStyle();
// The status badge's colour: red once cancelled, grey for a draft, else green.
QColor voucherStatusColour(const VoucherModel& voucher);

class VoucherCard : public QFrame {
    Q_OBJECT
public:
    explicit VoucherCard(QWidget* parent = nullptr);

    void bind(const VoucherModel& voucher);
    const QString& voucherId() const { return m_id; }

    QString numberText() const;
    QString subjectText() const;
    QString dateText() const;
    QString amountText() const { return m_amountPlain; }
    bool amountStruckThrough() const { return m_struck; }
    QColor amountColour() const { return m_amountColour; }
    QString typeBadgeText() const;
    QString statusText() const;
    QColor statusColour() const;

signals:
    void tapped(const QString& voucherId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_id;
    bool m_struck = false;
    QString m_amountPlain;
    QColor m_amountColour;
    VoucherTypeSquare* m_square;
    VoucherPill* m_typeBadge;
    ElidedLabel* m_number;
    ElidedLabel* m_subject;
    ElidedLabel* m_date;
    QLabel* m_amount;
    VoucherPill* m_status;
};

} // namespace tv
