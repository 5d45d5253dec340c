#include "voucher_detail_screen.h"

#include "features/vouchers/reports/voucher_letterhead.h"

#include "voucher_detail_cancel.h"
#include "voucher_detail_cards.h"
#include "voucher_detail_duplicate.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/spinner.h"
#include "features/vouchers/reports/widgets/voucher_print.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/widgets/voucher_attachment_preview.h"
#include "features/vouchers/widgets/voucher_header_card.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

VoucherDetailScreen::VoucherDetailScreen(QString voucherId, QWidget* parent)
    : QWidget(parent), m_id(std::move(voucherId))
{
    setObjectName(QStringLiteral("voucherDetailScreen"));
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_bar = new AppBar(QString(), this);
    m_bar->setObjectName(QStringLiteral("voucherDetailAppBar"));
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    m_column->addWidget(m_bar);

    m_actions = new QWidget(m_bar);
    m_actions->setObjectName(QStringLiteral("voucherDetailActions"));
    auto* tools = new QHBoxLayout(m_actions);
    tools->setContentsMargins(0, 0, 8, 0);
    tools->setSpacing(2);
    QToolButton* print = appBarTool(IconKind::printer, translate(QStringLiteral("Print")), "voucherDetailPrint", m_actions);
    QToolButton* share = appBarTool(IconKind::share, translate(QStringLiteral("Share PDF")), "voucherDetailShare", m_actions);
    QToolButton* copy = appBarTool(IconKind::contentCopy, translate(QStringLiteral("Duplicate")), "voucherDetailDuplicate", m_actions);
    tools->addWidget(print);
    tools->addWidget(share);
    tools->addWidget(copy);
    if (auto* barRow = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        barRow->addWidget(m_actions);
    connect(print, &QToolButton::clicked, this, [this] { startDetached(this->print()); });
    connect(share, &QToolButton::clicked, this, [this] { startDetached(this->share()); });
    connect(copy, &QToolButton::clicked, this, &VoucherDetailScreen::duplicate);

    m_voucher = &singleVoucherProvider(AppContext::current().scope(), m_id);
    connect(m_voucher, &Notifier::changed, this, &VoucherDetailScreen::rebuild);
    rebuild();
    startDetached(loadBusinessInfo());
}

QCoro::Task<> VoucherDetailScreen::loadBusinessInfo()
{
    QPointer<VoucherDetailScreen> self(this);
    try {
        AppContext& context = AppContext::current();
        const ContextAlive alive = ContextAlive::of(context);
        QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
        const QString businessId = co_await asking;
        alive.check();
        if (businessId.isEmpty() || !self)
            co_return;
        QCoro::Task<std::optional<VoucherLetterhead>> reading = readVoucherLetterhead(context, businessId);
        const std::optional<VoucherLetterhead> row = co_await std::move(reading);
        alive.check();
        if (!row || !self)
            co_return;
        m_business = *row;
        if (m_business.name.isEmpty())
            m_business.name = QStringLiteral("Talvoro");
        rebuild();
    } catch (const std::exception& e) {
        // The header keeps "Talvoro": the voucher itself is still shown and printed.
        notice(QStringLiteral("VoucherDetailScreen business lookup error: "), QString::fromUtf8(e.what()));
    }
}

void VoucherDetailScreen::rebuild()
{
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    const auto& state = m_voucher->state();
    if (state.isLoading() && !state.list) {
        m_bar->setTitle(QString());
        m_actions->hide();
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("voucherDetailLoading"));
        auto* centre = new QVBoxLayout(holder);
        centre->addStretch(1);
        centre->addWidget(new Spinner(32, holder), 0, Qt::AlignCenter);
        centre->addStretch(1);
        m_body = holder;
        m_column->addWidget(m_body, 1);
        return;
    }
    if (state.status == decltype(state.status)::error) {
        showMessage(translate(QStringLiteral("Error: ")) + translate(state.error.value_or(QString())), "voucherDetailError");
        return;
    }
    const std::optional<VoucherModel> voucher = m_voucher->voucher();
    if (!voucher) {
        showMessage(translate(QStringLiteral("Voucher not found")), "voucherDetailNotFound");
        return;
    }
    showVoucher(*voucher);
}

void VoucherDetailScreen::showMessage(const QString& text, const char* name)
{
    m_bar->setTitle(QString());
    m_actions->hide();
    auto* holder = new QWidget(this);
    auto* centre = new QVBoxLayout(holder);
    auto* label = new QLabel(text, holder);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(KitTheme::colors().bodyMedium.name()));
    centre->addWidget(label, 1, Qt::AlignCenter);
    m_body = holder;
    m_column->addWidget(m_body, 1);
}

void VoucherDetailScreen::showVoucher(const VoucherModel& v)
{
    m_bar->setTitle(v.voucherNumber);
    m_actions->show();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("voucherDetailContent"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    // The type's long label under the number in the bar, in the type's colour.
    auto* typeLine = new QLabel(translate(voucher_type::longLabel(v.voucherType)), content);
    typeLine->setObjectName(QStringLiteral("voucherDetailTypeLabel"));
    typeLine->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; color: %1;").arg(voucherTypeStyle(v.voucherType).colour.name()));
    rows->addWidget(typeLine, 0, Qt::AlignHCenter);

    auto* header = new VoucherHeaderWidget(false, content);
    header->setObjectName(QStringLiteral("voucherDetailHeader"));
    header->setValues({m_business.name, v.voucherType, v.voucherNumber, v.voucherDate, v.status});
    rows->addWidget(header);
    if (QWidget* banner = voucher_detail::cancelledBanner(v, content))
        rows->addWidget(banner);
    rows->addWidget(voucher_detail::detailsCard(v, content));
    if (v.attachmentUrl && !v.attachmentUrl->trimmed().isEmpty()) {
        auto* photo = new VoucherAttachmentPreview(v.attachmentUrl->trimmed(), false, content);
        photo->setObjectName(QStringLiteral("voucherDetailPhoto"));
        rows->addWidget(photo);
    }
    for (QWidget* card : {voucher_detail::itemsCard(v, content), voucher_detail::postingsCard(v, content),
                          voucher_detail::totalCard(v, content), voucher_detail::auditCard(v, content)})
        if (card)
            rows->addWidget(card);
    if (!v.isCancelled()) {
        auto* cancel = new KitButton(translate(QStringLiteral("Cancel / Reverse Voucher")), ButtonKind::outlined, IconKind::cancel, content);
        cancel->setObjectName(QStringLiteral("voucherDetailCancel"));
        cancel->setMinimumHeight(48);
        cancel->setStyleSheet(QStringLiteral("color: #DC2626; border-color: #DC2626;"));
        connect(cancel, &QPushButton::clicked, this, [this] { startDetached(cancelByReversal()); });
        rows->addWidget(cancel);
    }
    rows->addStretch(1);
    m_body = scrollColumn(content, {.maxWidth = 860, .margins = {16, 16, 16, 24}});
    m_body->setObjectName(QStringLiteral("voucherDetailScroll"));
    m_column->addWidget(m_body, 1);
}

QCoro::Task<bool> VoucherDetailScreen::print()
{
    const std::optional<VoucherModel> voucher = m_voucher->voucher();
    if (!voucher)
        co_return false;
    QCoro::Task<bool> printing = printVoucher(this, *voucher, m_business);
    const bool done = co_await printing;
    co_return done;
}

QCoro::Task<bool> VoucherDetailScreen::share()
{
    const std::optional<VoucherModel> voucher = m_voucher->voucher();
    if (!voucher)
        co_return false;
    QCoro::Task<bool> sharing = shareVoucher(this, *voucher, m_business);
    const bool done = co_await sharing;
    co_return done;
}

void VoucherDetailScreen::duplicate()
{
    const std::optional<VoucherModel> voucher = m_voucher->voucher();
    if (!voucher)
        return;
    // The form is not awaited: the detail screen stays as it is under it.
    startDetached(routerProvider().push(QStringLiteral("/vouchers/entry"), voucherDuplicateRoute(*voucher)));
}

QCoro::Task<bool> VoucherDetailScreen::cancelByReversal()
{
    const std::optional<VoucherModel> voucher = m_voucher->voucher();
    if (!voucher || m_cancelling)
        co_return false;
    QPointer<VoucherDetailScreen> self(this);
    m_cancelling = true;
    QCoro::Task<bool> cancelling = askAndCancelVoucher(this, *voucher);
    const bool done = co_await cancelling;
    if (self)
        m_cancelling = false;
    co_return done;
}

void registerVoucherDetailPage()
{
    PageRegistry::instance().add(QStringLiteral("VoucherDetailScreen"), [](const QVariantMap& args) {
        return new VoucherDetailScreen(args.value(QStringLiteral("voucherId")).toString());
    });
}

} // namespace tv

#include "moc_voucher_detail_screen.cpp"
