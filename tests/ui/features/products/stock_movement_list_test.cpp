// The stock book's movement rows: a history of many thousands is listed at once and only the rows
// on screen are written out, each with its product's name, its direction's colour and its notes.
#include "features/products/widgets/stock_movement_list_model.h"

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtWidgets/QListView>

namespace tv {
namespace {

// Both tests hand a StockMovementListModel a function that returns the movements by reference, a
// row count and a function that turns a product id into a name, then read rows back through the
// model's roles. The first draws 20000 rows in a list view and counts the name lookups, which
// stand for rows written out. The second compares text, colour and id with a table of expected
// rows. Both start from the plain record built here, with quantity 3 and notes, reference and time
// left at their defaults.
StockMovement movement(int i, StockDirection direction)
{
    StockMovement m;
    m.id = QStringLiteral("m-%1").arg(i);
    m.productId = QStringLiteral("p-%1").arg(i);
    m.direction = direction;
    m.quantity = 3;
    return m;
}

TEST(StockMovementListTest, OnlyTheRowsOnScreenAreWrittenOut)
{
    QList<StockMovement> store;
    for (int i = 0; i < 20000; ++i)
        store.append(movement(i, i % 2 == 0 ? StockDirection::stockIn : StockDirection::stockOut));
    int named = 0;
    StockMovementListModel model;
    model.setRows([&store]() -> const QList<StockMovement>& { return store; }, store.size(), [&named](const QString& id) {
        ++named;
        return QStringLiteral("Item ") + id;
    });
    ASSERT_EQ(model.rowCount(), 20000);

    QListView view;
    view.setUniformItemSizes(true);
    view.setItemDelegate(new StockMovementRowDelegate(&view));
    view.setModel(&model);
    view.resize(400, 800);
    view.show();
    (void)view.grab();
    EXPECT_GT(named, 0);
    EXPECT_LT(named, 200) << "rows off screen are not written out";

    // Read where the store holds them: a movement changed in place shows on its next draw.
    store[19999].quantity = 7;
    // Row 19999 is odd, so it was built as stock out. The quantity changes after setRows() and
    // without a second call, so a model that kept its own copy would still say -3.
    EXPECT_TRUE(model.index(19999).data().toString().startsWith("\u2191 Item p-19999   -7 Stock Out"));
}

TEST(StockMovementListTest, EveryRowTellsItsProductDirectionAndNotes)
{
    StockMovement in = movement(1, StockDirection::stockIn);
    in.notes = QStringLiteral("Bill 12");
    in.referenceType = StockReference::supplier;
    // Built in local time and stored as UTC, so the expected "09:05 AM" holds only if the row
    // converts back to local time.
    in.movedAt = QDateTime(QDate(2026, 3, 4), QTime(9, 5)).toUTC();
    StockMovement out = movement(2, StockDirection::stockOut);
    // Expected as -2 below: the fraction is cut off, not rounded to 3.
    out.quantity = 2.9;
    StockMovement remote = movement(3, StockDirection::stockOut);
    remote.productName = QStringLiteral("Kala Chana");
    StockMovement gone = movement(4, StockDirection::stockIn);
    const QList<StockMovement> store{in, out, remote, gone};

    StockMovementListModel model;
    model.setRows([&store]() -> const QList<StockMovement>& { return store; }, store.size(), [](const QString& id) {
        // The empty name for p-4 must come out as "Unknown". The name given for p-3 must not
        // appear, because that movement carries a productName of its own, which wins.
        return id == "p-4" ? QString() : id == "p-3" ? QStringLiteral("Catalogue name") : QStringLiteral("Sugar 1kg");
    });
    struct Row {
        QString text;
        QColor colour;
    };
    const QColor green(0x1B, 0x7A, 0x3A);
    const QColor red(0xDC, 0x26, 0x26);
    const Row rows[] = {
        {"\u2193 Sugar 1kg   +3 Stock In\nBill 12\nsupplier  \u00B7  04 Mar  09:05 AM", green},
        {"\u2191 Sugar 1kg   -2 Stock Out\nmanual", red},
        {"\u2191 Kala Chana   -3 Stock Out\nmanual", red},
        {"\u2193 Unknown   +3 Stock In\nmanual", green},
    };
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.index(row).data().toString(), rows[row].text);
        EXPECT_EQ(model.index(row).data(Qt::ForegroundRole).value<QColor>(), rows[row].colour);
        EXPECT_EQ(model.index(row).data(Qt::UserRole).toString(), store[row].id);
    }
    EXPECT_FALSE(model.index(4).data().isValid());
}

} // namespace
} // namespace tv
