#pragma once
// The built-in label layouts a shop picks from: common thermal rolls and A4 sticker sheets.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct BarcodeLabelPreset {
    QString id;
    QString displayName;
    QString pageMode;
    double labelWidthMm = 0;
    double labelHeightMm = 0;
    int columns = 1;
    double horizontalGapMm = 0;
    double verticalGapMm = 0;
    double pageMarginMm = 0;

    // In the order the studio offers them.
    static const QList<BarcodeLabelPreset>& builtIn();
    static std::optional<BarcodeLabelPreset> find(const QString& id);
};

} // namespace tv
