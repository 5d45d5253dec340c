/*
 * Turns register shifts and their cash movements into JSON rows and back, and works out how much
 * cash the drawer should hold. The movements travel inside the shift row as one JSON text:
 * setDrops writes that text together with both totals, and drops parses it again on each call.
 * Reading takes the texts and amounts first and gives up when the reader's finish reports a
 * failure; times are read after that point.
 */
#include "pos_shift_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

QDateTime nowLocal()
{
    return Clock::instance().now().toLocalTime();
}

QString isoLocal(const QDateTime& t)
{
    return t.toLocalTime().toString(Qt::ISODateWithMs);
}

} // namespace

std::optional<PosShiftDrop> PosShiftDrop::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    PosShiftDrop d;
    r.anyText("id", d.id);
    r.anyText("type", d.type);
    r.money("amount", d.amount);
    r.anyText("reason", d.reason);
    if (!r.finish(error))
        return std::nullopt;
    // Read only after finish has passed, so a bad time cannot reject the movement.
    d.at = r.dateTime("at").value_or(nowLocal());
    return d;
}

QJsonObject PosShiftDrop::toJson() const
{
    return {{"id", id}, {"type", type}, {"amount", amount.toDouble()}, {"reason", reason}, {"at", isoLocal(at)}};
}

Money PosShiftModel::computedExpectedCash() const
{
    // With 1000 at opening, 500 of cash sales, 200 put in, 300 taken out and 100 returned, the
    // result is 1300.
    return openingCash + cashSales + cashInDrops - cashOutDrops - returnsTotal;
}

QList<PosShiftDrop> PosShiftModel::drops() const
{
    // An unset text and a blank one both mean no movements, and neither reaches the parser.
    if (!dropsJson || dropsJson->trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(dropsJson->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QList<PosShiftDrop> out;
    for (const QJsonValue& v : doc.array()) {
        // An entry that is no object is passed over, while an object that fails to read empties
        // the whole result.
        if (!v.isObject())
            continue;
        const auto drop = PosShiftDrop::fromJson(v.toObject());
        if (!drop)
            return {};
        out.append(*drop);
    }
    return out;
}

void PosShiftModel::setDrops(const QList<PosShiftDrop>& list)
{
    QJsonArray array;
    // Both sums start at zero on each call, so the stored totals are replaced, not added to.
    // Movements of 50 and 20 in and 30 out give 70 and 30; a type other than "cash_in" counts as
    // out.
    Money in, out;
    for (const PosShiftDrop& d : list) {
        array.append(d.toJson());
        (d.isCashIn() ? in : out) += d.amount;
    }
    dropsJson = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    cashInDrops = in;
    cashOutDrops = out;
}

std::optional<PosShiftModel> PosShiftModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    PosShiftModel s;
    r.anyText("id", s.id);
    r.anyText("business_id", s.businessId);
    r.anyText("register_name", s.registerName);
    r.text("cashier_id", s.cashierId);
    r.text("cashier_name", s.cashierName);
    r.anyText("status", s.status);
    r.money("opening_cash", s.openingCash);
    r.money("cash_sales", s.cashSales);
    r.money("card_sales", s.cardSales);
    r.money("online_sales", s.onlineSales);
    r.money("credit_sales", s.creditSales);
    r.money("returns_total", s.returnsTotal);
    r.money("cash_in_drops", s.cashInDrops);
    r.money("cash_out_drops", s.cashOutDrops);
    r.money("expected_cash", s.expectedCash);
    r.money("closing_cash", s.closingCash);
    r.money("cash_difference", s.cashDifference);
    r.text("denominations_json", s.denominationsJson);
    r.text("drops_json", s.dropsJson);
    r.text("closing_note", s.closingNote);
    if (!r.finish(error))
        return std::nullopt;
    // The opening time ends up set in every row that is read, while closedAt stays empty when
    // there is no usable closing time.
    s.openedAt = r.dateTime("opened_at").value_or(nowLocal());
    s.closedAt = r.dateTime("closed_at");
    return s;
}

QJsonObject PosShiftModel::toJson() const
{
    // An unset text is written as an explicit null, which keeps it apart from an empty text and
    // keeps the key in the row.
    const auto orNull = [](const std::optional<QString>& t) { return t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null); };
    return {{"id", id},
            {"business_id", businessId},
            {"register_name", registerName},
            {"cashier_id", orNull(cashierId)},
            {"cashier_name", orNull(cashierName)},
            {"status", status},
            {"opening_cash", openingCash.toDouble()},
            {"cash_sales", cashSales.toDouble()},
            {"card_sales", cardSales.toDouble()},
            {"online_sales", onlineSales.toDouble()},
            {"credit_sales", creditSales.toDouble()},
            {"returns_total", returnsTotal.toDouble()},
            {"cash_in_drops", cashInDrops.toDouble()},
            {"cash_out_drops", cashOutDrops.toDouble()},
            {"expected_cash", computedExpectedCash().toDouble()},
            {"closing_cash", closingCash.toDouble()},
            {"cash_difference", cashDifference.toDouble()},
            {"denominations_json", orNull(denominationsJson)},
            {"drops_json", orNull(dropsJson)},
            {"closing_note", orNull(closingNote)},
            {"opened_at", isoLocal(openedAt)},
            {"closed_at", closedAt ? QJsonValue(isoLocal(*closedAt)) : QJsonValue(QJsonValue::Null)}};
}

} // namespace tv
