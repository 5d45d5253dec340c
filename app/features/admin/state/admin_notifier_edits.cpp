// The console's writes: banner, promotion, maintenance and broadcast edits saved to the
// configuration row and the global row, the merchants' block switch, and the console's merchant
// list and referral totals.
#include "admin_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/admin/models/operator_json.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace tv {

namespace {
const QString kEditsConfigTable = QStringLiteral("admin_notifications");
const QString kEditsGlobalTable = QStringLiteral("admin_config");
const QString kEditsSystemConfig = QStringLiteral("system_config");
const QString kEditsProfilesTable = QStringLiteral("profiles");
// A write that row-level security turned away touches no row and answers no error.
const QString kEditsRefused = QStringLiteral("the backend refused the change (this account has no operator rights)");

// The configuration document as every installation reads it, lists in the state's order.
QJsonObject editsConfigDocument(const AdminState& s)
{
    QJsonArray banners;
    for (const AdminDashboardBanner& b : s.banners)
        banners.append(b.toJson());
    QJsonArray promotions;
    for (const AdminPromo& p : s.promos)
        promotions.append(p.toJson());
    QJsonArray announcements;
    for (const AdminAnnouncement& a : s.announcements)
        announcements.append(a.toJson());
    // An emptied list is still written as an empty array. A missing key would make readers keep
    // their previous list, so deleting the last banner would never reach them.
    return {{"maintenance_mode", s.maintenanceMode},
            {"broadcast_message", s.broadcastMessage},
            {"app_version", s.appVersion},
            {"banners", banners},
            {"promotions", promotions},
            {"announcements", announcements}};
}

AdminSaveResult editsFailure(const QString& why)
{
    return {false, QStringLiteral("Not saved: ") + why};
}

// The first free id of the form prefix + number, counting up from start.
template <typename Item>
QString editsFreeId(const QList<Item>& items, const QString& prefix, qsizetype start)
{
    // With ids P1 and P3 in a list of two, a start of 3 finds P3 taken and gives P4. The set is
    // finite, so the loop ends.
    QSet<QString> taken;
    for (const Item& i : items)
        taken.insert(i.id);
    for (qsizetype n = start;; ++n) {
        const QString id = prefix + QString::number(n);
        if (!taken.contains(id))
            return id;
    }
}
} // namespace

// With three edits made and two saved this is true, and a failed save keeps it true. Maintenance
// and broadcast changes do not raise m_editCount, so they count only while their save runs or
// waits.
bool AdminNotifier::holdsUnsavedEdits() const
{
    return m_saving || m_savesWaiting > 0 || m_editsSaved < m_editCount;
}

void AdminNotifier::publishSaving()
{
    AdminState next = state();
    next.isSavingConfig = m_saving || m_savesWaiting > 0;
    setState(std::move(next));
}

// The count and the state must both change before the save starts: syncConfigToCloud reads the
// count at once and builds its document from the state.
void AdminNotifier::publishEdit(AdminState next)
{
    ++m_editCount;
    setState(std::move(next));
    startDetached(syncConfigToCloud());
}

QCoro::Task<AdminSaveResult> AdminNotifier::syncConfigToCloud(PendingChange pending, bool always)
{
    QPointer<AdminNotifier> self(this);
    // Taken before any wait, so this call asks only for the edits made so far. Example: edit 1 is
    // being saved when edits 2 and 3 arrive and wait. The save for edit 2 runs next and covers 3,
    // as the state by then holds both; the one for edit 3 then finds 3 tried against 3 wanted and
    // writes nothing.
    const quint64 wanted = m_editCount;
    if (m_saving) {
        ++m_savesWaiting;
        publishSaving();
        // A loop, because the end of one save wakes all who wait: the first to resume sets
        // m_saving again, and the others must queue once more with a new promise.
        while (self && m_saving) {
            auto ended = std::make_shared<QPromise<void>>();
            ended->start();
            m_saveEnded << ended;
            QFuture<void> woken = ended->future();
            co_await std::move(woken);
        }
        if (!self)
            co_return editsFailure(QStringLiteral("the console closed"));
        --m_savesWaiting;
    }
    // The save that ran meanwhile wrote the state with this edit in it.
    if (!pending && !always && m_editsTried >= wanted) {
        // The shared result may be a failure; the write is not repeated then, and the edits stay
        // unsaved until another save runs. Publishing is needed because this call has just left
        // the waiting count.
        publishSaving();
        co_return m_lastSave;
    }
    // Nothing suspends between the last check of m_saving and this line, so two woken saves cannot
    // both get through.
    m_saving = true;
    publishSaving();
    // Read again after the wait, since the document below holds all edits made up to now. Edits
    // made while the write is under way push m_editCount past this value and so stay marked as
    // unsaved.
    const quint64 covers = m_editCount;
    // The pending change goes to a copy, so a failed save leaves the shown state as it was.
    AdminState target = state();
    if (pending)
        pending(target);
    QJsonObject document = editsConfigDocument(target);
    // A notifier that started from the device's copy without reading the row shows the built-in
    // version text and sample promotions; the save keeps the published ones instead.
    const QJsonObject& copy = memory().config;
    if (!m_documentRead) {
        if (copy.value(QLatin1String("app_version")).isString())
            document.insert(QStringLiteral("app_version"), copy.value(QLatin1String("app_version")));
        // Once promotions were edited here the state's list has to win, or the stored list would
        // overwrite the edit.
        if (!m_promosEdited && copy.value(QLatin1String("promotions")).isArray())
            document.insert(QStringLiteral("promotions"), copy.value(QLatin1String("promotions")));
    }
    QCoro::Task<AdminSaveResult> writing = writeConfig(std::move(document), target.maintenanceMode, target.broadcastMessage);
    const AdminSaveResult result = co_await std::move(writing);
    if (!self)
        co_return result;
    m_saving = false;
    m_editsTried = covers;
    m_lastSave = result;
    // The state is read afresh, as edits or a loaded configuration may have changed it during the
    // write. The pending change is therefore applied a second time, to this newer state.
    AdminState next = state();
    if (result.ok) {
        // Any successful save writes the whole document, so a broadcast save also settles banner
        // edits whose own save failed before, and clears their error.
        m_editsSaved = covers;
        if (pending)
            pending(next);
        next.configSaveError.clear();
    } else if (m_editsSaved < covers) {
        // Banner or promotion edits rode on this save: they stay shown, marked unsaved.
        next.configSaveError = result.error;
    }
    next.isSavingConfig = m_savesWaiting > 0;
    // m_saving has to be cleared before the waiters are woken: one that still found it set would
    // queue again with no running save left to wake it.
    setState(std::move(next));
    // The saves that wait resume from the event loop, the first of them runs next.
    for (const auto& ended : std::exchange(m_saveEnded, {}))
        ended->finish();
    co_return result;
}

// Writes two places in turn: the full document to the configuration row, then the maintenance flag
// and broadcast text to the global row. Success needs both. When only the second fails, the first
// is already stored, and the next save writes both again.
QCoro::Task<AdminSaveResult> AdminNotifier::writeConfig(QJsonObject document, bool maintenance, QString broadcast)
{
    QPointer<AdminNotifier> self(this);
    BackendClient& client = backend();
    const QString stamp = Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);
    const QString body = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));

    // The row read last is written by its id; only a console that never read it looks it up.
    QString rowId = memory().rowId;
    if (rowId.isEmpty()) {
        // Takes the newest configuration row. A lookup that succeeds but finds none leaves rowId
        // empty, which leads to the insert below; a failed lookup ends the save instead, so an
        // error cannot create a second row.
        const BackendQuery lookup = client.from(kEditsConfigTable)
                                        .select(QStringLiteral("id"))
                                        .eq(QStringLiteral("target_type"), kEditsSystemConfig)
                                        .order(QStringLiteral("created_at"), false)
                                        .limit(1);
        const auto found = co_await lookup.execute();
        if (!self)
            co_return editsFailure(QStringLiteral("the console closed"));
        if (!found.ok())
            co_return editsFailure(found.errorText());
        if (found.value && !found.value->isEmpty())
            rowId = operator_json::scalarText(found.value->first().toObject().value(QLatin1String("id")));
    }
    BackendResult<QJsonArray> written;
    if (!rowId.isEmpty()) {
        BackendQuery update = client.from(kEditsConfigTable);
        // created_at moves with every save because it serves as the version that devices compare.
        // The selected columns make the backend return the rows it touched, which is how a refused
        // write is told from a successful one.
        update.update(QJsonObject{{"body", body}, {"extra_data", document}, {"created_at", stamp}})
            .eq(QStringLiteral("id"), rowId)
            .eq(QStringLiteral("target_type"), kEditsSystemConfig)
            .select(QStringLiteral("id,created_at"));
        written = co_await update.execute();
    } else {
        BackendQuery insert = client.from(kEditsConfigTable);
        insert.insert(QJsonObject{{"title", "TALVORO_GLOBAL_CONFIG"},
                                  {"body", body},
                                  {"target_type", kEditsSystemConfig},
                                  {"extra_data", document},
                                  {"sent_by", "Super Admin"},
                                  {"created_at", stamp}})
            .select(QStringLiteral("id,created_at"));
        written = co_await insert.execute();
    }
    if (!self)
        co_return editsFailure(QStringLiteral("the console closed"));
    if (!written.ok())
        co_return editsFailure(written.errorText());
    if (!written.value || written.value->isEmpty()) {
        // Gone or not ours to write: the next save looks the row up again.
        memory().rowId.clear();
        co_return editsFailure(kEditsRefused);
    }
    const QJsonObject row = written.value->first().toObject();
    const QString writtenId = operator_json::scalarText(row.value(QLatin1String("id")));
    // After an insert this gives the next save its row, so it updates that one rather than looking
    // it up or inserting again.
    if (!writtenId.isEmpty())
        memory().rowId = writtenId;
    // The backend's own text of the time, so the next probe compares like with like.
    const QString version = operator_json::scalarText(row.value(QLatin1String("created_at")));
    // With the version just written held here, refreshAll does not fetch this device's own save
    // again.
    memory().version = version.isEmpty() ? stamp : version;

    BackendQuery global = client.from(kEditsGlobalTable);
    // The conflict column is id, so the single row "global" is created the first time and updated
    // afterwards.
    global.upsert(QJsonObject{{"id", "global"}, {"maintenance_mode", maintenance}, {"broadcast_message", broadcast}},
                  QStringLiteral("id"))
        .select(QStringLiteral("id"));
    const auto saved = co_await global.execute();
    if (!self)
        co_return editsFailure(QStringLiteral("the console closed"));
    if (!saved.ok())
        co_return editsFailure(saved.errorText());
    if (!saved.value || saved.value->isEmpty())
        co_return editsFailure(kEditsRefused);
    co_return AdminSaveResult{true, {}};
}

void AdminNotifier::addBanner(const AdminDashboardBanner& banner)
{
    AdminState next = state();
    next.banners << banner;
    publishEdit(std::move(next));
}

// Replaces the banner in place, keeping its position. An unknown id changes nothing, yet still
// counts as an edit and starts a save.
void AdminNotifier::updateBanner(const AdminDashboardBanner& banner)
{
    AdminState next = state();
    for (AdminDashboardBanner& b : next.banners)
        if (b.id == banner.id)
            b = banner;
    publishEdit(std::move(next));
}

void AdminNotifier::deleteBanner(const QString& id)
{
    AdminState next = state();
    next.banners.removeIf([&id](const AdminDashboardBanner& b) { return b.id == id; });
    publishEdit(std::move(next));
}

void AdminNotifier::addPromo(const QString& title, const QString& description, const QString& code)
{
    // Set before publishEdit, because the save it starts reads this flag straight away to choose
    // which promotions to write.
    m_promosEdited = true;
    AdminState next = state();
    // Numbering starts after the list's size: with three promotions the first id tried is P4.
    AdminPromo promo{editsFreeId(next.promos, QStringLiteral("P"), next.promos.size() + 1), title, description, code, true};
    next.promos.prepend(std::move(promo));
    publishEdit(std::move(next));
}

void AdminNotifier::deletePromo(const QString& id)
{
    m_promosEdited = true;
    AdminState next = state();
    next.promos.removeIf([&id](const AdminPromo& p) { return p.id == id; });
    publishEdit(std::move(next));
}

void AdminNotifier::togglePromo(const QString& id)
{
    m_promosEdited = true;
    AdminState next = state();
    for (AdminPromo& p : next.promos)
        if (p.id == id)
            p.active = !p.active;
    publishEdit(std::move(next));
}

QCoro::Task<AdminSaveResult> AdminNotifier::retryConfigSave()
{
    // Without the forced run a retry would do nothing: the failed save already counts its edits as
    // tried, so the call would just return the old failure.
    QCoro::Task<AdminSaveResult> saving = syncConfigToCloud({}, true);
    co_return co_await std::move(saving);
}

QCoro::Task<AdminSaveResult> AdminNotifier::setBroadcastMessage(const QString& text)
{
    // The text is captured by value, as the save may wait for another one before it uses it.
    QCoro::Task<AdminSaveResult> saving = syncConfigToCloud([text](AdminState& s) { s.broadcastMessage = text; });
    co_return co_await std::move(saving);
}

QCoro::Task<AdminSaveResult> AdminNotifier::toggleMaintenanceMode()
{
    // The flag is decided when the save starts, from the state as it then stands.
    auto decided = std::make_shared<std::optional<bool>>();
    // Runs twice, on the document's copy and, after success, on the current state. The stored
    // decision makes both runs set the same value: if a load brought the new flag in meanwhile, a
    // plain second flip would turn it back.
    PendingChange flip = [decided](AdminState& s) {
        if (!*decided)
            *decided = !s.maintenanceMode;
        s.maintenanceMode = **decided;
    };
    QCoro::Task<AdminSaveResult> saving = syncConfigToCloud(std::move(flip));
    co_return co_await std::move(saving);
}

void AdminNotifier::addMerchant(const QString& name, const QString& phone)
{
    AdminState next = state();
    AdminMerchant m;
    // With two merchants listed the first id tried is M103.
    m.id = editsFreeId(next.merchants, QStringLiteral("M"), next.merchants.size() + 101);
    m.name = name;
    m.phone = phone;
    m.businessType = QStringLiteral("General Store");
    m.status = QStringLiteral("Active");
    m.createdAt = Clock::instance().now();
    next.merchants.prepend(std::move(m));
    setState(std::move(next));
}

// The backend's profile is untouched, so a merchant that has one is listed again after the next
// loadMerchants.
void AdminNotifier::deleteMerchant(const QString& id)
{
    AdminState next = state();
    next.merchants.removeIf([&id](const AdminMerchant& m) { return m.id == id; });
    setState(std::move(next));
}

QCoro::Task<AdminSaveResult> AdminNotifier::toggleMerchantStatus(const QString& id)
{
    const auto it = std::find_if(state().merchants.cbegin(), state().merchants.cend(),
                                 [&id](const AdminMerchant& m) { return m.id == id; });
    if (it == state().merchants.cend())
        co_return AdminSaveResult{false, QStringLiteral("No merchant with this id is in the list.")};
    // Worked out before the await, since the iterator points into the state's list, which may be
    // replaced while the write is pending.
    const bool block = !it->isBlocked();
    QPointer<AdminNotifier> self(this);
    BackendQuery write = backend().from(kEditsProfilesTable);
    write.update(QJsonObject{{"is_blocked", block}}).eq(QStringLiteral("id"), id).select(QStringLiteral("id,is_blocked"));
    const auto written = co_await write.execute();
    if (!self)
        co_return editsFailure(QStringLiteral("the console closed"));
    if (!written.ok())
        co_return editsFailure(written.errorText());
    if (!written.value || written.value->isEmpty())
        co_return editsFailure(kEditsRefused);
    // The status shown is the one the backend holds now.
    const bool blocked = written.value->first().toObject().value(QLatin1String("is_blocked")).toBool(block);
    AdminState next = state();
    // A merchant removed from the list during the write matches nothing here; the call still
    // reports success, because the backend did change.
    for (AdminMerchant& m : next.merchants)
        if (m.id == id)
            m.status = blocked ? QStringLiteral("Blocked") : QStringLiteral("Active");
    setState(std::move(next));
    co_return AdminSaveResult{true, {}};
}

QCoro::Task<> AdminNotifier::loadMerchants()
{
    QPointer<AdminNotifier> self(this);
    const BackendQuery read = backend()
                                  .from(kEditsProfilesTable)
                                  .select(QStringLiteral("id,full_name,mobile_number,is_blocked,created_at"))
                                  .order(QStringLiteral("created_at"), false);
    const auto rows = co_await read.execute();
    // A failed or empty answer keeps the list already shown.
    if (!self || !rows.ok() || !rows.value || rows.value->isEmpty())
        co_return;
    QList<AdminMerchant> merchants;
    merchants.reserve(rows.value->size());
    for (const QJsonValue& row : *rows.value)
        if (row.isObject())
            merchants << AdminMerchant::fromProfileRow(row.toObject());
    if (merchants.isEmpty())
        co_return;
    AdminState next = state();
    // The whole list is replaced, so merchants added only in the console disappear here.
    next.merchants = std::move(merchants);
    setState(std::move(next));
}

QCoro::Task<> AdminNotifier::loadReferralStats()
{
    QPointer<AdminNotifier> self(this);
    const BackendQuery read = backend().from(QStringLiteral("referrals")).select().order(QStringLiteral("created_at"), false);
    const auto rows = co_await read.execute();
    if (!self || !rows.ok() || !rows.value)
        co_return;
    admin::ReferralStats stats;
    // Rows without a referrer still count here and in the rewards, but not in the ranking.
    stats.totalReferrals = int(rows.value->size());
    int rewarded = 0;
    QStringList order;
    QHash<QString, int> counts;
    for (const QJsonValue& v : *rows.value) {
        const QJsonObject row = v.toObject();
        if (row.value(QLatin1String("status")).toString() == QLatin1String("rewarded"))
            ++rewarded;
        // The stored rows name the referrer referrer_id; newer ones may carry referrer_user_id.
        const QString referrer = operator_json::text(row, {"referrer_user_id", "referrer_id"}).value_or(QString());
        if (referrer.isEmpty())
            continue;
        // The hash has no useful order, so first appearances are kept apart. Rows naming A, B, B,
        // C give the order A, B, C with counts 1, 2, 1, and the sort below yields B, A, C.
        if (!counts.contains(referrer))
            order << referrer;
        ++counts[referrer];
    }
    // Each rewarded referral counts as 100 rupees, so three of them give 300.
    stats.totalRewardsPaid = Money::fromRupees(100) * rewarded;
    // Names come from the merchants in the state at this moment; a referrer not yet loaded is
    // shown as Unknown until the totals are built again. The reference is used only before
    // setState, with no await in between.
    const QList<AdminMerchant>& merchants = state().merchants;
    for (const QString& referrer : order) {
        const auto known = std::find_if(merchants.cbegin(), merchants.cend(), [&referrer](const AdminMerchant& m) { return m.id == referrer; });
        AdminMerchant merchant;
        if (known != merchants.cend()) {
            merchant = *known;
        } else {
            merchant.id = referrer;
            merchant.name = QStringLiteral("Unknown");
            merchant.createdAt = Clock::instance().now();
        }
        stats.topReferrers << admin::TopReferrer{merchant, counts.value(referrer)};
    }
    // Equal counts keep the order in which their referrers first appear.
    std::stable_sort(stats.topReferrers.begin(), stats.topReferrers.end(),
                     [](const admin::TopReferrer& a, const admin::TopReferrer& b) { return a.count > b.count; });
    AdminState next = state();
    next.referralStats = std::move(stats);
    setState(std::move(next));
}

} // namespace tv
