#include "report_painter.h"

#include "prepared_image_cache.h"

#include <QtCore/QBuffer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>

#include <mutex>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tv {

namespace {

// The PDF writer takes two 16 MB scratch buffers for every stream it compresses (each page, font
// and image). With glibc's adaptive thresholds that memory went back to the kernel after every
// document and was faulted in again for the next, which on a busy machine cost more than the
// drawing. Fixed thresholds keep it in the heap for reuse; only the pages a stream really
// touches are ever resident.
void keepPdfScratchMemory()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
#endif
}

void paintText(QPainter& p, const ReportTheme& theme, const ReportTextRun& run)
{
    if (run.text.isEmpty())
        return;
    QFont font = theme.font(run.role, run.size, run.text);
    if (!run.family.isEmpty())
        font.setFamilies({run.family});
    // The same layout options as the measuring, so the text fills exactly the box it was given.
    QTextLayout layout(run.text, font, p.device());
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    p.setPen(run.color);
    layout.draw(&p, run.box.topLeft());
}

void paintRect(QPainter& p, const ReportRect& r)
{
    const bool border = r.border.alpha() > 0 && r.borderWidth > 0;
    if (r.fill.alpha() == 0 && !border)
        return;
    p.setBrush(r.fill.alpha() > 0 ? QBrush(r.fill) : Qt::NoBrush);
    p.setPen(border ? QPen(r.border, r.borderWidth) : Qt::NoPen);
    if (r.radius > 0)
        p.drawRoundedRect(r.box, r.radius, r.radius);
    else
        p.drawRect(r.box);
}

// About 216 dots per inch: sharp in print, a few kilobytes per picture.
constexpr qreal kImagePixelsPerPoint = 3.0;
// Fitted pictures up to this many pixels a side (a 170 pt tile) are kept for the next page and
// document; a bigger one is rare and would hold megabytes.
constexpr int kMostKeptSide = 512;

// The picture's size in points on the page: filling its box or fitting inside it.
QSizeF drawnSize(const ReportImage& img)
{
    return QSizeF(img.image.size()).scaled(img.box.size(), img.cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
}

void paintImage(QPainter& p, const ReportImage& img)
{
    if (img.image.isNull())
        return;
    const QSizeF drawn = drawnSize(img);
    QRectF target(QPointF(), drawn);
    target.moveCenter(img.box.center());
    p.save();
    if (img.circle || img.radius > 0) {
        QPainterPath clip;
        if (img.circle)
            clip.addEllipse(img.box);
        else
            clip.addRoundedRect(img.box, img.radius, img.radius);
        p.setClipPath(clip, Qt::IntersectClip);
    } else if (img.cover) {
        p.setClipRect(img.box, Qt::IntersectClip);
    }
    p.drawImage(target, ReportPainter::pagePixels(img));
    p.restore();
}

} // namespace

QImage ReportPainter::pagePixels(const ReportImage& img)
{
    if (img.image.isNull())
        return img.image;
    // A document keeps a picture at the pixels it is drawn with, not the camera's: a phone photo
    // drawn in a few points would otherwise make a one-page report megabytes large.
    const QSize most = (drawnSize(img) * kImagePixelsPerPoint).toSize();
    if (img.image.width() <= most.width() && img.image.height() <= most.height())
        return img.image;
    auto fit = [&]() -> std::optional<QImage> { return img.image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation); };
    if (most.width() > kMostKeptSide || most.height() > kMostKeptSide)
        return *fit();
    // By the picture's identity (its pixels never change under one cacheKey) and the pixels it
    // is fitted to: a logo on every receipt, or on every page of a report, is smoothed once per
    // size. The same fitted image on every page is also written into the PDF only once. Never
    // torn down: the report thread lives as long as the process and may still be painting
    // while the process ends.
    static PreparedImageCache& fitted = *new PreparedImageCache(8);
    const qint64 id = img.image.cacheKey();
    return *fitted.get({QString(), QByteArray(reinterpret_cast<const char*>(&id), sizeof id), most}, fit);
}

void ReportPainter::paintPage(QPainter& p, const ReportDocument& doc, int page)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ReportItem& item : doc.pages[page].items) {
        if (const auto* run = std::get_if<ReportTextRun>(&item)) {
            paintText(p, doc.theme, *run);
        } else if (const auto* rect = std::get_if<ReportRect>(&item)) {
            paintRect(p, *rect);
        } else if (const auto* image = std::get_if<ReportImage>(&item)) {
            paintImage(p, *image);
        } else if (const auto* line = std::get_if<ReportLine>(&item)) {
            p.setPen(QPen(line->color, line->width));
            p.drawLine(line->from, line->to);
        }
    }
    p.restore();
}

QByteArray ReportPainter::toPdf(const ReportDocument& doc)
{
    keepPdfScratchMemory();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Talvoro"));
        const QPageSize size(doc.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, doc, i);
        }
        painter.end();
    }
    return bytes;
}

} // namespace tv
