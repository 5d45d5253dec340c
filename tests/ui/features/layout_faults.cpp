/*
 * Checks the geometry of a shown window and words what is wrong as lines of text. layoutFaults()
 * walks the visible widgets once, noting children outside their parent and cut texts and gathering
 * the controls in sight, then compares those controls in pairs and looks at the focus. For
 * right-to-left languages, snapshotLayout() records one window in both directions and
 * mirrorFaults() compares the two records by a path key. Neither walk waits for pending layout
 * work, so settleLayout() has to run first, as expectSoundLayout() does. An allowance silences one
 * named check for one object name.
 */
#include "layout_faults.h"

#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv::test {
// Named, not anonymous: the test sources are built in unity batches.
namespace layout_checks {

// Both the check and the object name must match exactly, so an allowance for "cut" does not excuse
// the same widget from "overlap". mirrorFaults() does its own matching, since a snapshot holds
// keys and no widgets.
bool allowed(std::span<const LayoutAllowance> allowances, const QWidget* w, const char* check)
{
    return std::any_of(allowances.begin(), allowances.end(), [&](const LayoutAllowance& a) {
        return qstrcmp(a.check, check) == 0 && w->objectName() == QLatin1String(a.objectName);
    });
}

QString nameOf(const QWidget* w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : cls + QStringLiteral(" '") + w->objectName() + u'\'';
}

QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect inWindow(const QWidget* w, const QWidget& window)
{
    // mapTo() requires the window to be an ancestor of the widget, so these helpers may be called
    // only for widgets below the window.
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// "QPushButton 'save' in Form > QScrollArea at (12,700 376x48), window 400x800"
QString describe(const QWidget* w, const QWidget& window)
{
    QStringList chain;
    // At most three ancestors are named. The climb starts at the nearest one and each is put in
    // front, so the text reads from the outside in.
    for (const QWidget* p = w->parentWidget(); p && chain.size() < 3; p = p->parentWidget()) {
        chain.prepend(nameOf(p));
        if (p == &window)
            break;
    }
    return QStringLiteral("%1 in %2 at %3, window %4x%5")
        .arg(nameOf(w), chain.join(QStringLiteral(" > ")), rectText(inWindow(w, window)))
        .arg(window.width())
        .arg(window.height());
}

// A scroll area's viewport shows a part of its content: what lies outside it is scrolled away,
// not cut.
bool isScrollViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// What of the widget is on the window: its rectangle cut by every parent's and by the window.
QRect shownPart(const QWidget* w, const QWidget& window)
{
    // Once a step leaves nothing, the rectangle stays empty, and callers read an empty result as
    // out of sight. For example, a row 20 high at y 40 in a viewport 50 high keeps its upper 10
    // pixels.
    QRect r = inWindow(w, window);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= inWindow(p, window);
        if (p == &window)
            break;
    }
    return r;
}

bool isControl(const QWidget* w)
{
    // A scroll bar is a QAbstractSlider too, so it has to be turned away before the list below
    // would accept it.
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w);
}

// A control's own parts (a combo's line edit, a field's clear button) belong to it.
bool insideControl(const QWidget* w, const QWidget& window)
{
    // Only ancestors are asked, not the widget itself, so a spin box counts once as a control and
    // its inner line edit not at all.
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (isControl(p))
            return true;
    return false;
}

// The layer a widget is drawn in: a sheet or dialog over the page is one of its own.
const QWidget* layerOf(const QWidget* w, const QWidget& window)
{
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<const QDialog*>(p) || p->isWindow())
            return p;
    return &window;
}

bool managedBy(const QLayout* layout, const QWidget* w)
{
    // The search goes down into nested layouts. A null layout ends it at once, which serves both a
    // widget without a layout and an item that is not a layout itself.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || managedBy(item->layout(), w))
            return true;
    }
    return false;
}

// Two controls whose branches part at a widget that lays out one of them and floats the other
// (a button over a list) are stacked on purpose; controls laid out together, or placed by hand
// side by side, must not meet.
bool stackedOnPurpose(const QWidget* a, const QWidget* b)
{
    // The chain starts with a itself, so the entry before a shared ancestor is that ancestor's
    // child on a's side.
    QList<const QWidget*> aChain;
    for (const QWidget* p = a; p; p = p->parentWidget())
        aChain.append(p);
    const QWidget* bBranch = b;
    // Climbing from b, the first parent found in a's chain is the nearest one they share. The loop
    // moves bBranch up one step behind p, so it is always p's child on b's side.
    for (const QWidget* p = b->parentWidget(); p; bBranch = p, p = p->parentWidget()) {
        const qsizetype at = aChain.indexOf(p);
        if (at < 0)
            continue;
        if (at == 0 || bBranch == p)
            return false; // one holds the other
        const QWidget* aBranch = aChain.at(at - 1);
        const QLayout* layout = p->layout();
        // Take a page whose layout holds a list, with a button floating over it: the list is
        // managed, the button is not, so the result is true. It is also true when the layout
        // manages neither branch. Without any layout it is false, and the overlap is reported.
        return layout && (!managedBy(layout, aBranch) || !managedBy(layout, bBranch));
    }
    return false;
}

// The text a label shows on one line does not fit its width, or its wrapped lines its height.
bool textCut(const QLabel* label)
{
    // Font metrics would measure the tags of rich text as if they were letters, so the label's own
    // size hint is asked instead. An empty text goes the same way, which judges a label that holds
    // only a picture by its hint.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                 : label->sizeHint().width() > label->width();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap()) {
        // The height of 100000 leaves the wrapping bound by the width alone. Lines break between
        // words only, so a single word wider than the label shows up as too great a width, not
        // height.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
        return needed.height() > room.height() || needed.width() > room.width();
    }
    const QStringList lines = label->text().split(u'\n');
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The leading is allowed for, as no gap is needed after the last line. Two lines of 16 pixels
    // with a leading of 1 pass in a room 31 high (32 > 32 is false) and are cut in one of 30.
    return widest > room.width() || int(lines.size()) * metrics.height() > room.height() + metrics.leading();
}

// A button's text that could not fit its width even with no padding at all.
bool buttonTextCut(const QAbstractButton* button)
{
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return false;
    QString text = button->text();
    // A single & marks the shortcut letter and is not drawn, while && draws one. The doubled ones
    // are set aside as \x01 while the single ones are removed: "Save && &Close" is measured as
    // "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    if (text.isEmpty())
        return false;
    int needed = 0;
    for (const QString& line : text.split(u'\n'))
        needed = qMax(needed, button->fontMetrics().horizontalAdvance(line));
    // An icon above the text (a bottom navigation's items) takes none of the text's width.
    const auto* tool = qobject_cast<const QToolButton*>(button);
    // An icon beside the text adds its width and 4 pixels: text of 60 with an icon of 16 needs 80,
    // so a button 79 wide is reported.
    if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon))
        needed += button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
        needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button);
    return needed > button->width();
}

void walk(QWidget& window, QWidget* w, std::span<const LayoutAllowance> allowances, QStringList& faults, QList<QWidget*>& controls)
{
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // A skipped child takes its whole subtree with it. isVisible() is also false below a
        // window that was never shown, so such a window would yield no faults at all; show it
        // before checking.
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty())
            continue;
        // Scrolled content may be bigger than the window; what it holds must still fit inside it.
        if (!isScrollViewport(w) && !w->rect().contains(child->geometry()) && !allowed(allowances, child, "inside"))
            faults << QStringLiteral("outside its parent %1 at %2 in it: %3").arg(rectText(w->rect()), rectText(child->geometry()), describe(child, window));
        // Texts scrolled wholly out of sight are not judged. A label seen in part is, but by its
        // own size and not by the part on show.
        if (auto* label = qobject_cast<QLabel*>(child); label && !shownPart(label, window).isEmpty() && textCut(label)
            && !allowed(allowances, label, "cut"))
            faults << QStringLiteral("text \"%1\" cut: %2").arg(label->text().left(60), describe(label, window));
        if (auto* button = qobject_cast<QAbstractButton*>(child); button && !shownPart(button, window).isEmpty()
            && buttonTextCut(button) && !allowed(allowances, button, "cut"))
            faults << QStringLiteral("text \"%1\" cut: %2").arg(button->text().left(60), describe(button, window));
        if (isControl(child) && !insideControl(child, window) && !shownPart(child, window).isEmpty())
            controls << child;
        walk(window, child, allowances, faults, controls);
    }
}

QString placeKey(const QWidget* w, const QString& parentKey)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    // The number counts earlier siblings with the same name, hidden ones included, so hiding one
    // does not rename the rest. The third unnamed QLabel of a form gives "/form#0/QLabel#2". Two
    // snapshots match only while the children keep their order.
    int same = 0;
    if (const QWidget* parent = w->parentWidget())
        for (QObject* o : parent->children()) {
            if (o == w)
                break;
            if (auto* sibling = qobject_cast<QWidget*>(o))
                if ((sibling->objectName().isEmpty() ? QString::fromLatin1(sibling->metaObject()->className()) : sibling->objectName()) == name)
                    ++same;
        }
    return parentKey + u'/' + name + u'#' + QString::number(same);
}

void snapshot(QWidget* w, const QString& key, LayoutSnapshot& into)
{
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty())
            continue;
        const QString childKey = placeKey(child, key);
        // The parent's width and direction are stored with the geometry because the comparison
        // runs later, when the window has already changed.
        into.places.insert(childKey, {child->geometry(), w->width(), w->layoutDirection() == Qt::RightToLeft, nameOf(child)});
        snapshot(child, childKey, into);
    }
}

} // namespace layout_checks

using namespace layout_checks;

QStringList layoutFaults(QWidget& window, std::span<const LayoutAllowance> allowed)
{
    QStringList faults;
    QList<QWidget*> controls;
    walk(window, &window, allowed, faults, controls);
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            // Controls in different layers may cover each other, as a dialog does the page. The
            // function is written with its namespace because the parameter named allowed hides it
            // here.
            if (layerOf(a, window) != layerOf(b, window) || stackedOnPurpose(a, b)
                || layout_checks::allowed(allowed, a, "overlap") || layout_checks::allowed(allowed, b, "overlap"))
                continue;
            // Only the parts on show are compared, so a row scrolled beneath a toolbar is no
            // overlap. Rectangles that merely touch share no pixel and do not intersect.
            if (shownPart(a, window).intersects(shownPart(b, window)))
                faults << QStringLiteral("controls overlap: %1 and %2").arg(describe(a, window), describe(b, window));
        }
    // focusWidget() is the child that last asked for the focus, even while the window is not
    // active. Hidden is asked first, as a hidden widget can still have a rectangle inside the
    // window.
    if (QWidget* focus = window.focusWidget(); focus && focus != &window && !layout_checks::allowed(allowed, focus, "focus")) {
        if (!focus->isVisible())
            faults << QStringLiteral("focus on a hidden widget: %1").arg(describe(focus, window));
        else if (shownPart(focus, window).isEmpty())
            faults << QStringLiteral("focus on a widget out of sight: %1").arg(describe(focus, window));
    }
    return faults;
}

LayoutSnapshot snapshotLayout(QWidget& window)
{
    LayoutSnapshot shot;
    snapshot(&window, QString(), shot);
    return shot;
}

QStringList mirrorFaults(const LayoutSnapshot& leftToRight, const LayoutSnapshot& rightToLeft, std::span<const LayoutAllowance> allowed)
{
    QStringList faults;
    for (auto it = rightToLeft.places.cbegin(); it != rightToLeft.places.cend(); ++it) {
        const auto ltr = leftToRight.places.constFind(it.key());
        const LayoutSnapshot::Place& rtl = it.value();
        // A widget present only in one snapshot has nothing to be compared with. Parents that are
        // not laid out right-to-left, or are narrower than 120 pixels, are not judged.
        if (ltr == leftToRight.places.cend() || !rtl.parentRightToLeft || rtl.parentWidth < 120)
            continue;
        if (std::any_of(allowed.begin(), allowed.end(), [&](const LayoutAllowance& a) {
                // A child's key begins with its parent's, so an allowance covers the named widget
                // and everything inside it. The slash and the # keep "save" from also matching
                // "saveAll".
                return qstrcmp(a.check, "mirror") == 0 && it.key().contains(u'/' + QLatin1String(a.objectName) + u'#');
            }))
            continue;
        // Only a widget well to one side says which side it is on.
        if (ltr->inParent.width() * 3 > ltr->parentWidth || rtl.inParent.width() * 3 > rtl.parentWidth)
            continue;
        // Positions are compared as shares of the parent's width, since the parent may differ
        // between the snapshots. A button 40 wide at x 10 of 400 has its centre at 29.5, a share
        // of 0.07; mirrored to x 350 it has 0.92, and left at x 10 it is reported.
        const double before = (ltr->inParent.center().x() + 0.5) / ltr->parentWidth;
        const double after = (rtl.inParent.center().x() + 0.5) / rtl.parentWidth;
        // A centre between 0.35 and 0.65 left-to-right is taken as the middle and never reported.
        // For the others, crossing the half is enough; the exact mirrored place is not asked for.
        if ((before < 0.35 && after < 0.5) || (before > 0.65 && after > 0.5))
            faults << QStringLiteral("not mirrored: %1 at %2 in a parent %3 wide left-to-right, at %4 in %5 right-to-left (%6)")
                          .arg(rtl.name, rectText(ltr->inParent))
                          .arg(ltr->parentWidth)
                          .arg(rectText(rtl.inParent))
                          .arg(rtl.parentWidth)
                          .arg(it.key());
    }
    // Sorting makes the report independent of the order in which the places are stored.
    faults.sort();
    return faults;
}

void settleLayout()
{
    // Laying out a parent can post new layout work for its children, so one pass may not reach the
    // inner widgets. Six is a fixed number of passes; nothing checks that the last one changed
    // nothing.
    for (int pass = 0; pass < 6; ++pass)
        settle();
}

void reportFaults(const QString& shown, const QStringList& faults)
{
    constexpr qsizetype kShown = 12;
    // ADD_FAILURE() does not stop the test, so several faults show in one run. Of 15 faults, 12
    // are written out and the last line says 3 more.
    for (qsizetype i = 0; i < qMin(faults.size(), kShown); ++i)
        ADD_FAILURE() << shown.toStdString() << ": " << faults[i].toStdString();
    if (faults.size() > kShown)
        ADD_FAILURE() << shown.toStdString() << ": and " << faults.size() - kShown << " more";
}

void expectSoundLayout(const QString& shown, QWidget& window, std::span<const LayoutAllowance> allowed)
{
    // Settling comes first because faults measured on a half-finished layout would be reported
    // although they vanish a moment later.
    settleLayout();
    reportFaults(shown, layoutFaults(window, allowed));
}

} // namespace tv::test
