#include "barcode_label_builder.h"
namespace tv {
QCoro::Task<LabelPrintOutcome> BarcodeLabelBuilder::printOrShareLabels(QString, QString, QList<BarcodePrintQueueItem>, BarcodeSettingsModel, bool)
{
    co_return LabelPrintOutcome{LabelPrintOutcome::Kind::failed, QStringLiteral("not built yet")};
}
}
