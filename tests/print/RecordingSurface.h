/*
 * A PrintSurface for tests that draws nothing and records each call: texts, lines, images and
 * boxes. Texts, lines and boxes are tagged with the sheet number at the time they were drawn.
 * begin() sets the sheet count to 1 and each newSheet adds one, so a record's sheet is the 1-based
 * sheet it would appear on. Fixed widths and heights replace font measuring, so layout positions
 * come out as exact multiples of 10 and 20.
 */
#pragma once

#include "print/PrintSurface.h"

#include <QLine>
#include <QList>
#include <QRect>

#include <optional>

namespace tw::test {

// A target with round numbers: 254 dpi (a tenth of a millimetre is one
// pixel), 10 pixels a character, 20 a line, 16 the em of every font; it
// records what is drawn, sheet by sheet.
class RecordingSurface : public PrintSurface {
public:
    struct Text {
        int sheet, x, y;
        QString text;
        QString font;
        bool clipped = false;
    };
    struct Line {
        int sheet;
        QLine line;
        Qt::PenStyle style;
    };
    struct Box {
        int sheet;
        QRect rect;
        QSize ellipse;
    };
    // At 254 dpi, a sheet of 2100 by 2970 pixels is 210 by 297 mm.
    SurfaceMetrics metrics() const override { return {254, 254, 2100, 2970, 0, 0}; }
    Status begin() override
    {
        sheets = 1;
        return {};
    }
    Status newSheet() override
    {
        ++sheets;
        return {};
    }
    Status finish() override
    {
        finished = true;
        return {};
    }
    void abandon() override { abandoned = true; }
    void setFont(const QFont& font) override { m_font = font; }
    QFont font() const override { return m_font; }
    // Width is taken from the character count alone, ignoring the font.
    int textWidth(const QString& text) const override { return 10 * int(text.size()); }
    int lineHeight() const override { return 20; }
    int fontPixelSize(const QFont&) const override { return 16; }
    void drawText(int x, int y, const QString& text) override
    {
        // Only the font's family is kept, along with whether a clip rectangle was set.
        texts.append({sheets, x, y, text, m_font.family(), clip.has_value()});
    }
    void drawLine(int x1, int y1, int x2, int y2, const QColor&, int, Qt::PenStyle style) override
    {
        lines.append({sheets, QLine(x1, y1, x2, y2), style});
    }
    // Images keep only their target rectangle, with no sheet number.
    void drawImage(const QRect& target, const QImage&) override { images.append(target); }
    void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight) override
    {
        boxes.append({sheets, rect, QSize(ellipseWidth, ellipseHeight)});
    }
    void setClipRect(const QRect& rect) override { clip = rect; }
    void clearClip() override { clip.reset(); }

    int sheets = 0;
    bool finished = false;
    bool abandoned = false;
    QList<Text> texts;
    QList<Line> lines;
    QList<QRect> images;
    QList<Box> boxes;
    // Set by setClipRect and reset by clearClip; only whether it is set goes into Text::clipped.
    std::optional<QRect> clip;

private:
    QFont m_font;
};

}  // namespace tw::test
