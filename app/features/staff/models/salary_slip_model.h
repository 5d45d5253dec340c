#pragma once
// The saved salary slip of one member of staff for one month; a slip is found by staff id and
// month, its id is carried only.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct SalarySlipModel {
    QString id{};
    QString businessId{};
    QString staffId{};
    QString staffName{};
    // "yyyy-MM".
    QString month{};
    // The month's pay before cuts.
    Money currentSalary{};
    int present = 0;
    int absent = 0;
    // The month's half days; the stored key is "paid".
    int paid = 0;
    int unmarked = 0;
    Money bonus{};
    Money deductions{};
    Money paymentMade{};
    Money previousBalance{};
    Money totalBalance{};
    // "Pending" while something is owed, else "Paid"; "Generated" when a stored slip has none.
    QString status = QStringLiteral("Generated");
    QDateTime createdAt = QDateTime::currentDateTime();

    static std::optional<SalarySlipModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
};

} // namespace tv
