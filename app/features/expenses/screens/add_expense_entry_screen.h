#pragma once
// The add expense entry screen on "/add_expense_entry": a new money-in or money-out entry of one
// expense account, or an edit of a stored one. The bar (back, "Cash Out - Mon, 14 Dec 2026",
// the direction switch and the calendar) in the direction's colour, the amount card, then the
// short layout ("Add Details") or the full one (category, note, party and time, bill file and
// bill number), SAVE, and the keypad under the form, or beside it on a wide window. A save
// closes the screen with true.
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/screens/add_expense_draft.h"
#include "features/entry_form/widgets/bill_file_upload.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace tv {

class AmountCard;
class EntryDetailsBlock;
class EntryFormFrame;
class EntryShortcutTiles;
class ExpenseCategoryPicker;

class AddExpenseEntryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPdfLimit = BillFile::kPdfLimit;
    static inline const QString kNoAmount = QStringLiteral("Amount must be greater than zero");
    static inline const QString kNotSaved = QStringLiteral("Failed to save entry.");
    static inline const QString kStillUploading = QStringLiteral("Please wait for file to finish uploading");
    static inline const QString kKeptHere = BillFile::kKeptHere;

    // entry: the stored entry edited; none for a new one of the direction cashIn.
    AddExpenseEntryScreen(ExpenseAccountModel account, std::optional<ExpenseEntryModel> entry, bool cashIn, QWidget* parent = nullptr);
    ~AddExpenseEntryScreen() override;

    const AddExpenseDraft& draft() const { return m_draft; }
    ExpenseCategoryPicker& categories() const { return *m_categories; }

    void pressKey(const QString& label);
    void switchDirection();
    void linkParty(const QString& type, const std::optional<QString>& id, const QString& name);
    void setEntryDay(QDate day);
    void setEntryTime(QTime time);
    // Uploads the picked file; one that cannot go up now stays in the entry on this PC.
    QCoro::Task<> attachFile(QString path);
    // Off the screen at once; off the stored entry only with SAVE.
    void removeAttachment();
    void openCategories();
    // The back arrow: a new entry's full layout folds; otherwise the screen closes.
    void goBack();
    // SAVE; a successful save closes the screen with true.
    QCoro::Task<> save();

    AmountCard* amountCard() const { return m_card; }
    EntryDetailsBlock* details() const { return m_details; }
    EntryShortcutTiles* shortcuts() const { return m_short; }
    EntryFormFrame& frame() const { return *m_frame; }
    QLabel* titleLabel() const { return m_title; }

signals:
    // After the entry was stored.
    void saved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void leave(const QVariant& result = {});
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    QCoro::Task<> pickParty();
    QCoro::Task<> pickAttachment();

    ExpenseAccountModel m_account;
    AddExpenseDraft m_draft;
    ExpenseCategoryPicker* m_categories;
    QWidget* m_bar;
    QToolButton* m_back;
    QLabel* m_title;
    QToolButton* m_swap;
    QToolButton* m_calendar;
    AmountCard* m_card;
    EntryDetailsBlock* m_details;
    EntryShortcutTiles* m_short;
    std::unique_ptr<EntryFormFrame> m_frame;
};

// The page the route table builds for "/add_expense_entry".
void registerAddExpensePage();

} // namespace tv
