#pragma once
// The synced tables of the customers' installment plans: the plans, and the payments made on them.
//
// How they travel (for the store's writes and loads):
//  - Every queued insert and update of `installments` is sent as the backend row of
//    data/installment_backend_row.h, built from the queued local row, so the store queues the
//    whole plan (toJson's columns; an edit through installmentsTable() is stored whole) and never
//    writes the backend itself. An update of a few columns only sends the backend's own columns
//    of it and never its notes, whose data block only a whole row can rebuild.
//  - A pulled plan is stored in the local row form (the data block read out, the customer's name
//    taken from the loaded customer list when the row has none). A pulled copy with less payment
//    progress than the one stored here never takes it away: the stored copy is kept (with names
//    and schedule the pulled one adds) and queued again as an update, so the backend and the other
//    counters get it. A pulled plan this PC keeps as deleted (services/installment_deleted_ids.h)
//    is not stored.
//  - `installment_payments` rows go as they are: the local columns are the backend's.
#include "core/providers/record_table.h"

namespace tv {

void registerInstallmentTables();

// The plans' table as the installment store writes it.
RecordTable installmentsTable();
// The payments' table: written only alongside a plan's own write.
RecordTable installmentPaymentsTable();

} // namespace tv
