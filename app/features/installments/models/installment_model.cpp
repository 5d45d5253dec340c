#include "installment_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"
#include "features/installments/services/installment_schedule.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMap>

#include <algorithm>

namespace tv {
namespace {

const QString kPlanBlockStart = QStringLiteral("__INST_DATA:");
const QString kPlanBlockEnd = QStringLiteral(":END_DATA__");

// ISO-8601 text; a bare "yyyy-MM-dd" is local midnight of that day. None for anything else.
std::optional<QDateTime> planDate(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString().trimmed();
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            return QDateTime(day, QTime(0, 0), Qt::LocalTime);
    }
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QJsonValue planDateJson(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// Stored flags are booleans (documents) or 0/1 (the local table).
bool planFlag(const QJsonValue& v)
{
    return v.isBool() ? v.toBool() : v.isDouble() && v.toDouble() == 1.0;
}

QString wrongKindReason(const QString& key)
{
    return QStringLiteral("\"%1\" holds a value of the wrong kind").arg(key);
}

// A schedule as stored: a list, or its JSON text. Anything unreadable is no schedule at all.
QList<InstallmentScheduleItem> readStoredSchedule(const QJsonValue& stored)
{
    QJsonArray list;
    if (stored.isArray()) {
        list = stored.toArray();
    } else if (stored.isString() && !stored.toString().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(stored.toString().toUtf8());
        if (!doc.isArray())
            return {};
        list = doc.array();
    } else {
        return {};
    }
    QList<InstallmentScheduleItem> items;
    items.reserve(list.size());
    for (const QJsonValue& element : list) {
        const auto item = element.isObject() ? InstallmentScheduleItem::fromJson(element.toObject()) : std::nullopt;
        if (!item)
            return {};
        items.append(*item);
    }
    return items;
}

// One paid installment as the backend row's notes block carries it.
struct PlanPaidSlot {
    bool paid = false;
    std::optional<Money> paidAmount;
    std::optional<QDateTime> paidDate;
    std::optional<QString> method;
    std::optional<QString> receipt;
};

// A text value of the block, or none for null/absent; false for another kind.
bool planBlockText(const QJsonObject& block, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = block.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        out.reset();
        return true;
    }
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

bool planBlockMoney(const QJsonObject& block, const char* key, std::optional<Money>& out)
{
    const QJsonValue v = block.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble())
        return false;
    out = Money::fromDouble(v.toDouble());
    return out.has_value();
}

bool readPlanPaidSlot(const QJsonObject& o, PlanPaidSlot& slot)
{
    slot.paid = planFlag(o.value(QLatin1String("p")));
    std::optional<QString> date;
    if (!planBlockMoney(o, "pa", slot.paidAmount) || !planBlockText(o, "pd", date) || !planBlockText(o, "pm", slot.method) ||
        !planBlockText(o, "rn", slot.receipt))
        return false;
    if (date)
        slot.paidDate = planDate(*date);
    return true;
}

// Fills what the backend row has no columns for from its notes block. Keys are taken in the
// block's order; the first of a wrong kind ends the reading there, and the notes are then kept
// as stored (so nothing of a block this reader can't follow is lost on the next write).
void readPlanBlock(InstallmentModel& plan, QMap<int, PlanPaidSlot>& paidSlots)
{
    if (!plan.notes)
        return;
    const QString stored = *plan.notes;
    // The last block is the newest: one this reader could not follow stays in the notes as they
    // were stored, and the next write appends its own block after it.
    const qsizetype start = stored.lastIndexOf(kPlanBlockStart);
    if (start < 0)
        return;
    const qsizetype body = start + kPlanBlockStart.size();
    const qsizetype end = stored.indexOf(kPlanBlockEnd, body);
    if (end < 0)
        return;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(stored.mid(body, end - body).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject block = doc.object();

    const struct {
        const char* key;
        std::optional<QString> InstallmentModel::*field;
    } names[] = {{"item_name", &InstallmentModel::itemName},
                 {"customer_name", &InstallmentModel::customerName},
                 {"customer_phone", &InstallmentModel::customerPhone},
                 {"guarantor_name", &InstallmentModel::guarantorName},
                 {"guarantor_phone", &InstallmentModel::guarantorPhone}};
    for (const auto& n : names) {
        std::optional<QString> value;
        if (!planBlockText(block, n.key, value))
            return;
        if (!(plan.*n.field))
            plan.*n.field = value;
    }
    std::optional<QString> frequency;
    if (!planBlockText(block, "frequency", frequency))
        return;
    if (frequency)
        plan.frequency = *frequency;
    std::optional<Money> down;
    if (!planBlockMoney(block, "down_payment", down))
        return;
    if (plan.downPayment.isZero() && down)
        plan.downPayment = *down;
    const QJsonValue count = block.value(QLatin1String("paid_count"));
    if (!count.isUndefined() && !count.isNull() && !count.isDouble())
        return;
    plan.paidCount = std::max(plan.paidCount, int(std::clamp(count.toDouble(), -2147483648.0, 2147483647.0)));
    std::optional<Money> paid;
    if (!planBlockMoney(block, "paid_amount", paid))
        return;
    plan.paidAmount = std::max(plan.paidAmount, paid.value_or(Money()));
    const QJsonValue list = block.value(QLatin1String("paid_slots"));
    if (list.isArray()) {
        for (const QJsonValue& element : list.toArray()) {
            if (!element.isObject() || !element.toObject().value(QLatin1String("n")).isDouble())
                continue;
            PlanPaidSlot slot;
            if (!readPlanPaidSlot(element.toObject(), slot))
                return;
            paidSlots.insert(element.toObject().value(QLatin1String("n")).toInt(), slot);
        }
    }
    const QString plain = stored.left(start).trimmed();
    plan.notes = plain.isEmpty() ? std::nullopt : std::optional<QString>(plain);
}

// Compact JSON text of one value.
QString compactJsonText(const QJsonValue& v)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// A JSON object whose keys keep the order they are added in (QJsonObject sorts them).
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const char* key, const QJsonValue& value)
    {
        m_text += (m_text.isEmpty() ? QStringLiteral("{") : QStringLiteral(",")) + compactJsonText(QString::fromLatin1(key)) +
                  QLatin1Char(':') + (value.isUndefined() ? QStringLiteral("null") : compactJsonText(value));
        return *this;
    }
    OrderedJsonObject& addRaw(const char* key, const QString& json)
    {
        m_text += (m_text.isEmpty() ? QStringLiteral("{") : QStringLiteral(",")) + compactJsonText(QString::fromLatin1(key)) +
                  QLatin1Char(':') + json;
        return *this;
    }
    QString text() const { return m_text.isEmpty() ? QStringLiteral("{}") : m_text + QLatin1Char('}'); }

private:
    QString m_text;
};

} // namespace

std::optional<InstallmentScheduleItem> InstallmentScheduleItem::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    InstallmentScheduleItem item;
    const QJsonValue number = json.value(QLatin1String("installment_number"));
    if (!number.isUndefined() && !number.isNull() && !number.isDouble()) {
        if (error)
            *error = wrongKindReason(QStringLiteral("installment_number"));
        return std::nullopt;
    }
    r.integer("installment_number", item.installmentNumber);
    r.money("amount", item.amount);
    r.money("paid_amount", item.paidAmount);
    r.text("payment_method", item.paymentMethod);
    r.text("receipt_number", item.receiptNumber);
    r.text("notes", item.notes);
    if (!r.finish(error)) {
        if (error)
            *error = wrongKindReason(*error);
        return std::nullopt;
    }
    item.isPaid = planFlag(json.value(QLatin1String("is_paid")));
    item.dueDate = planDate(json.value(QLatin1String("due_date"))).value_or(Clock::instance().now());
    item.paidDate = planDate(json.value(QLatin1String("paid_date")));
    return item;
}

QJsonObject InstallmentScheduleItem::toJson() const
{
    return QJsonObject{{"installment_number", installmentNumber},
                       {"due_date", dueDate.toString(Qt::ISODateWithMs)},
                       {"amount", amount.toDouble()},
                       {"is_paid", isPaid},
                       {"paid_date", planDateJson(paidDate)},
                       {"paid_amount", paidAmount.toDouble()},
                       {"payment_method", jsonOrNull(paymentMethod)},
                       {"receipt_number", jsonOrNull(receiptNumber)},
                       {"notes", jsonOrNull(notes)}};
}

Money InstallmentScheduleItem::openAmount() const
{
    const Money open = amount - paidAmount;
    return open.isNegative() ? Money() : open;
}

bool InstallmentScheduleItem::isOverdue(const QDate& today) const
{
    return !isPaid && dueDate < QDateTime(today, QTime(0, 0), Qt::LocalTime);
}

bool InstallmentScheduleItem::isOverdue() const
{
    return isOverdue(Clock::instance().now().date());
}

std::optional<InstallmentModel> InstallmentModel::fromJson(const QJsonObject& json, QString* error)
{
    for (const char* key : {"id", "business_id"}) {
        if (!json.value(QLatin1String(key)).isString()) {
            if (error)
                *error = QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key));
            return std::nullopt;
        }
    }
    InstallmentModel plan;
    QJsonValue storedSchedule = json.value(QLatin1String("schedule_json"));
    if (storedSchedule.isUndefined() || storedSchedule.isNull())
        storedSchedule = json.value(QLatin1String("schedule"));
    const QList<InstallmentScheduleItem> storedItems = readStoredSchedule(storedSchedule);

    JsonRowReader r(json);
    std::optional<Money> financed;
    r.text("id", plan.id);
    r.text("business_id", plan.businessId);
    r.text("customer_id", plan.customerId);
    r.text("customer_name", plan.customerName);
    r.text("customer_phone", plan.customerPhone);
    r.text("item_name", plan.itemName);
    r.money("total_amount", plan.totalAmount);
    r.money("down_payment", plan.downPayment);
    r.money("financed_amount", financed);
    r.integer("installment_count", plan.installmentCount);
    r.money("amount_per_installment", plan.amountPerInstallment);
    r.integer("paid_count", plan.paidCount);
    r.money("paid_amount", plan.paidAmount);
    r.text("frequency", plan.frequency);
    r.text("guarantor_name", plan.guarantorName);
    r.text("guarantor_phone", plan.guarantorPhone);
    r.text("notes", plan.notes);
    r.text("status", plan.status);
    if (!r.finish(error)) {
        if (error)
            *error = wrongKindReason(*error);
        return std::nullopt;
    }
    const QDateTime now = Clock::instance().now();
    plan.startDate = planDate(json.value(QLatin1String("start_date"))).value_or(now);
    plan.nextDueDate = planDate(json.value(QLatin1String("next_due_date")));
    plan.createdAt = planDate(json.value(QLatin1String("created_at"))).value_or(now);
    plan.reminderEnabled = planFlag(json.value(QLatin1String("reminder_enabled")));

    QMap<int, PlanPaidSlot> paidSlots;
    readPlanBlock(plan, paidSlots);

    // A row pulled from the backend, which has no column for it, holds the local table's default
    // of 0: a plan is never made with nothing financed while its price exceeds its advance.
    const Money owed = plan.totalAmount - plan.downPayment;
    if (financed && !(financed->isZero() && owed.isPositive()))
        plan.financedAmount = *financed;
    else
        plan.financedAmount = owed.isPositive() ? owed : plan.totalAmount;

    plan.schedule = storedItems;
    if (plan.schedule.isEmpty() && !paidSlots.isEmpty()) {
        // The backend row carries no schedule: it is built again, its paid part from the slots.
        plan.schedule = installment_schedule::build(plan.startDate, plan.frequency, plan.financedAmount, plan.installmentCount);
        for (InstallmentScheduleItem& item : plan.schedule) {
            const int n = item.installmentNumber;
            const bool counted = n <= plan.paidCount;
            const PlanPaidSlot slot = paidSlots.value(n);
            item.isPaid = slot.paid || counted;
            item.paidAmount = slot.paidAmount.value_or(counted ? item.amount : Money());
            item.paidDate = slot.paidDate;
            item.paymentMethod = slot.method;
            item.receiptNumber = slot.receipt;
        }
    }
    return plan;
}

QJsonObject InstallmentModel::toJson() const
{
    QJsonArray items;
    for (const InstallmentScheduleItem& item : effectiveSchedule())
        items.append(item.toJson());
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"customer_id", jsonOrNull(customerId)},
                       {"customer_name", jsonOrNull(customerName)},
                       {"customer_phone", jsonOrNull(customerPhone)},
                       {"item_name", jsonOrNull(itemName)},
                       {"total_amount", totalAmount.toDouble()},
                       {"down_payment", downPayment.toDouble()},
                       {"financed_amount", financedAmount.toDouble()},
                       {"installment_count", installmentCount},
                       {"amount_per_installment", amountPerInstallment.toDouble()},
                       {"paid_count", paidCount},
                       {"paid_amount", paidAmount.toDouble()},
                       {"start_date", startDate.toString(Qt::ISODateWithMs)},
                       {"next_due_date", planDateJson(nextDueDate)},
                       {"frequency", frequency},
                       {"guarantor_name", jsonOrNull(guarantorName)},
                       {"guarantor_phone", jsonOrNull(guarantorPhone)},
                       {"reminder_enabled", reminderEnabled},
                       {"notes", jsonOrNull(notes)},
                       {"status", status},
                       {"schedule_json", QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

QString InstallmentModel::encodeEmbeddedNotes(const InstallmentModel& plan)
{
    OrderedJsonObject block;
    block.add("item_name", jsonOrNull(plan.itemName));
    if (plan.customerName)
        block.add("customer_name", *plan.customerName);
    block.add("customer_phone", jsonOrNull(plan.customerPhone))
        .add("guarantor_name", jsonOrNull(plan.guarantorName))
        .add("guarantor_phone", jsonOrNull(plan.guarantorPhone))
        .add("frequency", plan.frequency)
        .add("down_payment", plan.downPayment.toDouble())
        .add("paid_count", plan.paidCount)
        .add("paid_amount", plan.paidAmount.toDouble());
    QStringList paidSlots;
    for (const InstallmentScheduleItem& item : plan.schedule) {
        if (!item.isPaid && !item.paidAmount.isPositive())
            continue;
        OrderedJsonObject slot;
        slot.add("n", item.installmentNumber).add("p", item.isPaid).add("pa", item.paidAmount.toDouble());
        if (item.paidDate)
            slot.add("pd", item.paidDate->toString(Qt::ISODateWithMs));
        if (item.paymentMethod)
            slot.add("pm", *item.paymentMethod);
        if (item.receiptNumber)
            slot.add("rn", *item.receiptNumber);
        paidSlots.append(slot.text());
    }
    if (!paidSlots.isEmpty())
        block.addRaw("paid_slots", QLatin1Char('[') + paidSlots.join(QLatin1Char(',')) + QLatin1Char(']'));
    const QString text = kPlanBlockStart + block.text() + kPlanBlockEnd;
    const QString plain = plan.notes ? plan.notes->trimmed() : QString();
    return plain.isEmpty() ? text : plain + QLatin1Char('\n') + text;
}

QList<InstallmentScheduleItem> InstallmentModel::effectiveSchedule() const
{
    return schedule.isEmpty() ? generateDefaultSchedule() : schedule;
}

QList<InstallmentScheduleItem> InstallmentModel::generateDefaultSchedule() const
{
    QList<InstallmentScheduleItem> items = installment_schedule::build(startDate, frequency, financedAmount, installmentCount);
    for (InstallmentScheduleItem& item : items) {
        if (item.installmentNumber > paidCount)
            continue;
        item.isPaid = true;
        item.paidDate = startDate;
        item.paidAmount = item.amount;
    }
    return items;
}

bool InstallmentModel::isComplete() const
{
    return status == kCompleted || remainingAmount().isZero();
}

bool InstallmentModel::isOverdue() const
{
    if (status == kCompleted || status == kCancelled || !nextDueDate || isComplete())
        return false;
    return nextDueDate->date() < Clock::instance().now().date();
}

int InstallmentModel::daysOverdue() const
{
    return isOverdue() ? int(nextDueDate->date().daysTo(Clock::instance().now().date())) : 0;
}

int InstallmentModel::daysUntilDue() const
{
    return nextDueDate ? int(Clock::instance().now().date().daysTo(nextDueDate->date())) : 0;
}

Money InstallmentModel::remainingAmount() const
{
    const Money left = totalAmount - downPayment - paidAmount;
    return left.isNegative() ? Money() : left;
}

Money InstallmentModel::collectedAmount() const
{
    return downPayment + paidAmount;
}

int InstallmentModel::remainingCount() const
{
    return std::clamp(installmentCount - paidCount, 0, std::max(installmentCount, 0));
}

double InstallmentModel::progressPercent() const
{
    if (!totalAmount.isPositive())
        return 0;
    return std::clamp(double(collectedAmount().paisas()) / double(totalAmount.paisas()), 0.0, 1.0);
}

QDateTime InstallmentModel::endDate() const
{
    return installmentCount < 1 ? startDate : installment_schedule::dueDate(startDate, frequency, installmentCount);
}

} // namespace tv
