#pragma once
// One journal row of the debit and credit editor: the account title with its suggestions and
// the account type, the debit, the credit and the narration. It shows the line it is given and
// reports each edit as the changed line; the table puts it into the list.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtWidgets/QFrame>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QToolButton;

namespace tv {

class LabeledField;
class VoucherLineSuggestions;

class VoucherLineEntryRow : public QFrame {
    Q_OBJECT
public:
    // suggestions: the translated titles, in the order of voucherAccountSuggestions().
    VoucherLineEntryRow(QAbstractItemModel* suggestions, QWidget* parent = nullptr);

    // Every field follows the line; one whose text already reads as the line's value is left
    // alone, so typing into it keeps its caret.
    void showLine(int index, const VoucherEntryModel& line);
    const VoucherEntryModel& line() const { return m_line; }

    LabeledField* titleField() const { return m_title; }
    VoucherLineSuggestions* titleCompleter() const { return m_completer; }
    QComboBox* typeBox() const { return m_type; }
    LabeledField* debitField() const { return m_debit; }
    LabeledField* creditField() const { return m_credit; }
    LabeledField* narrationField() const { return m_narration; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void edited(const VoucherEntryModel& line);
    void removeClicked();

private:
    void edit(const VoucherEntryModel& line);

    VoucherEntryModel m_line;
    QFrame* m_divider;
    QLabel* m_number;
    LabeledField* m_title;
    VoucherLineSuggestions* m_completer;
    QComboBox* m_type;
    LabeledField* m_debit;
    LabeledField* m_credit;
    LabeledField* m_narration;
    QToolButton* m_remove;
};

// The title a typed text stands for: a suggestion's English title when the text is that title
// as offered (translated) or in English, else the text as typed.
QString storedAccountTitle(const QString& typed);
// What the title field shows for a stored name: a suggestion translated, any other name as written.
QString shownAccountTitle(const QString& stored);

} // namespace tv
