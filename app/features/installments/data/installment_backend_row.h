#pragma once
// The backend's `installments` row of a plan. The backend table holds only part of a plan
// (id, business, customer, total, count, per-installment amount, dates, reminder flag, notes,
// status, creation time); the rest (names, item, guarantor, rhythm, advance, payment progress and
// the paid slots) travels in the notes' data block, so a counter that pulls the row rebuilds the
// whole plan.
//
// How to call it:
//  - installmentBackendRow(plan): the row as the backend takes it. The queue's payload cleaning
//    of the `installments` table (data/installment_tables.cpp) sends every insert and update in
//    this shape, so the store never writes the backend itself: it queues the local row
//    (RecordTable installmentsTable() stores an edit whole, so an update carries every column).
//  - installmentLocalRow(backendRow, customerNames): the local row form (InstallmentModel::toJson)
//    of a pulled backend row, its customer name taken from the current customer list when the row
//    has none; none when the row cannot be read (*error says why).
#include "features/installments/models/installment_model.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

// "customer_id" only when it is a UUID (else null), "next_due_date" left out when the plan has
// none, dates as "yyyy-MM-dd" (created_at as ISO-8601), notes with the data block.
QJsonObject installmentBackendRow(const InstallmentModel& plan);

// Customer id → name, as the customers' list holds it when the pull starts.
using CustomerNames = QHash<QString, QString>;
std::optional<QJsonObject> installmentLocalRow(QJsonObject backendRow, const CustomerNames& customerNames, QString* error = nullptr);

} // namespace tv
