#pragma once
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"
#include <QCoro/QCoroTask>
#include <QtCore/QList>
namespace tv {
struct LabelPrintOutcome {
    enum class Kind { done, cancelled, failed };
    Kind kind = Kind::failed;
    QString error{};
};
class BarcodeLabelBuilder {
public:
    static QCoro::Task<LabelPrintOutcome> printOrShareLabels(QString businessName, QString currencyPrefix, QList<BarcodePrintQueueItem> queue,
                                                            BarcodeSettingsModel settings, bool share);
};
}
