#pragma once
// The question before an item goes to the recycle bin: Cancel or Delete. A delete that happened
// says where the item went.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

QCoro::Task<bool> confirmProductDelete(QWidget* host, QString name);
// "✓ Moved <name> to Recycle Bin".
QString productMovedToBinText(const QString& name);

} // namespace tv
