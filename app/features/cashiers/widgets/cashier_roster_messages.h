#pragma once
// What the owner is told after a roster change, wherever it was asked for: the store's reason
// for a refusal, and what a stored change still lacks (not shared yet, no PIN issued).
#include <QtCore/QString>

class QWidget;

namespace tv {

// The roster store's reason for the last refusal, translated; the fallback when it gave none.
void sayCashierRosterFailure(QWidget* over, const QString& fallback);
// The roster store's notice of the last stored change, translated; nothing when it left none.
void sayCashierRosterNotice(QWidget* over);

} // namespace tv
