#pragma once
// The tax authority's invoice-posting service (PostData) over HTTPS: one bill posted under its
// own reference, so a retry never makes a second invoice; the connection test of the wizard.
// Only the authority's answer makes a bill "accepted"; nothing here makes up a number.
#include "features/tax_authority/models/fbr_settings_model.h"
#include "features/ledger/models/transaction_item.h"
#include "core/utils/money.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace tv {

// The sandbox and live PostData addresses and the verification portal: settings of the build.
struct FbrEndpoints {
    QUrl sandboxPostData, livePostData, portal;
    static FbrEndpoints configured();
};

// One bill as the authority is told of it.
struct FbrInvoiceRequest {
    QString invoiceId{};     // the bill's own id: its reference with the authority
    QString invoiceNumber{};
    QString customerId{};
    Money totalAmount{}, discount{}, taxAmount{};
    QDateTime createdAt{};
    QList<TransactionItem> items{};
    QString paymentMethod{};
};

struct FbrSubmissionResult {
    // "accepted", "rejected" or "pending_upload" (not answered: offline, timed out, dropped).
    QString status{};
    std::optional<QString> irn{};    // the authority's invoice number; only when accepted
    std::optional<QString> qrCode{}; // the verification link; only when accepted
    QString message{};
    bool accepted() const { return status == QLatin1String("accepted"); }
};

class FbrApiService {
public:
    static FbrApiService& instance();
    void setEndpoints(FbrEndpoints endpoints);
    // Posts the bill (waits at most 10 s); writes one audit row.
    QCoro::Task<FbrSubmissionResult> submitInvoice(FbrInvoiceRequest invoice, FbrSettingsModel settings);
    QCoro::Task<FbrTestResult> testConnection(FbrSettingsModel settings);
};

} // namespace tv
