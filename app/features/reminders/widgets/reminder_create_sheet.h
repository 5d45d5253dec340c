#pragma once
// "Add Reminder": the phone, an optional amount, the message, the due day and the channel. Saving
// waits for the store: the sheet closes only once the reminder is stored, and otherwise stays
// open with what was typed and says why. Nothing is required; an amount below zero is refused.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>

class QLabel;

namespace tv {

class KitButton;
class LabeledField;

class ReminderCreateSheet : public BottomSheet {
    Q_OBJECT
public:
    static inline const QStringList kChannels{QStringLiteral("whatsapp"), QStringLiteral("sms"), QStringLiteral("both")};
    // The picker's last day.
    static inline const QDate kLastPickable{2030, 1, 1};

    explicit ReminderCreateSheet(QWidget* parent);
    // Opens over the parent's window; the sheet deletes itself when closed.
    static ReminderCreateSheet* open(QWidget* parent);

    LabeledField* phoneField() const { return m_phone; }
    LabeledField* amountField() const { return m_amount; }
    LabeledField* messageField() const { return m_message; }
    KitButton* dueButton() const { return m_due; }
    const QList<KitButton*>& channelButtons() const { return m_channelButtons; }
    KitButton* saveButton() const { return m_save; }
    QLabel* errorLabel() const { return m_error; }
    const QDateTime& dueDate() const { return m_dueDate; }
    const QString& channel() const { return m_channel; }

    // A day the picker answered: the reminder is due at its start.
    void pickDueDay(const QDate& day);
    void chooseChannel(const QString& channel);
    QCoro::Task<> save();

signals:
    void saved();

private:
    void askDueDay();
    void refreshDue();

    LabeledField* m_phone;
    LabeledField* m_amount;
    LabeledField* m_message;
    KitButton* m_due;
    QList<KitButton*> m_channelButtons;
    KitButton* m_save;
    QLabel* m_error;
    QDateTime m_dueDate;
    QString m_channel = QStringLiteral("whatsapp");
};

} // namespace tv
