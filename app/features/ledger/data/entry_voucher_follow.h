#pragma once
// Keeps the voucher of a typed entry in step with the entry's rows, inside the transaction of the
// local action that wrote them (an add, an edit, a delete, a restore, a move to another party):
// posted when the entry books money and has none yet, cancelled and posted again when it books
// otherwise now, cancelled when the entry is gone. Rows a voucher posted itself (a bill's, a
// voucher's) belong to that voucher and are left alone; so are rows that arrive by a pull, whose
// voucher arrives with them.
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

namespace entry_voucher_follow {

// Throws what the books refuse, which rolls the action back: an entry is never stored without
// its voucher.
void follow(AppContext& context, SqliteConnection& c, const QString& entryId);

} // namespace entry_voucher_follow
} // namespace tv
