#include "font_warmup.h"

#include "app_theme.h"

#include "core/documents/report_background.h"
#include "core/utils/lasting_thread_pool.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace tv::font_warmup {

namespace {

struct Face {
    int pixels;
    int weight;
};

// Read off the home as it is drawn: each size with the weights its text takes there.
constexpr Face kHomeFaces[] = {{14, 400}, {13, 600}, {11, 400}, {12, 600}, {13, 700}, {12, 700}, {10, 600}, {22, 800}, {15, 800},
                               {10, 400}, {10, 700}, {11, 500}, {11, 700}, {12, 500}, {15, 700}, {11, 600}, {12, 400}, {14, 500},
                               {14, 700}, {16, 700}, {18, 800}, {20, 700}, {22, 700}};

// What the home's text is made of: figures in rupees, names, labels.
const QString& sampleText()
{
    static const QString text = QStringLiteral("Rs. 0123456789 ,.:%-+/()\u2026\u00B7 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    return text;
}

// The style sheet's families over the application's font, as a styled widget resolves them.
QFont styled(Face face)
{
    QFont font = QGuiApplication::font();
    font.setFamilies({AppTheme::fontFamily(), QStringLiteral("Noto Naskh Arabic")});
    font.setPixelSize(face.pixels);
    font.setWeight(QFont::Weight(face.weight));
    return font;
}

} // namespace

QList<QFont> homeFonts()
{
    QList<QFont> out;
    out.reserve(qsizetype(std::size(kHomeFaces)));
    for (const Face& face : kHomeFaces)
        out.append(styled(face));
    return out;
}

QList<QFont> greetingFonts()
{
    return {QGuiApplication::font(), styled({16, 700}), styled({19, 800})};
}

namespace {

// Read and written on the GUI thread only.
QHash<QString, bool>& knownDraws()
{
    static QHash<QString, bool> known;
    return known;
}

QString drawsKey(const QFont& font, char32_t codePoint)
{
    return font.key() + u'|' + QString::number(codePoint);
}

// A font matched as this one is, with a private of its own: a copy shares its private with the
// font, and a thread that asks a font for its engine writes the engine it made into that private.
QFont matchedAlike(const QFont& font)
{
    QFont own(font.families());
    own.setWeight(font.weight());
    own.setStyle(font.style());
    own.setStretch(font.stretch());
    own.setStyleStrategy(font.styleStrategy());
    if (font.pixelSize() > 0)
        own.setPixelSize(font.pixelSize());
    else
        own.setPointSizeF(font.pointSizeF());
    return own;
}

// A thread that ends once its question is answered: the fonts it made for the question, faces
// and mapped files, go with it, where the report thread would keep them for the run.
QThreadPool* fontQuestionPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("font questions"), 1, 0);
    return pool;
}

} // namespace

bool draws(const QFont& font, char32_t codePoint)
{
    QHash<QString, bool>& known = knownDraws();
    const QString key = drawsKey(font, codePoint);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    return known[key] = QFontMetrics(font).inFontUcs4(codePoint);
}

QCoro::Task<QList<bool>> learnDraws(QList<QFont> fonts, char32_t codePoint)
{
    QStringList keys;
    QList<QFont> asked;
    QList<qsizetype> answerOf; // each font's place among the asked, -1 where its answer is kept already
    for (const QFont& font : std::as_const(fonts)) {
        keys.append(drawsKey(font, codePoint));
        const bool known = knownDraws().contains(keys.last());
        answerOf.append(known ? -1 : asked.size());
        if (!known)
            asked.append(matchedAlike(font));
    }
    fonts.clear();
    QList<bool> found;
    if (!asked.isEmpty()) {
        auto asking = runInBackground(fontQuestionPool(), [asked = std::move(asked), codePoint]() mutable {
            QList<bool> answers;
            for (const QFont& font : std::as_const(asked))
                answers.append(QFontMetrics(font).inFontUcs4(codePoint));
            // Let go of them here, where their engines were made.
            asked.clear();
            return answers;
        });
        found = co_await std::move(asking);
    }
    QList<bool> answers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype at = answerOf[i];
        if (at >= 0 && at < found.size())
            knownDraws().insert(keys[i], found[at]);
        answers.append(knownDraws().value(keys[i], false));
    }
    co_return answers;
}

void warm(const QFont& font)
{
    const QString& text = sampleText();
    (void)QFontMetricsF(font).horizontalAdvance(text);
    // The window's backing store is an image of this format: its paint engine shares the glyph
    // cache of each font with this one.
    static QImage canvas(1024, 32, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(QPointF(0, 24), text);
}

} // namespace tv::font_warmup
