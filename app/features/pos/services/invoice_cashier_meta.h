#pragma once
// The cashier and payment details each bill keeps in the cloud mirror ("invoice_cashier_meta",
// by bill id), laid over the loaded bills: a backend row that lacks those columns still shows who
// sold it and how it was paid. A bill's own value always wins.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>

#include <optional>

namespace tv::invoice_cashier_meta {

// The bill with the gaps its entry fills; the bill unchanged when meta has no map for it; none
// (the key in *error) when a number key of the entry holds something other than a number.
std::optional<InvoiceModel> applied(const InvoiceModel& bill, const QJsonObject& meta, QString* error = nullptr);
// Each bill in turn when meta is a map. An entry that cannot be read stops the overlay there: the
// bills before it keep theirs, that bill and the rest stay as they were (logged).
QList<InvoiceModel> overlay(QList<InvoiceModel> bills, const QJsonValue& meta);

} // namespace tv::invoice_cashier_meta
