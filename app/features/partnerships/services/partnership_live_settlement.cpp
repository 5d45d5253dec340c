/*
 * Turns the live cash figures and the typed reserve into the calculation a settlement records. One
 * reader handles the typed percent for both the split and the record, so the two cannot disagree
 * on it. Nothing is saved here: the moment, the id and the earlier calculations come from the
 * caller, and a plain value goes back.
 */
#include "partnership_live_settlement.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace tv::partnership_live_settlement {

namespace {

// Text such as "10%" or an empty field fails the conversion and gives 0. "inf" and "nan" do
// convert, so the finite check sends them to 0 before the clamp.
double readPercent(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0;
}

} // namespace

Split split(Money netProfit, const QString& reserveText)
{
    ProfitCalculationModel draft;
    draft.revenue = netProfit;
    draft.retainedProfitPercent = readPercent(reserveText);
    return Split{draft.heldRetainedPercent(), draft.retainedProfitAmount(), draft.distributableProfit()};
}

QDateTime periodStart(const QDateTime& now, const QList<ProfitCalculationModel>& calculations)
{
    const QDate first(now.date().year(), now.date().month(), 1);
    QDate start = first;
    for (const ProfitCalculationModel& c : calculations) {
        if (c.status != QLatin1String("distributed") || !c.endDate.isValid())
            continue;
        // Taken in local time, as an end stored in another zone could fall on a different day.
        // With now on 20 March, a distributed period that ended on 12 March moves the start to 13
        // March; one that ended in February changes nothing.
        const QDate end = c.endDate.toLocalTime().date();
        if (end >= first)
            start = std::max(start, end.addDays(1));
    }
    return QDateTime(start, QTime(0, 0));
}

ProfitCalculationModel calculation(const PartnershipModel& partnership, const LiveCashSummary& figures, const QString& reserveText,
                                   const QDateTime& now, const QList<ProfitCalculationModel>& calculations, const QString& id)
{
    ProfitCalculationModel c;
    c.id = id;
    c.partnershipId = partnership.id;
    c.businessId = partnership.businessId;
    // The title is stored with the record and printed on the statements, in English as they are.
    c.periodTitle = QStringLiteral("Live Period Settlement (%1)")
                        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(now, QStringLiteral("dd MMM yyyy")));
    c.startDate = periodStart(now, calculations);
    c.endDate = now;
    c.calculationType = QStringLiteral("automatic");
    c.revenue = figures.periodIn;
    c.operatingExpenses = figures.periodOut;
    c.adjustments = -figures.alreadyDistributed;
    c.retainedProfitPercent = readPercent(reserveText);
    c.status = QStringLiteral("approved");
    c.notes = QStringLiteral("Settled via Live Profit Engine from cash entries.");
    c.createdAt = now;
    return c;
}

} // namespace tv::partnership_live_settlement
