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

// The stored date as local wall-clock text, "yyyy-MM-ddTHH:MM:SS.SSS", by the same rule: a text
// that carries its zone by its instant, one without (a day-only one included) as written. Its
// first 7, 10 or 13 characters are the month, day or hour a row is grouped under; null for a
// text that is no date.
QByteArray wallClock(const QByteArray& column);
// A local moment in that form, to compare with wallClock().
QString wallClockText(const QDateTime& moment);

// The condition on the column for the dates from the instant `from` on, without an upper bound;
// bind sinceBinds(from) where it stands. The text bound a day early comes first, as in within(),
// and only the texts of the days around `from` are read as dates.
QByteArray since(const QByteArray& column);
QVariantList sinceBinds(const QDateTime& from);

// The column's instant as a Julian day number (UTC) by the same rule, for ordering dates of
// either form newest first; null for a text that is no date.
QByteArray instantOf(const QByteArray& column);

} // namespace tv::local_days
