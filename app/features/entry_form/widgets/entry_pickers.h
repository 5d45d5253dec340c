#pragma once
// The small pickers the entry form opens over itself: the date and the time of the entry and one
// item line (the party picker is the party hub's). Each answers nothing when it is closed
// without a choice.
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
// A product of the catalogue at its selling price, or a line typed by hand; a quantity above zero.
QCoro::Task<std::optional<TransactionItem>> pickItemLine(QWidget* host, QList<ProductModel> products, QColor theme);

} // namespace tv
