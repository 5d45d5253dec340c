#pragma once
// The counter's forms for a shop's own currency: a new one, with everyday values filled in,
// and an edit of one, whose flag and rare values stay as they were.
#include "features/cash_counter/models/cash_currency.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

#include <optional>

class QWidget;

namespace tv {

// None when the form was left; its id is "custom_" and the given time in milliseconds.
QCoro::Task<std::optional<CashCurrency>> createCustomCurrency(QWidget* parent, QDateTime now);
QCoro::Task<std::optional<CashCurrency>> editCustomCurrency(QWidget* parent, CashCurrency currency);

} // namespace tv
