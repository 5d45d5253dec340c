#pragma once
// A finished PDF handed out of the app as a file: saved where the user picks in the save dialog,
// or written to the app's outbox folder and passed to the share sheet. The file name is made safe
// by the one file-name rule; a write that did not complete leaves no file behind.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

struct PdfHandoff {
    enum class Kind { written, cancelled, failed };
    Kind kind = Kind::failed;
    QString path{};  // the file written
    QString error{}; // what failed, for the message

    bool written() const { return kind == Kind::written; }
};

// The folder files handed out of the app (shared PDFs and pictures) are written to, made when
// missing; empty when it cannot be made.
QString outboxFolder();

// The save dialog offers the name; written only when the user picked a place and every byte is there.
QCoro::Task<PdfHandoff> savePdfAs(QByteArray pdf, QString fileName, QString caption);
// The file under the outbox folder, then the share sheet; written once the sheet took it.
QCoro::Task<PdfHandoff> sharePdfFile(QByteArray pdf, QString fileName, QString subject);
// Where the PC has a save dialog the user picks the place; elsewhere the share sheet takes the file.
QCoro::Task<PdfHandoff> saveOrSharePdf(QByteArray pdf, QString fileName, QString caption);

} // namespace tv
