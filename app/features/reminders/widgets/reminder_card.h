#pragma once
// One reminder of the list: its state's icon and colour, the party, the status chip, the message,
// the due date and the amount, and while it is still open the WhatsApp, SMS and "Done" buttons.
#include "features/reminders/models/reminder_model.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;
class KitButton;

class ReminderCard : public QFrame {
    Q_OBJECT
public:
    // The first that holds: overdue (pending past its due day), due today, completed, else waiting.
    enum class Look { overdue, dueToday, completed, waiting };
    static Look lookOf(const ReminderModel& reminder);
    static QColor colorOf(Look look);

    explicit ReminderCard(QWidget* parent = nullptr);

    void show(const ReminderModel& reminder, const QString& currencySymbol);
    const QString& reminderId() const { return m_reminder.id; }
    Look look() const { return m_look; }

    QLabel* stateIcon() const { return m_icon; }
    ElidedLabel* title() const { return m_title; }
    QLabel* statusChip() const { return m_chip; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* amountLabel() const { return m_amount; }
    QWidget* actions() const { return m_actions; }
    KitButton* whatsAppButton() const { return m_whatsApp; }
    KitButton* smsButton() const { return m_sms; }
    KitButton* doneButton() const { return m_done; }

signals:
    void whatsAppRequested(const QString& id);
    void smsRequested(const QString& id);
    void doneRequested(const QString& id);

private:
    void restyle();

    ReminderModel m_reminder;
    Look m_look = Look::waiting;
    QLabel* m_icon;
    ElidedLabel* m_title;
    QLabel* m_chip;
    QLabel* m_message;
    QLabel* m_dateIcon;
    QLabel* m_date;
    QLabel* m_amountIcon;
    QLabel* m_amount;
    QWidget* m_actions;
    KitButton* m_whatsApp;
    KitButton* m_sms;
    KitButton* m_done;
};

} // namespace tv
