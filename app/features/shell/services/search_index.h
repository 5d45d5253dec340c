#pragma once
// Search-as-you-type over the customers and ledger entries: every one- to three-character
// fragment of the searched fields points at the records holding it, so a keystroke looks up or
// intersects short lists instead of reading every record; a query that extends the previous one
// only narrows the previous answer.
#include "features/shell/models/search_records.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace tv {

class SearchIndex {
public:
    struct Matches {
        QVector<int> customers; // positions in the customer list, in its order
        QVector<int> entries;   // positions in the entry list, in its order
    };

    SearchIndex() = default;
    // A list that is still loading (none) contributes no matches.
    void setCustomers(const QList<SearchCustomer>* customers);
    void setEntries(const QList<SearchEntry>* entries);

    // Case is ignored for names and notes; phone numbers and amounts match as written.
    Matches search(const QString& query);

private:
    // One group of records, each with its searched texts.
    struct Group {
        bool loaded = false;
        QVector<QStringList> fields;
        QHash<quint64, QVector<int>> grams;
        void build(QVector<QStringList> texts);
        QVector<int> candidates(const QString& q) const;
        QVector<int> match(const QString& q, const QVector<int>* within) const;
        bool holds(int record, const QString& q) const;
    };

    Group m_customers;
    Group m_entries;
    QString m_lastQuery;
    Matches m_last;
    bool m_haveLast = false;
};

} // namespace tv
