/*
 * Offers two printed statements as pressable rows on one card. The summary is handed straight to
 * the workspace, while the distribution report is put together here by a coroutine: it waits for
 * the calculations, takes the first, reads its distribution rows, makes the PDF and passes it to
 * the print dialog. The tab, its page and the provider scope may be gone after any of these waits,
 * so the coroutine reaches them through guarded pointers and copies the texts it needs beforehand.
 * One flag keeps a second run from starting while the first is under way.
 */
#include "partnership_reports_tab.h"

#include "core/providers/provider_scope.h"
#include "core/services/report_print_dialog.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/reports/printed_partnership_report.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kReportBlue(0x25, 0x63, 0xEB);

QLabel* reportIconLabel(IconKind icon, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(makeIcon(icon, colour, size).pixmap(size, size));
    // Presses and hovering go to the entry underneath, not to the label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Waits until the list holds its answer (or its failure); at once when it has it already.
QCoro::Task<> calculationsRead(QPointer<ProfitCalculationsNotifier> calculations)
{
    // The state is looked at again after every change, since a change alone doesn't mean the
    // answer has come. The guarded pointer is taken by value, so it lives in the coroutine's own
    // frame while it waits.
    while (calculations && calculations->state().isLoading())
        co_await qCoro(calculations.data(), &Notifier::changed);
}

} // namespace

// Lays labels over a plain button: the button brings the clicks, keys and focus, the labels bring
// the look.
ReportEntry::ReportEntry(IconKind icon, const QColor& colour, const QString& title, const QString& description, QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The button's own text stays empty because the words are in labels, so a screen reader gets
    // its name from here.
    setAccessibleName(title);
    // Has the entry repainted when the mouse enters or leaves, which the wash in paintEvent()
    // depends on.
    setAttribute(Qt::WA_Hover);
    // A button keeps at least its wish width; this one wraps its texts to the room it gets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(reportIconLabel(icon, colour, 32, this), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel* name = textLabel(title, "bodyLarge", this);
    name->setObjectName("reportEntryTitle");
    name->setWordWrap(true);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(name);
    QLabel* about = textLabel(description, "bodySmall", this);
    about->setObjectName("reportEntryDescription");
    about->setWordWrap(true);
    about->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(about);
    row->addLayout(text, 1);
    row->addWidget(reportIconLabel(IconKind::download, KitTheme::colors().bodyMedium, 22, this), 0, Qt::AlignVCenter);
}

// Paints only the wash behind the labels, which draw themselves. A disabled entry gets none, as is
// the case for the distribution entry while its report is being made.
void ReportEntry::paintEvent(QPaintEvent*)
{
    if (!isEnabled() || !(underMouse() || hasFocus() || isDown()))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor wash = KitTheme::colors().primary;
    // Twice as strong while pressed (14%) as under the mouse or with the focus (7%).
    wash.setAlphaF(isDown() ? 0.14 : 0.07);
    p.setBrush(wash);
    p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 10, 10);
}

PartnershipReportsTab::PartnershipReportsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipReportsTab");
    const ThemeColors& colours = KitTheme::colors();

    auto* card = new QFrame;
    card->setObjectName("reportsCard");
    card->setAttribute(Qt::WA_StyledBackground);
    // Run once here for the first look, then again by the theme follower. The selectors go by
    // object name, so the border stays off the entries inside, and %2 fills both the border and
    // the divider with one colour.
    auto restyle = [card] {
        const ThemeColors& c = KitTheme::colors();
        card->setStyleSheet(QStringLiteral("#reportsCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                           " #reportsDivider { background: %2; }")
                                .arg(c.card.name(), c.fieldBorder.name()));
    };
    restyle();
    KitTheme::follow(card, restyle);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    m_summary = new ReportEntry(IconKind::pdf, colours.primary, translate(QStringLiteral("Partnership Summary & Capital Statement")),
                                translate(QStringLiteral("Full A4 PDF statement with partner balances and capital ledger.")), card);
    m_summary->setObjectName("reportsSummaryEntry");
    // The constructor's parameter hides the method of the same name, hence the explicit this.
    connect(m_summary, &QAbstractButton::clicked, this, [this] { this->workspace().printPartnershipSummary(); });
    column->addWidget(m_summary);
    auto* divider = new QFrame(card);
    divider->setObjectName("reportsDivider");
    divider->setFixedHeight(1);
    column->addWidget(divider);
    m_distribution = new ReportEntry(IconKind::analytics, kReportBlue, translate(QStringLiteral("Profit & Loss Distribution Report")),
                                     translate(QStringLiteral("Breakdown of revenue, expenses, retained reserves and partner shares.")), card);
    m_distribution->setObjectName("reportsDistributionEntry");
    connect(m_distribution, &QAbstractButton::clicked, this, [this] { startDetached(printDistributionReport()); });
    column->addWidget(m_distribution);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QScrollArea* body = scrollColumn(card, {.maxWidth = 720, .margins = QMargins(16, 16, 16, 16)});
    body->setObjectName("reportsBody");
    layout->addWidget(body);
}

// Every outcome, also a failure or an empty list, runs on to the end, where the message is shown
// and the entry is released. An early return in between would leave the entry disabled.
QCoro::Task<> PartnershipReportsTab::printDistributionReport()
{
    // The method is public, so the disabled entry alone would not stop a second call; such a call
    // ends without a message.
    if (m_printing)
        co_return;
    // Taken before the first wait, while the tab surely exists; after it, members may be reached
    // only through self.
    QPointer<PartnershipReportsTab> self(this);
    QPointer<QWidget> page(workspace().page());
    QPointer<ProviderScope> scope(&workspace().scope());
    const QString businessName = workspace().businessName();
    const QString currency = partnership().currency;
    m_printing = true;
    m_distribution->setEnabled(false);
    // Whatever stopped it, the report says so once: never silence after a press.
    bool failed = false;
    // Kept apart from the flag because a failure may come with an empty text, such as an error
    // state without a message.
    QString failure;
    try {
        QPointer<ProfitCalculationsNotifier> calculations(&profitCalculationsProvider(*scope));
        QCoro::Task<> reading = calculationsRead(calculations);
        co_await std::move(reading);
        // Both are checked after the wait: the list for its state, the scope because the
        // repository is fetched from it further down.
        if (!calculations || !scope) {
            failed = true;
            failure = translate(QStringLiteral("The screen closed before the report was read."));
        } else if (const auto& state = calculations->state(); state.status == ProfitCalculationsNotifier::State::Status::error) {
            failed = true;
            failure = state.error.value_or(QString());
        } else if (!state.value || state.value->isEmpty()) {
            if (page)
                SnackBar::show(page, translate(QStringLiteral("No calculation available to print.")), SnackKind::info);
        } else {
            // Copied, since the provider may replace its list during the waits below. The first
            // entry is the newest only as long as the list comes newest first; nothing here sorts
            // it.
            const ProfitCalculationModel newest = state.value->first();
            PartnershipRepository& repository = partnershipRepositoryProvider(*scope);
            QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> rowsRead = repository.getDistributionsForCalculation(newest.id);
            const QueryOutcome<QList<ProfitDistributionModel>> rows = co_await std::move(rowsRead);
            // Only a failed read stops the report; an empty list of rows goes on to the PDF.
            if (!rows.ok()) {
                failed = true;
                failure = rows.error;
            } else {
                // Filled in through its address during the next wait. It lives in the coroutine's
                // frame, so the address holds until then.
                QString error;
                QCoro::Task<QByteArray> making =
                    printed_partnership_report::generateProfitDistributionPdf(businessName, newest, *rows.value, currency, &error);
                QByteArray pdf = co_await std::move(making);
                // An empty document is the sign of failure, and the reason is then in error.
                if (pdf.isEmpty()) {
                    failed = true;
                    failure = error;
                } else {
                    QCoro::Task<> printing = printPdfWithDialog(std::move(pdf), QStringLiteral("Profit_Distribution_Statement"));
                    co_await std::move(printing);
                }
            }
        }
    } catch (...) {
        // An exception from any step above ends in the same message as the other failures.
        failed = true;
        failure = error_hooks::currentExceptionText();
    }
    // Shown on the workspace's page, not on the tab, so it can still appear when the tab is gone;
    // without the page there is nowhere to show it.
    if (failed && page)
        SnackBar::show(page, translate(QStringLiteral("The distribution report was not printed: ")) + failure, SnackKind::error);
    if (!self)
        co_return;
    self->m_printing = false;
    self->m_distribution->setEnabled(true);
}

} // namespace tv

#include "moc_partnership_reports_tab.cpp"
