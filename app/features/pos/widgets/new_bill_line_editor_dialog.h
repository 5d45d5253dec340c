#pragma once
// The new bill's line editor: the line's quantity and unit rate as typed. It changes nothing
// itself; the bill takes the answer by its own rules (NewBillDraft::editItem).
#include "core/utils/money.h"
#include "core/widgets/app_dialog.h"
#include "features/ledger/models/transaction_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class LabeledField;

// What "Apply" answers: each value as read, none where the field holds no number.
struct NewBillLineEdit {
    std::optional<double> quantity;
    std::optional<Money> rate;
};

class NewBillLineEditorDialog : public AppDialog {
    Q_OBJECT
public:
    NewBillLineEditorDialog(const TransactionItem& item, const QString& currencySymbol, QWidget* parent = nullptr);

    NewBillLineEdit answer() const;

    // The fields' values on "Apply" (or Enter); none on "Cancel" (or Esc).
    static QCoro::Task<std::optional<NewBillLineEdit>> ask(QWidget* parent, TransactionItem item, QString currencySymbol);

private:
    LabeledField* m_quantity;
    LabeledField* m_rate;
};

} // namespace tv
