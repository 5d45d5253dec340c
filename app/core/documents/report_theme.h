#pragma once
// The look shared by every business report: the fonts (bundled files only), the four colours and
// the two date formats. The theme is loaded once per process and then kept.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

namespace tv {

enum class ReportFontRole { regular, bold, italic };
// Receipts may ask for a fixed-width face so columns line up like an old cash register's.
enum class ReportTypeface { proportional, monospace };

inline const QColor kPdfPrimary{0x5F, 0x5A, 0xF6};
inline const QColor kPdfGrey{0x55, 0x55, 0x55};
inline const QColor kPdfDark{0x1E, 0x29, 0x3B};
inline const QColor kPdfShade{0xF1, 0xF5, 0xF9};

inline const QString kReportDateFormat = QStringLiteral("dd MMM yyyy");
inline const QString kReportDateTimeFormat = QStringLiteral("dd MMM yyyy hh:mm AP");

// English month names and AM/PM whatever the machine's locale.
QString formatReportDate(const QDate& date);
QString formatReportDateTime(const QDateTime& moment);
// A row that keeps only its day is stored at local midnight: its day alone, not an invented
// "12:00 AM"; any other moment with its local time.
QString formatReportMoment(const QDateTime& moment);

struct ReportTheme {
    QString regularFamily;
    QString boldFamily;
    QString italicFamily;
    // Whether the italic role slants; the proportional theme draws it upright in the regular face.
    bool italicSlanted = false;
    // Drawn for letters the first two lack (Urdu names); empty when its file is missing.
    QString fallbackFamily;

    // Text holding Arabic-script letters takes the Arabic face first: a face with only some of
    // the Urdu letters would otherwise split a word across two fonts and break its joining.
    QFont font(ReportFontRole role, qreal points, const QString& text = {}) const;
    bool operator==(const ReportTheme&) const = default;
};

// Where the bundled font files are looked for: <program folder>/data/fonts unless set.
QString reportFontDirectory();
// For tests and tools that run outside bin/; also forgets the cached theme.
void setReportFontDirectory(const QString& dir);

// Registers Roboto Regular and Bold (or DejaVu Sans Mono with Bold and Oblique) and Noto Naskh
// Arabic from the folder. A missing file costs one notice line and its place is taken by the
// toolkit's general font (bold weight for the bold face); the theme is always usable.
ReportTheme loadReportTheme(const QString& fontDir, ReportTypeface typeface = ReportTypeface::proportional);

// The process's theme of that typeface, loaded from reportFontDirectory() on first use.
ReportTheme reportTheme(ReportTypeface typeface = ReportTypeface::proportional);

} // namespace tv
