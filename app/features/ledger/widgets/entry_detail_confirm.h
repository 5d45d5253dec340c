#pragma once
// The yes/no questions the entry detail page and dialog ask before changing an entry. Dismissing
// a question counts as no.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// "Delete Entry" with the given question, "CANCEL" and "DELETE".
QCoro::Task<bool> confirmEntryDelete(QWidget* host, QString question);
// "Remove Attachment", "CANCEL" and "REMOVE".
QCoro::Task<bool> confirmAttachmentRemoval(QWidget* host);

} // namespace tv
