#pragma once
// One product of the printer studio's sample catalogue, the lines of its preview and test print.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PrinterSampleProduct {
    QString id{};
    QString name = QStringLiteral("Item");
    QString brand = QStringLiteral("Generic");
    QString category = QStringLiteral("General");
    QString rack = QStringLiteral("A1");
    QString unit = QStringLiteral("Pcs");
    double qty = 1;
    Money rate{};

    // Rounded to the paisa.
    Money amount() const { return rate.times(qty); }

    // Texts may be any plain value; a "qty" or "rate" that is not a number, a rate beyond Money's
    // range, or a list or map anywhere makes the row unreadable (*error names the key).
    static std::optional<PrinterSampleProduct> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const PrinterSampleProduct&) const = default;
};

} // namespace tv
