/*
 * Serves the notifier's shown rows to a list view without keeping a copy, and turns each change
 * signal into a full reset.
 */
#include "party_book_model.h"

#include "features/parties/state/party_book_notifier.h"

namespace tv {

PartyBookModel::PartyBookModel(PartyBookNotifier& book, QObject* parent) : QAbstractListModel(parent), m_book(&book)
{
    // The notifier holds the rows; the view is told to read them again.
    connect(&book, &Notifier::changed, this, [this] {
        // A reset also drops the view's selection and current index.
        beginResetModel();
        endResetModel();
    });
}

int PartyBookModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children; the guarded pointer yields no rows once
    // the notifier is gone.
    return parent.isValid() || !m_book ? 0 : int(m_book->shown().size());
}

const PartyBookRow& PartyBookModel::row(int i) const
{
    // Unchecked: callers must stay below rowCount, as data does.
    return m_book->shownRow(i);
}

QVariant PartyBookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PartyBookRow& r = row(index.row());
    switch (role) {
    case Qt::DisplayRole: return r.name;
    case Qt::ToolTipRole: return r.phone;
    case IdRole: return r.id;
    case RowRole: return QVariant::fromValue(r);
    default: return {};
    }
}

} // namespace tv

#include "moc_party_book_model.cpp"
