#pragma once
// Signing out, the one way every screen does it: the local database is emptied, so changes the
// server has not received yet are handed over first, and any that are still waiting are only
// dropped after the user agreed.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace tv {

// true once signed out; false when the user kept the session to save the waiting changes.
QCoro::Task<bool> confirmAndSignOut(QWidget* context);

// Asks whether count changes the server has not received may be dropped from this PC. step
// names what drops them ("Signing out"), goOn the button that agrees ("Sign Out Anyway").
QCoro::Task<bool> confirmLosingUnsyncedChanges(QWidget* context, int count, QString step, QString goOn);

// The same question as the sign-in store asks it (AuthNotifier::DiscardConfirm): answered no
// once the context has gone.
std::function<QCoro::Task<bool>(int count)> discardAsker(QWidget* context, QString step, QString goOn);

} // namespace tv
