#pragma once
// The two printed statements of a partnership, A4 PDF: the profit and loss distribution
// statement of one calculation and the partnership's capital and financial statement. Rows that
// do not fit flow onto further pages. Texts go through translate() in the user's language;
// amounts carry the fixed "PKR".
#include "features/partnerships/models/capital_transaction_model.h"
#include "features/partnerships/models/partner_model.h"
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/models/profit_calculation_model.h"
#include "features/partnerships/models/profit_distribution_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::printed_partnership_report {

// The PDF's bytes; empty with the reason in error when it could not be laid out.
QCoro::Task<QByteArray> generateProfitDistributionPdf(QString businessName, ProfitCalculationModel calculation,
                                                      QList<ProfitDistributionModel> rows, QString* error = nullptr);
// Movements newest first; the latest 10 are listed.
QCoro::Task<QByteArray> generatePartnershipSummaryPdf(QString businessName, QList<PartnerModel> partners, PartnershipModel partnership,
                                                      QList<PayoutModel> payouts, QList<CapitalTransactionModel> movements,
                                                      QString* error = nullptr);

} // namespace tv::printed_partnership_report
