#pragma once
// Where the tax-authority module reports a bill on its one save: the bill preview stores the bill
// waiting for its answer, then hands it here, so the authority never holds an invoice the books
// lack. What the authority answered goes onto the stored bill; this says what the cashier is told.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

namespace tv {

struct SavedBillReport {
    QString notice{}; // empty when the authority took the bill
    bool isError = false;
};

using SavedBillReporter = std::function<QCoro::Task<SavedBillReport>(QString billId)>;
// Installed once by the module; an empty one takes it out again.
void installSavedBillReporter(SavedBillReporter reporter);
// Reports a stored tax-authority bill; nothing while no module is installed.
QCoro::Task<SavedBillReport> reportSavedBill(QString billId);

} // namespace tv
