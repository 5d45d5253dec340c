#include "studio_sample_catalog_tab.h"

#include "studio_sample_list.h"
#include "studio_sample_product_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <memory>

namespace tv {

StudioSampleCatalogTab::StudioSampleCatalogTab(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("StudioSampleCatalogTab");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(this);
    content->setObjectName("studioCatalogContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(buildCountCard(content));

    m_search = new QLineEdit(content);
    m_search->setObjectName("studioCatalogSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search stored sample items (name, brand, category)...")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &StudioSampleCatalogTab::refreshList);
    column->addWidget(m_search);

    m_list = new StudioSampleList(content);
    connect(m_list, &StudioSampleList::editRequested, this,
            [this](const PrinterSampleProduct& product) { startDetached(editProduct(product)); });
    column->addWidget(m_list);
    column->addStretch(1);
    setWidget(content);

    connect(&currencyProvider(), &Notifier::changed, this, &StudioSampleCatalogTab::refreshList);
}

QWidget* StudioSampleCatalogTab::buildCountCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("studioCatalogCountCard");
    card->setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    m_countTitle = textLabel(QString(), "titleSmall", card);
    m_countTitle->setObjectName("studioCatalogCount");
    m_countTitle->setTextFormat(Qt::PlainText);
    QFont bold = m_countTitle->font();
    bold.setWeight(QFont::Bold);
    m_countTitle->setFont(bold);
    m_estimate = textLabel(QString(), "bodyMedium", card);
    m_estimate->setObjectName("studioCatalogEstimate");
    m_estimate->setTextFormat(Qt::PlainText);
    column->addWidget(m_countTitle);
    column->addWidget(m_estimate);

    m_slider = new QSlider(Qt::Horizontal, card);
    m_slider->setObjectName("studioCatalogSlider");
    m_slider->setAccessibleName(translate(QStringLiteral("Test Bill Products")));
    m_slider->setRange(1, PrinterStudioSettingsModel::kMaxSampleProducts);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(10);
    // Every position the slider passes is the preview's count at once; the store writes the
    // count once the drag settles.
    connect(m_slider, &QSlider::valueChanged, this, [](int value) {
        PrinterStudioNotifier& store = printerStudioProvider();
        store.updateLive(store.state().withPreviewProductCount(value));
    });
    column->addWidget(m_slider);

    auto* chips = new QWidget(card);
    chips->setObjectName("studioCatalogChips");
    auto* chipFlow = new FlowLayout(chips, 6, 6);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (int count : kPresetCounts) {
        KitButton* chip = chipButton(translate(QStringLiteral("%1 items")).arg(count), chips);
        chip->setObjectName(QStringLiteral("studioCatalogChip%1").arg(count));
        connect(chip, &QPushButton::clicked, this, [count] { startDetached(printerStudioProvider().setPreviewProductCount(count)); });
        chipFlow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);

    auto* actions = new QWidget(card);
    actions->setObjectName("studioCatalogActions");
    auto* actionFlow = new FlowLayout(actions, 8, 8);
    actionFlow->setContentsMargins(0, 4, 0, 0);
    m_add = new KitButton(translate(QStringLiteral("Add Custom Product")), ButtonKind::filled, IconKind::basket, actions);
    m_add->setObjectName("studioCatalogAdd");
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(editProduct(std::nullopt)); });
    m_store400 = new KitButton(translate(QStringLiteral("Store 400 Distinct Items")), ButtonKind::outlined, IconKind::warehouse, actions);
    m_store400->setObjectName("studioCatalogStore400");
    connect(m_store400, &QPushButton::clicked, this, [] { startDetached(printerStudioProvider().generateCatalogUpTo()); });
    m_reset39 = new KitButton(translate(QStringLiteral("Reset 39 Preset")), ButtonKind::text, IconKind::refresh, actions);
    m_reset39->setObjectName("studioCatalogReset39");
    connect(m_reset39, &QPushButton::clicked, this, [] { startDetached(printerStudioProvider().resetCatalogTo39()); });
    for (KitButton* b : {m_add, m_store400, m_reset39})
        actionFlow->addWidget(b);
    column->addWidget(actions);
    return card;
}

void StudioSampleCatalogTab::setProfile(const PrinterStudioSettingsModel& profile)
{
    const bool itemsChanged = profile.sampleCatalog != m_profile.sampleCatalog || profile.previewProductCount != m_profile.previewProductCount;
    m_profile = profile;
    const int count = std::clamp(profile.previewProductCount, 1, PrinterStudioSettingsModel::kMaxSampleProducts);
    m_countTitle->setText(translate(QStringLiteral("Test Bill Products: %1 / %2")).arg(count).arg(PrinterStudioSettingsModel::kMaxSampleProducts));
    const OutputEstimate estimate = profile.estimateOutputDimensions(count);
    m_estimate->setText(profile.isContinuousRoll ? translate(QStringLiteral("Est. Length: %1 mm")).arg(estimate.lengthMm, 0, 'f', 0)
                                                 : translate(QStringLiteral("Est. Sheets: %1 Page(s)")).arg(estimate.pages));
    if (m_slider->value() != count && !m_slider->isSliderDown()) {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(count);
    }
    int chosen = -1;
    for (int i = 0; i < int(std::size(kPresetCounts)); ++i)
        if (kPresetCounts[i] == count)
            chosen = i;
    markChosenChip(m_chips, chosen);
    if (itemsChanged || m_list->rows().isEmpty())
        refreshList();
}

QList<PrinterSampleProduct> StudioSampleCatalogTab::filteredItems(const PrinterStudioSettingsModel& profile, const QString& search)
{
    QList<PrinterSampleProduct> items = profile.activeSampleItems();
    const QString wanted = search.trimmed().toLower();
    if (wanted.isEmpty())
        return items;
    QList<PrinterSampleProduct> found;
    for (PrinterSampleProduct& p : items)
        if (p.name.toLower().contains(wanted) || p.brand.toLower().contains(wanted) || p.category.toLower().contains(wanted))
            found.append(std::move(p));
    return found;
}

void StudioSampleCatalogTab::refreshList()
{
    m_list->setRows(filteredItems(m_profile, m_search->text()), currencyProvider().state().symbol());
}

QCoro::Task<> StudioSampleCatalogTab::editProduct(std::optional<PrinterSampleProduct> product)
{
    QPointer<StudioSampleProductDialog> dialog = new StudioSampleProductDialog(std::move(product), window());
    auto saved = std::make_shared<std::optional<PrinterSampleProduct>>();
    connect(dialog, &StudioSampleProductDialog::saved, dialog, [saved](const PrinterSampleProduct& p) { *saved = p; });
    QCoro::Task<bool> answer = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool accepted = co_await answer;
    if (!accepted || !*saved)
        co_return;
    // The store keeps the catalogue whether or not this tab is still shown.
    QCoro::Task<bool> storing = printerStudioProvider().addOrUpdateSampleProduct(std::move(**saved));
    co_await storing;
}

} // namespace tv

#include "moc_studio_sample_catalog_tab.cpp"
