/*
 * Builds the form for a partnership deed, turns its text into an agreement row and hands that row
 * to the repository. make() assembles the dialog and its save step, agreementFrom() does the
 * conversion without touching a widget, and openAddAgreementDialog() shows the dialog and waits
 * for its outcome. The save step answers with a text: empty means saved, anything else is the
 * reason it was not.
 */
#include "agreement_dialog.h"

#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv::agreement_dialog {

// The three texts are trimmed, so " 1.0 " becomes "1.0". A blank title is not refused here; the
// rule set in make() has to run first.
AgreementDocumentModel agreementFrom(const QString& partnershipId, const QString& title, const QString& version, const QString& terms,
                                     const QDateTime& now)
{
    AgreementDocumentModel agreement;
    agreement.id = partnership_ids::newId(QStringLiteral("AGR_"));
    agreement.partnershipId = partnershipId;
    agreement.title = title.trimmed();
    agreement.version = version.trimmed();
    agreement.effectiveDate = now;
    agreement.termsContent = terms.trimmed();
    agreement.documentUrl = std::nullopt;
    agreement.status = QStringLiteral("approved");
    agreement.createdAt = now;
    return agreement;
}

PartnershipDialog* make(PartnershipWorkspace& workspace, const PartnershipModel& partnership)
{
    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Add Agreement Document")), workspace.page());
    dialog->setObjectName("agreementDialog");
    // As the page is laid out: right to left in Urdu.
    dialog->setLayoutDirection(workspace.page()->layoutDirection());
    dialog->setScrollable(true);

    auto* title = new LabeledField({.label = translate(QStringLiteral("Title *"))}, dialog);
    title->setObjectName("agreementTitleField");
    title->setText(QStringLiteral("Partnership Agreement Deed"));
    // Trims as agreementFrom() does, so a title of spaces alone is refused instead of being stored
    // empty. Version and terms have no rule and may be left blank.
    title->setRule([](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return translate(QStringLiteral("Enter the deed's title."));
        return std::nullopt;
    });
    auto* version = new LabeledField({.label = translate(QStringLiteral("Version"))}, dialog);
    version->setObjectName("agreementVersionField");
    version->setText(QStringLiteral("1.0"));
    auto* terms = new LabeledField({.label = translate(QStringLiteral("Terms & Conditions / Clauses")), .maxLines = 4}, dialog);
    terms->setObjectName("agreementTermsField");
    for (LabeledField* field : {title, version, terms})
        dialog->contentLayout()->addWidget(field);

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    // The dialog cannot close while the save runs, so its fields outlive the await; the scope is
    // the app's and the page may go.
    QPointer<ProviderScope> scope(&workspace.scope());
    // Copied because partnership is only a reference, and the save runs long after make() has
    // returned.
    const QString partnershipId = partnership.id;
    dialog->addSave(translate(QStringLiteral("Save Agreement")), [title, version, terms, scope, partnershipId]() -> QCoro::Task<QString> {
        if (!title->validate())
            co_return title->error();
        if (!scope)
            co_return translate(QStringLiteral("The agreement was not saved."));
        // The clock is read once per save, so the effective date and the creation time are equal.
        const AgreementDocumentModel agreement = agreementFrom(partnershipId, title->text(), version->text(), terms->text(), Clock::instance().now());
        PartnershipRepository& repository = partnershipRepositoryProvider(*scope);
        const PartnershipWrite written = co_await repository.saveAgreement(agreement);
        if (!written.ok())
            co_return written.error;
        // Checked again because the scope may go during the write. The agreement is stored by
        // then, so the empty text is returned either way and only the refresh is skipped.
        if (scope) {
            agreementsListProvider(*scope).invalidate();
            auditLogsProvider(*scope).invalidate();
        }
        co_return QString();
    });
    return dialog;
}

} // namespace tv::agreement_dialog

namespace tv {

QCoro::Task<bool> openAddAgreementDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    QPointer<AppDialog> dialog(agreement_dialog::make(workspace, partnership));
    const bool saved = co_await openAndAwaitAccepted(dialog);
    co_return saved;
}

} // namespace tv
