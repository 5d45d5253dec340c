#pragma once
// One product of the printer studio's sample catalogue, the lines of its preview and test print.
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
    double rate = 0;

    double amount() const { return qty * rate; }

    // A "qty" or "rate" that is not a number makes the row unreadable (*error names the key).
    static std::optional<PrinterSampleProduct> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const PrinterSampleProduct&) const = default;
};

} // namespace tv
