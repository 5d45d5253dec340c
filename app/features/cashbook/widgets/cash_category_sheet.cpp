/*
 * Feeds the shared category choice sheet from the cash entry page through a set of hooks. The
 * sheet keeps no categories of its own: it asks the page for them, hands choices and edits back,
 * and is rebuilt when the page emits changed().
 */
#include "cash_category_sheet.h"

#include "features/cashbook/services/cash_categories.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

CategorySheetHooks hooksOf(CashEntryPage& page)
{
    QPointer<CashEntryPage> p(&page);
    CategorySheetHooks h;
    // The list is the fixed names of the draft's direction followed by the page's custom ones;
    // with the page gone it is empty.
    h.choices = [p] {
        QList<CategoryChoice> out;
        if (!p)
            return out;
        const CashEntryDraft& d = p->draft();
        for (const QString& name : cash_categories::baseCategories(d.direction) + p->customCategories()) {
            // The fixed names in the language; the shop's own as typed.
            const bool builtIn = cash_categories::baseCategories(CashDirection::cashIn).contains(name)
                                 || cash_categories::baseCategories(CashDirection::cashOut).contains(name);
            // Only what the business keeps can be renamed or deleted; a name entries carry comes back.
            const bool kept = p->storedCategories().contains(name);
            // One flag serves both rename and delete: a fixed name outside the stored list gets
            // neither.
            out << CategoryChoice{name, builtIn ? translate(name) : name, kept, kept};
        }
        return out;
    };
    h.selected = [p] { return p ? p->draft().category : QString(); };
    h.theme = [p] { return p ? p->draft().themeColor() : QColor(); };
    h.choose = [p](const QString& name) {
        if (p)
            p->chooseCategory(name);
    };
    // The page outlives its sheet; its own coroutines check that it is still there.
    h.add = [p](QString name) { return p->addCategory(std::move(name)); };
    // The widget argument goes unused because the page reports a taken name on its own window.
    h.rename = [p](QPointer<QWidget>, QString oldName, QString newName) { return p->renameCategory(std::move(oldName), std::move(newName)); };
    h.remove = [p](QString name) { return p->deleteCategory(std::move(name)); };
    return h;
}

} // namespace

CashCategorySheet::CashCategorySheet(CashEntryPage& page, QWidget* parent)
    : CategoryChoiceSheet(CategorySheetNames{.sheet = QStringLiteral("cashCategorySheet"),
                                             .title = QStringLiteral("cashCategoryTitle"),
                                             .row = QStringLiteral("cashCategoryRow"),
                                             .edit = QStringLiteral("cashCategoryEdit"),
                                             .remove = QStringLiteral("cashCategoryDelete"),
                                             .add = QStringLiteral("cashCategoryAdd")},
                          hooksOf(page), parent)
{
    // With the sheet as receiver, Qt drops the connection when the sheet is destroyed, so a later
    // changed() cannot reach it.
    connect(&page, &CashEntryPage::changed, this, &CashCategorySheet::rebuild);
}

} // namespace tv

#include "moc_cash_category_sheet.cpp"
