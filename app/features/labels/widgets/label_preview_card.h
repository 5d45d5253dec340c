#pragma once
// The studio's preview card: the heading with the size of the strip or sheet, one label as it will
// print, what its symbology could not hold, and the strip that tells how the last test scan went.
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {

class BarcodePreviewLabel;

class LabelPreviewCard : public QFrame {
    Q_OBJECT
public:
    // How the last test scan went: none yet, found a product, or found nothing.
    struct TestScan {
        std::optional<QString> message{};
        bool verified = false;
    };

    explicit LabelPreviewCard(QWidget* parent = nullptr);

    void setLabel(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                  const BarcodeSettingsModel& settings, const QString& sizeSummary);
    void setTestScan(const TestScan& scan);

    BarcodePreviewLabel* label() const { return m_label; }

private:
    QLabel* m_summary;
    BarcodePreviewLabel* m_label;
    QLabel* m_problem;
    QFrame* m_strip;
    QLabel* m_stripIcon;
    QLabel* m_stripText;
};

} // namespace tv
