/*
 * Keeps an ordered list of serial numbers and draws it as a row of removable chips. The string
 * list is the only real state: each change alters it first, then redraws the title and all chips
 * from it, and then emits changed(). Replacing the whole list from outside redraws without that
 * signal. Scanning is not done here; a click on the scan button is passed on, and the code comes
 * back through addScanned().
 */
#include "product_serials_section.h"

#include "editor_list_section.h"
#include "product_editor_parts.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ProductSerialsSection::ProductSerialsSection(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The title is left blank here and gets its text and count from rebuild() at the end of the
    // constructor.
    EditorSection s = editorSection(IconKind::qrCode, QString(), "serialsSection");
    m_title = s.title;
    outer->addWidget(s.card);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    m_input = editorField(translate(QStringLiteral("Enter or Scan IMEI / Serial")), "serialInput");
    // Enter in the field and the Add button both lead to addTyped(), so they follow the same
    // rules.
    m_input->setSubmitOnEnter(true);
    line->addWidget(m_input, 1);
    m_scan = new QToolButton;
    m_scan->setObjectName("serialScan");
    m_scan->setIcon(makeIcon(IconKind::qrCode, Qt::white, 22));
    m_scan->setFixedSize(44, 44);
    m_scan->setToolTip(translate(QStringLiteral("Scan IMEI / Serial Number")));
    m_scan->setAccessibleName(m_scan->toolTip());
    m_scan->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; }").arg(KitTheme::colors().primary.name()));
    line->addWidget(m_scan, 0, Qt::AlignBottom);
    m_add = new KitButton(translate(QStringLiteral("Add")), ButtonKind::filled);
    m_add->setObjectName("serialAdd");
    line->addWidget(m_add, 0, Qt::AlignBottom);
    s.body->addLayout(line);
    m_chips = new QWidget;
    m_chips->setObjectName("serialChips");
    m_flow = new FlowLayout(m_chips);
    m_flow->setContentsMargins(0, 0, 0, 0);
    s.body->addWidget(m_chips);
    connect(m_add, &QPushButton::clicked, this, &ProductSerialsSection::addTyped);
    connect(m_input, &LabeledField::submitted, this, &ProductSerialsSection::addTyped);
    connect(m_scan, &QToolButton::clicked, this, &ProductSerialsSection::scanRequested);
    rebuild();
}

// Does not emit changed(), unlike adding and removing, so an owner can load a stored list without
// it counting as an edit.
void ProductSerialsSection::setSerials(QStringList serials)
{
    m_serials = std::move(serials);
    rebuild();
}

void ProductSerialsSection::addTyped()
{
    const QString text = m_input->text().trimmed();
    if (text.isEmpty())
        return;
    // No check for duplicates is made: the same number entered twice gives two entries and two
    // chips.
    m_serials << text;
    // The field is emptied and the chips redrawn before the signal goes out, so a listener sees
    // the finished state.
    m_input->setText(QString());
    rebuild();
    emit changed();
}

void ProductSerialsSection::addScanned(const QString& code)
{
    if (code.isEmpty())
        return;
    // Unlike typed text, a scanned code is not trimmed, so spaces around it are stored.
    m_serials << code;
    rebuild();
    emit changed();
}

void ProductSerialsSection::remove(const QString& serial)
{
    // Entries are found by text, not by position. With A, B, A, the cross on the last chip removes
    // the first A and leaves B, A. A text that is not in the list changes nothing and sends no
    // signal.
    const qsizetype at = m_serials.indexOf(serial);
    if (at < 0)
        return;
    m_serials.removeAt(at);
    rebuild();
    emit changed();
}

// Throws away every chip and builds them anew, so no pointer to a chip may be kept across a change
// of the list.
void ProductSerialsSection::rebuild()
{
    setCountedTitle(m_title, translate(QStringLiteral("IMEI / Serial Numbers")), m_serials.size());
    clearRows(m_flow);
    for (const QString& serial : m_serials) {
        auto* chip = new QFrame;
        chip->setObjectName("serialChip");
        // Naming the chip in the rule keeps the border off the label inside it, since QLabel is a
        // QFrame as well.
        chip->setStyleSheet(QStringLiteral("QFrame#serialChip { border: 1px solid %1; border-radius: 14px; }").arg(KitTheme::colors().fieldBorder.name()));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        row->setSpacing(4);
        row->addWidget(plainLabel(serial, "serialChipText"));
        auto* cross = new QToolButton;
        cross->setObjectName("serialChipDelete");
        cross->setIcon(makeIcon(IconKind::close, KitTheme::colors().error, 16));
        cross->setAutoRaise(true);
        cross->setToolTip(translate(QStringLiteral("Delete")));
        cross->setAccessibleName(cross->toolTip());
        row->addWidget(cross);
        // The text is captured as a copy. The loop variable refers into m_serials, which the
        // removal itself alters.
        removeWhenClicked(cross, this, [this, serial] { remove(serial); });
        m_flow->addWidget(chip);
    }
    // An empty container is hidden so that it leaves no gap under the input line.
    m_chips->setVisible(!m_serials.isEmpty());
}

} // namespace tv

#include "moc_product_serials_section.cpp"
