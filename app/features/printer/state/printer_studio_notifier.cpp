/*
 * Keeps the active business's printer profile as observable state and stores it in three places:
 * the local preferences, the paper size column of the POS settings row, and the cloud mirror.
 * Loading starts from defaults, lays the stored copies over them and publishes the result only if
 * nothing replaced the state meanwhile, which a generation counter tells. Full saves publish first
 * and then store. Live edits publish at once, but wait for a pause before they are stored, and a
 * serial number cancels outdated timers. A business switch or teardown stores the waiting edit
 * under the business it was made for.
 */
#include "printer_studio_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/printer/models/printer_hardware_preset.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

#include <algorithm>
#include <utility>
#include <cstdlib>

namespace tv {

namespace {

using Model = PrinterStudioSettingsModel;

// A profile younger than this was just made from the defaults, not chosen by anyone.
constexpr qint64 kFreshProfileSeconds = 3;

// The pointer is taken by value, so the coroutine holds its own guard and does nothing if the
// notifier is gone by then.
QCoro::Task<> reloadIfAlive(QPointer<PrinterStudioNotifier> self)
{
    if (self)
        co_await self->loadSettings(true);
}

// Empty for anything but a JSON object, which lets loadSettings keep the profile it has so far.
std::optional<Model> readDocument(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return Model::fromJson(value.toObject());
}

QString nowIso()
{
    return Clock::instance().now().toString(Qt::ISODateWithMs);
}

} // namespace

// The state begins as defaults for an empty business id, and the first load runs detached, so
// readers can see these defaults before the stored profile arrives.
PrinterStudioNotifier::PrinterStudioNotifier(QObject* parent) : StateNotifier(Model::defaults(QString()), parent)
{
    QPointer self(this);
    // The reset service is a singleton that can outlive this object, so both callbacks go through
    // the guarded pointer instead of a bare this.
    AppResetService::instance().registerStore(
        {QStringLiteral("printerStudio"), [self] { if (self) self->resetForBusinessSwitch(); },
         [self] { return reloadIfAlive(self); }});
    startDetached(loadSettings(true));
    // The mirror's notice after a full pull is "all"; its local copy is fresh then, so no pull.
    m_mirrorChanges = connect(&RetailCloudMirror::instance(), &RetailCloudMirror::changes, this, [this](const QString& domain) {
        if (domain == kDomain || domain == RetailCloudMirror::kAll)
            startDetached(loadSettings(false));
    });
}

// A live edit still inside its write delay would be lost without this, since its timer is tied to
// the object being destroyed.
PrinterStudioNotifier::~PrinterStudioNotifier()
{
    // The preferences copy is written before the first wait, so it is there even at teardown.
    if (auto pending = takePending())
        startDetached(store(std::move(pending->profile), std::move(pending->businessId)));
}

// Ends the reloads on mirror changes only. A waiting live edit stays pending for its timer or the
// destructor.
void PrinterStudioNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

// The POS settings row gets only 58mm, 80mm, a4 or a5. Letter is stored as a4, and any other key
// as 80mm.
QString PrinterStudioNotifier::posPaperSizeFor(const QString& paperSizeKey)
{
    if (paperSizeKey == QLatin1String("58mm") || paperSizeKey == QLatin1String("a4") || paperSizeKey == QLatin1String("a5"))
        return paperSizeKey;
    if (paperSizeKey == QLatin1String("letter"))
        return QStringLiteral("a4");
    return QStringLiteral("80mm");
}

QString PrinterStudioNotifier::presetForPosPaperSize(const QString& defaultPaperSize)
{
    if (defaultPaperSize == QLatin1String("58mm"))
        return QStringLiteral("thermal_58_safe");
    if (defaultPaperSize == QLatin1String("a4"))
        return QStringLiteral("a4_multipage");
    if (defaultPaperSize == QLatin1String("a5"))
        return QStringLiteral("a5_multipage");
    return QStringLiteral("thermal_80_safe");
}

// The order matters: the waiting edit is taken out with its own business id before the state is
// cleared. The new generation then makes a load begun for the old business drop its result, and
// the empty profile id sends live edits through saveSettings until a load or save sets it again.
void PrinterStudioNotifier::resetForBusinessSwitch()
{
    if (auto pending = takePending())
        startDetached(store(std::move(pending->profile), std::move(pending->businessId)));
    ++m_generation;
    m_profileBusinessId.clear();
    setState(Model::defaults(QString()));
}

// Raising the serial disarms timers already scheduled, so an edit taken here is not flushed a
// second time. Empty when nothing waits.
std::optional<PrinterStudioNotifier::PendingWrite> PrinterStudioNotifier::takePending()
{
    ++m_liveSerial;
    return std::exchange(m_pending, std::nullopt);
}

// A failed lookup counts as no business, so saveSettings falls back to the local id instead of
// failing.
QCoro::Task<QString> PrinterStudioNotifier::activeBusinessId()
{
    try {
        co_return (co_await BusinessService::instance().getActiveBusinessId()).trimmed();
    } catch (...) {
        co_return QString();
    }
}

QCoro::Task<> PrinterStudioNotifier::loadSettings(bool pullCloud)
{
    QPointer self(this);
    // Remembered before the first wait and compared before publishing: a save, live edit or
    // business switch in between raises the member, and this older result is then discarded.
    const quint64 generation = m_generation;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || businessId.isEmpty())
            co_return;

        // Later sources win: defaults, then the preferences copy, then the mirror's document. Each
        // read has its own try block, so a failing source leaves the profile from the one before.
        Model profile = Model::defaults(businessId);
        try {
            const auto text = AppContext::current().preferences().getString(prefsKey(businessId));
            if (text && !text->trimmed().isEmpty())
                if (auto stored = readDocument(QJsonDocument::fromJson(text->toUtf8()).object()))
                    profile = std::move(*stored);
        } catch (...) {
        }

        try {
            const QJsonValue mirrored = co_await RetailCloudMirror::instance().loadDomain(businessId, kDomain, pullCloud);
            if (auto stored = readDocument(mirrored))
                profile = std::move(*stored);
        } catch (...) {
        }
        if (!self)
            co_return;

        // Businesses that chose their paper in the POS settings before the studio existed get the
        // matching preset, until someone picks a printer or saves a profile.
        try {
            const auto row = co_await OfflineRepository::instance().getById(kPosSettingsTable, businessId);
            if (!self)
                co_return;
            const QString oldSize = row ? row->value(QStringLiteral("default_paper_size")).toString() : QString();
            // Whole seconds, truncated: an age of 2.9 s counts as 2 and is fresh, 3.0 s is not.
            // The absolute value treats a time slightly in the future the same way.
            const bool fresh = std::llabs(profile.updatedAt.secsTo(Clock::instance().now())) < kFreshProfileSeconds;
            if (row && !profile.preferredPrinterName && !oldSize.isEmpty() && oldSize != profile.paperSizeKey && fresh)
                profile = profile.applyPreset(PrinterHardwarePreset::byId(presetForPosPaperSize(oldSize)));
        } catch (...) {
        }

        if (!self || generation != m_generation)
            co_return;
        // Set together with the state, because updateLive stamps and stores edits under this id
        // without looking up the active business.
        m_profileBusinessId = businessId;
        setState(std::move(profile));
    } catch (...) {
        notice(QStringLiteral("PrinterStudio load error: "), error_hooks::currentExceptionText());
    }
}

// Sends the profile through JSON and back, so what is published and stored has passed the same
// reader as a loaded document. Both ids and the update time are overwritten whatever the caller
// had in them. An unreadable value is logged and gives nothing.
std::optional<PrinterStudioSettingsModel> PrinterStudioNotifier::stamped(const PrinterStudioSettingsModel& profile,
                                                                       const QString& businessId)
{
    QJsonObject json = profile.toJson();
    json.insert(QStringLiteral("id"), businessId);
    json.insert(QStringLiteral("business_id"), businessId);
    json.insert(QStringLiteral("updated_at"), nowIso());
    QString bad;
    auto normalised = Model::fromJson(json, &bad);
    if (!normalised)
        notice(QStringLiteral("PrinterStudio save error: "), QStringLiteral("unreadable value of ") + bad);
    return normalised;
}

QCoro::Task<bool> PrinterStudioNotifier::saveSettings(PrinterStudioSettingsModel profile)
{
    QPointer self(this);
    // Always the business active now: a profile read before a switch still names the old one.
    QString businessId = co_await activeBusinessId();
    if (!self)
        co_return false;
    if (businessId.isEmpty())
        businessId = kLocalId;

    // Checked before anything changes: a refused profile leaves the state and any waiting live
    // edit as they were.
    auto normalised = stamped(profile, businessId);
    if (!normalised)
        co_return false;
    // This save is newer than any live edit still waiting: that one need not be stored.
    takePending();
    // Loads still under way started from older data and must not overwrite this profile.
    ++m_generation;
    m_profileBusinessId = businessId;
    setState(*normalised);
    co_await store(std::move(*normalised), businessId);
    co_return true;
}

// Publishes at once for the preview and delays the write, so a run of quick edits ends in one
// store. A refused profile returns false and leaves the previous edit pending.
bool PrinterStudioNotifier::updateLive(PrinterStudioSettingsModel profile)
{
    if (m_profileBusinessId.isEmpty()) {
        // Nothing loaded yet, so the business is not known here: stored at once, as a save.
        startDetached(saveSettings(std::move(profile)));
        return true;
    }
    auto normalised = stamped(profile, m_profileBusinessId);
    if (!normalised)
        return false;
    ++m_generation;
    setState(*normalised);
    m_pending = PendingWrite{std::move(*normalised), m_profileBusinessId};
    // If three quick edits get serials 4, 5 and 6, the timers of 4 and 5 find 6 current and do
    // nothing; only the last one flushes, with the newest profile.
    const quint64 serial = ++m_liveSerial;
    Clock::instance().schedule(kLiveWriteDelay, this, [this, serial] {
        if (serial == m_liveSerial)
            startDetached(flush());
    });
    return true;
}

QCoro::Task<> PrinterStudioNotifier::flush()
{
    if (auto pending = takePending())
        co_await store(std::move(pending->profile), std::move(pending->businessId));
}

// Takes its arguments by value, so the coroutine owns them even when started from the destructor.
// Failures of the settings row or the mirror are swallowed; the preferences copy already exists by
// then.
QCoro::Task<> PrinterStudioNotifier::store(PrinterStudioSettingsModel profile, QString businessId)
{
    const QJsonObject document = profile.toJson();
    AppContext::current().preferences().setValue(prefsKey(businessId),
                                                 QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)));
    // The local id stands for no active business, so such a profile stays in the preferences.
    if (businessId == kLocalId)
        co_return;

    try {
        auto& repository = OfflineRepository::instance();
        // A missing row is not created. Going from a4 to letter queues nothing, since both map to
        // a4.
        if (auto row = co_await repository.getById(kPosSettingsTable, businessId)) {
            // Only a new paper size is a change of the settings row: queue nothing otherwise.
            const QString paperSize = posPaperSizeFor(profile.paperSizeKey);
            if (row->value(QStringLiteral("default_paper_size")).toString() != paperSize) {
                row->insert(QStringLiteral("default_paper_size"), paperSize);
                row->insert(QStringLiteral("updated_at"), nowIso());
                co_await repository.updateLocal(kPosSettingsTable, businessId, *row);
            }
        }
    } catch (...) {
    }
    // Kept apart from the settings row's try block, so a failure there does not stop the profile
    // from reaching the mirror.
    try {
        co_await RetailCloudMirror::instance().saveDomain(businessId, kDomain, document);
    } catch (...) {
    }
}

QCoro::Task<bool> PrinterStudioNotifier::applyPreset(QString presetId)
{
    co_return co_await saveSettings(state().applyPreset(PrinterHardwarePreset::byId(presetId)));
}

// The url decides: without one the name is ignored and the profile is saved without a printer. A
// url with no name keeps the name from the current state, which is still unchanged because only
// the copy was edited.
QCoro::Task<bool> PrinterStudioNotifier::selectSystemPrinter(std::optional<QString> name, std::optional<QString> url)
{
    Model next = state().withoutPrinter();
    if (url) {
        next.preferredPrinterUrl = url;
        next.preferredPrinterName = name ? name : state().preferredPrinterName;
    }
    co_return co_await saveSettings(std::move(next));
}

// A known id is replaced in its place, a new one goes to the front. A catalogue already at the
// maximum takes no new id, and the profile is saved with the catalogue as it was.
QCoro::Task<bool> PrinterStudioNotifier::addOrUpdateSampleProduct(PrinterSampleProduct product)
{
    Model next = state();
    auto& catalog = next.sampleCatalog;
    const auto same = std::find_if(catalog.begin(), catalog.end(), [&](const PrinterSampleProduct& p) { return p.id == product.id; });
    if (same != catalog.end())
        *same = std::move(product);
    else if (catalog.size() < Model::kMaxSampleProducts)
        catalog.prepend(std::move(product));
    co_return co_await saveSettings(std::move(next));
}

QCoro::Task<bool> PrinterStudioNotifier::resetCatalogTo39()
{
    Model next = state();
    next.sampleCatalog = Model::buildDefault39Products();
    next.previewProductCount = Model::kBuiltInSampleCount;
    co_return co_await saveSettings(std::move(next));
}

QCoro::Task<bool> PrinterStudioNotifier::generateCatalogUpTo()
{
    Model next = state();
    // The products already in the catalogue are the base to grow from; the built-in ones serve
    // only when it is empty.
    const auto base = next.sampleCatalog.isEmpty() ? Model::buildDefault39Products() : next.sampleCatalog;
    next.sampleCatalog = Model::expandCatalogToCount(base, Model::kMaxSampleProducts);
    next.previewProductCount = Model::kMaxSampleProducts;
    co_return co_await saveSettings(std::move(next));
}

QCoro::Task<bool> PrinterStudioNotifier::setPreviewProductCount(int count)
{
    co_return co_await saveSettings(state().withPreviewProductCount(count));
}

// Keeps the chosen printer, the sample catalogue and the preview count; the rest returns to
// defaults. They are copied before saveSettings runs, because current refers to the state that the
// save replaces.
QCoro::Task<bool> PrinterStudioNotifier::resetToSafeDefaults()
{
    const Model& current = state();
    Model next = Model::defaults(current.businessId);
    next.preferredPrinterUrl = current.preferredPrinterUrl;
    next.preferredPrinterName = current.preferredPrinterName;
    next.sampleCatalog = current.sampleCatalog;
    next.previewProductCount = current.previewProductCount;
    co_return co_await saveSettings(std::move(next));
}

PrinterStudioNotifier& printerStudioProvider(ProviderScope& scope)
{
    return scope.get<PrinterStudioNotifier>([] { return new PrinterStudioNotifier; }, KeepAlive::yes);
}

PrinterStudioNotifier& printerStudioProvider()
{
    return printerStudioProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_printer_studio_notifier.cpp"
