#pragma once
// What a picture of a screen must show, checked on its widgets: everything inside the window,
// no control over another, no text cut, the focus where it can be seen, Urdu laid out mirrored.
#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QStringList>

#include <span>

class QWidget;

namespace tv::test {

// One widget a look may pass on one check, named by its objectName, because the screen places it
// so on purpose; each use says why.
struct LayoutAllowance {
    const char* objectName;
    const char* check; // "inside", "overlap", "cut", "focus" or "mirror"
};

// The faults of a shown window and the widgets in it, one line each, naming the widget (its
// objectName or class and where it sits), its geometry in the window and the window's size.
QStringList layoutFaults(QWidget& window, std::span<const LayoutAllowance> allowed = {});

// Where each widget of a window sits inside its parent, keyed by its place in the widget tree,
// to hold the same screen laid out left-to-right against right-to-left.
struct LayoutSnapshot {
    struct Place {
        QRect inParent;
        int parentWidth = 0;
        bool parentRightToLeft = false;
        QString name;
    };
    QHash<QString, Place> places;
};
LayoutSnapshot snapshotLayout(QWidget& window);

// The widgets that sit clearly on one side of their parent in the left-to-right layout and stay
// on that side in the right-to-left one. Widgets whose parent keeps left-to-right on purpose
// (numbers, phone fields) are not asked to mirror.
QStringList mirrorFaults(const LayoutSnapshot& leftToRight, const LayoutSnapshot& rightToLeft,
                         std::span<const LayoutAllowance> allowed = {});

// A changed size travels up the widget tree one parent per pass of the event loop: a deep page
// needs many passes before it is laid out as the user sees it.
void settleLayout();

// One test failure for each fault, led by what is shown ("customer_list_ur_phone").
void reportFaults(const QString& shown, const QStringList& faults);

// Lays the window out to the end and reports its faults; for pictures taken outside renderLooks.
void expectSoundLayout(const QString& shown, QWidget& window, std::span<const LayoutAllowance> allowed = {});

} // namespace tv::test
