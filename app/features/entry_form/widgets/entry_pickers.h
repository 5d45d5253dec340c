#pragma once
// The small pickers the entry form opens over itself: the date and the time of the entry, the
// party (a customer, a supplier or a bank account) and one item line. Each answers nothing when
// it is closed without a choice.
#include "core/ledger/linked_party_info.h"
#include "features/entry_form/models/entry_party_lists.h"
#include "features/ledger/models/transaction_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtGui/QColor>

#include <optional>

class QWidget;

namespace tv {

struct ProductModel;

// Any day from 1 January 2020 to `last`.
QCoro::Task<std::optional<QDate>> pickEntryDate(QWidget* host, QDate initial, QDate last, QColor theme);
QCoro::Task<std::optional<QTime>> pickEntryTime(QWidget* host, QTime initial, QColor theme);
QCoro::Task<std::optional<LinkedPartyInfo>> pickEntryParty(QWidget* host, EntryPartyLists lists, QColor theme);
// A product of the catalogue at its selling price, or a line typed by hand; a quantity above zero.
QCoro::Task<std::optional<TransactionItem>> pickItemLine(QWidget* host, QList<ProductModel> products, QColor theme);

} // namespace tv
