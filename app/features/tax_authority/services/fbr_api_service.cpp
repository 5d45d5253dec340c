#include "fbr_api_service.h"

namespace tv {

FbrEndpoints FbrEndpoints::configured() { return {}; }

FbrApiService& FbrApiService::instance()
{
    static FbrApiService service;
    return service;
}

void FbrApiService::setEndpoints(FbrEndpoints) {}

QCoro::Task<FbrSubmissionResult> FbrApiService::submitInvoice(FbrInvoiceRequest, FbrSettingsModel)
{
    co_return FbrSubmissionResult{QStringLiteral("pending_upload"), std::nullopt, std::nullopt, {}};
}

QCoro::Task<FbrTestResult> FbrApiService::testConnection(FbrSettingsModel) { co_return FbrTestResult{}; }

} // namespace tv
