#pragma once
// Whether a stored date falls within a run of local days, as SQL: the rule by which the records
// read their dates (a text that carries its zone, "Z" or "+05:00", by its instant; one without by
// its wall clock), so a period's sums count the rows its lists show.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QVariantList>

namespace tv::local_days {

// The condition on the column, for the days from `first` up to, not including, `end`; bind
// within(first, end) where it stands. A text range a day either side comes first, so an index on
// the column answers it and julianday() sees only the rows of those days.
QByteArray within(const QByteArray& column);
QVariantList binds(const QDate& first, const QDate& end);
// The same days as within(), for a read that walks many of them: a text dated a day or more
// inside the run is in it by its text alone, so only the rows of its first and last days are read
// by their zone. Bind spanningBinds(first, end) where it stands.
QByteArray spanning(const QByteArray& column);
QVariantList spanningBinds(const QDate& first, const QDate& end);

// Whether the stored date text carries its zone ("Z" or "+05:00"): read by its instant, else by
// its wall clock.
QByteArray isZoned(const QByteArray& column);
// The condition on the column for the instants from `from` to `to`, both included; bind
// instantBinds(from, to) where it stands. As within(), a text range a day either side comes first.
QByteArray instantsWithin(const QByteArray& column);
QVariantList instantBinds(const QDateTime& from, const QDateTime& to);

} // namespace tv::local_days
