#pragma once
// The pieces every business report is built from: brand tile, page header and footer, end stamp,
// table header and rows, summary box. Each piece is laid out at its own origin for a given width;
// the pager puts them on pages.
#include "report_document.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace tv {

inline const QString kPoweredByLabel = QStringLiteral("Powered by: Talvoro");

struct ReportSummaryItem {
    QString label;
    QString value;
};

struct ReportHeaderInfo {
    QString title;
    QDateTime start;
    QDateTime end;
    QString businessName;
    std::optional<QImage> businessLogo;
    std::optional<QImage> partyPhoto;
    // The "Generated:" time; the pager's caller takes it once so every page shows the same.
    QDateTime generatedAt = QDateTime::currentDateTime();
};

// One cell of a ruled table row: its text, face and side.
struct ReportCell {
    QString text;
    ReportFontRole role = ReportFontRole::regular;
    Qt::Alignment align = Qt::AlignLeft;
};

// How a ruled table row looks: every cell outlined, its text wrapped inside it.
struct ReportGridStyle {
    qreal points = 8.5;
    QColor fill = Qt::white;
    QColor border{0xE0, 0xE0, 0xE0};
    qreal borderWidth = 0.5;
    qreal padX = 5;
    qreal padY = 4;
    QColor color = Qt::black;
};

struct ReportEndStampOptions {
    QString label = kPoweredByLabel;
    qreal topSpacing = 14;
    // A document of another kind passes its own bold face; empty: the theme's bold.
    QString boldFamily;
};

class ReportKit {
public:
    explicit ReportKit(ReportTheme theme) : m_theme(std::move(theme)) {}
    const ReportTheme& theme() const { return m_theme; }

    // Image bytes as an image; nothing for empty or undecodable bytes.
    static std::optional<QImage> decodeImage(const QByteArray& bytes);
    // The trimmed business name, or "TALVORO" when there is none.
    static QString displayName(const QString& businessName);

    // Lines of one style wrapped to the width, one text run each, stacked from the top.
    ReportBlock text(const QString& text, ReportFontRole role, qreal points, const QColor& color, qreal maxWidth,
                     const QString& family = {}) const;

    // The logo tile (the initial of the name on the brand colour when there is no logo) and, with
    // a party photo, a round photo beside it. Only as wide as it needs.
    ReportBlock brandLogoRow(const std::optional<QImage>& logo, const QString& name,
                             const std::optional<QImage>& partyPhoto = {}, qreal size = 30) const;
    ReportBlock header(const ReportHeaderInfo& info, qreal width) const;
    ReportBlock footer(int page, int pageCount, qreal width, const QString& leftLabel = kPoweredByLabel,
                       bool withHorizontalPadding = true) const;
    ReportBlock endStamp(qreal width, const ReportEndStampOptions& options = {}) const;

    ReportBlock tableHeader(const QStringList& titles, qreal width) const;
    // aligns: each cell's side (leading when not given); amounts sit right, under their title.
    ReportBlock tableHeaderWithFlex(const QStringList& titles, const QList<int>& weights, qreal width,
                                    const QList<Qt::Alignment>& aligns = {}) const;
    ReportBlock tableRow(const QStringList& cells, qreal width, bool shade = false) const;
    ReportBlock tableRowWithFlex(const QStringList& cells, const QList<int>& weights, qreal width, bool shade = false,
                                 const QList<Qt::Alignment>& aligns = {}) const;

    // A row of outlined cells of the given widths, as tall as its tallest cell: a long text takes
    // more lines rather than running past its cell.
    ReportBlock gridRow(const QList<ReportCell>& cells, const QList<qreal>& widths, const ReportGridStyle& style = {}) const;
    // Lines of one style laid out across the width, each placed by the side given.
    ReportBlock alignedText(const QString& text, ReportFontRole role, qreal points, const QColor& color, qreal width,
                            Qt::Alignment align = Qt::AlignLeft) const;

    ReportBlock summaryBox(const QList<ReportSummaryItem>& items, qreal width) const;

    // The widths of the cells: cell i gets weights[i] when there is one, else 1.
    static QList<qreal> cellWidths(int cellCount, const QList<int>& weights, qreal width);

private:
    ReportBlock cellsRow(const QStringList& cells, const QList<qreal>& widths, const QColor& background,
                         qreal padX, qreal padY, ReportFontRole role, qreal points, const QColor& color,
                         const QList<Qt::Alignment>& aligns = {}) const;

    ReportTheme m_theme;
};

// Blocks stacked from the top of a column of the width, each after the gap given before it.
class ReportColumn {
public:
    explicit ReportColumn(qreal width) : m_width(width) {}
    void add(const ReportBlock& block, qreal gapBefore = 0)
    {
        m_y += gapBefore;
        m_block.place(block, QPointF(0, m_y));
        m_y += block.size.height();
    }
    ReportBlock done()
    {
        m_block.size = QSizeF(m_width, m_y);
        return std::move(m_block);
    }

private:
    qreal m_width;
    qreal m_y = 0;
    ReportBlock m_block;
};

} // namespace tv
