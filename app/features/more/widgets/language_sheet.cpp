/*
 * Fills a bottom sheet once, in its constructor, with one tile per entry of languageChoices(). A
 * click reports the entry through languageChosen; switching the language and closing the sheet are
 * left to the receiver. m_options holds the tiles in list order.
 */
#include "language_sheet.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/more/widgets/settings_tile.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

LanguageSheet::LanguageSheet(const QString& currentLabel, QWidget* parent) : BottomSheet(parent)
{
    setObjectName("languageSheet");
    auto* content = contentLayout();
    content->setSpacing(6);
    auto* title = textLabel(translate(QStringLiteral("Select Language")), "title", panel(), Qt::AlignHCenter);
    title->setObjectName("sheetTitle");
    content->addWidget(title);
    content->addSpacing(6);
    const QList<LanguageChoice>& choices = languageChoices();
    for (int i = 0; i < choices.size(); ++i) {
        const LanguageChoice choice = choices[i];
        // Each language under its own name, the same in every language.
        auto* tile = new SettingsTile(IconKind::language, choice.name, panel());
        tile->setObjectName(QStringLiteral("language_") + choice.code);
        auto* mark = new QLabel;
        mark->setFixedSize(22, 22);
        // The match is on the shown name, not the code, so currentLabel has to equal choice.name
        // exactly or no tile gets the mark.
        if (choice.name == currentLabel) {
            mark->setObjectName("languageChosenMark");
            mark->setPixmap(makeIcon(IconKind::check, KitTheme::colors().primary, 22).pixmap(22, 22));
        }
        tile->setTrailing(mark);
        content->addWidget(tile);
        m_options.append(tile);
        // Captured by value, since the loop's copy is gone by the time of a click.
        connect(tile, &QAbstractButton::clicked, this, [this, choice] { emit languageChosen(choice); });
    }
    content->addSpacing(8);
}

} // namespace tv

#include "moc_language_sheet.cpp"
