#pragma once
// The poppler tools run over a document, for checks of what a PDF really holds.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv::test {

// The tool's standard output for the document (written to a temporary file, passed as the
// first argument); none when the tool is not installed.
std::optional<QString> runPdfTool(const QString& tool, const QByteArray& pdf, const QStringList& moreArgs = {});

// pdftotext's text with shaped Arabic folded back to the typed letters (presentation forms
// normalised, embedding marks dropped); none without pdftotext.
std::optional<QString> foldedPdfText(const QByteArray& pdf);
// With TALVORO_SHOTS set, keeps the document there under the name, for pdftoppm.
void keepPdfForLooking(const QByteArray& pdf, const QString& name);
// pdffonts' rows of fonts the document uses without embedding them; none without pdffonts.
std::optional<QStringList> unembeddedFonts(const QByteArray& pdf);

} // namespace tv::test
