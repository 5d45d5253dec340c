#pragma once
// Signing out, the one way every screen does it: the user is asked first, and since the local
// database is emptied, changes the server has not received yet are handed over before; while any
// are still waiting, the user can only sync them again or stay signed in, so an ordinary sign-out
// never loses one.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace tv {

// true once signed out; false when the user said no, chose to stay signed in while changes were
// still waiting, or the sign-out itself failed.
QCoro::Task<bool> confirmAndSignOut(QWidget* context);

// The question of the unsynced check: count changes still wait; answers true for "Sync now".
// afterTry: a sync was tried just now and did not send them all.
QCoro::Task<bool> askToSyncBeforeSignOut(QWidget* context, int count, bool afterTry);

// Asks whether count changes the server has not received may be dropped from this PC. step
// names what drops them ("Signing out"), goOn the button that agrees ("Sign Out Anyway").
QCoro::Task<bool> confirmLosingUnsyncedChanges(QWidget* context, int count, QString step, QString goOn);

// The same question as the sign-in store asks it (AuthNotifier::DiscardConfirm): answered no
// once the context has gone.
std::function<QCoro::Task<bool>(int count)> discardAsker(QWidget* context, QString step, QString goOn);

} // namespace tv
