#pragma once
// The sheet that takes a new account's details: for a listed bank its title and number, for a
// custom bank its name too, and a logo. "ADD BANK ACCOUNT" waits for the store and stays
// disabled while the save runs, so a second tap never adds a second account.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>
#include <optional>

namespace tv {

class AvatarPicker;
class KitButton;
class LabeledField;

class BankAccountSheet : public BottomSheet {
    Q_OBJECT
public:
    struct Choice {
        bool isCustom = false;
        QString code{};
        QString name{};
    };
    // Called once the store answered while the sheet was still open: the bank's name and the
    // outcome (the store's reason on failure).
    using Answered = std::function<void(const QString& bankName, bool added, const QString& reason)>;

    BankAccountSheet(Choice choice, Answered answered, QWidget* parent);
    static BankAccountSheet* open(QWidget* parent, Choice choice, Answered answered);

    KitButton* addButton() const { return m_add; }
    const std::optional<QByteArray>& pickedLogo() const { return m_logo; }
    // A logo as a pick would give it (tests, and the pick itself).
    void takeLogo(std::optional<QByteArray> bytes);

private:
    QCoro::Task<> pickLogo();
    QCoro::Task<> save();
    void showLogo();

    Choice m_choice;
    Answered m_answered;
    AvatarPicker* m_avatar;
    KitButton* m_logoButton;
    LabeledField* m_bankName = nullptr;
    LabeledField* m_title;
    LabeledField* m_number;
    KitButton* m_add;
    std::optional<QByteArray> m_logo;
    bool m_answeredOnce = false;
};

} // namespace tv
