/*
 * Shows the business tax fields in a step card and writes them back to the shared FbrScreenSource.
 * setProfile() fills the inputs from a stored profile without overwriting what is there, and
 * setStacked() turns the same rows between wide and narrow layouts. The button starts save(), a
 * coroutine that checks the rate through rateOf(), puts the inputs into a copy of the loaded
 * profile and reports the outcome in a snack bar.
 */
#include "fbr_tax_profile_step.h"

#include "fbr_screen_source.h"
#include "fbr_step_card.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

// The label is translated and shown; the value is what the profile stores and is matched against,
// so translating or rewording a value would break the lookup in setProfile(). "Services Provider"
// on screen is saved as "Services".
struct FbrCategoryEntry {
    const char* label;
    const char* value;
};

constexpr FbrCategoryEntry kFbrCategories[] = {
    {"Retailer (Tier-1 / General)", "Retailer"},
    {"Wholesaler / Distributor", "Wholesaler"},
    {"Services Provider", "Services"},
    {"Manufacturer", "Manufacturer"},
};

constexpr double kFbrStandardRate = 18;

// A label over the drop-down, as the text fields carry theirs.
QWidget* fbrLabelled(const QString& label, QWidget* input, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(label, "bodyMedium", box));
    input->setParent(box);
    column->addWidget(input);
    // Takes up spare height, so the label and its input stay together at the top when the
    // neighbour in the row is taller.
    column->addStretch(1);
    return box;
}

} // namespace

FbrTaxProfileStep::FbrTaxProfileStep(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new FbrStepCard(1, IconKind::idCard, translate(QStringLiteral("Business NTN & STRN Verification")), this);
    outer->addWidget(m_card);

    m_ntn = new LabeledField({.label = translate(QStringLiteral("Business NTN (National Tax No.)")),
                              .hint = translate(QStringLiteral("e.g. 7249182-4"))},
                             m_card);
    m_ntn->setObjectName("fbrNtn");
    m_strn = new LabeledField({.label = translate(QStringLiteral("Sales Tax Reg. No (STRN)")),
                               .hint = translate(QStringLiteral("e.g. 12-34-5678-901-23"))},
                              m_card);
    m_strn->setObjectName("fbrStrn");
    m_category = new QComboBox(m_card);
    m_category->setObjectName("fbrCategory");
    m_category->setMinimumHeight(44);
    for (const FbrCategoryEntry& entry : kFbrCategories)
        m_category->addItem(translate(QString::fromLatin1(entry.label)), QString::fromLatin1(entry.value));
    m_taxRate = new LabeledField({.label = translate(QStringLiteral("Standard Sales Tax Rate (%)")), .hint = QStringLiteral("18.0")}, m_card);
    m_taxRate->setObjectName("fbrTaxRate");
    m_taxRate->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_firstRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_firstRow->setSpacing(12);
    m_firstRow->addWidget(m_ntn, 1);
    m_firstRow->addWidget(m_strn, 1);
    m_card->body()->addLayout(m_firstRow);
    m_secondRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_secondRow->setSpacing(12);
    m_secondRow->addWidget(fbrLabelled(translate(QStringLiteral("Business Tax Category")), m_category, m_card), 1);
    m_secondRow->addWidget(m_taxRate, 1);
    m_card->body()->addLayout(m_secondRow);

    m_save = new KitButton(translate(QStringLiteral("Save Business Tax Profile")), ButtonKind::filled, IconKind::check, m_card);
    m_save->setObjectName("fbrSaveTaxProfile");
    m_save->setMinimumHeight(44);
    m_buttonRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_save);
    m_card->body()->addLayout(m_buttonRow);
    // save() is a coroutine, so the click only starts it and does not wait for the result.
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
}

// Surrounding spaces are dropped first: " 17.5 " gives 17.5, an empty text or "abc" gives 18, and
// "120" gives nothing, which save() turns into an error.
std::optional<double> FbrTaxProfileStep::rateOf(const QString& text)
{
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    if (!ok)
        return kFbrStandardRate;
    if (!(rate >= 0 && rate <= 100))
        return std::nullopt;
    return rate;
}

void FbrTaxProfileStep::setProfile(const FbrSettingsModel& profile)
{
    // A field with text is left alone, whether the user typed it or an earlier profile filled it.
    const auto fillEmpty = [](LabeledField* field, const QString& stored) {
        if (field->text().isEmpty() && !stored.isEmpty())
            field->setText(stored);
    };
    fillEmpty(m_ntn, profile.ntn);
    fillEmpty(m_strn, profile.strn);
    // One decimal place, so a stored 18 appears as "18.0", the same form as the hint.
    fillEmpty(m_taxRate, QString::number(profile.taxRate, 'f', 1));
    // A drop-down with entries has no empty state to test, so a flag marks that the stored
    // category was applied. Later refreshes then leave the user's choice alone.
    if (!m_categoryTaken) {
        m_categoryTaken = true;
        const int index = m_category->findData(profile.businessCategory);
        // findData() gives -1 for a category not in the list; the first entry is selected then.
        m_category->setCurrentIndex(index < 0 ? 0 : index);
    }
}

void FbrTaxProfileStep::setStacked(bool stacked)
{
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    m_firstRow->setDirection(direction);
    m_secondRow->setDirection(direction);
    m_save->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The stretch before the button keeps it at the end of a wide row; stacked, the button takes the width.
    m_buttonRow->setStretch(0, stacked ? 0 : 1);
}

QCoro::Task<> FbrTaxProfileStep::save()
{
    // The page may be closed while the save is awaited, so the object is watched and checked
    // before any member is touched again.
    QPointer self(this);
    FbrScreenSource& source = FbrScreenSource::current();
    // The edits go into a copy of the whole profile, so settings this step does not show are
    // passed on as they were. With no profile loaded there is nothing to base them on and the tap
    // does nothing.
    std::optional<FbrSettingsModel> profile = source.profile();
    if (!profile)
        co_return;
    const std::optional<double> rate = rateOf(m_taxRate->text());
    if (!rate) {
        m_taxRate->setError(translate(QStringLiteral("The tax rate must be between 0 and 100.")));
        SnackBar::show(this, m_taxRate->error(), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        co_return;
    }
    // Clears the message left by an earlier refused rate.
    m_taxRate->setError(QString());
    profile->ntn = m_ntn->text().trimmed();
    profile->strn = m_strn->text().trimmed();
    profile->businessCategory = m_category->currentData().toString();
    profile->taxRate = *rate;
    m_save->setBusy(true);
    QCoro::Task<bool> saving = source.saveSettings(*profile);
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    m_save->setBusy(false);
    if (saved)
        SnackBar::show(this, translate(QStringLiteral("Business Tax Profile saved successfully!")), SnackKind::success);
    else
        SnackBar::show(this, translate(QStringLiteral("Failed to save profile.")), SnackKind::error);
}

} // namespace tv

#include "moc_fbr_tax_profile_step.cpp"
