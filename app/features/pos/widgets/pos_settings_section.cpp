/*
 * Builds a settings card with an icon and title above a growing column of rows. The add methods
 * each create a control from an option or parameters, append it to m_rows and return it; loading
 * the stored value and saving changes are left to the caller. The section also watches its
 * switches for focus changes to shade their rows, and redraws its icon through KitTheme::follow.
 */
#include "pos_settings_section.h"

#include "pos_settings_options.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace tv {

namespace {
constexpr int kPosSettingsSectionIcon = 22;
} // namespace

PosSettingsSection::PosSettingsSection(IconKind icon, const QString& title, QWidget* parent)
    : QFrame(parent), m_iconKind(icon), m_icon(new QLabel(this)), m_title(textLabel(title, "bodyLarge", this))
{
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_icon->setFixedSize(kPosSettingsSectionIcon, kPosSettingsSectionIcon);
    m_title->setObjectName("posSettingsSectionTitle");
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    head->addWidget(m_icon, 0, Qt::AlignTop);
    head->addWidget(m_title, 1);
    column->addLayout(head);
    // Rows get a layout of their own beneath the heading, so call order alone decides their
    // position.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(10);
    column->addLayout(m_rows);
    // Draws the icon for the present theme; the callback registered next repeats the same step.
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void PosSettingsSection::restyle()
{
    const QColor primary = KitTheme::colors().primary;
    // The colour is fixed in the pixmap, so a different primary colour needs a newly made icon.
    m_icon->setPixmap(makeIcon(m_iconKind, primary, kPosSettingsSectionIcon).pixmap(kPosSettingsSectionIcon, kPosSettingsSectionIcon));
}

ToggleSwitch* PosSettingsSection::addSwitch(const PosSettingsSwitch& option)
{
    auto* row = new QWidget(this);
    // eventFilter() uses this name as its style selector, so the row must have one.
    row->setObjectName(QLatin1String(option.objectName) + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = textLabel(translate(QString::fromUtf8(option.title)), "bodyLarge", row);
    title->setObjectName(QLatin1String(option.objectName) + QStringLiteral("Title"));
    texts->addWidget(title);
    if (option.subtitle) {
        auto* subtitle = textLabel(translate(QString::fromUtf8(option.subtitle)), "bodyMedium", row);
        subtitle->setObjectName(QLatin1String(option.objectName) + QStringLiteral("Subtitle"));
        texts->addWidget(subtitle);
    }
    auto* toggle = new ToggleSwitch(row);
    toggle->setObjectName(QLatin1String(option.objectName));
    // The visible title is a separate label; without this a screen reader would find no name on
    // the switch itself.
    toggle->setAccessibleName(title->text());
    line->addLayout(texts, 1);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    // The filter expects the switch to be a direct child of its row: it finds the row to shade
    // through parentWidget().
    toggle->installEventFilter(this);
    m_rows->addWidget(row);
    return toggle;
}

bool PosSettingsSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* row = qobject_cast<QWidget*>(watched)->parentWidget()) {
            const bool keys = event->type() == QEvent::FocusIn;
            // Lets a plain QWidget paint a background from its style sheet; set and cleared
            // together with the sheet.
            row->setAttribute(Qt::WA_StyledBackground, keys);
            // The "#name" selector confines the shade to the row, where a bare rule would also
            // reach its labels and switch. Losing focus sets an empty sheet, which removes it.
            row->setStyleSheet(keys ? QStringLiteral("#%1 { background: %2; border-radius: 8px; }")
                                          .arg(row->objectName(), KitTheme::rgba(KitTheme::colors().primary, 0.10))
                                    : QString());
        }
    }
    // The event is only observed: the base filter lets it continue to the switch.
    return QFrame::eventFilter(watched, event);
}

QComboBox* PosSettingsSection::addDropDown(const PosSettingsDropDown& option)
{
    auto* label = textLabel(translate(QString::fromUtf8(option.label)), "bodyLarge", this);
    label->setObjectName(QLatin1String(option.objectName) + QStringLiteral("Label"));
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(option.objectName));
    box->setAccessibleName(label->text());
    // Narrow windows may shorten the box; the list still opens with every choice in full.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The size policy above takes its minimum width from this count of characters, not from the
    // longest choice.
    box->setMinimumContentsLength(12);
    // The code travels as item data, so a selection can be read independently of the translated
    // label. Qt makes the first item added the current one, so the caller must still select the
    // stored code.
    for (const PosSettingsChoice& choice : option.choices)
        box->addItem(translate(QString::fromUtf8(choice.label)), QString::fromUtf8(choice.code));
    // Ties the label to the box, so a mnemonic in the label would move focus there.
    label->setBuddy(box);
    m_rows->addWidget(label);
    m_rows->addWidget(box);
    return box;
}

LabeledField* PosSettingsSection::addField(LabeledField::Params params, const char* objectName)
{
    auto* field = new LabeledField(std::move(params), this);
    field->setObjectName(QLatin1String(objectName));
    // The quick-cash label is a sentence: it wraps rather than widen a phone-width column.
    field->label()->setWordWrap(true);
    m_rows->addWidget(field);
    return field;
}

} // namespace tv

#include "moc_pos_settings_section.cpp"
