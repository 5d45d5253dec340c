/*
 * Lists the built-in banks under a search field and opens the account details sheet for the one
 * clicked, or for a custom bank. Each change of the search text rebuilds the list through
 * showBanks. The sheet reports back to openSheet, which shows the outcome and leaves the screen
 * only when the account was added.
 */
#include "add_bank_screen.h"

#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/models/pakistani_banks.h"
#include "features/banks/widgets/bank_account_sheet.h"
#include "features/banks/widgets/bank_tile.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::colors().fieldBorder.name()));
    return line;
}

} // namespace

AddBankScreen::AddBankScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("addBankScreen");
    auto* content = new QWidget;
    content->setObjectName("addBankContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Add Bank")), content);
    m_bar->setObjectName("addBankAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);

    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 12, 16, 8);
    m_search = new QLineEdit(content);
    m_search->setObjectName("addBankSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search bank...")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &AddBankScreen::showBanks);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    auto* body = new QWidget;
    body->setObjectName("addBankBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 12);
    bodyColumn->setSpacing(0);
    // Stands outside m_list, so no search removes it: a user whose bank is not found can still go
    // on from here.
    auto* custom = new BankTile({.title = translate(QStringLiteral("Add Custom Bank")), .brand = KitTheme::colors().primary, .icon = IconKind::personAdd}, body);
    custom->setObjectName("addBankCustom");
    connect(custom, &QAbstractButton::clicked, this, [this] { openSheet(true, QStringLiteral("CUSTOM"), QString()); });
    bodyColumn->addWidget(custom);
    bodyColumn->addWidget(divider(body));
    m_list = new QWidget(body);
    m_list->setObjectName("addBankList");
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    bodyColumn->addWidget(m_list);
    bodyColumn->addStretch(1);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName("addBankScroll");
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/party?tab=banks"), translate(QStringLiteral("Add Bank Account")), this);
    root->addWidget(m_frame);
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &AddBankScreen::followFrame);
    // Called once by hand, because the signal was not yet connected while the scaffold was being
    // built. Both this and showBanks use widgets made above, so they come last.
    followFrame(m_frame->isFramed());
    showBanks();
}

void AddBankScreen::followFrame(bool framed)
{
    // The scaffold was given its own title, so this bar shows only outside the desktop frame.
    m_bar->setVisible(!framed);
}

QStringList AddBankScreen::listedBanks() const
{
    QStringList out;
    // Asking for BankTile skips the dividers, which are children of the same widget. The name
    // comes from the property set in showBanks, since the tile's title has the code attached.
    for (const BankTile* tile : m_list->findChildren<BankTile*>(QString(), Qt::FindDirectChildrenOnly))
        out << tile->property("bankName").toString();
    return out;
}

void AddBankScreen::showBanks()
{
    // Takes away tiles and dividers alike; deleting a widget also removes it from m_rows, which
    // itself stays for the new ones.
    for (QWidget* old : m_list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    const QList<PakistaniBank> banks = banksMatching(m_search->text());
    for (qsizetype i = 0; i < banks.size(); ++i) {
        const PakistaniBank& b = banks[i];
        // A line goes before each bank but the first, so three banks get two lines.
        if (i > 0)
            m_rows->addWidget(divider(m_list));
        // The title reads like "Meezan Bank(MEZ)". A code of four or more characters, such as
        // APNA, is marked long; MCB is not.
        auto* tile = new BankTile({.title = b.name + u'(' + b.code + u')', .badge = b.badge, .brand = b.brand, .longCode = b.code.size() > 3}, m_list);
        tile->setObjectName(QStringLiteral("addBankTile_") + b.code);
        tile->setProperty("bankName", b.name);
        // Code and name are captured as copies, because b refers into a list that ends with this
        // call.
        connect(tile, &QAbstractButton::clicked, this, [this, code = b.code, name = b.name] { openSheet(false, code, name); });
        m_rows->addWidget(tile);
    }
}

void AddBankScreen::openSheet(bool custom, const QString& code, const QString& name)
{
    // The sheet belongs to the window and may outlast this screen, so its answer is dropped when
    // the screen is gone.
    QPointer<AddBankScreen> self(this);
    BankAccountSheet::open(window(), {custom, code, name}, [self](const QString& bankName, bool added, const QString& reason) {
        if (!self)
            return;
        // After a failure the screen stays, with the bank list and search as they were, for
        // another try.
        if (!added) {
            SnackBar::show(self, translate(QStringLiteral("Failed: ")) + reason, SnackKind::error);
            return;
        }
        SnackBar::show(self, bankName + translate(QStringLiteral(" added successfully!")), SnackKind::success);
        goBackOrDashboard();
    });
}

} // namespace tv

#include "moc_add_bank_screen.cpp"
