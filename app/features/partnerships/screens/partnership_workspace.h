#pragma once
// What the tabs and dialogs of the partnership workspace get from the page they live on: the page
// itself (dialogs open over it, snack bars show on it), the provider scope, the active business's
// name, the device's period lock, and the two actions of the app bar that a tab offers again.
#include <QtCore/QString>

class QWidget;

namespace tv {

class ProviderScope;

class PartnershipWorkspace {
public:
    virtual ~PartnershipWorkspace() = default;

    // The workspace page. A task that resumes after an await holds it in a QPointer and checks
    // it before touching the page.
    virtual QWidget* page() = 0;
    virtual ProviderScope& scope() = 0;
    // The active business's name, "My Business" until it is read; read once per opening.
    virtual QString businessName() const = 0;

    // The preference "partnership_period_locked", as the workspace read it when it opened; the
    // settings tab changes it (shown at once, stored on the device). Answers whether it was
    // stored; the caller says so, the workspace shows nothing.
    virtual bool periodLocked() const = 0;
    virtual bool setPeriodLocked(bool locked) = 0;

    // True while the demo partnership loads.
    virtual bool isSeeding() const = 0;
    virtual void seedDemoData() = 0;
    // "Partnership Summary & Capital Statement" to the system print dialog.
    virtual void printPartnershipSummary() = 0;
};

} // namespace tv
