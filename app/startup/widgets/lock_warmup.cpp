#include "lock_warmup.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/theme/font_warmup.h"
#include "core/utils/async.h"
#include "core/widgets/icon_font.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace tv {

namespace {

bool locked(AppContext& context)
{
    return routerProvider(context.scope()).location() == QLatin1String("/pin-unlock");
}

// The sides the home's icons are drawn at: the icon font is made once per side.
constexpr int kIconSides[] = {10, 14, 16, 17, 18, 20, 22, 24, 26, 28, 32, 40};

// One step a turn: the home's fonts, then the icon font's sides.
struct Steps {
    QList<QFont> home = font_warmup::homeFonts();
    qsizetype size() const { return home.size() + qsizetype(std::size(kIconSides)); }
    void run(qsizetype i) const
    {
        if (i < home.size())
            return font_warmup::warm(home[i]);
        i -= home.size();
        static QImage canvas(64, 64, QImage::Format_RGB32);
        QPainter painter(&canvas);
        painter.translate(32, 32);
        // The home's own icon: any glyph makes the font at the side.
        icon_font::paintGlyph(painter, 0xE88A, kIconSides[i], Qt::black, icon_font::family());
    }
};

void warmNext(QPointer<AppContext> context, std::shared_ptr<const Steps> steps, qsizetype next)
{
    if (!context || next >= steps->size() || !locked(*context))
        return;
    steps->run(next);
    QTimer::singleShot(0, context, [context, steps, next] { warmNext(context, steps, next + 1); });
}

} // namespace

void warmHomeWhileLocked(AppContext& context)
{
    if (!locked(context))
        return;
    // The greeting's question of its fonts goes to a thread of its own: no one step of it is
    // short enough for a turn of this one.
    startDetached(font_warmup::learnDraws(font_warmup::greetingFonts(), font_warmup::kWavingHand));
    auto steps = std::make_shared<const Steps>();
    QPointer<AppContext> alive(&context);
    QTimer::singleShot(0, &context, [alive, steps] { warmNext(alive, steps, 0); });
}

} // namespace tv
