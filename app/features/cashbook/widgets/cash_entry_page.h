#pragma once
// The full-screen page on which one new cash-in or cash-out entry of the till is recorded: the
// direction switch and the date in a bar of the direction's colour, the amount (keypad or item
// lines), then the category, note, party and time, bill file and bill number (or, folded, "Add
// Items" and "Add Details"), SAVE, and the keypad docked at the bottom.
#include "core/widgets/modal_overlay.h"
#include "features/cashbook/state/cash_entry_draft.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"
#include "features/entry_form/widgets/bill_file_upload.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AmountCard;
class AmountKeypad;
class Spinner;

// Opens the full-screen cash entry page over from's window; returns at once (the caller does not wait).
void openCashEntryPage(QWidget* from, CashDirection direction, std::optional<QDateTime> initialDate = std::nullopt);

class CashEntryPage : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr qint64 kPdfLimit = BillFile::kPdfLimit;
    static inline const QString kNoAmount = QStringLiteral("Pehle amount enter karein");
    static inline const QString kStillUploading = QStringLiteral("Please wait for file to finish uploading");
    static inline const QString kKeptHere = BillFile::kKeptHere;

    // initialDate: the day (and time) the entry starts with; none: now.
    CashEntryPage(CashDirection direction, std::optional<QDateTime> initialDate, QWidget* parent = nullptr);

    const CashEntryDraft& draft() const { return m_draft; }
    // The categories listed after the fixed ones, and those of them the business keeps (which
    // can be renamed and deleted); the rest are in use by entries.
    const QStringList& customCategories() const { return m_custom; }
    const QStringList& storedCategories() const { return m_stored; }
    // Whether the categories of the current direction have been read.
    bool categoriesRead() const { return m_categoriesRead; }

    void switchDirection(CashDirection direction);
    void pressKey(const QString& label);
    void chooseCategory(const QString& name);
    QCoro::Task<> addCategory(QString name);
    QCoro::Task<> renameCategory(QString oldName, QString newName);
    QCoro::Task<> deleteCategory(QString name);
    void addItem(const TransactionItem& item);
    void removeItem(int position);
    void linkParty(const QString& name, const QString& type, const QString& id);
    void setEntryDay(QDate day, std::optional<QTime> time);
    void setEntryTime(QTime time);
    // Uploads the picked file; one that cannot go up now stays in the entry on this PC.
    QCoro::Task<> attachFile(QString path);
    void removeAttachment();
    // The back arrow: the full layout without item lines folds; otherwise the page closes.
    void goBack();
    // SAVE; a successful save closes the page.
    QCoro::Task<> save();

    AmountCard* amountCard() const { return m_card; }
    AmountKeypad* keypad() const { return m_keypad; }
    QWidget* detailsForm() const { return m_details; }
    QWidget* compactForm() const { return m_compact; }
    QLineEdit* noteField() const { return m_note; }
    QLineEdit* billNoField() const { return m_billNo; }
    QPushButton* saveButton() const { return m_save; }

signals:
    void changed();
    // After the entry was stored, with its id.
    void saved(const QString& id);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool keypadBeside() const;
    void placeKeypad();
    void refresh();
    QCoro::Task<> loadCategories();
    QCoro::Task<> pickAttachment();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    QCoro::Task<> pickParty();
    QCoro::Task<> pickItem();
    void openCategories();
    void setCustom(const QStringList& stored);

    CashEntryDraft m_draft;
    QStringList m_stored;
    QStringList m_used;
    QStringList m_custom;
    bool m_categoriesRead = false;
    int m_categoryReads = 0;

    QWidget* m_bar;
    QToolButton* m_back;
    QPushButton* m_inTab;
    QPushButton* m_outTab;
    QLabel* m_date;
    QToolButton* m_calendar;
    AmountCard* m_card;
    EntryDetailsBlock* m_details;
    QLineEdit* m_note;
    QLineEdit* m_billNo;
    EntryShortcutTiles* m_compact;
    QPushButton* m_save;
    AmountKeypad* m_keypad;
    std::unique_ptr<EntryFormFrame> m_frame;
};

} // namespace tv
