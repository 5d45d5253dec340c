#pragma once
// How the hub writes a figure of the books: "…" while it is first read (never a zero standing
// in for it), "—" when its read failed, else the symbol and the amount grouped ("-Rs. 2,250").
// A figure read again shows its last answer meanwhile.
#include "core/providers/query_state.h"
#include "core/utils/amount_text.h"

#include <QtCore/QString>

namespace tv {

inline const QString kReportHubFigureComing = QStringLiteral("\u2026");
inline const QString kReportHubNoFigure = QStringLiteral("\u2014");

template <typename T, typename Pick>
QString reportHubFigureText(const QueryState<T>& state, const QString& symbol, Pick pick)
{
    if (state.status == QueryState<T>::Status::error)
        return kReportHubNoFigure;
    if (!state.value)
        return kReportHubFigureComing;
    return amountGroupedText(symbol, pick(*state.value));
}

} // namespace tv
