#pragma once
// The studio's print queue: its heading, "+ Queue All (Match Stock)" and "Clear", and one row per
// entry with its code, price, copies and, for a product without a barcode, "Save Barcode". An
// entry whose code its symbology cannot hold says so in its row.
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"

#include <QtWidgets/QFrame>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

class LabelQueueCard : public QFrame {
    Q_OBJECT
public:
    // Rows built at most; a longer queue still prints whole and says how many more it holds.
    static constexpr int kShownRows = 200;

    explicit LabelQueueCard(QWidget* parent = nullptr);

    void setQueue(const QList<BarcodePrintQueueItem>& items, const QString& currencySymbol, const BarcodeSettingsModel& settings);

signals:
    void queueAllRequested();
    void clearRequested();
    void plusRequested(int index);
    void minusRequested(int index);
    void saveBarcodeRequested(int index);

private:
    QWidget* buildRow(int index, const BarcodePrintQueueItem& item, const QString& currencySymbol, const BarcodeSettingsModel& settings);

    QLabel* m_heading;
    KitButton* m_queueAll;
    KitButton* m_clear;
    QLabel* m_empty;
    QLabel* m_more;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rows;
};

} // namespace tv
