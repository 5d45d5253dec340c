#include "reminder_message.h"

#include "features/customers/models/customer_model.h"

namespace tv {

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// Whole rupees, rounded half away from zero, thousands grouped: "1,500", "-500"; a few paisas
// read "0", as the customer's text names no paisas.
QString wholeGroupedText(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    const qint64 rupees = paisas / 100 + (paisas % 100 >= 50 ? 1 : 0);
    QString text = QString::number(rupees);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, u',');
    return amount.isNegative() && rupees > 0 ? u'-' + text : text;
}

} // namespace

QString ReminderMessage::text(const ReminderModel& reminder, const QString& currencySymbol)
{
    if (reminder.message && !reminder.message->trimmed().isEmpty())
        return reminder.message->trimmed();
    // The customer reads this as written, in any language the shop uses.
    QString text;
    if (reminder.entityName)
        text += QStringLiteral("Dear ") + *reminder.entityName + QStringLiteral(",\n\n");
    text += QStringLiteral("Payment reminder from Talvoro:\n\n");
    if (reminder.amount)
        text += QStringLiteral("Pending Due: *") + currencySymbol + u' ' + wholeGroupedText(*reminder.amount) + QStringLiteral("*\n\n");
    text += QStringLiteral("Please clear your pending payment soon.\n\nThank you!");
    return text;
}

QString ReminderMessage::phone(const ReminderModel& reminder, const QList<CustomerModel>& customers)
{
    const QString own = digitsOf(reminder.phoneNumber.value_or(QString()));
    if (!own.isEmpty() || reminder.entityId.isEmpty())
        return own;
    for (const CustomerModel& c : customers)
        if (c.id && *c.id == reminder.entityId)
            return digitsOf(c.phoneNumber);
    return {};
}

} // namespace tv
