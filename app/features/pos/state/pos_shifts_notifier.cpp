/*
 * Keeps the cashier shifts of the active business and the totals of the open one. loadShifts
 * merges the sources into the list, and activeShift picks from it the shift this device remembers
 * in its preferences. Sales, returns, cash drops and the closing each build a changed copy of that
 * shift and store it through shiftWrites, whose callback updates the list and the mirror after the
 * local write. So m_businessId must be set by a load before a shift can be active, and m_lastError
 * holds the text for the last refusal.
 */
#include "pos_shifts_notifier.h"

#include "core/app_context.h"
#include "core/offline/local_row.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_queue.h"
#include "core/providers/layered_load.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/shift_bills.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <algorithm>

namespace tv {

namespace {

QString shiftsFailure()
{
    return error_hooks::currentExceptionText();
}

// Local time, used for the opening, closing and cash drop times. The mirror's change stamp is made
// separately, in UTC.
QDateTime shiftsNow()
{
    return Clock::instance().now().toLocalTime();
}

// When a copy of a shift was last changed: a mirror record's "updated_at", a local row's own
// change time (written with microseconds); invalid when it has none.
QDateTime shiftStamp(const QJsonObject& record)
{
    // The keys are tried in this order, and a value that is empty or does not parse falls through
    // to the next one.
    for (const char* key : {"updated_at", "_local_updated_at"}) {
        QString text = record.value(QLatin1String(key)).toString();
        if (text.isEmpty())
            continue;
        // A time with milliseconds and a Z is exactly 24 characters long. A longer one such as
        // "...T10:20:30.123456Z" is cut to its first 23 and gets the Z back, giving
        // "...T10:20:30.123Z", so that it can be compared with the mirror's stamps.
        if (text.endsWith(QLatin1Char('Z')) && text.size() > 24)
            text = text.left(23) + QLatin1Char('Z');
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (at.isValid())
            return at;
    }
    return {};
}

// The shifts by id; of two copies of one shift, the one further along stays.
struct ShiftsCollected {
    struct Copy {
        PosShiftModel shift;
        QDateTime stamp;
    };
    QHash<QString, Copy> byId;

    // Records that do not parse or have no id are dropped. Otherwise a later copy replaces the
    // held one unless laterThan says the held one is further along.
    void put(const QJsonObject& record)
    {
        const auto shift = PosShiftModel::fromJson(record);
        if (!shift || shift->id.isEmpty())
            return;
        Copy next{*shift, shiftStamp(record)};
        const auto it = byId.find(shift->id);
        if (it == byId.end()) {
            byId.insert(shift->id, next);
            return;
        }
        if (laterThan(it.value(), next))
            return;
        it.value() = next;
    }
    // Whether the copy held is further along than the later source's.
    static bool laterThan(const Copy& held, const Copy& next)
    {
        // A closed copy beats an open one whatever their stamps say: a shift held as closed at
        // 10:00 stays when an open copy stamped 11:00 arrives. This keeps an outdated copy from
        // opening a closed shift again.
        if (held.shift.isOpen() != next.shift.isOpen())
            return !held.shift.isOpen();
        // With equal status the newer stamp wins. If either stamp is missing, or both are equal,
        // the result is false and the copy merged later takes the place.
        return held.stamp.isValid() && next.stamp.isValid() && held.stamp > next.stamp;
    }
    QList<PosShiftModel> newestFirst() const
    {
        QList<PosShiftModel> out;
        for (const Copy& c : byId)
            out.append(c.shift);
        // The hash yields its entries in no fixed order, so shifts opened at the same moment are
        // ordered by id to keep the list the same from load to load.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.openedAt != b.openedAt ? a.openedAt > b.openedAt : a.id < b.id; });
        return out;
    }
};

QVariantMap shiftRow(const PosShiftModel& shift)
{
    return shift.toJson().toVariantMap();
}

} // namespace

PosShiftsNotifier::PosShiftsNotifier(AppContext& context, QObject* parent) : StateNotifier({}, parent), m_context(context)
{
    // Gives the shared loading code the reset and the reload for this list. dispose cuts the
    // connection again.
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("posShifts"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadShifts(pullCloud); }});
}

PosShiftsNotifier::~PosShiftsNotifier() = default;

void PosShiftsNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

// Clearing the business id also leaves activeShift without a result until the next load, so no
// sale is booked on a shift of the earlier business. The raised generation makes a running load
// drop its outcome.
void PosShiftsNotifier::resetForBusinessSwitch()
{
    ++m_generation;
    m_businessId.clear();
    m_lastError.clear();
    setState({});
}

QCoro::Task<> PosShiftsNotifier::loadShifts(bool pullCloud)
{
    QPointer self(this);
    const quint64 generation = m_generation;
    try {
        QCoro::Task<QString> asking = m_context.service<BusinessService>().getActiveBusinessId();
        const QString businessId = co_await asking;
        if (!self || generation != m_generation)
            co_return;
        // Without an active business the list is emptied, not left as it was.
        if (businessId.isEmpty()) {
            m_businessId.clear();
            setState({});
            co_return;
        }
        ShiftsCollected collected;
        OfflineRepository& repository = m_context.service<OfflineRepository>();
        // No backend query is set here, unlike for the held bills.
        LayeredLoad load{.businessId = businessId, .domain = kDomain, .pullCloud = pullCloud,
                         .localNote = QStringLiteral("PosShifts local read note: ")};
        // The repository is captured by reference and the business id by value.
        load.local = [&repository, businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
            QCoro::Task<QList<LocalRow>> reading = repository.getAll(kTable, businessId, QStringLiteral("opened_at"), false);
            const QList<LocalRow> rows = co_await reading;
            for (const LocalRow& row : rows)
                merge(QJsonObject::fromVariantMap(row.toMap()));
        };
        QCoro::Task<bool> loading = layered_load::run(std::move(load), [&collected](const QJsonObject& record) { collected.put(record); });
        co_await loading;
        if (!self || generation != m_generation)
            co_return;
        // The id and the list are set with no co_await between them, so they describe the same
        // business. The id comes first so that whoever reacts to the new state can already ask for
        // the active shift.
        m_businessId = businessId;
        setState(collected.newestFirst());
    } catch (...) {
        notice(QStringLiteral("PosShifts load error: "), shiftsFailure());
    }
}

// The preference key contains the business id, so each business has its own remembered shift on
// this device.
QString PosShiftsNotifier::rememberedShiftId() const
{
    if (m_businessId.isEmpty())
        return {};
    return m_context.preferences().getString(kOpenShiftKeyPrefix + m_businessId).value_or(QString());
}

// Without a shift id the entry is removed. The result is what the preferences report, and
// openShift relies on it.
bool PosShiftsNotifier::rememberShift(const QString& businessId, const std::optional<QString>& shiftId)
{
    Preferences& prefs = m_context.preferences();
    const QString key = kOpenShiftKeyPrefix + businessId;
    return shiftId ? prefs.setValue(key, *shiftId) : prefs.remove(key);
}

// A shift counts as active when this device remembers it, the list contains it and it is still
// open. An open shift in the list that was started on another counter is therefore not active
// here.
std::optional<PosShiftModel> PosShiftsNotifier::activeShift() const
{
    const QString id = rememberedShiftId();
    if (id.isEmpty())
        return std::nullopt;
    const auto shift = shiftById(id);
    if (!shift || !shift->isOpen())
        return std::nullopt;
    return shift;
}

std::optional<PosShiftModel> PosShiftsNotifier::shiftById(const QString& id) const
{
    const QList<PosShiftModel>& list = state();
    const auto it = std::find_if(list.begin(), list.end(), [&id](const PosShiftModel& s) { return s.id == id; });
    return it == list.end() ? std::nullopt : std::optional(*it);
}

// Puts a new or changed shift into the list without a reload. A shift of another business is
// ignored, since the list may have been switched while the shift was being stored.
void PosShiftsNotifier::place(const PosShiftModel& shift)
{
    if (shift.businessId != m_businessId)
        return;
    QList<PosShiftModel> list = state();
    list.removeIf([&shift](const PosShiftModel& s) { return s.id == shift.id; });
    // Searched after the old copy is removed, because removal moves the positions. With shifts
    // opened at 12:00, 10:00 and 08:00, one opened at 09:00 goes before the 08:00 one; if none is
    // older, it goes to the end.
    const auto at = std::find_if(list.begin(), list.end(), [&shift](const PosShiftModel& s) { return s.openedAt < shift.openedAt; });
    list.insert(at, shift);
    setState(std::move(list));
}

// Starts the upload and returns at once, so a slow or failing mirror does not hold up the counter.
// The local row is already stored when this is called.
void PosShiftsNotifier::mirrorWithoutWaiting(const PosShiftModel& shift)
{
    QJsonObject record = shift.toJson();
    // The stamp lets a later load tell the newer of two copies.
    record.insert(QStringLiteral("updated_at"), utcNowText());
    startDetached(m_context.service<RetailCloudMirror>().upsertListRecord(shift.businessId, kDomain, shift.id, record));
}

// Opens a shift on this device, or returns the one already active. A refusal by the checks on cash
// and storage leaves its reason in m_lastError.
QCoro::Task<std::optional<PosShiftModel>> PosShiftsNotifier::openShift(QString cashierName, QString registerName, Money openingCash)
{
    QPointer self(this);
    try {
        QCoro::Task<QString> asking = m_context.service<BusinessService>().getActiveBusinessId();
        const QString businessId = co_await asking;
        if (!self || businessId.isEmpty())
            co_return std::nullopt;
        if (businessId != m_businessId) {
            // The list is of another business (or not loaded yet): load it before asking it.
            QCoro::Task<> loading = loadShifts(false);
            co_await loading;
            // loadShifts turns its own failures into a notice, so comparing the ids again is how a
            // failed load is noticed here.
            if (!self || businessId != m_businessId)
                co_return std::nullopt;
        }
        // The open shift is returned unchanged, and the names and opening cash passed in are not
        // used. This prevents a second open shift on the same device.
        if (const auto open = activeShift())
            co_return open;
        if (openingCash < Money{}) {
            m_lastError = QStringLiteral("The opening cash cannot be below 0.");
            co_return std::nullopt;
        }
        const DeviceSessionService& device = m_context.service<DeviceSessionService>();
        PosShiftModel s;
        s.id = newUuid();
        s.businessId = businessId;
        if (const QString name = registerName.trimmed(); !name.isEmpty())
            s.registerName = name;
        s.cashierId = device.activeDeviceDisplayName();
        const QString name = cashierName.trimmed();
        // The typed name comes first, then the device's name if it is a cashier's device, and
        // otherwise "Owner".
        s.cashierName = !name.isEmpty() ? name : device.isCashier() ? device.activeDeviceDisplayName() : QStringLiteral("Owner");
        s.status = PosShiftModel::kOpen;
        s.openingCash = openingCash;
        // Computed after the opening cash is set, because it works from the shift's own fields.
        s.expectedCash = s.computedExpectedCash();
        s.openedAt = shiftsNow();
        // May name a shift that is closed or no longer listed. It is kept so that a failed store
        // can put the preference back as it was.
        const QString before = rememberedShiftId();
        // Remembered first: a stored shift this device forgot would stay open for ever.
        if (!rememberShift(businessId, s.id)) {
            m_lastError = kNotStored;
            notice(QStringLiteral("openShift error: "), QStringLiteral("the open shift could not be remembered"));
            co_return std::nullopt;
        }
        QCoro::Task<bool> storing = m_context.service<OfflineRepository>().insertLocal(kTable, s.id, shiftRow(s));
        if (!co_await storing) {
            // The new shift has no row, so the preference must not go on pointing at it.
            rememberShift(businessId, before.isEmpty() ? std::nullopt : std::optional(before));
            m_lastError = kNotStored;
            notice(QStringLiteral("openShift error: "), QStringLiteral("not stored on this device"));
            co_return std::nullopt;
        }
        // The shift is stored by now, so it is returned even if the notifier has gone; just the
        // list and the mirror update are left out.
        if (self) {
            m_lastError.clear();
            place(s);
            mirrorWithoutWaiting(s);
        }
        co_return s;
    } catch (...) {
        notice(QStringLiteral("openShift error: "), shiftsFailure());
    }
    // Reached after an exception; the refusals above have returned already.
    if (self)
        m_lastError = kNotStored;
    co_return std::nullopt;
}

PosShiftsNotifier::PaidInto PosShiftsNotifier::paidIntoOf(const InvoiceModel& bill)
{
    // The payment step names the account a part payment went into; cash in hand is the drawer.
    const QString account = bill.bankName.value_or(QString()).trimmed();
    // No account name means the drawer, and so does "cash in hand" in any letter case. Any other
    // name means the bank.
    return account.isEmpty() || account.compare(QLatin1String("Cash in Hand"), Qt::CaseInsensitive) == 0 ? PaidInto::drawer : PaidInto::bank;
}

// Works on its own copy of the shift and stores nothing, so the caller decides when the new totals
// count.
PosShiftModel PosShiftsNotifier::withTransaction(PosShiftModel shift, bool isReturn, const QString& paymentMethod, Money amount,
                                                 std::optional<Money> paidAmount, PaidInto paidInto)
{
    // Makes " Cash " and "CASH" the same as "cash" for the comparisons below.
    const QString method = paymentMethod.trimmed().toLower();
    // A bank, wallet or cheque payment never passes through the drawer: it is the shift's online
    // figure, whatever the payment step calls it ("Bank Transfer", "Meezan Bank", "Online Payment").
    static const QStringList kIntoBank{QStringLiteral("online"), QStringLiteral("bank"), QStringLiteral("jazzcash"),
                                       QStringLiteral("easypaisa"), QStringLiteral("cheque")};
    // Looks for the word anywhere in the text, so "Bank Transfer" matches "bank". Cash and card
    // are compared as whole words further down, before this result is used.
    const bool intoBank = std::any_of(kIntoBank.begin(), kIntoBank.end(), [&method](const QString& word) { return method.contains(word); });
    // A return adds its full amount to the returns, whatever the payment method or the paid
    // amount.
    if (isReturn) {
        shift.returnsTotal += amount;
    } else if (method == QLatin1String("cash")) {
        shift.cashSales += amount;
    } else if (method == QLatin1String("card")) {
        shift.cardSales += amount;
    } else if (intoBank) {
        shift.onlineSales += amount;
    } else {
        // Credit or a partial payment: what was paid went where the cashier put it, the rest is owed.
        const Money paid = paidAmount.value_or(Money{});
        (paidInto == PaidInto::bank ? shift.onlineSales : shift.cashSales) += paid;
        // For a bill of 1000 with 300 paid, 300 goes to the drawer or the bank and 700 to credit.
        // With nothing paid all 1000 is credit, and with 1200 paid the credit stays at 0 instead
        // of falling to -200.
        shift.creditSales += std::max(amount - paid, Money{});
    }
    shift.expectedCash = shift.computedExpectedCash();
    return shift;
}

// Undoes a booking made with the same arguments. The amounts come from running withTransaction on
// a blank shift, so both directions sort payments by the same rules and a change there is followed
// here.
PosShiftModel PosShiftsNotifier::withoutTransaction(PosShiftModel shift, bool isReturn, const QString& paymentMethod, Money amount,
                                                    std::optional<Money> paidAmount, PaidInto paidInto)
{
    // The difference withTransaction makes, taken off again.
    const PosShiftModel added = withTransaction(PosShiftModel{}, isReturn, paymentMethod, amount, paidAmount, paidInto);
    shift.cashSales -= added.cashSales;
    shift.cardSales -= added.cardSales;
    shift.onlineSales -= added.onlineSales;
    shift.creditSales -= added.creditSales;
    shift.returnsTotal -= added.returnsTotal;
    // Computed anew from the reduced totals, not subtracted like the others.
    shift.expectedCash = shift.computedExpectedCash();
    return shift;
}

// Builds the write without carrying it out, so that it can be stored alone by saveShift or
// together with a return or an exchange.
LocalUnitOfWork PosShiftsNotifier::shiftWrites(const PosShiftModel& changed)
{
    PosShiftModel shift = changed;
    shift.expectedCash = shift.computedExpectedCash();
    QVariantMap row = shiftRow(shift);
    // The id already says which row to update, so it is not among the changed columns.
    row.remove(QStringLiteral("id"));
    LocalUnitOfWork unit;
    unit.update(kTable, shift.id, std::move(row));
    // The list and the mirror change only once the row is stored, so a failed write leaves both at
    // the old totals. The pointer is checked because the notifier may be gone by then.
    unit.onStored([self = QPointer(this), shift] {
        if (!self)
            return;
        self->place(shift);
        self->mirrorWithoutWaiting(shift);
    });
    return unit;
}

// Hands back a function to be run when the return is stored. With no open shift, no positive
// refund or no notifier left, it yields an empty unit that adds no shift change.
WritesAlongside PosShiftsNotifier::returnWrites(QString paymentMethod, Money refund)
{
    return [self = QPointer(this), paymentMethod, refund](const QString&) {
        // The open shift as it is when the return is stored, not when the sheet was opened.
        const std::optional<PosShiftModel> open = self && refund.isPositive() ? self->activeShift() : std::nullopt;
        return open ? self->shiftWrites(withTransaction(*open, true, paymentMethod, refund, std::nullopt)) : LocalUnitOfWork();
    };
}

WritesAlongside PosShiftsNotifier::exchangeWrites(QString paymentMethod, Money collected)
{
    return [self = QPointer(this), paymentMethod, collected](const QString&) {
        const std::optional<PosShiftModel> open = self && collected.isPositive() ? self->activeShift() : std::nullopt;
        // The collected money is passed as both the amount and the paid part, so an unlisted
        // payment method leaves no credit: 500 collected gives 500 - 500 = 0 owed.
        return open ? self->shiftWrites(withTransaction(*open, false, paymentMethod, collected, collected)) : LocalUnitOfWork();
    };
}

// Stores one changed shift and sets m_lastError to match the outcome. The operation name serves
// only for the notice.
QCoro::Task<bool> PosShiftsNotifier::saveShift(PosShiftModel changed, QString operation)
{
    QPointer self(this);
    QCoro::Task<bool> storing = m_context.service<OfflineRepository>().store(shiftWrites(changed));
    const bool stored = co_await storing;
    // The notifier's members are out of reach here, but the caller still learns whether the row
    // was stored.
    if (!self)
        co_return stored;
    if (!stored) {
        m_lastError = kNotStored;
        notice(operation + QStringLiteral(" error: "), QStringLiteral("not stored on this device"));
        co_return false;
    }
    m_lastError.clear();
    co_return true;
}

// Books one sale or return on the open shift. There is no co_await between reading the shift and
// building the changed copy, so the copy starts from the current totals.
QCoro::Task<bool> PosShiftsNotifier::recordTransaction(bool isReturn, QString paymentMethod, Money amount, std::optional<Money> paidAmount)
{
    try {
        const auto open = activeShift();
        if (!open) {
            m_lastError = kNoOpenShift;
            co_return false;
        }
        QCoro::Task<bool> saving = saveShift(withTransaction(*open, isReturn, paymentMethod, amount, paidAmount), QStringLiteral("recordTransaction"));
        co_return co_await saving;
    } catch (...) {
        notice(QStringLiteral("recordTransaction error: "), shiftsFailure());
    }
    co_return false;
}

QCoro::Task<bool> PosShiftsNotifier::addCashDrop(QString reason, QString type, Money amount)
{
    try {
        const auto open = activeShift();
        if (!open) {
            m_lastError = kNoOpenShift;
            co_return false;
        }
        if (amount <= Money{}) {
            m_lastError = QStringLiteral("Enter an amount above 0.");
            co_return false;
        }
        // Just the two known types are accepted, because the type decides whether the money counts
        // as added or taken out.
        if (type != PosShiftDrop::kCashIn && type != PosShiftDrop::kCashOut) {
            m_lastError = QStringLiteral("Choose cash in or cash out.");
            co_return false;
        }
        PosShiftDrop drop;
        drop.id = newUuid();
        drop.type = type;
        drop.amount = amount;
        const QString text = reason.trimmed();
        // The fallback text depends on the type, so the type must be set on the drop before this
        // line.
        drop.reason = !text.isEmpty() ? text : drop.isCashIn() ? QStringLiteral("Cash Added") : QStringLiteral("Cash Drop");
        drop.at = shiftsNow();
        PosShiftModel changed = *open;
        changed.setDrops(open->drops() << drop);
        // Computed after the new drop is in the list, so that the drop is counted.
        changed.expectedCash = changed.computedExpectedCash();
        QCoro::Task<bool> saving = saveShift(changed, QStringLiteral("addCashDrop"));
        co_return co_await saving;
    } catch (...) {
        notice(QStringLiteral("addCashDrop error: "), shiftsFailure());
    }
    co_return false;
}

// Closes the open shift in three stages: read its bills, work out the final figures from a fresh
// copy, then store it and forget it on this device. If a stage before the forgetting fails, the
// shift stays open and remembered.
QCoro::Task<std::optional<PosShiftModel>> PosShiftsNotifier::closeShift(QString note, QMap<int, int> denominations, Money closingCash)
{
    QPointer self(this);
    try {
        const auto before = activeShift();
        if (!before) {
            m_lastError = kNoOpenShift;
            co_return std::nullopt;
        }
        if (closingCash < Money{}) {
            m_lastError = QStringLiteral("The counted cash cannot be below 0.");
            co_return std::nullopt;
        }
        // The refunds the bills show count against the drawer even where the counter never booked
        // them, so the difference stored is the one the dialog and the Z report show.
        QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = shift_bills::ofShift(m_context, *before);
        const QueryOutcome<QList<InvoiceModel>> bills = co_await reading;
        if (!self)
            co_return std::nullopt;
        // Without the bills the returns cannot be worked out, so the closing is refused.
        if (!bills.ok()) {
            m_lastError = kBillsUnread;
            co_return std::nullopt;
        }
        // Read again: a sale booked while the bills were read builds on the same totals.
        const auto open = activeShift();
        // During the wait the shift may have been closed, or another one opened, and the bills
        // just read would not belong to that one.
        if (!open || open->id != before->id) {
            m_lastError = kNoOpenShift;
            co_return std::nullopt;
        }
        PosShiftModel closed = *open;
        closed.status = PosShiftModel::kClosed;
        // The window ends at the closing, as it does for the closed shift's printed bill list, so
        // the stored returns are those of the bills the Z report lists.
        closed.closedAt = shiftsNow();
        // Replaces the counted returns with those worked out from the bills. The closing time must
        // already be set, since it is passed as the end of the window, and the expected cash below
        // builds on this figure.
        closed.returnsTotal = computeShiftEffectiveReturns(closed, *bills.value, *closed.closedAt);
        closed.expectedCash = closed.computedExpectedCash();
        closed.closingCash = closingCash;
        // Counted minus expected: 950 counted against 1000 expected gives -50, a shortage, while a
        // positive figure is a surplus.
        closed.cashDifference = closingCash - closed.expectedCash;
        // JSON keys are text, so three notes of 500 are stored as "500": 3. Without a count the
        // field is left as it was.
        if (!denominations.isEmpty()) {
            QJsonObject counts;
            for (auto it = denominations.cbegin(); it != denominations.cend(); ++it)
                counts.insert(QString::number(it.key()), it.value());
            closed.denominationsJson = QString::fromUtf8(QJsonDocument(counts).toJson(QJsonDocument::Compact));
        }
        const QString text = note.trimmed();
        closed.closingNote = text.isEmpty() ? std::nullopt : std::optional(text);
        const QString businessId = closed.businessId;
        QCoro::Task<bool> saving = saveShift(closed, QStringLiteral("closeShift"));
        if (!co_await saving)
            co_return std::nullopt;
        // Done last, so that a failed save leaves the shift active. Should the removal fail,
        // activeShift still passes over the shift because it is no longer open.
        if (self)
            rememberShift(businessId, std::nullopt);
        co_return closed;
    } catch (...) {
        notice(QStringLiteral("closeShift error: "), shiftsFailure());
    }
    co_return std::nullopt;
}

PosShiftsNotifier& posShiftsProvider(ProviderScope& scope)
{
    // The notifier works with the context of the scope that holds it, not with whichever context
    // is current.
    return scope.get<PosShiftsNotifier>([&scope] { return new PosShiftsNotifier(scope.context()); }, KeepAlive::yes);
}

PosShiftsNotifier& posShiftsProvider()
{
    // For callers without a scope at hand; it uses the scope of the current context.
    return posShiftsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_pos_shifts_notifier.cpp"
