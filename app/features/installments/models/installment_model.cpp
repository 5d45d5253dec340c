#include "installment_model.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"
#include "features/installments/services/installment_schedule.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QHash>
#include <QtCore/QMap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tv {

struct InstallmentReadScope::Dates {
    QHash<QString, std::optional<QDateTime>> byText;
    // The dates of texts read where they lie (a cell's UTF-8, a schedule's plain ASCII) by their
    // bytes, so no text is made to look one up.
    QHash<QByteArray, std::optional<QDateTime>> byBytes;
};

namespace {

const QString kPlanBlockStart = QStringLiteral("__INST_DATA:");
const QString kPlanBlockEnd = QStringLiteral(":END_DATA__");

thread_local InstallmentReadScope::Dates* t_dates = nullptr;

// ISO-8601 text; a bare "yyyy-MM-dd" is local midnight of that day. None for anything else.
std::optional<QDateTime> planDateOf(const QString& stored)
{
    const QString text = stored.trimmed();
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

std::optional<QDateTime> planDate(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    if (!t_dates)
        return planDateOf(text);
    auto at = t_dates->byText.constFind(text);
    if (at == t_dates->byText.cend())
        at = t_dates->byText.insert(text, planDateOf(text));
    return *at;
}

// A value of a schedule text as ScheduleScanner found it, read by the same rules as the
// QJsonValue the parser would have made of it (texts are plain ASCII), without making one.
class ScannedValue {
public:
    enum class Kind : char { undefined, null, boolean, number, text };
    ScannedValue() = default;
    static ScannedValue null() { return ScannedValue(Kind::null); }
    static ScannedValue of(bool b)
    {
        ScannedValue v(Kind::boolean);
        v.m_flag = b;
        return v;
    }
    static ScannedValue of(double n)
    {
        ScannedValue v(Kind::number);
        v.m_number = n;
        return v;
    }
    static ScannedValue of(QByteArrayView chars)
    {
        ScannedValue v(Kind::text);
        v.m_chars = chars;
        return v;
    }

    bool isUndefined() const { return m_kind == Kind::undefined; }
    bool isNull() const { return m_kind == Kind::null; }
    bool isBool() const { return m_kind == Kind::boolean; }
    bool isDouble() const { return m_kind == Kind::number; }
    bool isString() const { return m_kind == Kind::text; }
    bool toBool() const { return m_flag; }
    double toDouble() const { return m_number; }
    QString toString() const { return isString() ? QString::fromLatin1(m_chars.data(), m_chars.size()) : QString(); }
    QByteArrayView chars() const { return m_chars; }

private:
    explicit ScannedValue(Kind kind) : m_kind(kind) {}
    Kind m_kind = Kind::undefined;
    bool m_flag = false;
    double m_number = 0;
    QByteArrayView m_chars;
};

std::optional<QDateTime> planDate(const ScannedValue& v)
{
    if (!v.isString())
        return std::nullopt;
    if (!t_dates)
        return planDateOf(v.toString());
    // A key over the scanned bytes for the look-up; a copy of them only when it is stored.
    const QByteArray key = QByteArray::fromRawData(v.chars().data(), v.chars().size());
    auto at = t_dates->byBytes.constFind(key);
    if (at == t_dates->byBytes.cend())
        at = t_dates->byBytes.insert(QByteArray(v.chars().data(), v.chars().size()), planDateOf(v.toString()));
    return *at;
}

QJsonValue planDateJson(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// Stored flags are booleans (documents) or 0/1 (the local table).
template <typename Value>
bool planFlag(const Value& v)
{
    return v.isBool() ? v.toBool() : v.isDouble() && v.toDouble() == 1.0;
}

QString wrongKindReason(const QString& key)
{
    return QStringLiteral("\"%1\" holds a value of the wrong kind").arg(key);
}

// The reading of single values by the rules of JsonRowReader (null is absent, a value of the
// wrong kind fails the read and the first such key is kept), over any source of values.
class ValueRules {
public:
    template <typename Value>
    void text(const char* key, const Value& v, std::optional<QString>& out)
    {
        if (v.isUndefined() || v.isNull())
            return;
        if (!v.isString())
            return fail(key);
        out = v.toString();
    }
    template <typename Value>
    void text(const char* key, const Value& v, QString& out)
    {
        std::optional<QString> read;
        text(key, v, read);
        if (read)
            out = *read;
    }
    template <typename Value>
    void integer(const char* key, const Value& v, int& out)
    {
        if (v.isUndefined() || v.isNull())
            return;
        if (!v.isDouble())
            return fail(key);
        out = int(std::clamp(std::trunc(v.toDouble()), -2147483648.0, 2147483647.0));
    }
    template <typename Value>
    void money(const char* key, const Value& v, std::optional<Money>& out)
    {
        if (v.isUndefined() || v.isNull())
            return;
        const auto amount = v.isDouble() ? Money::fromDouble(v.toDouble()) : std::nullopt;
        if (!amount)
            return fail(key);
        out = amount;
    }
    template <typename Value>
    void money(const char* key, const Value& v, Money& out)
    {
        std::optional<Money> read;
        money(key, v, read);
        if (read)
            out = *read;
    }
    // The reason of the first failure, when there was one.
    bool finish(QString* error) const
    {
        if (m_failed && error)
            *error = wrongKindReason(QString::fromLatin1(m_failed));
        return !m_failed;
    }

private:
    void fail(const char* key)
    {
        if (!m_failed)
            m_failed = key;
    }
    const char* m_failed = nullptr;
};

// The keys a schedule item is read from, in the order of its reading.
enum ItemKey { kNumber, kDue, kAmount, kIsPaid, kPaidDate, kItemPaid, kMethod, kReceipt, kItemNotes, kItemKeys };
constexpr const char* kItemKeyNames[kItemKeys] = {"installment_number", "due_date", "amount", "is_paid", "paid_date",
                                                  "paid_amount", "payment_method", "receipt_number", "notes"};

template <typename Value>
std::optional<InstallmentScheduleItem> readItem(const Value (&v)[kItemKeys], QString* error)
{
    InstallmentScheduleItem item;
    const Value& number = v[kNumber];
    if (!number.isUndefined() && !number.isNull() && !number.isDouble()) {
        if (error)
            *error = wrongKindReason(QStringLiteral("installment_number"));
        return std::nullopt;
    }
    ValueRules r;
    r.integer("installment_number", number, item.installmentNumber);
    r.money("amount", v[kAmount], item.amount);
    r.money("paid_amount", v[kItemPaid], item.paidAmount);
    r.text("payment_method", v[kMethod], item.paymentMethod);
    r.text("receipt_number", v[kReceipt], item.receiptNumber);
    r.text("notes", v[kItemNotes], item.notes);
    if (!r.finish(error))
        return std::nullopt;
    item.isPaid = planFlag(v[kIsPaid]);
    const std::optional<QDateTime> due = planDate(v[kDue]);
    item.dueDate = due ? *due : Clock::instance().now();
    item.paidDate = planDate(v[kPaidDate]);
    return item;
}

// Reads the schedule text the app itself writes straight into items: a list of flat objects
// whose keys and texts are plain ASCII without escapes. None for any other text, which the JSON
// parser then reads (the items are the same either way: this takes nothing the parser would not).
class ScheduleScanner {
public:
    explicit ScheduleScanner(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    // The items, or none when the text is not of the plain form; an empty list for a list with an
    // unreadable item.
    std::optional<QList<InstallmentScheduleItem>> scan()
    {
        QList<InstallmentScheduleItem> items;
        // An item per object: counting the braces costs less than growing the list.
        items.reserve(std::count(m_p, m_end, '{'));
        skipBlanks();
        if (!take('['))
            return std::nullopt;
        skipBlanks();
        bool unreadable = false;
        if (!take(']')) {
            for (;;) {
                ScannedValue v[kItemKeys];
                if (!object(v))
                    return std::nullopt;
                if (!unreadable) {
                    std::optional<InstallmentScheduleItem> item = readItem(v, nullptr);
                    if (item)
                        items.append(std::move(*item));
                    else
                        unreadable = true;
                }
                skipBlanks();
                if (take(']'))
                    break;
                if (!take(','))
                    return std::nullopt;
                skipBlanks();
            }
        }
        skipBlanks();
        if (m_p != m_end)
            return std::nullopt;
        if (unreadable)
            return QList<InstallmentScheduleItem>{};
        return items;
    }

private:
    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // A plain text: printable ASCII, no escape.
    std::optional<QByteArrayView> plainText()
    {
        if (!take('"'))
            return std::nullopt;
        const char* start = m_p;
        while (m_p != m_end && *m_p != '"') {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c < 0x20 || c > 0x7e || c == '\\')
                return std::nullopt;
            ++m_p;
        }
        if (m_p == m_end)
            return std::nullopt;
        const QByteArrayView text(start, m_p - start);
        ++m_p;
        return text;
    }
    bool word(const char* w)
    {
        const qsizetype n = qsizetype(std::strlen(w));
        if (m_end - m_p < n || std::memcmp(m_p, w, std::size_t(n)) != 0)
            return false;
        m_p += n;
        return true;
    }
    // A JSON number; whole numbers of many digits are left to the parser, which keeps them whole.
    bool number(ScannedValue& out)
    {
        const char* start = m_p;
        take('-');
        const char* digits = m_p;
        if (take('0')) {
        } else if (m_p != m_end && *m_p >= '1' && *m_p <= '9') {
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        } else {
            return false;
        }
        const qsizetype whole = m_p - digits;
        bool fraction = false;
        if (take('.')) {
            fraction = true;
            const char* at = m_p;
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            if (m_p == at)
                return false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            fraction = true;
            ++m_p;
            if (!take('+'))
                take('-');
            const char* at = m_p;
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            if (m_p == at)
                return false;
        }
        if (!fraction && whole > 15)
            return false;
        double value = 0;
        const auto [end, ec] = std::from_chars(start, m_p, value);
        if (ec != std::errc() || end != m_p || !std::isfinite(value))
            return false;
        out = ScannedValue::of(value);
        return true;
    }
    bool value(ScannedValue& out)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '"': {
            const std::optional<QByteArrayView> text = plainText();
            if (!text)
                return false;
            out = ScannedValue::of(*text);
            return true;
        }
        case 't':
            out = ScannedValue::of(true);
            return word("true");
        case 'f':
            out = ScannedValue::of(false);
            return word("false");
        case 'n':
            out = ScannedValue::null();
            return word("null");
        default:
            return number(out);
        }
    }
    // One flat object; the later of two equal keys holds, as with the parser.
    bool object(ScannedValue (&v)[kItemKeys])
    {
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        for (;;) {
            const std::optional<QByteArrayView> key = plainText();
            if (!key)
                return false;
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            ScannedValue read;
            if (!value(read))
                return false;
            for (int k = 0; k < kItemKeys; ++k) {
                if (*key == kItemKeyNames[k]) {
                    v[k] = read;
                    break;
                }
            }
            skipBlanks();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            skipBlanks();
        }
    }

    const char* m_p;
    const char* m_end;
};

QList<InstallmentScheduleItem> scheduleOf(const QJsonArray& list)
{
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

// A schedule's JSON text (UTF-8). Anything unreadable is no schedule at all.
QList<InstallmentScheduleItem> scheduleOfText(QByteArrayView utf8)
{
    if (std::optional<QList<InstallmentScheduleItem>> scanned = ScheduleScanner(utf8).scan())
        return std::move(*scanned);
    // As the text of a row's map: bytes that are no UTF-8 read as their replacement.
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(utf8).toUtf8());
    return doc.isArray() ? scheduleOf(doc.array()) : QList<InstallmentScheduleItem>{};
}

// A schedule as stored: a list, or its JSON text. Anything unreadable is no schedule at all.
QList<InstallmentScheduleItem> readStoredSchedule(const QJsonValue& stored)
{
    if (stored.isArray())
        return scheduleOf(stored.toArray());
    if (stored.isString() && !stored.toString().isEmpty())
        return scheduleOfText(stored.toString().toUtf8());
    return {};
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
    QJsonValue v[kItemKeys];
    for (int k = 0; k < kItemKeys; ++k)
        v[k] = json.value(QLatin1String(kItemKeyNames[k]));
    return readItem(v, error);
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

namespace {

// The plan's keys, in the order of the local row's columns read from cells.
enum PlanKey {
    kId, kBusiness, kCustomerId, kCustomerName, kCustomerPhone, kItemName, kTotal, kDown, kFinanced, kCount, kPer, kPaidCount,
    kPaid, kStart, kNextDue, kFrequency, kGuarantorName, kGuarantorPhone, kReminder, kNotes, kStatus, kScheduleJson, kSchedule,
    kCreated, kPlanKeys
};
constexpr const char* kPlanKeyNames[kPlanKeys] = {
    "id", "business_id", "customer_id", "customer_name", "customer_phone", "item_name", "total_amount", "down_payment",
    "financed_amount", "installment_count", "amount_per_installment", "paid_count", "paid_amount", "start_date", "next_due_date",
    "frequency", "guarantor_name", "guarantor_phone", "reminder_enabled", "notes", "status", "schedule_json", "schedule", "created_at"};

// One plan from its values by key, all but its schedule: the paid slots of its notes block are
// kept for placeSchedule.
template <typename Value>
std::optional<InstallmentModel> readPlanFields(const Value (&v)[kPlanKeys], QMap<int, PlanPaidSlot>& paidSlots, QString* error)
{
    for (const PlanKey key : {kId, kBusiness}) {
        if (!v[key].isString()) {
            if (error)
                *error = QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(kPlanKeyNames[key]));
            return std::nullopt;
        }
    }
    InstallmentModel plan;
    ValueRules r;
    std::optional<Money> financed;
    r.text("id", v[kId], plan.id);
    r.text("business_id", v[kBusiness], plan.businessId);
    r.text("customer_id", v[kCustomerId], plan.customerId);
    r.text("customer_name", v[kCustomerName], plan.customerName);
    r.text("customer_phone", v[kCustomerPhone], plan.customerPhone);
    r.text("item_name", v[kItemName], plan.itemName);
    r.money("total_amount", v[kTotal], plan.totalAmount);
    r.money("down_payment", v[kDown], plan.downPayment);
    r.money("financed_amount", v[kFinanced], financed);
    r.integer("installment_count", v[kCount], plan.installmentCount);
    r.money("amount_per_installment", v[kPer], plan.amountPerInstallment);
    r.integer("paid_count", v[kPaidCount], plan.paidCount);
    r.money("paid_amount", v[kPaid], plan.paidAmount);
    r.text("frequency", v[kFrequency], plan.frequency);
    r.text("guarantor_name", v[kGuarantorName], plan.guarantorName);
    r.text("guarantor_phone", v[kGuarantorPhone], plan.guarantorPhone);
    r.text("notes", v[kNotes], plan.notes);
    r.text("status", v[kStatus], plan.status);
    if (!r.finish(error))
        return std::nullopt;
    const QDateTime now = Clock::instance().now();
    plan.startDate = planDate(v[kStart]).value_or(now);
    plan.nextDueDate = planDate(v[kNextDue]);
    plan.createdAt = planDate(v[kCreated]).value_or(now);
    plan.reminderEnabled = planFlag(v[kReminder]);

    readPlanBlock(plan, paidSlots);

    // A row pulled from the backend, which has no column for it, holds the local table's default
    // of 0: a plan is never made with nothing financed while its price exceeds its advance.
    const Money owed = plan.totalAmount - plan.downPayment;
    if (financed && !(financed->isZero() && owed.isPositive()))
        plan.financedAmount = *financed;
    else
        plan.financedAmount = owed.isPositive() ? owed : plan.totalAmount;
    return plan;
}

// The schedule read apart (from whichever form stored it) put in the plan; a backend row, which
// carries none, has it built again from its paid slots.
void placeSchedule(InstallmentModel& plan, QList<InstallmentScheduleItem> storedItems, const QMap<int, PlanPaidSlot>& paidSlots)
{
    plan.schedule = std::move(storedItems);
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
}

template <typename Value>
std::optional<InstallmentModel> readPlan(const Value (&v)[kPlanKeys], QList<InstallmentScheduleItem> storedItems, QString* error)
{
    QMap<int, PlanPaidSlot> paidSlots;
    std::optional<InstallmentModel> plan = readPlanFields(v, paidSlots, error);
    if (plan)
        placeSchedule(*plan, std::move(storedItems), paidSlots);
    return plan;
}


// A cell as the local row's map holds it once made JSON: integers of flag columns as booleans,
// a blob as its UTF-8 text (an empty one as null).
QJsonValue cellValue(const SqliteCells& cells, int i, bool flag)
{
    if (cells.isNull(i))
        return QJsonValue(QJsonValue::Null);
    if (cells.kind(i) == SqliteCells::Kind::text)
        return QJsonValue(*cells.text(i));
    return QJsonValue::fromVariant(cells.value(i, flag));
}

// The same value read where it lies: a text cell makes its text only when it is read, and its
// date is looked up by its bytes. Valid while the row is the current one.
class CellValue {
public:
    CellValue() = default;
    CellValue(const SqliteCells& cells, int i, bool flag)
    {
        if (!cells.isNull(i) && cells.kind(i) == SqliteCells::Kind::text) {
            m_text = cells.bytes(i);
            m_isText = true;
        } else {
            m_other = cellValue(cells, i, flag);
        }
    }

    bool isUndefined() const { return !m_isText && m_other.isUndefined(); }
    bool isNull() const { return !m_isText && m_other.isNull(); }
    bool isBool() const { return !m_isText && m_other.isBool(); }
    bool isDouble() const { return !m_isText && m_other.isDouble(); }
    bool isString() const { return m_isText || m_other.isString(); }
    bool toBool() const { return m_other.toBool(); }
    double toDouble() const { return m_other.toDouble(); }
    QString toString() const { return m_isText ? QString::fromUtf8(m_text.data(), m_text.size()) : m_other.toString(); }
    // The cell's bytes when it is a text cell, else none.
    std::optional<QByteArrayView> chars() const { return m_isText ? std::optional<QByteArrayView>(m_text) : std::nullopt; }
    const QJsonValue& other() const { return m_other; }

private:
    QJsonValue m_other;
    QByteArrayView m_text;
    bool m_isText = false;
};

std::optional<QDateTime> planDate(const CellValue& v)
{
    const std::optional<QByteArrayView> chars = v.chars();
    if (!chars)
        return planDate(v.other());
    if (!t_dates)
        return planDateOf(v.toString());
    const QByteArray key = QByteArray::fromRawData(chars->data(), chars->size());
    auto at = t_dates->byBytes.constFind(key);
    if (at == t_dates->byBytes.cend())
        at = t_dates->byBytes.insert(QByteArray(chars->data(), chars->size()), planDateOf(v.toString()));
    return *at;
}

// The cell a row's schedule is read from: "schedule_json", else "schedule"; -1 for none.
int scheduleColumn(const SqliteCells& cells, const CellColumns& at)
{
    const int column = at[kScheduleJson];
    if (cells.isNull(column) || (cells.kind(column) == SqliteCells::Kind::blob && cells.bytes(column).isEmpty()))
        return cells.isNull(at[kSchedule]) ? -1 : at[kSchedule];
    return column;
}

// The schedule of a row's cells: its JSON text straight from the cell's bytes.
QList<InstallmentScheduleItem> scheduleOfCells(const SqliteCells& cells, const CellColumns& at)
{
    const int column = scheduleColumn(cells, at);
    if (column < 0)
        return {};
    const SqliteCells::Kind kind = cells.kind(column);
    if (kind != SqliteCells::Kind::text && kind != SqliteCells::Kind::blob)
        return {};
    const QByteArrayView utf8 = cells.bytes(column);
    if (utf8.isEmpty())
        return {};
    if (kind == SqliteCells::Kind::blob)
        return readStoredSchedule(cellValue(cells, column, false));
    return scheduleOfText(utf8);
}

} // namespace

std::optional<InstallmentModel> InstallmentModel::fromJson(const QJsonObject& json, QString* error)
{
    QJsonValue v[kPlanKeys];
    for (int k = 0; k < kPlanKeys; ++k)
        v[k] = json.value(QLatin1String(kPlanKeyNames[k]));
    const QJsonValue& stored = v[kScheduleJson].isUndefined() || v[kScheduleJson].isNull() ? v[kSchedule] : v[kScheduleJson];
    return readPlan(v, readStoredSchedule(stored), error);
}

QList<QByteArray> InstallmentModel::cellColumns()
{
    QList<QByteArray> columns;
    for (const char* key : kPlanKeyNames)
        columns.append(QByteArray(key));
    return columns;
}

std::optional<InstallmentModel> InstallmentModel::fromCells(const SqliteCells& cells, const CellColumns& at, QString* error)
{
    CellValue v[kPlanKeys];
    for (int k = 0; k < kPlanKeys; ++k)
        if (k != kScheduleJson && k != kSchedule)
            v[k] = CellValue(cells, at[k], at.isFlag(k));
    return readPlan(v, scheduleOfCells(cells, at), error);
}

std::optional<InstallmentModel> InstallmentModel::fromCellsLeavingSchedule(const SqliteCells& cells, const CellColumns& at, QByteArray* scheduleText,
                                                                           QString* error)
{
    CellValue v[kPlanKeys];
    for (int k = 0; k < kPlanKeys; ++k)
        if (k != kScheduleJson && k != kSchedule)
            v[k] = CellValue(cells, at[k], at.isFlag(k));
    QMap<int, PlanPaidSlot> paidSlots;
    std::optional<InstallmentModel> plan = readPlanFields(v, paidSlots, error);
    scheduleText->clear();
    if (!plan)
        return plan;
    // Left over only when the items are all the schedule is: no paid slots to build one from.
    const int column = scheduleColumn(cells, at);
    if (paidSlots.isEmpty() && column >= 0 && cells.kind(column) == SqliteCells::Kind::text && !cells.bytes(column).isEmpty()) {
        const QByteArrayView utf8 = cells.bytes(column);
        *scheduleText = QByteArray(utf8.data(), utf8.size());
        return plan;
    }
    placeSchedule(*plan, scheduleOfCells(cells, at), paidSlots);
    return plan;
}

QList<InstallmentScheduleItem> InstallmentModel::scheduleOfText(QByteArrayView utf8)
{
    return utf8.isEmpty() ? QList<InstallmentScheduleItem>{} : tv::scheduleOfText(utf8);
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

InstallmentReadScope::InstallmentReadScope() : m_dates(std::make_unique<Dates>()), m_outer(t_dates)
{
    t_dates = m_dates.get();
}

InstallmentReadScope::~InstallmentReadScope()
{
    t_dates = m_outer;
}

} // namespace tv
