#pragma once
// The form of voucher numbers: the type's code, the month, this counter's tag and a sequence,
// "RV-202512-K7Q2-0001". The tag keeps two counters that number offline at the same time apart;
// the sequence counts within one counter's month and type.
#include "features/vouchers/models/voucher_type.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace tv::voucher_numbering {

// Four letters and digits drawn from the device fingerprint: the same on every run of one
// install, different between installs but for a one-in-a-million chance. Letters that read like
// digits (I, L, O, U) are left out.
QString counterTag(const QString& fingerprint);
// "RV-202512-K7Q2-": everything before the sequence.
QString prefix(VoucherType type, QDate month, const QString& tag);
// The prefix and the sequence, at least four digits.
QString number(const QString& prefix, qint64 sequence);
// Whether the number has the form this counter gives a type (in any month), so a number offered
// to the form is taken afresh when the voucher is stored.
bool isCounterNumber(const QString& number, VoucherType type, const QString& tag);

} // namespace tv::voucher_numbering
