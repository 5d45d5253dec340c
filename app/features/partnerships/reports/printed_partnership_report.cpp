#include "printed_partnership_report.h"

namespace tv::printed_partnership_report {

QCoro::Task<QByteArray> generateProfitDistributionPdf(QString, ProfitCalculationModel, QList<ProfitDistributionModel>, QString* error)
{
    if (error)
        *error = QStringLiteral("Not built yet");
    co_return QByteArray();
}

QCoro::Task<QByteArray> generatePartnershipSummaryPdf(QString, QList<PartnerModel>, PartnershipModel, QList<PayoutModel>,
                                                      QList<CapitalTransactionModel>, QString* error)
{
    if (error)
        *error = QStringLiteral("Not built yet");
    co_return QByteArray();
}

} // namespace tv::printed_partnership_report
