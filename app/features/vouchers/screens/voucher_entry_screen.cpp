#include "voucher_entry_screen.h"

#include "features/vouchers/reports/voucher_letterhead.h"

#include "core/app_context.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/record_store.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/banks/state/bank_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/models/voucher_date_limits.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/reports/widgets/voucher_print.h"
#include "features/vouchers/screens/voucher_entry_party_dialog.h"
#include "features/vouchers/services/voucher_attachments.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "features/vouchers/widgets/voucher_dr_cr_table.h"
#include "features/vouchers/widgets/voucher_header_card.h"
#include "features/vouchers/widgets/voucher_item_table.h"
#include "features/vouchers/widgets/voucher_summary_card.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QString kEntryNotice = QStringLiteral("Voucher entry: ");
const QColor kEntryPostTeal(0x0F, 0x76, 0x6E);
const QColor kEntryCustomerTag(0x25, 0x63, 0xEB);
const QColor kEntrySupplierTag(0xEA, 0x58, 0x0C);
constexpr int kEntryColumnWidth = 960;
const QStringList kEntryImageFilters{QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.bmp)")};

// The small coloured tag that says whether a party of the drop-down is a customer or a supplier.
QIcon entryPartyTag(const QString& text, const QColor& colour)
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = colour;
    fill.setAlphaF(0.14);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 4, 4);
    p.setPen(colour);
    p.setFont(font);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    p.end();
    return QIcon(pixmap);
}

std::optional<VoucherType> entryTypeFrom(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<VoucherType>())
        return value.value<VoucherType>();
    if (value.metaType() == QMetaType::fromType<QString>())
        return voucher_type::fromString(value.toString());
    return std::nullopt;
}

} // namespace

VoucherEntryScreen::VoucherEntryScreen(std::optional<VoucherType> initialType, std::optional<VoucherModel> initialVoucher, QWidget* parent)
    : QWidget(parent), m_context(AppContext::current()), m_state(initialType, std::move(initialVoucher), Clock::instance().now().toLocalTime())
{
    setObjectName("voucherEntryScreen");
    setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("voucherEntryBar", this, &row);
    QToolButton* back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "voucherEntryBack", bar);
    connect(back, &QToolButton::clicked, this, [this] { leave(); });
    auto* title = new ElidedLabel(translate(QStringLiteral("Voucher Entry")), "bodyLarge", 1, bar);
    title->setObjectName("voucherEntryTitle");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(14);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setStyleSheet(QStringLiteral("color: white;"));
    QToolButton* print = appBarTool(IconKind::printer, translate(QStringLiteral("Print / Preview")), "voucherEntryPrint", bar);
    connect(print, &QToolButton::clicked, this, [this] { startDetached(openPrintPreview()); });
    row->addWidget(back);
    row->addWidget(title, 1);
    row->addWidget(print);
    page->addWidget(bar);

    m_stack = new QStackedWidget(this);
    auto* waiting = new QWidget(m_stack);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addStretch(1);
    auto* spinner = new Spinner(36, waiting);
    spinner->setObjectName("voucherEntryLoading");
    waitingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    m_loadingText = new QLabel(waiting);
    m_loadingText->setObjectName("voucherEntryLoadingText");
    m_loadingText->setWordWrap(true);
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->hide();
    waitingLayout->addWidget(m_loadingText);
    waitingLayout->addStretch(1);
    m_stack->addWidget(waiting);
    m_stack->addWidget(buildForm());
    page->addWidget(m_stack, 1);

    restyle();
    KitTheme::follow(this, [this] { restyle(); });
    startDetached(load());
}

VoucherEntryScreen::~VoucherEntryScreen() = default;

void VoucherEntryScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("QWidget#voucherEntryScreen, QWidget#voucherEntryColumn { background: %1; }"
                                 " QFrame[voucherCard=\"true\"] { background: %2; border: 1px solid %3; border-radius: 12px; }"
                                 " QFrame[voucherCard=\"true\"] QLabel { border: none; background: transparent; }"
                                 " QComboBox { background: %4; border: 1px solid %3; border-radius: 8px; padding: 8px 10px; min-height: 22px; }"
                                 " QComboBox::drop-down { border: none; width: 24px; }")
                      .arg(c.background.name(), c.card.name(), c.fieldBorder.name(), c.fieldFill.name()));
}

QWidget* VoucherEntryScreen::card(const char* name, const QString& title, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setProperty("voucherCard", true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, frame);
        heading->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
        heading->setWordWrap(true);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        layout->addWidget(heading);
    }
    return frame;
}

QWidget* VoucherEntryScreen::buildForm()
{
    auto* column = new QWidget;
    column->setObjectName("voucherEntryColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    m_header = new VoucherHeaderWidget(true, column);
    m_header->setObjectName("voucherEntryHeader");
    connect(m_header, &VoucherHeaderWidget::dateTapped, this, [this] { startDetached(pickDate()); });
    layout->addWidget(m_header);

    auto* typeLabel = new QLabel(translate(QStringLiteral("Select Voucher Type")), column);
    typeLabel->setObjectName("voucherEntryTypeLabel");
    QFont bold = typeLabel->font();
    bold.setBold(true);
    typeLabel->setFont(bold);
    layout->addWidget(typeLabel);
    m_chips = new VoucherTypeChipRow(VoucherTypeChipRow::Mode::pick, column);
    m_chips->setObjectName("voucherEntryTypes");
    connect(m_chips, &VoucherTypeChipRow::tapped, this, [this](std::optional<VoucherType> type) {
        if (type)
            chooseType(*type);
    });
    layout->addWidget(m_chips);

    // Party: who the voucher is with.
    m_partyCard = card("voucherEntryPartyCard", {}, column);
    auto* partyLayout = static_cast<QVBoxLayout*>(m_partyCard->layout());
    auto* partyHead = new QHBoxLayout;
    auto* partyTitle = new QLabel(translate(QStringLiteral("Party (Customer / Supplier)")), m_partyCard);
    partyTitle->setObjectName("voucherEntryPartyTitle");
    partyTitle->setFont(bold);
    partyTitle->setWordWrap(true);
    partyHead->addWidget(partyTitle, 1);
    auto* addParty = new KitButton(QStringLiteral("+ ") + translate(QStringLiteral("Add New Party")), ButtonKind::text, m_partyCard);
    addParty->setObjectName("voucherEntryAddParty");
    addParty->setCaptionAsWritten(true);
    connect(addParty, &QPushButton::clicked, this, [this] { startDetached(this->addParty()); });
    partyHead->addWidget(addParty);
    partyLayout->addLayout(partyHead);
    m_party = new QComboBox(m_partyCard);
    m_party->setObjectName("voucherEntryParty");
    // The shop's own names, shown as written in any language.
    m_party->setProperty("tvData", true);
    m_party->setPlaceholderText(translate(QStringLiteral("Choose Customer or Supplier")));
    m_party->setMinimumContentsLength(8);
    m_party->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_party, &QComboBox::activated, this, &VoucherEntryScreen::chooseParty);
    partyLayout->addWidget(m_party);
    layout->addWidget(m_partyCard);

    // Account and method: where the money goes or comes from.
    m_accountCard = card("voucherEntryAccountCard", translate(QStringLiteral("Cash / Bank Account & Method")), column);
    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(10);
    auto* methodColumn = new QVBoxLayout;
    auto* methodLabel = new QLabel(translate(QStringLiteral("Method")), m_accountCard);
    methodLabel->setObjectName("voucherEntryMethodLabel");
    methodColumn->addWidget(methodLabel);
    m_method = new QComboBox(m_accountCard);
    m_method->setObjectName("voucherEntryMethod");
    m_method->setMinimumContentsLength(4);
    m_method->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const VoucherEntryState::Method& method : VoucherEntryState::methods())
        m_method->addItem(translate(method.label), method.value);
    connect(m_method, &QComboBox::activated, this, [this](int index) { chooseMethod(m_method->itemData(index).toString()); });
    methodColumn->addWidget(m_method);
    auto* accountColumn = new QVBoxLayout;
    auto* accountLabel = new QLabel(translate(QStringLiteral("Account")), m_accountCard);
    accountLabel->setObjectName("voucherEntryAccountLabel");
    accountColumn->addWidget(accountLabel);
    m_account = new QComboBox(m_accountCard);
    m_account->setObjectName("voucherEntryAccount");
    m_account->setMinimumContentsLength(6);
    m_account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        const QString id = m_account->itemData(index).toString();
        chooseAccount(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    accountColumn->addWidget(m_account);
    accountRow->addLayout(methodColumn, 2);
    accountRow->addLayout(accountColumn, 3);
    static_cast<QVBoxLayout*>(m_accountCard->layout())->addLayout(accountRow);
    layout->addWidget(m_accountCard);

    // Reference and narration, for every type.
    m_referenceCard = card("voucherEntryReferenceCard", {}, column);
    m_reference = new LabeledField({.label = translate(QStringLiteral("Reference # / Cheque # / Bill #")), .icon = IconKind::receipt}, m_referenceCard);
    m_reference->setObjectName("voucherEntryReference");
    connect(m_reference, &LabeledField::textChanged, this, [this](const QString& text) { m_state.referenceText = text; });
    m_narration = new LabeledField({.label = translate(QStringLiteral("Narration / Description / Remarks")), .maxLines = 2}, m_referenceCard);
    m_narration->setObjectName("voucherEntryNarration");
    connect(m_narration, &LabeledField::textChanged, this, [this](const QString& text) { m_state.narrationText = text; });
    m_referenceCard->layout()->addWidget(m_reference);
    m_referenceCard->layout()->addWidget(m_narration);
    layout->addWidget(m_referenceCard);

    // The lines area: one of the three, by type.
    m_items = new VoucherItemTable(column);
    m_items->setObjectName("voucherEntryItems");
    connect(m_items, &VoucherItemTable::linesChanged, this, [this](const QList<VoucherItemModel>& lines) {
        m_state.items = lines;
        refresh();
    });
    layout->addWidget(m_items);
    m_drCr = new VoucherDrCrTable(column);
    m_drCr->setObjectName("voucherEntryDrCr");
    connect(m_drCr, &VoucherDrCrTable::linesChanged, this, [this](const QList<VoucherEntryModel>& lines) {
        m_state.entries = lines;
        refresh();
    });
    layout->addWidget(m_drCr);
    m_amountCard = card("voucherEntryAmountCard", translate(QStringLiteral("Transaction Amount (PKR)")), column);
    m_amount = new LabeledField({.hint = QStringLiteral("0.00"), .prefix = QStringLiteral("PKR  ")}, m_amountCard);
    m_amount->setObjectName("voucherEntryAmount");
    if (QLineEdit* line = m_amount->lineEdit()) {
        line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        QFont big = line->font();
        if (big.pointSizeF() > 0)
            big.setPointSizeF(big.pointSizeF() * 1.5);
        else
            big.setPixelSize(big.pixelSize() * 3 / 2);
        big.setBold(true);
        line->setFont(big);
    }
    connect(m_amount, &LabeledField::textChanged, this, &VoucherEntryScreen::setAmountText);
    m_amountCard->layout()->addWidget(m_amount);
    layout->addWidget(m_amountCard);

    m_summary = new VoucherSummaryCard(column);
    m_summary->setObjectName("voucherEntrySummary");
    connect(m_summary, &VoucherSummaryCard::paidEdited, this, &VoucherEntryScreen::setPaid);
    connect(m_summary, &VoucherSummaryCard::attachRequested, this, [this] { startDetached(pickAttachment()); });
    connect(m_summary, &VoucherSummaryCard::removeAttachmentRequested, this, [this] {
        m_state.attachment.reset();
        refresh();
    });
    layout->addWidget(m_summary);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_draft = new KitButton(translate(QStringLiteral("Save Draft")), ButtonKind::outlined, column);
    m_draft->setObjectName("voucherEntrySaveDraft");
    connect(m_draft, &QPushButton::clicked, this, [this] { startDetached(submit(false)); });
    m_post = new KitButton(translate(QStringLiteral("Save & Post")).replace(u'&', QStringLiteral("&&")), ButtonKind::filled, column);
    m_post->setObjectName("voucherEntrySavePost");
    m_post->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(kEntryPostTeal.name()));
    connect(m_post, &QPushButton::clicked, this, [this] { startDetached(submit(true)); });
    buttons->addWidget(m_draft, 2);
    buttons->addWidget(m_post, 3);
    layout->addLayout(buttons);
    layout->addStretch(1);

    QScrollArea* scroll = scrollColumn(column, {.maxWidth = kEntryColumnWidth, .margins = QMargins(16, 16, 16, 24)});
    scroll->setObjectName("voucherEntryScroll");
    return scroll;
}

void VoucherEntryScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange && !m_loading)
        refresh();
}

QCoro::Task<> VoucherEntryScreen::load()
{
    QPointer<VoucherEntryScreen> self(this);
    AppContext& context = m_context;
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString businessId = co_await std::move(asking);
    if (!self)
        co_return;
    if (businessId.isEmpty()) {
        // Nothing to write into: the page says so and the back arrow leaves it.
        m_loadingText->setText(translate(kNoBusiness));
        m_loadingText->show();
        findChild<Spinner*>("voucherEntryLoading")->hide();
        emit loaded();
        co_return;
    }
    m_state.businessId = businessId;
    const std::optional<Business> business = businessProvider(context.scope()).state().activeBusiness();
    if (business && business->id == businessId) {
        m_businessName = business->name.trimmed();
        m_businessPhone = business->phone.value_or(QString());
        m_businessAddress = business->address;
    } else {
        // Straight after start the business store may not hold it yet: its row is read.
        QCoro::Task<std::optional<VoucherLetterhead>> reading = readVoucherLetterhead(context, businessId);
        const std::optional<VoucherLetterhead> row = co_await std::move(reading);
        if (!self)
            co_return;
        if (row) {
            m_businessName = row->name;
            m_businessPhone = row->phone;
            m_businessAddress = row->address;
        }
    }

    // The form lists what the party and bank books hold; a book not read yet is read first.
    ProviderScope& scope = context.scope();
    CustomerNotifier& customers = customersProvider(scope);
    SupplierNotifier& suppliers = suppliersProvider(scope);
    BankNotifier& banks = bankAccountsProvider(scope);
    if (!customers.state().loaded()) {
        QCoro::Task<> reading = customers.loadCustomers();
        co_await std::move(reading);
    }
    if (!self)
        co_return;
    if (!suppliers.state().loaded()) {
        QCoro::Task<> reading = suppliers.loadSuppliers();
        co_await std::move(reading);
    }
    if (!self)
        co_return;
    if (!banks.state().loaded()) {
        QCoro::Task<> reading = banks.loadBanks();
        co_await std::move(reading);
    }
    if (!self)
        co_return;
    if (m_state.voucherNumber.isEmpty()) {
        const int asked = ++m_numberAsked;
        QCoro::Task<QString> numbering = lookUpNumber(m_state.type);
        const QString number = co_await std::move(numbering);
        if (!self)
            co_return;
        if (asked == m_numberAsked) {
            m_state.voucherNumber = number;
            m_noNumber = number.isEmpty();
        }
    }

    readParties();
    readBanks();
    connect(&customers, &Notifier::changed, this, [this] {
        readParties();
        fillPartyBox();
    });
    connect(&suppliers, &Notifier::changed, this, [this] {
        readParties();
        fillPartyBox();
    });
    connect(&banks, &Notifier::changed, this, [this] {
        readBanks();
        fillAccountBox();
    });
    // The product offers follow what a line's field holds, read from the book as it is typed.
    m_items->useProductSearch(context);
    m_items->setType(m_state.type);
    m_items->setLines(m_state.items);
    m_drCr->setLines(m_state.entries);
    m_amount->setText(m_state.amountText);
    m_reference->setText(m_state.referenceText);
    m_narration->setText(m_state.narrationText);
    m_loading = false;
    fillPartyBox();
    fillAccountBox();
    refresh();
    m_stack->setCurrentIndex(1);
    // A voucher opened on a later type (a duplicated sale) shows its chip, not the row's start.
    QTimer::singleShot(0, this, [this] {
        auto* row = m_chips->findChild<QScrollArea*>();
        QAbstractButton* chosen = m_chips->chip(m_state.type);
        if (!row || !row->widget() || !chosen)
            return;
        // The row's position counts from the reading start, so from the right in Urdu.
        const int left = chosen->mapTo(row->widget(), QPoint()).x();
        const int start = m_chips->isRightToLeft() ? row->widget()->width() - left - chosen->width() : left;
        QScrollBar* bar = m_chips->rowScrollBar();
        if (start < bar->value() || start + chosen->width() > bar->value() + bar->pageStep())
            bar->setValue(start - 24);
    });
    emit loaded();
}

void VoucherEntryScreen::readParties()
{
    ProviderScope& scope = m_context.scope();
    m_parties.clear();
    for (const CustomerModel& c : customersProvider(scope).state().listOrEmpty())
        if (!c.isArchived && c.id)
            m_parties << Party{*c.id, c.name, c.phoneNumber, VoucherEntryState::kCustomer};
    for (const SupplierModel& s : suppliersProvider(scope).state().listOrEmpty())
        if (!s.isArchived && s.id)
            m_parties << Party{*s.id, s.name, s.phoneNumber, VoucherEntryState::kSupplier};
}

void VoucherEntryScreen::readBanks()
{
    m_banks.clear();
    for (const BankAccountModel& b : bankAccountsProvider(m_context.scope()).state().listOrEmpty())
        if (b.id)
            m_banks << Bank{*b.id, b.bankName};
}

void VoucherEntryScreen::fillPartyBox()
{
    const QSignalBlocker quiet(m_party);
    m_party->clear();
    const QString customer = translate(QStringLiteral("CUSTOMER"));
    const QString supplier = translate(QStringLiteral("SUPPLIER"));
    const QIcon customerTag = entryPartyTag(customer, kEntryCustomerTag);
    const QIcon supplierTag = entryPartyTag(supplier, kEntrySupplierTag);
    int selected = -1;
    for (const Party& p : m_parties) {
        const bool isSupplier = p.partyType == VoucherEntryState::kSupplier;
        m_party->addItem(isSupplier ? supplierTag : customerTag, p.name, p.id);
        if (m_state.partyId && *m_state.partyId == p.id)
            selected = m_party->count() - 1;
    }
    // The tags are wider than the small icons a drop-down draws by default.
    m_party->setIconSize(QSize(std::max(customerTag.availableSizes().value(0).width(), supplierTag.availableSizes().value(0).width()), 18));
    m_party->setCurrentIndex(selected);
}

void VoucherEntryScreen::fillAccountBox()
{
    const QSignalBlocker quiet(m_account);
    m_account->clear();
    m_account->addItem(translate(VoucherEntryState::kCashInHand), QString());
    int selected = 0;
    for (const Bank& b : m_banks) {
        m_account->addItem(b.name.isEmpty() ? translate(QStringLiteral("Bank")) : b.name, b.id);
        if (m_state.accountId && *m_state.accountId == b.id)
            selected = m_account->count() - 1;
    }
    m_account->setCurrentIndex(selected);
}

void VoucherEntryScreen::refresh()
{
    const VoucherType type = m_state.type;
    m_header->setValues({.businessName = m_businessName.isEmpty() ? translate(QStringLiteral("My Business")) : m_businessName,
                         .type = type,
                         .voucherNumber = m_state.voucherNumber,
                         .voucherDate = m_state.voucherDate,
                         .status = m_state.status});
    m_chips->setSelected(type);
    m_partyCard->setVisible(voucher_type::isPartyApplicable(type));
    m_accountCard->setVisible(voucher_type::isAccountApplicable(type));
    const bool itemBased = voucher_type::isItemBased(type);
    m_items->setVisible(itemBased);
    m_drCr->setVisible(!itemBased && type == VoucherType::journal);
    m_amountCard->setVisible(!itemBased && type != VoucherType::journal);

    {
        const QSignalBlocker quiet(m_party);
        int party = -1;
        for (int i = 0; i < m_party->count(); ++i)
            if (m_state.partyId && m_party->itemData(i).toString() == *m_state.partyId)
                party = i;
        m_party->setCurrentIndex(party);
    }
    for (int i = 0; i < m_method->count(); ++i)
        if (m_method->itemData(i).toString() == m_state.paymentMethod) {
            const QSignalBlocker quiet(m_method);
            m_method->setCurrentIndex(i);
        }
    for (int i = 0; i < m_account->count(); ++i)
        if (m_account->itemData(i).toString() == m_state.accountId.value_or(QString())) {
            const QSignalBlocker quiet(m_account);
            m_account->setCurrentIndex(i);
        }

    const VoucherFormTotals t = m_state.totals();
    m_summary->setValues({.type = type,
                          .subtotal = t.subtotal,
                          .discount = t.discount,
                          .tax = t.tax,
                          .total = t.total,
                          .paidTyped = t.paidTyped,
                          .paid = t.paid,
                          .remaining = t.remaining,
                          .change = t.change,
                          .attachment = m_state.attachment});
    m_draft->setBusy(m_saving || m_numbering);
    m_post->setBusy(m_saving || m_numbering);
}

void VoucherEntryScreen::chooseType(VoucherType type)
{
    // The other values stay, also lines of an editor the new type does not show: they go with the voucher.
    m_state.choose(type);
    m_items->setType(type);
    refresh();
    if (!m_state.businessId.isEmpty())
        startDetached(renumber());
}

QCoro::Task<QString> VoucherEntryScreen::lookUpNumber(VoucherType type)
{
    if (m_lookup) {
        QCoro::Task<QString> looking = m_lookup(m_state.businessId, type);
        co_return co_await std::move(looking);
    }
    QCoro::Task<QString> looking = voucherRepositoryProvider(m_context.scope()).generateVoucherNumber(m_state.businessId, type);
    co_return co_await std::move(looking);
}

QCoro::Task<> VoucherEntryScreen::renumber()
{
    QPointer<VoucherEntryScreen> self(this);
    const int asked = ++m_numberAsked;
    m_numbering = true;
    refresh();
    QCoro::Task<QString> numbering = lookUpNumber(m_state.type);
    const QString number = co_await std::move(numbering);
    // Only the number of the type chosen last is shown; a later choice is still being looked up.
    if (!self || asked != m_numberAsked)
        co_return;
    m_numbering = false;
    // A failed lookup keeps the old number on show, but no save goes under another type's number.
    m_noNumber = number.isEmpty();
    if (!m_noNumber)
        m_state.voucherNumber = number;
    refresh();
    emit numbered();
}

QCoro::Task<bool> VoucherEntryScreen::numberReady()
{
    QPointer<VoucherEntryScreen> self(this);
    while (self && m_numbering)
        co_await qCoro(this, &VoucherEntryScreen::numbered);
    co_return self && !m_noNumber;
}

void VoucherEntryScreen::chooseParty(int index)
{
    if (index < 0 || index >= m_parties.size())
        return;
    const Party& p = m_parties.at(index);
    m_state.chooseParty(p.id, p.name, p.phone, p.partyType);
    refresh();
}

void VoucherEntryScreen::chooseMethod(const QString& value)
{
    m_state.chooseMethod(value);
    refresh();
}

void VoucherEntryScreen::chooseAccount(const std::optional<QString>& id)
{
    QString name;
    for (const Bank& b : m_banks)
        if (id && b.id == *id)
            name = b.name;
    m_state.chooseAccount(id, name);
    refresh();
}

void VoucherEntryScreen::setAmountText(const QString& text)
{
    m_state.amountText = text;
    if (!m_loading)
        refresh();
}

void VoucherEntryScreen::setPaid(Money typed)
{
    m_state.paidText = voucherAmountDigits(typed);
    refresh();
}

QCoro::Task<> VoucherEntryScreen::pickDate()
{
    QPointer<VoucherEntryScreen> self(this);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), window());
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<std::optional<QDate>> picking =
        pickDayIn(dialog, QStringLiteral("voucherEntryCalendar"), m_state.voucherDate.date(), kFirstVoucherDay, kLastVoucherDay);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_state.voucherDate = picked->startOfDay();
    refresh();
}

QCoro::Task<> VoucherEntryScreen::addParty()
{
    QPointer<VoucherEntryScreen> self(this);
    const QString partyType = m_state.partyType;
    QCoro::Task<std::optional<VoucherEntryNewParty>> adding = addVoucherParty(this, partyType);
    const std::optional<VoucherEntryNewParty> party = co_await std::move(adding);
    if (!self || !party)
        co_return;
    // Stored in its book by now: the form takes it and lists it last, as the book lists it too.
    m_state.chooseParty(party->id, party->name, party->phone, party->partyType);
    readParties();
    const bool listed = std::any_of(m_parties.cbegin(), m_parties.cend(), [&](const Party& p) { return p.id == party->id; });
    if (!listed)
        m_parties << Party{party->id, party->name, party->phone, party->partyType};
    fillPartyBox();
    refresh();
}

QCoro::Task<> VoucherEntryScreen::pickAttachment()
{
    QPointer<VoucherEntryScreen> self(this);
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    if (!picker) {
        SnackBar::show(window(), translate(QStringLiteral("Photos cannot be picked on this PC.")), SnackKind::error);
        co_return;
    }
    QCoro::Task<QString> choosing = picker->openFile(translate(QStringLiteral("Attach Bill Photo")), kEntryImageFilters);
    const QString path = co_await std::move(choosing);
    if (!self || path.isEmpty())
        co_return;
    // Kept in the application's own folder, so the voucher never points at a file outside it.
    QString why;
    const std::optional<QString> kept = keepVoucherAttachment(path, &why);
    if (!kept) {
        SnackBar::show(window(), translate(QStringLiteral("The photo could not be attached: %1")).arg(why.isEmpty() ? path : translate(why)),
                       SnackKind::error);
        co_return;
    }
    m_state.attachment = *kept;
    refresh();
}

QCoro::Task<bool> VoucherEntryScreen::confirmPost(Money total, Money change)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Confirm Save & Post")), window());
    dialog->setObjectName("voucherPostConfirm");
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to post voucher %1 for %2? This will update ledgers and inventory."))
                                .arg(m_state.voucherNumber, voucherAmountText(total)),
                            dialog->panel());
    text->setObjectName("voucherPostConfirmText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    if (change.isPositive()) {
        // Handed back over the counter: the voucher keeps only the total as paid.
        auto* back = new QLabel(translate(QStringLiteral("Change to give back: %1")).arg(voucherAmountText(change)), dialog->panel());
        back->setObjectName("voucherPostConfirmChange");
        back->setWordWrap(true);
        QFont f = back->font();
        f.setBold(true);
        back->setFont(f);
        dialog->contentLayout()->addWidget(back);
    }
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("voucherPostConfirmCancel");
    KitButton* post = dialog->addAction(translate(QStringLiteral("Post Voucher")), ButtonKind::filled);
    post->setObjectName("voucherPostConfirmPost");
    post->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(kEntryPostTeal.name()));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(post, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

QCoro::Task<> VoucherEntryScreen::submit(bool post)
{
    if (m_loading || m_saving || m_state.businessId.isEmpty())
        co_return;
    QPointer<VoucherEntryScreen> self(this);
    if (const std::optional<QString> why = m_state.refusal()) {
        SnackBar::show(window(), translate(*why), SnackKind::error);
        co_return;
    }
    // This device's right first: a new voucher (a duplicate too) needs Add, a draft's change Edit.
    const bool isNew = m_state.isNewVoucher();
    DeviceSessionService& device = m_context.service<DeviceSessionService>();
    if (isNew ? !device.canAdd() : !device.canEdit()) {
        SnackBar::show(window(), translate(isNew ? RecordStore<VoucherModel>::kAddRefused : RecordStore<VoucherModel>::kEditRefused), SnackKind::refused);
        co_return;
    }
    // The number of the type shown, never the one of the type chosen before.
    QCoro::Task<bool> numbering = numberReady();
    const bool haveNumber = co_await std::move(numbering);
    if (!self || m_saving)
        co_return;
    if (!haveNumber) {
        SnackBar::show(window(), translate(kNoNumber), SnackKind::error);
        co_return;
    }
    const VoucherFormTotals totals = m_state.totals();
    if (post) {
        QCoro::Task<bool> asking = confirmPost(totals.total, totals.change);
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
        if (m_saving)
            co_return;
        // The type may have been changed behind the question.
        QCoro::Task<bool> renumbering = numberReady();
        const bool stillNumbered = co_await std::move(renumbering);
        if (!self || m_saving)
            co_return;
        if (!stillNumbered) {
            SnackBar::show(window(), translate(kNoNumber), SnackKind::error);
            co_return;
        }
    }
    const VoucherModel voucher = m_state.toSave(post, Clock::instance().now().toLocalTime());
    m_saving = true;
    refresh();
    AppContext& context = m_context;
    QCoro::Task<VoucherSaveOutcome> saving = voucherRepositoryProvider(context.scope()).saveVoucher(voucher, isNew);
    const VoucherSaveOutcome outcome = co_await std::move(saving);
    if (outcome.ok()) {
        // The register and the report books show the change, also when the form has closed meanwhile.
        ProviderScope& scope = context.scope();
        voucherRegisterChanged(scope);
        if (scope.contains<VouchersListNotifier>())
            vouchersListProvider(scope).invalidate();
        voucherReportBooksChanged(scope);
    }
    if (!self)
        co_return;
    if (!outcome.ok()) {
        m_saving = false;
        refresh();
        SnackBar::show(window(), translate(QStringLiteral("Exception:")) + u' ' + translate(outcome.error), SnackKind::error);
        co_return;
    }
    const QString number = outcome.voucher->voucherNumber;
    const QString said = translate(post ? QStringLiteral("Voucher posted successfully!") : QStringLiteral("Voucher saved as draft."));
    SnackBar::show(window(), said + QStringLiteral(" (") + number + u')', post ? SnackKind::success : SnackKind::info);
    emit saved(*outcome.voucher);
    // Still marked saving: the form is closing, and a press meanwhile must not store a second voucher.
    leave(true);
}

QCoro::Task<> VoucherEntryScreen::openPrintPreview()
{
    if (m_loading)
        co_return;
    const VoucherModel voucher = m_state.toPreview(Clock::instance().now().toLocalTime());
    VoucherLetterhead business{.name = m_businessName.isEmpty() ? translate(QStringLiteral("My Business")) : m_businessName,
                               .phone = m_businessPhone,
                               .address = m_businessAddress};
    // The print says itself whether it went or why it did not.
    QCoro::Task<bool> printing = printVoucher(this, voucher, std::move(business));
    co_await std::move(printing);
}

void VoucherEntryScreen::leave(const QVariant& result)
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop(result);
    else
        router.go(QStringLiteral("/vouchers"));
}

void registerVoucherEntryPage()
{
    PageRegistry::instance().add(QStringLiteral("VoucherEntryScreen"), [](const QVariantMap& args) {
        const QVariant voucher = args.value(QStringLiteral("initialVoucher"));
        std::optional<VoucherModel> initial;
        if (voucher.metaType() == QMetaType::fromType<VoucherModel>())
            initial = voucher.value<VoucherModel>();
        return new VoucherEntryScreen(entryTypeFrom(args.value(QStringLiteral("initialType"))), std::move(initial));
    });
}

} // namespace tv

#include "moc_voucher_entry_screen.cpp"
