#pragma once
// The "Basic Summary" party list: one A4 table of the parties of the chosen list, with their
// pictures (or initials), kinds, phones and balances, under the business's logo and name.
#include "core/documents/report_kit.h"
#include "features/parties/models/unified_party_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>

#include <functional>

namespace tv {

struct PartyListPdfInput {
    QString businessName;
    QString currency;
    QString title;
    QList<UnifiedPartyItem> parties; // the printable ones, in order
    std::optional<QImage> businessLogo;
    // By PartyPhotoFetcher::keyOf(type, id).
    QHash<QString, QImage> photos;
    QDate today;
};

class PartyPdfGenerator {
public:
    static constexpr qreal kMargin = 28;
    // Called from the worker thread as rows are laid out: (rows done, rows in all).
    using Progress = std::function<void(int done, int total)>;

    // Every party of the chosen list, settled ones too.
    static QList<UnifiedPartyItem> printable(const QList<UnifiedPartyItem>& parties);
    // "Talvoro_" + the title with every space an underscore + ".pdf".
    static QString jobName(const QString& title);
    // "Rs 500 (Give)": what the business will get or give, by the party's own sign.
    static QString balanceText(const UnifiedPartyItem& party, const QString& currency);
    // The business's initial: first non-blank character upper-cased, "B" for a blank name.
    static QString businessLetter(const QString& businessName);

    // Pure layout; runs on any thread.
    static ReportDocument layout(const ReportKit& kit, const PartyListPdfInput& input, const Progress& progress = {});

    // Looks up the logo and the pictures of the first 60 printable parties (each within its
    // limit; a missing one gets the initial), then lays out and paints off the GUI thread.
    static QCoro::Task<QByteArray> render(QString businessName, QString currency, QList<UnifiedPartyItem> parties, QString title,
                                          Progress progress = {});
    // render, then the system print dialog under jobName(title). Callers start it without
    // waiting; its failures end it with one notice line.
    static QCoro::Task<> generateAndPrint(QString businessName, QString currency, QList<UnifiedPartyItem> parties, QString title,
                                          Progress progress = {});
};

} // namespace tv
