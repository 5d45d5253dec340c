#include "bill_preview_input.h"

namespace tv {

BillPreviewInput BillPreviewInput::fromRoute(const QVariantMap& args)
{
    BillPreviewInput in;
    in.billNo = args.value(QStringLiteral("billNo"), in.billNo).toString();
    return in;
}

BillPreviewState BillPreviewState::opening(const BillPreviewInput&)
{
    return {};
}

BillPreviewFigures BillPreviewFigures::of(const BillPreviewInput&, const BillPreviewState&)
{
    return {};
}

QString billDiscountLabel(const BillPreviewInput&) { return QStringLiteral("Discount:"); }
QString billShortNumber(double value) { return QString::number(value); }
QString billShortNumber(Money value) { return QString::number(value.toDouble()); }
QString billTitleText(const QString& billNo) { return billNo; }
QString billRowText(const QString& billNo) { return billNo; }

} // namespace tv
