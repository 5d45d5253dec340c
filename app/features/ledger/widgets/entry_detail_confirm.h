#pragma once
// The yes/no questions the entry detail page and dialog ask before changing an entry. Dismissing
// a question counts as no.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// A deleted entry goes to the recycle bin, and the question says so.
inline const QString kEntryDeleteQuestion = QStringLiteral("Move this entry to the recycle bin? You can restore it for 30 days.");

// "Delete Entry" with kEntryDeleteQuestion, "CANCEL" and "DELETE".
QCoro::Task<bool> confirmEntryDelete(QWidget* host);
// The same question in a book's own words: the title and question as given, "CANCEL" and "DELETE".
QCoro::Task<bool> confirmEntryDelete(QWidget* host, QString title, QString question);
// "Remove Attachment", "CANCEL" and "REMOVE".
QCoro::Task<bool> confirmAttachmentRemoval(QWidget* host);

} // namespace tv
