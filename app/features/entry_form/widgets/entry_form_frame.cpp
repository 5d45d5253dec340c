#include "entry_form_frame.h"

#include "core/widgets/amount_keypad.h"
#include "core/widgets/icons.h"
#include "core/widgets/spinner.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

QHBoxLayout* EntryFormFrame::centred(QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(w, 100);
    row->addStretch(1);
    return row;
}

EntryFormFrame::Bar EntryFormFrame::addBar(QWidget* host, QVBoxLayout* page, const QString& barName, const QString& backName,
                                           const QString& calendarName)
{
    Bar b;
    b.widget = new QWidget(host);
    b.widget->setObjectName(barName);
    b.widget->setAttribute(Qt::WA_StyledBackground);
    b.widget->setFixedHeight(56);
    b.row = new QHBoxLayout(b.widget);
    b.row->setContentsMargins(8, 0, 8, 0);
    b.row->setSpacing(6);
    b.back = new QToolButton(b.widget);
    b.back->setObjectName(backName);
    b.back->setIcon(makeIcon(IconKind::back, Qt::white, 24));
    b.back->setAutoRaise(true);
    b.back->setFocusPolicy(Qt::NoFocus);
    b.back->setToolTip(translate(QStringLiteral("Back")));
    b.calendar = new QToolButton(b.widget);
    b.calendar->setObjectName(calendarName);
    b.calendar->setIcon(makeIcon(IconKind::calendar, Qt::white, 22));
    b.calendar->setAutoRaise(true);
    b.calendar->setFocusPolicy(Qt::StrongFocus);
    b.calendar->setToolTip(translate(QStringLiteral("Date")));
    b.row->addWidget(b.back);
    b.row->addWidget(b.calendar);
    page->addWidget(b.widget);
    return b;
}

EntryFormFrame::EntryFormFrame(const QString& prefix, QWidget* host, QVBoxLayout* page, const QColor& pageColor, int bottomMargin)
    : m_page(page)
{
    auto* scroll = new QScrollArea(host);
    scroll->setObjectName(prefix + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(prefix + QStringLiteral("Body"));
    body->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(body->objectName(), pageColor.name()));
    // On a wide window the form stays a readable column in the middle.
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(body);
    m_column->setMaximumWidth(kColumnWidth);
    bodyColumn->addLayout(centred(m_column), 1);
    m_cards = new QVBoxLayout(m_column);
    m_cards->setContentsMargins(kSideMargin, kColumnTop, kSideMargin, bottomMargin);
    m_cards->setSpacing(kCardGap);
    m_cards->addStretch(1);
    scroll->setWidget(body);

    auto* formSide = new QWidget(host);
    formSide->setObjectName(prefix + QStringLiteral("FormSide"));
    auto* formColumn = new QVBoxLayout(formSide);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(scroll, 1);

    // SAVE stays in sight under the form, however far the form above it scrolls.
    m_saveStrip = new QWidget(formSide);
    m_saveStrip->setObjectName(prefix + QStringLiteral("SaveStrip"));
    m_saveStrip->setAttribute(Qt::WA_StyledBackground);
    m_saveStrip->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(m_saveStrip->objectName(), pageColor.name()));
    auto* saveRow = new QVBoxLayout(m_saveStrip);
    saveRow->setContentsMargins(kSideMargin, 4, kSideMargin, 10);
    m_save = new QPushButton(translate(QStringLiteral("SAVE")), m_saveStrip);
    m_save->setObjectName(prefix + QStringLiteral("Save"));
    m_save->setFixedHeight(EntryDetailsBlock::kRowHeight);
    m_save->setMaximumWidth(kColumnWidth - 2 * kSideMargin);
    m_save->setCursor(Qt::PointingHandCursor);
    auto* saveInner = new QHBoxLayout(m_save);
    m_saveSpinner = new Spinner(20, m_save);
    m_saveSpinner->setColor(QColor(Qt::white));
    m_saveSpinner->hide();
    saveInner->addStretch(1);
    saveInner->addWidget(m_saveSpinner);
    saveInner->addStretch(1);
    saveRow->addLayout(centred(m_save));
    formColumn->addWidget(m_saveStrip);

    m_sides = new QHBoxLayout;
    m_sides->setContentsMargins(0, 0, 0, 0);
    m_sides->setSpacing(0);
    m_sides->addWidget(formSide, 1);
    page->addLayout(m_sides, 1);

    m_keypadBand = new QWidget(host);
    m_keypadBand->setObjectName(prefix + QStringLiteral("KeypadBand"));
    m_keypadBand->setAttribute(Qt::WA_StyledBackground);
    m_keypadBand->setStyleSheet(QStringLiteral("QWidget#%1 { background: #CED0D4; }").arg(m_keypadBand->objectName()));
    auto* keypadColumn = new QVBoxLayout(m_keypadBand);
    keypadColumn->setContentsMargins(0, 0, 0, 0);
    m_keypad = new AmountKeypad(m_keypadBand);
    m_keypad->setMaximumWidth(kColumnWidth);
    m_keypad->setKeyTexts([](const QString& text) { return translate(text); });
    keypadColumn->addLayout(centred(m_keypad));
    keypadColumn->addStretch(1);
    page->addWidget(m_keypadBand);
}

void EntryFormFrame::addCard(QWidget* card)
{
    m_cards->insertWidget(m_cards->count() - 1, card);
}

void EntryFormFrame::showSave(bool saving, const QColor& theme)
{
    m_save->setEnabled(!saving);
    m_save->setText(saving ? QString() : translate(QStringLiteral("SAVE")));
    m_saveSpinner->setVisible(saving);
    m_save->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 26px;"
                                         " font-size: 16px; font-weight: 800; letter-spacing: 1.8px; }"
                                         " QPushButton#%1:focus { border: 3px solid rgba(0,0,0,60); }"
                                         " QPushButton#%1:disabled { background: %3; }")
                              .arg(m_save->objectName(), theme.name(), theme.lighter(130).name()));
}

void EntryFormFrame::placeKeypad(bool beside, int besideWidth)
{
    if (beside && m_sides->indexOf(m_keypadBand) < 0) {
        m_page->removeWidget(m_keypadBand);
        // Up to its width as the room allows; it asks no more than its keys need, so the
        // window can still narrow until the keypad moves under the form.
        m_sides->addWidget(m_keypadBand, 1);
        m_keypadBand->setMaximumWidth(besideWidth);
    } else if (!beside && m_page->indexOf(m_keypadBand) < 0) {
        m_sides->removeWidget(m_keypadBand);
        m_page->addWidget(m_keypadBand);
        m_keypadBand->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace tv
