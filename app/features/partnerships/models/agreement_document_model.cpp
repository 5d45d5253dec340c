/*
 * Turns a stored agreement row into a record and back, with the shared row helpers deciding what a
 * missing value becomes and how dates are written.
 */
#include "agreement_document_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

AgreementDocumentModel AgreementDocumentModel::fromMap(const QVariantMap& row)
{
    AgreementDocumentModel a;
    a.id = text(row, "id");
    a.partnershipId = text(row, "partnership_id");
    a.title = text(row, "title", QStringLiteral("Partnership Deed"));
    a.version = text(row, "version", QStringLiteral("1.0"));
    // A missing or unreadable date becomes the current moment, so reading the same incomplete row
    // twice can give two different dates.
    a.effectiveDate = dateTime(row, "effective_date");
    a.termsContent = text(row, "terms_content");
    a.documentUrl = optionalText(row, "document_url");
    a.status = text(row, "status", QStringLiteral("approved"));
    a.createdAt = dateTime(row, "created_at");
    return a;
}

QVariantMap AgreementDocumentModel::toMap() const
{
    // An absent document link goes out as a null value, so fromMap gives it back as nullopt and
    // not as an empty string.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("partnership_id"), partnershipId},
        {QStringLiteral("title"), title},
        {QStringLiteral("version"), version},
        {QStringLiteral("effective_date"), isoText(effectiveDate)},
        {QStringLiteral("terms_content"), termsContent},
        {QStringLiteral("document_url"), textValue(documentUrl)},
        {QStringLiteral("status"), status},
        {QStringLiteral("created_at"), isoText(createdAt)},
    };
}

} // namespace tv
