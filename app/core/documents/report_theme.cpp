/*
 * Builds and caches the report fonts' families, one theme per typeface, and formats report dates.
 * Loading registers font files with Qt's font database and keeps the family names they bring, with
 * a substitute for each file that fails. One mutex guards both the cached themes and the folder
 * override, so changing the folder empties the cache and the next request loads again. A theme
 * then makes a font per text, with the family order chosen by the text's script.
 */
#include "report_theme.h"

#include "core/utils/notice_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtGui/QFontDatabase>

#include <algorithm>
#include <optional>

namespace tv {

namespace {

const QString kFontNotice = QStringLiteral("Report font notice: ");

// Not recursive: a function that holds it must not call another that locks it.
QMutex& themeMutex()
{
    static QMutex m;
    return m;
}
// The reference leads into shared state, so hold themeMutex for as long as it is used.
std::optional<ReportTheme>& cachedTheme(ReportTypeface typeface)
{
    static std::optional<ReportTheme> themes[2];
    return themes[typeface == ReportTypeface::monospace ? 1 : 0];
}
QString& fontDirOverride()
{
    static QString dir;
    return dir;
}

QString generalFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The family the file brings, or nothing when it is missing or unreadable.
std::optional<QString> registerFile(const QString& dir, const QString& file)
{
    const QString path = QDir(dir).filePath(file);
    if (!QFileInfo::exists(path)) {
        notice(kFontNotice, file + QStringLiteral(" missing in ") + dir + QStringLiteral("; a general font stands in"));
        return std::nullopt;
    }
    // Qt returns -1 for a file it cannot load. If a file brings several families, the first one
    // counts.
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        notice(kFontNotice, file + QStringLiteral(" could not be read; a general font stands in"));
        return std::nullopt;
    }
    return families.first();
}

} // namespace

QString formatReportDate(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, kReportDateFormat);
}

QString formatReportDateTime(const QDateTime& moment)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(moment, kReportDateTimeFormat);
}

QString formatReportMoment(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    // Midnight is tested after the conversion to local time: 19:00 UTC on 4 March is 00:00 on 5
    // March at UTC+5 and shows only "05 Mar" with its year. The match is to the millisecond, so
    // one second past midnight still shows a time.
    if (local.time() == QTime(0, 0))
        return formatReportDate(local.date());
    return formatReportDateTime(local);
}

namespace {

bool hasArabicScript(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

} // namespace

QFont ReportTheme::font(ReportFontRole role, qreal points, const QString& text) const
{
    const QString& family = role == ReportFontRole::bold     ? boldFamily
                            : role == ReportFontRole::italic ? italicFamily
                                                             : regularFamily;
    QFont f(family);
    // Qt takes each letter from the first family that has it. A single Arabic-script letter puts
    // the fallback first for the whole text, including its Latin letters and digits where that
    // face has them.
    QStringList families{family};
    if (!fallbackFamily.isEmpty() && hasArabicScript(text))
        families.prepend(fallbackFamily);
    else if (!fallbackFamily.isEmpty())
        families.append(fallbackFamily);
    f.setFamilies(families);
    f.setPointSizeF(points);
    // Where the regular and bold files bring the same family name, only the weight tells them
    // apart.
    f.setWeight(role == ReportFontRole::bold ? QFont::Bold : QFont::Normal);
    f.setItalic(role == ReportFontRole::italic && italicSlanted);
    // Unhinted, so the widths measured while laying out are the widths the PDF gets.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QString reportFontDirectory()
{
    QMutexLocker lock(&themeMutex());
    if (!fontDirOverride().isEmpty())
        return fontDirOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts");
}

void setReportFontDirectory(const QString& dir)
{
    QMutexLocker lock(&themeMutex());
    // Font files registered earlier stay registered, and themes already handed out are copies that
    // keep their old families.
    fontDirOverride() = dir;
    cachedTheme(ReportTypeface::proportional).reset();
    cachedTheme(ReportTypeface::monospace).reset();
}

ReportTheme loadReportTheme(const QString& fontDir, ReportTypeface typeface)
{
    ReportTheme theme;
    const bool mono = typeface == ReportTypeface::monospace;
    const auto regular = registerFile(fontDir, mono ? QStringLiteral("DejaVuSansMono.ttf") : QStringLiteral("Roboto-Regular.ttf"));
    const auto bold = registerFile(fontDir, mono ? QStringLiteral("DejaVuSansMono-Bold.ttf") : QStringLiteral("Roboto-Bold.ttf"));
    const auto arabic = registerFile(fontDir, QStringLiteral("NotoNaskhArabic-Regular.ttf"));
    theme.regularFamily = regular.value_or(generalFamily());
    theme.boldFamily = bold.value_or(generalFamily());
    theme.italicFamily = theme.regularFamily;
    if (mono) {
        const auto oblique = registerFile(fontDir, QStringLiteral("DejaVuSansMono-Oblique.ttf"));
        // Without the oblique file the regular family is used, and the slant is still requested of
        // it.
        theme.italicFamily = oblique.value_or(theme.regularFamily);
        theme.italicSlanted = true;
    }
    theme.fallbackFamily = arabic.value_or(QString());
    return theme;
}

ReportTheme reportTheme(ReportTypeface typeface)
{
    // Read before locking, because reportFontDirectory takes the same mutex and would block
    // forever under it. The lock then covers the whole load, so threads asking at the same time
    // load the theme once.
    const QString dir = reportFontDirectory();
    QMutexLocker lock(&themeMutex());
    auto& cached = cachedTheme(typeface);
    if (!cached)
        cached = loadReportTheme(dir, typeface);
    return *cached;
}

} // namespace tv
