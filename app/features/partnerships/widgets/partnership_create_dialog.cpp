/*
 * Builds the dialog that asks for a new partnership, and stores what was entered. Saving passes
 * the trimmed fields to create, which finds the open business, gets a code, writes the record,
 * selects it and makes the lists read again. A missing business, a failed code or a failed write
 * ends the task early with an error text; an empty text means success. The fields are read before
 * the task starts, so it works from its own copies and not from the dialog's widgets.
 */
#include "partnership_create_dialog.h"

#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The label is the English text that gets translated for the box; the value is what the record
// stores, the same in every language.
struct Choice {
    const char16_t* label;
    const char* value;
};
constexpr Choice kProfitMethods[] = {
    {u"Method A — Investment-Proportional", "proportional"},
    {u"Method B — Agreement-Based", "agreement"},
};
constexpr Choice kLossMethods[] = {
    {u"Proportional to Capital", "proportional"},
    {u"Agreement %", "agreement"},
    {u"Equal Split", "equal"},
};

// The array's length N comes from the argument. Each value goes in as item data, so currentData
// gives "agreement" whatever the language shown; the first choice added is the one selected at the
// start. The label must come translated already, while the choices are translated here.
template <std::size_t N>
QComboBox* methodBox(const QString& label, const char* name, const Choice (&choices)[N], PartnershipDialog* dialog)
{
    dialog->contentLayout()->addWidget(textLabel(label, "bodyMedium", dialog));
    auto* box = new QComboBox(dialog);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(label);
    for (const Choice& c : choices)
        box->addItem(translate(QString::fromUtf16(c.label)), QString::fromLatin1(c.value));
    box->setMinimumHeight(40);
    dialog->contentLayout()->addWidget(box);
    return box;
}

// The texts come by value because the task outlives the call at its first wait. The scope is taken
// from the workspace before that wait, and the workspace isn't used after it.
QCoro::Task<QString> create(PartnershipWorkspace& workspace, QString name, QString businessName, QString profitMethod, QString lossMethod)
{
    ProviderScope& scope = workspace.scope();
    const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
    if (businessId.isEmpty())
        co_return translate(QStringLiteral("No business is open, so no partnership was created."));
    PartnershipRepository& repository = partnershipRepositoryProvider(scope);
    QCoro::Task<QueryOutcome<QString>> numbering = repository.generatePartnershipCode(businessId);
    const QueryOutcome<QString> code = co_await std::move(numbering);
    if (!code.ok())
        co_return code.error;
    // One reading of the clock, so startDate and createdAt agree. A partnership made on 5 March
    // 2026 gets the financial year "2026", the calendar year.
    const QDateTime now = Clock::instance().now();
    PartnershipModel p;
    p.id = partnership_ids::newId(QStringLiteral("PSHIP_"));
    p.businessId = businessId;
    p.name = name;
    p.businessName = businessName;
    p.code = *code.value;
    p.currency = QStringLiteral("PKR");
    p.startDate = now;
    p.financialYear = QString::number(now.date().year());
    p.profitSharingMethod = profitMethod;
    p.lossSharingMethod = lossMethod;
    p.payoutPolicy = QStringLiteral("monthly");
    p.status = QStringLiteral("active");
    p.createdAt = now;
    QCoro::Task<PartnershipWrite> storing = repository.createPartnership(p);
    const PartnershipWrite stored = co_await std::move(storing);
    if (!stored.ok())
        co_return stored.error;
    // Reached after a successful write; a failed one leaves the former choice. The new id is
    // selected before the list is invalidated, so the next reading starts with the new choice in
    // place.
    selectedPartnershipIdProvider(scope).select(p.id);
    // The list read again brings the choice and every list of the partnership with it.
    partnershipsListProvider(scope).invalidate();
    // The audit log is invalidated just where the scope already holds one.
    if (scope.contains<AuditLogsNotifier>())
        auditLogsProvider(scope).invalidate();
    co_return QString();
}

} // namespace

PartnershipDialog* makeCreatePartnershipDialog(PartnershipWorkspace& workspace)
{
    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Create Partnership")), workspace.page());
    dialog->setObjectName("partnershipCreateDialog");
    dialog->setScrollable(true);
    auto* name = new LabeledField({.label = translate(QStringLiteral("Partnership Name *")), .maxLength = 120}, dialog);
    name->setObjectName("partnershipCreateName");
    // A name of spaces alone is refused, since the save handler would trim it to nothing.
    name->setRule([](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return translate(QStringLiteral("Enter the partnership's name."));
        return std::nullopt;
    });
    dialog->contentLayout()->addWidget(name);
    auto* business = new LabeledField({.label = translate(QStringLiteral("Business Name")), .maxLength = 120}, dialog);
    business->setObjectName("partnershipCreateBusinessName");
    business->setText(workspace.businessName());
    dialog->contentLayout()->addWidget(business);
    QComboBox* profit = methodBox(translate(QStringLiteral("Profit Sharing Method")), "partnershipCreateProfitMethod", kProfitMethods, dialog);
    QComboBox* loss = methodBox(translate(QStringLiteral("Loss Sharing Method")), "partnershipCreateLossMethod", kLossMethods, dialog);

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    // Of the fields, the name alone is checked; the business name may be left empty.
    dialog->setCheck([name] { return name->validate(); });
    PartnershipWorkspace* shown = &workspace;
    dialog->addSave(translate(QStringLiteral("Create")), [shown, name, business, profit, loss]() -> QCoro::Task<QString> {
        // Read before the first await: the fields belong to the dialog.
        return create(*shown, name->text().trimmed(), business->text().trimmed(), profit->currentData().toString(),
                      loss->currentData().toString());
    });
    return dialog;
}

QCoro::Task<bool> openCreatePartnershipDialog(PartnershipWorkspace& workspace)
{
    QPointer<AppDialog> dialog(makeCreatePartnershipDialog(workspace));
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    co_return co_await std::move(asking);
}

} // namespace tv
