#pragma once
#include "features/voice_entry/models/voice_detection.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;

namespace tv {

class KitButton;
class MicButton;
class VoiceEntrySession;
class VoiceLedger;

// "AI Voice Accounting": the user taps the microphone, sees what was heard and what was
// understood (customer, amount, type), and books it as a credit entry on confirmation.
class VoiceEntryScreen : public QWidget {
    Q_OBJECT
public:
    // ledger null: this device's own ledger.
    explicit VoiceEntryScreen(VoiceLedger* ledger = nullptr, QWidget* parent = nullptr);
    ~VoiceEntryScreen() override;

    VoiceEntrySession& session() const { return *m_session; }
    MicButton& micButton() const { return *m_mic; }
    bool isSaving() const { return m_saving; }

    void toggleListening();
    QCoro::Task<> confirmAndSave();
    // The customer picker (with its add form) for an entry whose heard name matches no customer.
    QCoro::Task<> pickCustomer();

private:
    // One row of the result card: the label in grey at the leading side, the value bold.
    QLabel* buildParsedRow(QWidget* card, const QString& label, const char* name);
    void refresh();

    VoiceLedger& m_ledger;
    VoiceEntrySession* m_session;
    bool m_saving = false;
    QLabel* m_status;
    QWidget* m_transcriptBox;
    QLabel* m_transcript;
    QWidget* m_result;
    QLabel* m_customer;
    QLabel* m_amount;
    QLabel* m_type;
    // Why the entry has no customer yet, under the card; empty when it has one.
    QLabel* m_customerNote;
    KitButton* m_pick;
    KitButton* m_confirm;
    std::optional<VoiceCustomer> m_picked;
    QString m_note;
    bool m_offerPick = false;
    MicButton* m_mic;
};

} // namespace tv
