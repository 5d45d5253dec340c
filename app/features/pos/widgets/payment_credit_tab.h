#pragma once
// The "Credit" tab: the business's customers and suppliers with their filter and search, and the quick add of either.
// It reads and writes the payment screen's PaymentDraft.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QFrame;
class QLabel;
class QScrollArea;

namespace tv {

class KitButton;
class LabeledField;
class PaymentDraft;

class PaymentCreditTab : public QWidget {
    Q_OBJECT
public:
    PaymentCreditTab(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    void refresh();
    void refreshCard();
    void refreshList();
    QWidget* buildList();
    QWidget* buildEmpty();

    PaymentDraft* m_draft;
    QFrame* m_card;
    QLabel* m_cardAvatar;
    QLabel* m_cardName;
    QLabel* m_cardBadge;
    QLabel* m_cardPhone;
    QLabel* m_cardAmount;
    LabeledField* m_search;
    QList<KitButton*> m_chips;
    QScrollArea* m_results;
    // What the list was last built from; a change of anything else leaves it be.
    struct Shown {
        int filter = -1;
        QString search;
        std::optional<QString> customerId, supplierId;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};

} // namespace tv
