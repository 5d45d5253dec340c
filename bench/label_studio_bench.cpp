// The label studio of a signed-in owner at a shop PC's 1366 x 768, with 200 products in the stock
// book and 40 of them queued: a settings edit (a width slider step, as a drag makes) until the
// preview label is painted again, once for the preview card alone and once through the whole
// screen (the store saving the row and the mirror copy, publishing, the queue, the pane, the
// preview). Each figure is a median of rounds, printed beside its goal; nothing is checked.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "features/auth/state/auth_notifier.h"
#include "features/labels/screens/barcode_studio_screen.h"
#include "features/labels/state/barcode_settings_notifier.h"
#include "features/labels/widgets/barcode_preview_label.h"
#include "features/labels/widgets/label_preview_card.h"
#include "features/labels/widgets/label_settings_pane.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSlider>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 21;
constexpr int kProducts = 200;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e49");

void stockTheShop()
{
    for (int i = 0; i < kProducts; ++i) {
        ProductModel p = ProductNotifier::draft();
        p.name = QStringLiteral("Item %1 Basmati Rice").arg(i);
        p.barcode = QStringLiteral("89640%1").arg(i, 7, 10, QLatin1Char('0'));
        p.sku = QStringLiteral("SKU-%1").arg(i);
        p.sellingPrice = Money::fromRupees(150 + i);
        p.stockQuantity = 20;
        QCoro::waitFor(productsProvider().addProduct(p));
    }
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    shop.signInOwner();
    stockTheShop();
    QCoro::waitFor(barcodeSettingsProvider().loadSettings(false));
    std::printf("label_studio_bench: the label studio of %s at 1366 x 768, %lld products, 40 queued\n",
                authProvider().state().currentUser ? "a signed-in owner" : "nobody (the sign-in did not take)",
                qint64(productsProvider().state().products.size()));

    BarcodeStudioScreen screen;
    screen.resize(1366, 768);
    screen.show();
    const QList<ProductModel> products = productsProvider().state().products;
    for (int i = 0; i < 40 && i < products.size(); ++i)
        screen.addProductToQueue(products[i]);
    (void)screen.grab();
    BarcodePreviewLabel* label = screen.previewCard()->label();
    QPixmap frame(label->size());
    const auto paint = [&] {
        if (frame.size() != label->size())
            frame = QPixmap(label->size());
        label->render(&frame);
    };
    QSlider* width = screen.settingsPane()->widthSlider();
    auto& store = barcodeSettingsProvider();
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        BarcodeSettingsModel edited = store.state();
        edited.labelWidthMm = edited.labelWidthMm == 60 ? 65 : 60;
        r.time("card", [&] {
            screen.previewCard()->setLabel(QStringLiteral("Madina General Store"), QStringLiteral("Rs. "), screen.queue().items().first(),
                                           edited, QString());
            paint();
        });
        const int next = width->value() == 7 ? 8 : 7;
        r.time("screen", [&] {
            const QDateTime before = store.state().updatedAt;
            width->setValue(next);
            QElapsedTimer waited;
            waited.start();
            while (store.state().updatedAt == before && waited.elapsed() < 2000)
                app.processEvents();
            paint();
        });
        app.processEvents();
    });
    printGoalFigure("edit -> preview label laid out and painted (card)", rounds.spread("card"), "< 16 ms (one frame)");
    printGoalFigure("slider step -> saved, published, preview painted (screen)", rounds.spread("screen"), "< 16 ms (one frame)");
    return 0;
}
