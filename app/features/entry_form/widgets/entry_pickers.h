#pragma once
// The small pickers the entry form opens over itself: the date and the time of the entry (the
// party picker is the party hub's, the item picker a page of its own). Each answers nothing
// when it is closed without a choice.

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

} // namespace tv
