#pragma once
// Every text of the printer guide, one table per language, so the sheet itself holds no prose.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

enum class GuideLanguage { english, romanUrdu, urdu };
inline constexpr GuideLanguage kGuideLanguages[] = {GuideLanguage::english, GuideLanguage::romanUrdu, GuideLanguage::urdu};

struct GuideSection {
    QString heading;
    QStringList steps;
};

// One page of the guide: its short tab label, the line that opens the page, and its sections.
struct GuideTab {
    QString label;
    QString title;
    QList<GuideSection> sections;
};

struct PrinterGuideTexts {
    QString title;
    QString subtitle;
    // In this order: desktop printers, phone printing, browser printing, troubleshooting.
    QList<GuideTab> tabs;
    QString printersHeading;
    QString noPrinters;
    QString thermalMark;
    QString scanAgain;
    QString recommendationHeading;
    // Followed by the printer's name on a line of its own.
    QString recommendedFor;
    QString noRecommendation;
    QString applyPreset;
    QString presetApplied;
    QString calibrationTest;
    QString close;
};

const PrinterGuideTexts& printerGuideTexts(GuideLanguage language);
// Each language named in its own script, as the choice at the top of the guide shows it.
QString guideLanguageName(GuideLanguage language);

} // namespace tv
