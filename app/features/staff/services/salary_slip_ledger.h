#pragma once
// The ledger's expense entries of a month, for a slip whose member has no staff payments: the
// entries that may name the member, read by their dates, never the whole book.
#include "features/staff/services/salary_slip_figures.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;

// Expense entries of the business dated in the month (local dates); empty when the book cannot
// be read.
QCoro::Task<QList<SlipLedgerEntry>> readSlipLedgerExpenses(AppContext& context, QString businessId, int year, int month);

} // namespace tv
