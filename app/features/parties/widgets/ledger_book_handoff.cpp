#include "ledger_book_handoff.h"

#include "core/services/entity_media_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

LedgerBookRenderer& ledgerBookRenderer()
{
    static LedgerBookRenderer renderer;
    return renderer;
}

} // namespace

void setLedgerBookRenderer(LedgerBookRenderer renderer)
{
    ledgerBookRenderer() = std::move(renderer);
}

QCoro::Task<> handOverLedgerBook(QWidget* context, LedgerReportRequest request, std::optional<QString> photoUrl, QString mediaKey)
{
    QPointer<QWidget> alive(context);
    QByteArray photo;
    try {
        const std::optional<QByteArray> bytes = co_await EntityMediaService::instance().resolveBytes(photoUrl.value_or(QString()), mediaKey);
        photo = bytes.value_or(QByteArray());
    } catch (...) {
        notice(QStringLiteral("Ledger report photo error: "), error_hooks::currentExceptionText());
    }
    if (!alive || !ledgerBookRenderer())
        co_return;
    co_await ledgerBookRenderer()(alive, std::move(request), photo);
}

} // namespace tv
