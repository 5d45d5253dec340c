#pragma once
// Ids and numbers of the partnership book. Record ids keep their readable prefix and creation
// time but end in random digits, so two counters (or two writes in one millisecond) never make
// the same id and a replace never overwrites another record. Codes and voucher numbers carry
// this counter's tag, so two counters numbering offline never give one number twice.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv::partnership_ids {

// prefix + milliseconds since the epoch + "_" + eight random hex digits: "CAP_1766300000000_3F9A0C12".
QString newId(const QString& prefix);

// "PART-202612-K7Q2-", "PTR-K7Q2-", "PAY-202612-K7Q2-": everything before the sequence.
QString partnershipCodePrefix(QDate month, const QString& counterTag);
QString partnerCodePrefix(const QString& counterTag);
QString payoutVoucherPrefix(QDate month, const QString& counterTag);
// The prefix followed by the sequence after `greatest` (the greatest number stored under that
// prefix, or empty): its last "-" piece read as a number plus one, 1 when there is none or it is
// not a number; at least three digits.
QString nextNumber(const QString& prefix, const QString& greatest);
// Of the stored codes, the one under the prefix whose sequence is the greatest number (text order
// would put "-999" after "-1000"); empty when none has a numeric sequence.
QString greatestNumbered(const QString& prefix, const QStringList& codes);

} // namespace tv::partnership_ids
