/*
 * Shows the business modules as a grid of tiles in a modal panel and opens the one that is
 * clicked. build() makes the whole content, once in the constructor and again whenever KitTheme
 * reports a change, replacing m_body each time. panelGeometry works out the panel's size from the
 * same margins and spacings that build() sets, so the two must be changed together. show() opens
 * the dialog, waits for it to finish and then disposes of it.
 */
#include "desktop_all_modules_dialog.h"

#include "core/app_context.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "desktop_module_tile.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

constexpr int kDialogWidth = 820;
constexpr int kDialogMaxHeight = 700;
constexpr int kDialogMargin = 16;
constexpr int kDialogColumns = 4;

// The colours of one theme; tint is the percentage handed to the tiles for their icons' tint.
struct DialogLook {
    QColor background, title, sub, border;
    int tint;
};

DialogLook dialogLookOf(bool dark)
{
    if (dark)
        return {QColor(0x11, 0x18, 0x27), QColor(0xF9, 0xFA, 0xFB), QColor(0x9C, 0xA3, 0xAF), QColor(0x37, 0x41, 0x51), 25};
    return {QColor(Qt::white), QColor(0x0F, 0x17, 0x2A), QColor(0x64, 0x74, 0x8B), QColor(0xE2, 0xE8, 0xF0), 12};
}

// Keeps the tiles' rows at their width-to-height ratio as the grid's width changes.
class DialogTileGrid : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return layout() ? layout()->heightForWidth(w) : 0; }
};

} // namespace

DesktopAllModulesDialog::DesktopAllModulesDialog(QWidget* parent) : ModalOverlay(parent)
{
    setObjectName(QStringLiteral("desktopAllModules"));
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(0, 0, 0, 0);
    build();
    // Comes after the first build(), which needs the panel's column layout set just above.
    KitTheme::follow(this, [this] { build(); });
}

QCoro::Task<> DesktopAllModulesDialog::show(QWidget* context)
{
    // The dialog is a child of the context's window and can be destroyed with it during the wait;
    // the QPointer then reads null and the deletion below is skipped.
    QPointer<DesktopAllModulesDialog> dialog = new DesktopAllModulesDialog(context ? context->window() : nullptr);
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    // Deferred because the wait can resume while finished is still being emitted, for instance
    // from accept() in a tile's click handler, which has more to do afterwards.
    if (dialog)
        dialog->deleteLater();
}

// Searches the current body, so after a rebuild it returns the new tiles; panelGeometry counts
// them to get its rows.
QList<DesktopModuleTile*> DesktopAllModulesDialog::tiles() const
{
    return m_body ? m_body->findChildren<DesktopModuleTile*>() : QList<DesktopModuleTile*>{};
}

// Rebuilds everything instead of recolouring it, since colours, icons and translated texts are
// fixed when the widgets are made. Pointers to tiles or other parts of the body taken earlier are
// dangling afterwards.
void DesktopAllModulesDialog::build()
{
    m_dark = AppContext::hasCurrent() ? isDarkProvider() : KitTheme::isDark();
    const DialogLook look = dialogLookOf(m_dark);
    // Read before m_body is deleted, because the scroll area and its bar are destroyed with it.
    int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    delete m_body;
    m_body = new QWidget(panel());
    m_body->setObjectName(QStringLiteral("allModulesBody"));
    panel()->layout()->addWidget(m_body);

    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(24, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    // Kept so that panelGeometry can ask for the header's real height, which depends on the texts
    // and the font.
    m_header = header;
    header->setSpacing(12);
    auto* mark = new QLabel(m_body);
    mark->setPixmap(makeIcon(IconKind::gridView, QColor(0x4F, 0x46, 0xE5), 28).pixmap(28, 28));
    mark->setFixedSize(28, 28);
    header->addWidget(mark, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(translate(QStringLiteral("All Business Modules & Tools")), m_body);
    title->setObjectName(QStringLiteral("allModulesTitle"));
    title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 18px; font-weight: 700; }").arg(look.title.name()));
    auto* subtitle = new QLabel(translate(QStringLiteral("Select any business tool to access its dedicated desktop workspace")), m_body);
    subtitle->setObjectName(QStringLiteral("allModulesSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }").arg(look.sub.name()));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(m_body);
    close->setObjectName(QStringLiteral("allModulesClose"));
    close->setToolTip(translate(QStringLiteral("Close")));
    close->setAccessibleName(translate(QStringLiteral("Close")));
    close->setIcon(makeIcon(IconKind::close, look.sub, 20));
    close->setIconSize(QSize(20, 20));
    close->setFixedSize(34, 34);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 17px; background: transparent; }"
                                        " QToolButton:hover { background: %1; }")
                             .arg(KitTheme::rgba(look.sub, 0.18)));
    connect(close, &QToolButton::clicked, this, [this] { reject(); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("allModulesGrid"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // its tiles.
    auto* grid = new DialogTileGrid;
    grid->setObjectName(QStringLiteral("allModulesTiles"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(2, 2, 8, 2);
    cells->setSpacing(12);
    const QList<DesktopModule> modules = desktopAllModules();
    for (int i = 0; i < modules.size(); ++i) {
        // The aspect of 1.05 is repeated in panelGeometry, where it gives the height of a row.
        auto* tile = new DesktopModuleTile(modules[i], {.dark = m_dark, .centred = true, .aspect = 1.05, .iconTintPercent = look.tint}, grid);
        const DesktopModule module = modules[i];
        // The module is captured by value, as the list it comes from ends with build().
        connect(tile, &QAbstractButton::clicked, this, [this, module] {
            // The tool opens over the home the dialog was opened from, once the dialog is gone.
            QPointer<QWidget> home = parentWidget();
            accept();
            module.open(home);
        });
        // Fills row by row: with four columns, tile 5 lands in row 1, column 1, both counted from
        // 0.
        cells->addWidget(tile, i / kDialogColumns, i % kDialogColumns);
    }
    // Equal stretch gives the columns equal widths, which panelGeometry assumes when it divides
    // the grid's width by four.
    for (int c = 0; c < kDialogColumns; ++c)
        cells->setColumnStretch(c, 1);
    m_scroll->setWidget(grid);
    column->addWidget(m_scroll, 1);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // A rebuild can change the header's height, so an open panel is placed anew. During the
    // constructor the dialog isn't visible yet and this is skipped.
    if (isVisible())
        placePanel();
    update();
}

// Centres the panel and makes it just high enough for its content, up to 700 pixels or the overlay
// less its margins; beyond that the grid scrolls. The fallbacks of 6 rows, 12 and 56 pixels serve
// only while there is no scroll area or header to measure.
QRect DesktopAllModulesDialog::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(kDialogWidth, overlay.width() - 2 * kDialogMargin);
    // The header and every row of tiles, as high as the window and the dialog's limit allow.
    const int rows = m_scroll ? (int(tiles().size()) + kDialogColumns - 1) / kDialogColumns : 6;
    const int scrollBar = m_scroll ? m_scroll->verticalScrollBar()->sizeHint().width() : 12;
    // Takes off the body's side margins of 24 and 20, the scroll bar and the grid's own 2 + 8. At
    // a width of 820 with a bar of 12 this leaves 754, and less three gaps of 12 a tile is 179
    // wide.
    const int gridWidth = w - 24 - 20 - scrollBar - 10;
    const int tileWidth = (gridWidth - (kDialogColumns - 1) * 12) / kDialogColumns;
    const int tileHigh = DesktopModuleTile::heightFor(tileWidth, 1.05);
    const int header = m_header ? m_header->sizeHint().height() : 56;
    // From top to bottom: body margin, header, column spacing, the rows with 12 between them, the
    // grid's 2 + 2 and the bottom margin. Thirteen tiles make four rows and so three gaps.
    int h = 20 + header + 16 + rows * tileHigh + (rows - 1) * 12 + 4 + 20;
    h = std::min({h, kDialogMaxHeight, overlay.height() - 2 * kDialogMargin});
    return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
}

void DesktopAllModulesDialog::paintPanel(QPainter& p, const QRectF& box)
{
    // Uses the m_dark that build() stored, so the panel matches the theme its content was made
    // for.
    const DialogLook look = dialogLookOf(m_dark);
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.background);
    // The inset of half a pixel puts the one-pixel border on whole pixels, inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

} // namespace tv

#include "moc_desktop_all_modules_dialog.cpp"
