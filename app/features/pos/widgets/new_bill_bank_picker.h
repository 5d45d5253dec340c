#pragma once
// The new bill's "Paid into" row, shown while the bill is paid by Bank or Online: one chip per bank
// account of the shop (the only one chosen by itself), or, with none in the shop, a plain word that
// one is needed and the add-bank dialog. It keeps the NewBillDraft's account one of the shop's.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class KitButton;
class NewBillDraft;

class NewBillBankPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNoBankAccount =
        QStringLiteral("This shop has no bank account yet. Add one to save a Bank or Online bill.");

    NewBillBankPicker(NewBillDraft* draft, QWidget* parent = nullptr);

    // The shop's accounts are loaded and there are none.
    bool noAccounts() const;

private:
    void accountsChanged();
    void rebuildChips();
    void refresh();
    QCoro::Task<> addBank();

    NewBillDraft* m_draft;
    QLabel* m_caption;
    QWidget* m_chipsBody;
    QList<KitButton*> m_chips;
    QLabel* m_state;
    KitButton* m_addBank;
};

} // namespace tv
