#pragma once
// A fixed set of paper, margin, column and font values that fits one kind of receipt printer.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct PrinterHardwarePreset {
    QString id;
    QString name;
    QString description;
    QString paperSizeKey;
    bool isContinuousRoll;
    double paperWidthMm;
    double paperHeightMm;
    double printableWidthMm;
    double leftMarginMm;
    double rightMarginMm;
    double topMarginMm;
    double bottomMarginMm;
    double bottomFeedMm;
    double columnGapPt;
    int itemColFlex;
    int qtyColFlex;
    int rateColFlex;
    int amountColFlex;
    double headerFontSizePt;
    double bodyFontSizePt;
    double footerFontSizePt;
    bool showOuterBorder;

    // Exact, case-sensitive; an unknown id gives the first preset.
    static const PrinterHardwarePreset& byId(const QString& id);
};

// The presets in the order the studio lists them.
const QList<PrinterHardwarePreset>& printerHardwarePresets();

} // namespace tv
