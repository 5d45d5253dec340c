/*
 * Reads a salary slip from its stored JSON and writes it back under the same snake_case keys.
 * fromJson passes the fields through one JsonRowReader and asks finish once at the end, so a slip
 * is returned whole or not at all. The totals are taken as stored; nothing is worked out again
 * here.
 */
#include "salary_slip_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<SalarySlipModel> SalarySlipModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    SalarySlipModel s;
    // Not used after the read; the moment itself comes from dateTime once finish has agreed.
    std::optional<QString> createdAt;
    r.text("id", s.id);
    r.text("business_id", s.businessId);
    r.text("staff_id", s.staffId);
    r.text("staff_name", s.staffName);
    r.text("month", s.month);
    r.money("current_salary", s.currentSalary);
    r.integer("present", s.present);
    r.integer("absent", s.absent);
    r.integer("paid", s.paid);
    r.integer("unmarked", s.unmarked);
    r.money("bonus", s.bonus);
    r.money("deductions", s.deductions);
    r.money("payment_made", s.paymentMade);
    r.money("previous_balance", s.previousBalance);
    r.money("total_balance", s.totalBalance);
    r.text("status", s.status);
    r.text("created_at", createdAt);
    if (!r.finish(error))
        return std::nullopt;
    // A slip without a usable created_at gets the clock's present time, so it may show a different
    // time on each load.
    s.createdAt = r.dateTime("created_at").value_or(Clock::instance().now());
    return s;
}

QJsonObject SalarySlipModel::toJson() const
{
    // Money goes out as a JSON number, and created_at keeps its milliseconds.
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"staff_id", staffId},
                       {"staff_name", staffName},
                       {"month", month},
                       {"current_salary", currentSalary.toDouble()},
                       {"present", present},
                       {"absent", absent},
                       {"paid", paid},
                       {"unmarked", unmarked},
                       {"bonus", bonus.toDouble()},
                       {"deductions", deductions.toDouble()},
                       {"payment_made", paymentMade.toDouble()},
                       {"previous_balance", previousBalance.toDouble()},
                       {"total_balance", totalBalance.toDouble()},
                       {"status", status},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

} // namespace tv
