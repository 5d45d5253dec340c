#pragma once
// The one add form of customers and suppliers: photo, name, phone, (CNIC,) address and notes, the
// direction of the opening balance, and the opening amount or the opening items taken from the
// item picker, with the save button. It holds what is typed and hands it over; saving belongs to
// the page or dialog around it.
#include "core/widgets/icons.h"
#include "features/ledger/models/transaction_item.h"
#include "features/parties/services/party_opening.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class EntityAvatar;
class KitButton;
class LabeledField;

struct PartyAddFormSetup {
    PartyKind kind = PartyKind::customer;
    QString nameLabel{};
    QString phoneLabel{};
    // Empty: no CNIC field.
    QString cnicLabel{};
    QString cnicHint{};
    QString addressLabel{};
    QString notesLabel{};
    int notesLines = 1;
    QString owesLabel{};       // the party owes the business
    QString owesNote{};
    QString owedLabel{};       // the business owes the party
    QString owedNote{};
    // The side shown first and chosen at the start.
    bool owesFirst = true;
    QString amountLabel{};
    QString amountPrefix{};
    QString saveLabel{};
    IconKind fallbackIcon = IconKind::person;
    // Name and phone say "... is required" under themselves; else the page checks them its own way.
    bool requiredMessages = true;
    // Opens the item picker over the host; none when closed without a choice.
    std::function<QCoro::Task<std::optional<TransactionItem>>(QWidget* host)> pickItem{};
};

struct PartyAddValues {
    QString name{};
    QString phone{};
    QString cnic{};
    QString address{};
    QString notes{};
    QString amountText{};
    bool partyOwesBusiness = true;
    QList<TransactionItem> items{};
    std::optional<QByteArray> photo{};

    OpeningPlan opening(PartyKind kind) const;
};

class PartyAddForm : public QWidget {
    Q_OBJECT
public:
    explicit PartyAddForm(PartyAddFormSetup setup, QWidget* parent = nullptr);

    PartyAddValues values() const;
    // Runs the required checks of name and phone; true when both hold text.
    bool validate();
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }

    void setPartyOwesBusiness(bool owes);
    void addItem(const TransactionItem& item);
    void removeItem(int index);
    void setPhoto(std::optional<QByteArray> photo);

    // "2 x Rs 150" and the like: the item's row texts, whole rupees cut, not rounded.
    static QString itemLineText(const TransactionItem& item);
    static QString wholeRupees(Money amount);

    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    LabeledField* cnicField() const { return m_cnic; }
    LabeledField* addressField() const { return m_address; }
    LabeledField* notesField() const { return m_notes; }
    LabeledField* amountField() const { return m_amount; }
    QToolButton* owesChoice() const { return m_owes; }
    QToolButton* owedChoice() const { return m_owed; }
    QWidget* itemsBox() const { return m_itemsBox; }
    QLabel* itemsHeading() const { return m_itemsHeading; }
    QLabel* itemsTotal() const { return m_itemsTotal; }
    QToolButton* addItemsRow() const { return m_addItems; }
    EntityAvatar* avatar() const { return m_avatar; }
    QToolButton* photoBadge() const { return m_badge; }
    KitButton* saveButton() const { return m_save; }

signals:
    void saveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    void rebuildItems();
    void refreshAvatar();
    QCoro::Task<> pickPhoto();
    QCoro::Task<> pickItem();

    PartyAddFormSetup m_setup;
    bool m_saving = false;
    bool m_owesChosen = true;
    QList<TransactionItem> m_items;
    std::optional<QByteArray> m_photo;
    QWidget* m_photoBox;
    EntityAvatar* m_avatar;
    QToolButton* m_badge;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_cnic = nullptr;
    LabeledField* m_address;
    LabeledField* m_notes;
    QLabel* m_section;
    QToolButton* m_owes;
    QToolButton* m_owed;
    LabeledField* m_amount;
    QWidget* m_itemsBox;
    QLabel* m_itemsHeading;
    QVBoxLayout* m_itemRows;
    QLabel* m_itemsTotal;
    QLabel* m_itemsNote;
    QToolButton* m_addItems;
    KitButton* m_save;
};

} // namespace tv
