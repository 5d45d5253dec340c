#pragma once
// One ledger entry over the desktop master/detail ledgers of customers and suppliers: direction,
// date, party, amount, running balance, notes, category, linked party and attachment; it deletes
// the entry and removes its attachment itself, and hands editing back to its opener.
#include "core/ledger/linked_party_info.h"
#include "core/widgets/modal_overlay.h"
#include "features/ledger/models/transaction_model.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {


// How the dialog ended.
enum class TransactionDetailAnswer {
    edit,      // "Edit Entry": the opener opens the entry form itself
    changed,   // the store deleted the entry or cleared its attachment: refresh the ledger
    closed,    // the close icon, "Close", or a change the store refused
    dismissed, // a click outside or Escape
};

class DesktopTransactionDetailDialog : public ModalOverlay {
    Q_OBJECT
public:
    struct Inputs {
        TransactionModel entry;
        QString partyName;
        Money runningBalance{};
        // Shown as given: the dialog neither looks one up nor hides the ledger's own party.
        std::optional<LinkedPartyInfo> linkedParty{};
    };

    DesktopTransactionDetailDialog(Inputs inputs, QWidget* parent = nullptr);

    // Opens the dialog over host's window and completes with its answer.
    static QCoro::Task<TransactionDetailAnswer> show(QWidget* host, std::optional<LinkedPartyInfo> linkedParty,
                                                     QString partyName, TransactionModel entry, Money runningBalance);

    TransactionDetailAnswer answer() const { return m_answer; }
    const Inputs& inputs() const { return m_inputs; }

    // The two actions, each behind its confirmation; they end the dialog with what the store did.
    QCoro::Task<> handleDelete();
    QCoro::Task<> handleRemoveAttachment();

    QWidget* body() const { return m_body; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    void build();
    void finish(TransactionDetailAnswer answer);
    // A change under way: nothing else can be started and the dialog stays until the store answers.
    void setBusy(bool busy);

    Inputs m_inputs;
    TransactionDetailAnswer m_answer = TransactionDetailAnswer::dismissed;
    bool m_busy = false;
    bool m_dark = false;
    QWidget* m_body = nullptr;
};

} // namespace tv
