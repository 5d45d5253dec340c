// The products the return sheet's exchange offers: read from the file when asked, whatever the
// product store has loaded.
#include "features/pos/widgets/edit_bill_return_sheet.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QWidget>

namespace tv {
namespace {

class BillReturnProductsTest : public test::ProductsScreenTest<QWidget> {
protected:
    static QStringList offered()
    {
        QStringList names;
        for (const ProductModel& p : test::run(BillReturnActions::fromStores().products()))
            names << p.name;
        return names;
    }
};

TEST_F(BillReturnProductsTest, TheExchangeOffersEveryProductOfTheFileInNameOrder)
{
    EXPECT_TRUE(offered().isEmpty()) << "an empty file offers nothing, so the sheet says so";
    fileOnly("x-rice", "Rice 5kg");
    fileOnly("x-atta", "Atta 10kg");
    fileOnly("x-tea", "Old Tea", {{"is_active", 0}});
    fileOnly("x-gone", "Gone Soap", {{"_sync_status", "pending_delete"}});
    OfflineDatabase::instance().connection().run("INSERT INTO products (id, business_id, name) VALUES ('x-other', 'other-shop', 'Other Shop Sugar')");
    EXPECT_EQ(offered(), (QStringList{"Atta 10kg", "Old Tea", "Rice 5kg"}));
}

} // namespace
} // namespace tv
