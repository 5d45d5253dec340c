#pragma once
// The small pickers the entry form opens over itself: the date and the time of the entry and the
// party (a customer, a supplier or a bank account). Each answers nothing when it is closed
// without a choice.
#include "core/ledger/linked_party_info.h"
#include "features/entry_form/models/entry_party_lists.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtGui/QColor>

#include <optional>

class QWidget;

namespace tv {

// Any day from 1 January 2020 to `last`.
QCoro::Task<std::optional<QDate>> pickEntryDate(QWidget* host, QDate initial, QDate last, QColor theme);
QCoro::Task<std::optional<QTime>> pickEntryTime(QWidget* host, QTime initial, QColor theme);
QCoro::Task<std::optional<LinkedPartyInfo>> pickEntryParty(QWidget* host, EntryPartyLists lists, QColor theme);

} // namespace tv
