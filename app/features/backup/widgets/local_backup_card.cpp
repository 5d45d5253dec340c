/*
 * Offers the two file actions of the local backup and passes their clicks on as signals; reading
 * and writing files is left to whoever is connected. The constructor builds everything, and
 * setActionsEnabled is the one thing that changes later.
 */
#include "local_backup_card.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Both buttons come from here, so they keep the same kind and differ only in text, icon and object
// name.
KitButton* outlined(const QString& text, IconKind icon, const char* name, QWidget* parent)
{
    auto* b = new KitButton(text, ButtonKind::outlined, icon, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

LocalBackupCard::LocalBackupCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("localBackupCard");
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setPixmap(makeIcon(IconKind::document, KitTheme::colors().primary, 22).pixmap(22, 22));
    mark->setFixedSize(22, 22);
    header->addWidget(mark);
    QLabel* title = textLabel(translate(QStringLiteral("Offline & Local Backup")), "bodyLarge", this);
    title->setObjectName("localBackupTitle");
    QFont f = title->font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    title->setFont(f);
    header->addWidget(title, 1);
    column->addLayout(header);
    QLabel* text = textLabel(translate(QStringLiteral("Export or import full database files directly on your device anytime without internet.")),
                             "bodyMedium", this);
    text->setObjectName("localBackupText");
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_export = outlined(translate(QStringLiteral("Export File")), IconKind::share, "localBackupExport", this);
    m_import = outlined(translate(QStringLiteral("Restore File")), IconKind::upload, "localBackupImport", this);
    // The clicked signals are tied to the card's own, so an owner needs to know only the card and
    // not its buttons.
    connect(m_export, &QPushButton::clicked, this, &LocalBackupCard::exportRequested);
    connect(m_import, &QPushButton::clicked, this, &LocalBackupCard::importRequested);
    // Equal stretch shares the width evenly between the buttons, however long their translated
    // texts are, as long as both fit.
    buttons->addWidget(m_export, 1);
    buttons->addWidget(m_import, 1);
    column->addLayout(buttons);
}

// Both buttons switch together: neither action can be started while the owner has them off. Until
// the first call they stay enabled, as the constructor turns nothing off.
void LocalBackupCard::setActionsEnabled(bool enabled)
{
    m_export->setEnabled(enabled);
    m_import->setEnabled(enabled);
}

} // namespace tv

#include "moc_local_backup_card.cpp"
