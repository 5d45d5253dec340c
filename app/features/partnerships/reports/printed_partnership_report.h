#pragma once
// The two printed statements of a partnership, A4 PDF: the profit and loss distribution
// statement of one calculation and the partnership's capital and financial statement. Rows that
// do not fit flow onto further pages. Texts go through translate() in the user's language;
// amounts carry the partnership's currency code (never converted).
#include "core/documents/report_document.h"
#include "core/utils/money.h"
#include "features/partnerships/models/capital_transaction_model.h"
#include "features/partnerships/models/partner_model.h"
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/models/profit_calculation_model.h"
#include "features/partnerships/models/profit_distribution_model.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {
class ReportKit;
}

namespace tv::printed_partnership_report {

// The PDF's bytes; empty with the reason in error when it could not be laid out.
// currency: the calculation's partnership's setting ("USD"; PKR when blank or unknown).
QCoro::Task<QByteArray> generateProfitDistributionPdf(QString businessName, ProfitCalculationModel calculation,
                                                      QList<ProfitDistributionModel> rows, QString currency, QString* error = nullptr);
// Movements newest first; the latest 10 are listed.
QCoro::Task<QByteArray> generatePartnershipSummaryPdf(QString businessName, QList<PartnerModel> partners, PartnershipModel partnership,
                                                      QList<PayoutModel> payouts, QList<CapitalTransactionModel> movements,
                                                      QString* error = nullptr);

// Pure layout on the kit's faces; runs on any thread. today is the date the head names.
ReportDocument layOutProfitDistribution(const ReportKit& kit, const QString& businessName, const ProfitCalculationModel& calculation,
                                        const QList<ProfitDistributionModel>& rows, const QString& currency, const AppLocale& locale,
                                        const QDate& today);
ReportDocument layOutPartnershipSummary(const ReportKit& kit, const QString& businessName, const QList<PartnerModel>& partners,
                                        const PartnershipModel& partnership, const QList<PayoutModel>& payouts,
                                        const QList<CapitalTransactionModel>& movements, const AppLocale& locale, const QDate& today);

// How the statements write their figures: "45000.00" (two decimals, no grouping, "-" when
// negative), "USD 45000.00" (the currency as a partnership stores it, shown by its code),
// "33.3%" and "5/1/2026".
QString plainAmount(Money amount);
QString currencyCode(const QString& partnershipCurrency);
QString currencyAmount(const QString& currencyCode, Money amount);
QString percentText(double percent);
QString dateText(const QDate& date);

// The movements the capital statement lists: the first ten given.
inline constexpr int kListedMovements = 10;

} // namespace tv::printed_partnership_report
