#pragma once
// The one form in which a voucher of any type is written, saved as a draft or posted: header,
// type chips, party, account and method, reference and narration, the lines the type takes
// (item lines, debit and credit rows or one amount), the summary with the paid amount and the
// bill's photo, and the two save buttons. A save closes the form with true.
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/services/voucher_entry_state.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace tv {

class AppContext;
class KitButton;
class LabeledField;
class VoucherDrCrTable;
class VoucherHeaderWidget;
class VoucherItemTable;
class VoucherSummaryCard;
class VoucherTypeChipRow;

class VoucherEntryScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNoBusiness = QStringLiteral("Open a business first: vouchers are kept per business.");
    static inline const QString kNoNumber = QStringLiteral("The voucher number could not be given, so nothing was saved. Tap the voucher type to try again.");
    // Where the form's numbers come from: the repository's next number of a type, empty when it
    // could not be given.
    using NumberLookup = std::function<QCoro::Task<QString>(QString businessId, VoucherType type)>;

    VoucherEntryScreen(std::optional<VoucherType> initialType = std::nullopt, std::optional<VoucherModel> initialVoucher = std::nullopt,
                       QWidget* parent = nullptr);
    ~VoucherEntryScreen() override;

    const VoucherEntryState& state() const { return m_state; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    // A number of the type shown is still being looked up: a save waits for it.
    bool isNumbering() const { return m_numbering; }
    // Replaces the repository as the source of numbers (a test holds a lookup with it).
    void setNumberLookup(NumberLookup lookup) { m_lookup = std::move(lookup); }

    // "Save & Post" (post) or "Save Draft"; a save that went through closes the form with true.
    QCoro::Task<> submit(bool post);
    QCoro::Task<> openPrintPreview();
    QCoro::Task<> addParty();
    QCoro::Task<> pickAttachment();
    void chooseType(VoucherType type);
    void chooseParty(int index);
    void chooseMethod(const QString& value);
    void chooseAccount(const std::optional<QString>& id);
    void setAmountText(const QString& text);
    void setPaid(Money typed);

    QWidget* partyCard() const { return m_partyCard; }
    QWidget* accountCard() const { return m_accountCard; }
    QWidget* referenceCard() const { return m_referenceCard; }
    QWidget* amountCard() const { return m_amountCard; }
    VoucherItemTable* itemTable() const { return m_items; }
    VoucherDrCrTable* drCrTable() const { return m_drCr; }
    VoucherSummaryCard* summaryCard() const { return m_summary; }
    VoucherHeaderWidget* headerCard() const { return m_header; }
    VoucherTypeChipRow* typeChips() const { return m_chips; }
    QComboBox* partyBox() const { return m_party; }
    QComboBox* methodBox() const { return m_method; }
    QComboBox* accountBox() const { return m_account; }
    LabeledField* amountField() const { return m_amount; }
    LabeledField* referenceField() const { return m_reference; }
    LabeledField* narrationField() const { return m_narration; }

signals:
    // After the repository stored the voucher, with the voucher as stored.
    void saved(const VoucherModel& voucher);
    // Loading is over (the form shows, or says why it cannot).
    void loaded();
    // The lookup of the type shown answered.
    void numbered();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Party {
        QString id;
        QString name;
        QString phone;
        QString partyType;
    };
    struct Bank {
        QString id;
        QString name;
    };

    QWidget* buildForm();
    void restyle();
    QWidget* card(const char* name, const QString& title, QWidget* parent);
    QCoro::Task<> load();
    QCoro::Task<> renumber();
    QCoro::Task<QString> lookUpNumber(VoucherType type);
    // Waits for the number of the type shown; false when there is none to save under.
    QCoro::Task<bool> numberReady();
    QCoro::Task<> pickDate();
    QCoro::Task<bool> confirmPost(Money total, Money change);
    void readParties();
    void readBanks();
    void fillPartyBox();
    void fillAccountBox();
    void refresh();
    void leave(const QVariant& result = {});

    AppContext& m_context;
    VoucherEntryState m_state;
    bool m_loading = true;
    bool m_saving = false;
    int m_numberAsked = 0;
    bool m_numbering = false;
    bool m_noNumber = false;
    NumberLookup m_lookup;
    QString m_businessName;
    QString m_businessPhone;
    QString m_businessAddress;
    QList<Party> m_parties;
    QList<Bank> m_banks;

    QStackedWidget* m_stack;
    QLabel* m_loadingText;
    VoucherHeaderWidget* m_header;
    VoucherTypeChipRow* m_chips;
    QWidget* m_partyCard;
    QComboBox* m_party;
    QWidget* m_accountCard;
    QComboBox* m_method;
    QComboBox* m_account;
    QWidget* m_referenceCard;
    LabeledField* m_reference;
    LabeledField* m_narration;
    VoucherItemTable* m_items;
    VoucherDrCrTable* m_drCr;
    QWidget* m_amountCard;
    LabeledField* m_amount;
    VoucherSummaryCard* m_summary;
    KitButton* m_draft;
    KitButton* m_post;
};

// Makes "VoucherEntryScreen" a page of the router.
void registerVoucherEntryPage();

} // namespace tv
