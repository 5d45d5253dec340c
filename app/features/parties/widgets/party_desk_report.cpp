/*
 * Turns a party's ledger rows into a report request and hands it to the ledger book as a PDF, for
 * viewing or for print. The shop and currency are read before the first wait, then the logo and
 * the photo are fetched one after the other, and the entries are built last. A picture that fails
 * to load arrives as empty bytes, so it cannot stop the delivery.
 */
#include "party_desk_report.h"

#include "core/app_context.h"
#include "features/business/services/business_logo_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/business/state/business_notifier.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/widgets/ledger_book_handoff.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/reports/widgets/ledger_book_delivery.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

namespace {
// Both strings are taken by value, so the coroutine owns them while it waits. A missing picture
// and a thrown error both end as an empty array; the error is also written to the notice log.
QCoro::Task<QByteArray> resolvedBytes(QString source, QString key)
{
    try {
        auto task = EntityMediaService::instance().resolveBytes(std::move(source), std::move(key));
        const std::optional<QByteArray> bytes = co_await std::move(task);
        co_return bytes.value_or(QByteArray());
    } catch (...) {
        notice(QStringLiteral("Ledger report picture error: "), error_hooks::currentExceptionText());
    }
    co_return QByteArray();
}
} // namespace

QCoro::Task<> deliverDeskReport(QWidget* context, PartyKind kind, PartyBookRow party, QList<LedgerRow> rows, bool forPrint)
{
    // The widget may be destroyed during the picture fetches; the pointer then reads null instead
    // of dangling.
    QPointer<QWidget> alive(context);
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    const QString symbol = currencyProvider().state().symbol();
    LedgerReportRequest request = party_desk::reportRequest(kind, party, rows, partyNameMapsProvider(AppContext::current().scope()));
    request.businessName = PartyReminder::businessName(business ? std::optional<QString>(business->name) : std::nullopt);
    request.currencySymbol = symbol;

    // The stored logo is tried first because it needs no wait. The media service is asked just
    // when there is an active business without one.
    std::optional<QByteArray> logo = business ? BusinessLogoStorage::instance().getLogoBytesSync(business->id) : std::nullopt;
    if (!logo && business) {
        auto task = resolvedBytes(business->logoUrl.value_or(QString()), EntityMediaService::entityKey(MediaKind::businessLogo, business->id));
        const QByteArray bytes = co_await std::move(task);
        if (!bytes.isEmpty())
            logo = bytes;
    }
    const MediaKind media = kind == PartyKind::customer ? MediaKind::customer : MediaKind::supplier;
    // A party without an id gets an empty key, since an entity key could not tell it from another
    // such party.
    auto photoTask = resolvedBytes(party.photoUrl.value_or(QString()), party.id.isEmpty() ? QString() : EntityMediaService::entityKey(media, party.id));
    const QByteArray photo = co_await std::move(photoTask);

    QList<LedgerBookEntry> entries = ledgerBookEntries(request);
    LedgerBookOptions options;
    options.customTitle = request.title;
    options.position = ledgerBookPosition(request);
    options.businessLogoBytes = logo;
    if (!photo.isEmpty())
        options.partyPhotoBytes = photo;
    const ReportDateRange range{request.periodStart, request.periodEnd};
    // The entries and options are moved in and must not be used after this call.
    auto delivery = generateLedgerBookPdf(request.businessName, symbol, range, std::move(entries), std::move(options), forPrint,
                                          alive.data());
    co_await std::move(delivery);
}

} // namespace tv
