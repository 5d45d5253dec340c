/*
 * Turns a ledger request into the entries, options and date range of the ledger book and starts
 * its rendering. handOverLedgerBook first waits for the party's photo, then passes request and
 * photo to the current renderer, which is renderLedgerBook unless another was set. That default
 * derives entries and summary position from the same request, so both follow the request's ledger
 * kind.
 */
#include "ledger_book_handoff.h"

#include "core/services/entity_media_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/reports/widgets/ledger_book_delivery.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

// The report feature's ledger book, each row on the side the ledger screen lists it.
QCoro::Task<> renderLedgerBook(QWidget* context, LedgerReportRequest request, QByteArray photo)
{
    QList<LedgerBookEntry> entries = ledgerBookEntries(request);
    LedgerBookOptions options;
    options.customTitle = request.title;
    options.position = ledgerBookPosition(request);
    // Without photo bytes the option stays unset instead of holding an empty image.
    if (!photo.isEmpty())
        options.partyPhotoBytes = photo;
    const ReportDateRange range{request.periodStart, request.periodEnd};
    co_await generateLedgerBookPdf(request.businessName, request.currencySymbol, range, std::move(entries), std::move(options), false,
                                   context);
}

LedgerBookRenderer& ledgerBookRenderer()
{
    // Created on first use and returned by reference, so the setter's assignment changes what
    // later hand-overs run.
    static LedgerBookRenderer renderer = renderLedgerBook;
    return renderer;
}

} // namespace

QList<LedgerBookEntry> ledgerBookEntries(const LedgerReportRequest& request)
{
    QList<LedgerBookEntry> entries;
    entries.reserve(request.rows.size());
    for (const LedgerReportRow& r : request.rows)
        entries.append({r.row.transaction, r.partyName, columnOf(request.kind, r.row) == LedgerColumn::got,
                        owedToBusiness(request.kind, r.row.runningBalance)});
    return entries;
}

LedgerBookPosition ledgerBookPosition(const LedgerReportRequest& request)
{
    // The sign picks the side and the amount is stored without it: 500 owed gives receivable 500,
    // -500 gives payable 500, and zero lands in payable as 0.
    const Money owed = owedToBusiness(request.kind, request.balance);
    LedgerBookPosition position;
    (owed.isPositive() ? position.receivable : position.payable) = owed.abs();
    position.oneParty = true;
    return position;
}

void setLedgerBookRenderer(LedgerBookRenderer renderer)
{
    ledgerBookRenderer() = renderer ? std::move(renderer) : LedgerBookRenderer(renderLedgerBook);
}

QCoro::Task<> handOverLedgerBook(QWidget* context, LedgerReportRequest request, std::optional<QString> photoUrl, QString mediaKey)
{
    // The widget may be destroyed while the photo loads, so it is tracked and tested again after
    // the wait.
    QPointer<QWidget> alive(context);
    QByteArray photo;
    try {
        const QString source = photoUrl.value_or(QString());
        const std::optional<QByteArray> bytes = co_await EntityMediaService::instance().resolveBytes(source, mediaKey);
        photo = bytes.value_or(QByteArray());
    } catch (...) {
        notice(QStringLiteral("Ledger report photo error: "), error_hooks::currentExceptionText());
    }
    if (!alive || !ledgerBookRenderer())
        co_return;
    QWidget* host = alive.data();
    // Run from a copy, so setting another renderer during the wait below leaves this one intact.
    const LedgerBookRenderer render = ledgerBookRenderer();
    co_await render(host, std::move(request), photo);
}

} // namespace tv
