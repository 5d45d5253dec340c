#pragma once
// The full page of one cash-book entry on "/cash-entry-detail": its party, date, exact amount and
// way, attachment, linked party and the user's note. It shares a summary, opens the linked party's
// ledger, opens the entry form to edit, and deletes the entry into the recycle bin. Changes go to
// the cash store; the page closes with true only once the store has taken them, and stays open
// with the store's reason when it has not.
#include "core/ledger/linked_party_info.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace tv {

class AppBar;
class KitButton;

class CashEntryDetailScreen : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        CashEntryModel entry;
        QString partyName = QStringLiteral("Unknown");
        std::optional<LinkedPartyInfo> linkedParty{};

        // The route's arguments: "entry" (the record or its JSON map), "partyName", "linkedParty"
        // (the record or a map). Throws RouteError without a readable entry.
        static Inputs fromPageArgs(const QVariantMap& args);
    };

    explicit CashEntryDetailScreen(Inputs inputs, QWidget* parent = nullptr);
    ~CashEntryDetailScreen() override;

    const Inputs& inputs() const { return m_inputs; }
    // The entry shown: the cash store's copy of it when it holds one, else the one opened.
    const CashEntryModel& shownEntry() const { return m_current; }
    const std::optional<LinkedPartyInfo>& shownLinkedParty() const { return m_linked; }
    QString shareText() const;

    void editEntry();
    void deleteEntry();
    void shareSms();
    void shareWhatsApp();
    void openLinkedLedger();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void leave(const QVariant& result = {});

    Inputs m_inputs;
    CashEntryModel m_current;
    std::optional<LinkedPartyInfo> m_linked;
    bool m_busy = false;
    AppBar* m_bar = nullptr;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardRows = nullptr;
    KitButton* m_delete = nullptr;
    KitButton* m_whatsApp = nullptr;
    KitButton* m_sms = nullptr;
};

} // namespace tv
