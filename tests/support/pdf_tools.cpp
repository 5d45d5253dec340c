/*
 * Hands PDF bytes to an outside program through a temporary file and turns what it prints into
 * something a test can compare. The text and font checks both go through runPdfTool() and pass on
 * its empty answer, so a test can tell a tool that could not run from an empty result.
 */
#include "pdf_tools.h"

#include <QtCore/QDir>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

namespace tv::test {

std::optional<QString> runPdfTool(const QString& tool, const QByteArray& pdf, const QStringList& moreArgs)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    // The folder and the document in it are removed when this function returns, after the tool has
    // ended.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("document.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return std::nullopt;
    // Closing flushes the buffered bytes, so the tool reads the whole document.
    file.close();
    QProcess proc;
    proc.start(program, QStringList{file.fileName()} + moreArgs);
    proc.waitForFinished();
    return QString::fromUtf8(proc.readAllStandardOutput());
}

void keepPdfForLooking(const QByteArray& pdf, const QString& name)
{
    const QString dir = qEnvironmentVariable("TALVORO_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

std::optional<QString> foldedPdfText(const QByteArray& pdf)
{
    // The "-" makes pdftotext print to standard output, the only place runPdfTool() reads.
    const auto text = runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-")});
    if (!text)
        return std::nullopt;
    QString folded = text->normalized(QString::NormalizationForm_KC);
    // Compatibility normalisation leaves these invisible direction marks in, and they would break
    // a plain text comparison.
    for (const QChar mark : {QChar(0x202A), QChar(0x202B), QChar(0x202C), QChar(0x200E), QChar(0x200F)})
        folded.remove(mark);
    return folded;
}

std::optional<QStringList> unembeddedFonts(const QByteArray& pdf)
{
    const auto table = runPdfTool(QStringLiteral("pdffonts"), pdf);
    if (!table)
        return std::nullopt;
    QStringList missing;
    // Two heading lines, then one font a row with its "emb" column.
    for (const QString& row : table->split(u'\n').mid(2))
        if (!row.trimmed().isEmpty() && !row.contains(QStringLiteral(" yes ")))
            missing.append(row);
    return missing;
}

} // namespace tv::test
