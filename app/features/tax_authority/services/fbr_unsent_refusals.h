#pragma once
// Bills stored "rejected" that the authority never refused: an older build marked a bill refused
// when it was not sent at all (no POS id yet) or when the authority turned its token away (401,
// 403, 429). Those bills hold no invoice there and go back to waiting. A bill that has a refusal of
// the authority's own on this PC keeps it; one with no attempt here (another counter's) is asked
// again, which at worst brings the same refusal back, now recorded here.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

QStringList fbrRefusedButUnsent(SqliteConnection& c, const QString& businessId);

} // namespace tv
