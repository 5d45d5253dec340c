#pragma once
// The one way a finished document reaches the printer from a screen: the in-app preview, or the
// system's print dialog when the screen that asked has gone meanwhile.
#include "core/documents/pdf_page_format.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// name: the document's base name ("Bill_" and the number); title: the preview's header.
QCoro::Task<> printOrPreviewDoc(QWidget* context, QByteArray pdf, QString name, std::optional<PdfPageFormat> pageFormat,
                                QString title, bool sharePdfDirectly = false);

// The print job's name: the trimmed name, with ".pdf" unless it ends so already.
QString printJobName(const QString& name);
// The height of the document's first page in points, when it has one that can be read.
std::optional<double> firstPageHeightPt(const QByteArray& pdf);

} // namespace tv
