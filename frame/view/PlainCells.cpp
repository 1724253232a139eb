// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/PlainCells.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace modelview {

// Cells of an item view are painted and measured here with text layouts cached per font, while the
// style does the rest with the text taken out of its option. Painting and measuring both start by
// asking whether the text is a single line, and hand the untouched option to the base delegate
// when it is not. Otherwise they take the font's cache once and look up a full, wrapped or
// shortened layout in it, made at first use. References into that cache hold only until another
// font is asked for, which may empty it.
void PlainCells::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!plain(opt)) return QStyledItemDelegate::paint(painter, option, index);
    const QString text = std::exchange(opt.text, QString());
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style keeps this same margin on both sides of an item's text, so the box matches the
    // room the style would give it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    Fonts& fonts = fontsOf(opt.font);
    const QTextLayout* layout = text.isEmpty() ? nullptr : &laidOut(fonts, opt.font, text);
    if (layout && layout->lineAt(0).naturalTextWidth() > box.width()) {
        // A text that does not wrap (one word wider than the column) is cut
        // short as any line; one that wraps beyond its cell, cut short
        // there, takes the style's own way.
        const QTextLayout* lines = opt.features & QStyleOptionViewItem::WrapText
                                       ? &wrappedAt(fonts, opt, text, box.width())
                                       : nullptr;
        // Three outcomes for a text too wide: a single line is shortened, wrapped lines that fit
        // the box are drawn as they are, and the remainder goes to the base delegate, before
        // anything has been painted.
        if (!lines || lines->lineCount() == 1)
            layout = &laidOut(fonts, opt.font, elided(fonts, opt.font, text, opt.textElideMode, box.width()));
        else if (whole(opt, *lines, box))
            layout = lines;
        else
            return QStyledItemDelegate::paint(painter, option, index);
    }
    // The focus goes over the text, as the style draws it.
    const bool focus = opt.state & QStyle::State_HasFocus;
    // With the focus bit left on, the style would draw its frame now and the text would then cover
    // it.
    opt.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (!layout && !focus) return;
    painter->save();
    painter->setClipRect(opt.rect);
    if (layout) drawLines(painter, opt, *layout, box);
    if (focus) {
        opt.state |= QStyle::State_HasFocus;
        QStyleOptionFocusRect frame;
        // Only the part common to all style options is copied; the frame's rectangle and
        // background are set after it.
        frame.QStyleOption::operator=(opt);
        frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor =
            opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                              opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
    painter->restore();
}

QSize PlainCells::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // A size the model gives itself is honoured by the base delegate, so it must not be replaced
    // by a measured one.
    if (!plain(opt) || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // The style's measure with no text, and the text's own width beside it.
    const QString text = std::exchange(opt.text, QString());
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    if (text.isEmpty()) return size;
    Fonts& fonts = fontsOf(opt.font);
    // Rounded up, so that a column of exactly this width does not cut the text: 40.2 asks for 41.
    const int width = qCeil(laidOut(fonts, opt.font, text).lineAt(0).naturalTextWidth());
    // A text that wraps at the cell's width onto more lines: the style's
    // measure, kept for that width. One that cannot wrap (a single word)
    // measures as a line.
    if (opt.features & QStyleOptionViewItem::WrapText && opt.rect.isValid() &&
        size.width() + width > opt.rect.width()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // An icon or a check box takes room from the text, so the cell's width less two margins is
        // its wrapping width only without them. A bare cell 100 wide with a margin of 3 wraps at
        // 94.
        const bool bare =
            !(opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator));
        if (bare && wrappedAt(fonts, opt, text, opt.rect.width() - 2 * margin).lineCount() == 1)
            return size + QSize(width, 0);
        // The features belong to the key because an icon or a check box changes the measure of the
        // same text at the same width.
        const auto key = std::make_tuple(text, opt.rect.width(), opt.features.toInt());
        auto found = fonts.wrapped.find(key);
        if (found == fonts.wrapped.end())
            found = fonts.wrapped.emplace(key, QStyledItemDelegate::sizeHint(option, index)).first;
        return found->second;
    }
    return size + QSize(width, 0);
}

// Both break characters are looked for, as the delegate's display text turns newlines into line
// separators. A text with a break would not fit the single line that laidOut makes.
bool PlainCells::plain(const QStyleOptionViewItem& opt) {
    return opt.showDecorationSelected && !opt.text.contains(QLatin1Char('\n')) &&
           !opt.text.contains(QChar::LineSeparator);
}

void PlainCells::drawLines(QPainter* painter, const QStyleOptionViewItem& opt, const QTextLayout& layout,
                           const QRect& box) {
    const QTextLine line = layout.lineAt(0);
    qreal height = 0;
    for (int n = 0; n < layout.lineCount(); ++n) height += layout.lineAt(n).height();
    const QRect lineBox = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                              QSizeF(line.naturalTextWidth(), height).toSize(), box);
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    // One x serves the whole layout, worked out from its first line. In a box at 4, 100 wide, an
    // advance of 60 starts at 44 for right alignment and at 24 for centred. Several lines come
    // here only left-aligned, since whole refuses the others.
    qreal x = box.x();
    if (align & Qt::AlignRight)
        x += box.width() - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter)
        x += (box.width() - line.horizontalAdvance()) / 2;
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(x, lineBox.top()));
}

const QTextLayout& PlainCells::wrappedAt(Fonts& fonts, const QStyleOptionViewItem& opt, const QString& text,
                                         int width) {
    auto& layout = fonts.wrappedLayouts[std::make_pair(text, width)];
    if (!layout) {
        layout = std::make_unique<QTextLayout>(text, opt.font);
        layout->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(opt.direction);
        option.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        layout->setTextOption(option);
        qreal height = 0;
        layout->beginLayout();
        // Each line goes under the one before, and an invalid line marks the end of the text. A
        // word wider than the width is not broken, so it can stick out; whole checks for that.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout->endLayout();
    }
    return *layout;
}

bool PlainCells::whole(const QStyleOptionViewItem& opt, const QTextLayout& lines, const QRect& box) {
    // Lines of different lengths would each need their own x for another alignment, and drawLines
    // has just one.
    if (!(QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignLeft)) return false;
    qreal height = 0;
    for (int n = 0; n < lines.lineCount(); ++n) {
        const QTextLine line = lines.lineAt(n);
        if (line.naturalTextWidth() > box.width()) return false;
        height += line.height();
    }
    return height <= box.height();
}

// A ninth distinct font empties the cache, which destroys every layout and string handed out from
// it. A caller therefore asks once per cell, before taking a layout. Adding to the deque leaves
// references to its other elements valid.
PlainCells::Fonts& PlainCells::fontsOf(const QFont& font) const {
    for (Fonts& f : fonts_)
        if (f.font == font) return f;
    // Each zoom brings a font of its own: the old ones go.
    if (fonts_.size() >= 8) fonts_.clear();
    fonts_.push_back(Fonts{font, {}, {}, {}, {}, -1});
    return fonts_.back();
}

const QTextLayout& PlainCells::laidOut(Fonts& fonts, const QFont& font, const QString& text) {
    auto& layout = fonts.layouts[text];
    if (!layout) {
        layout = std::make_unique<QTextLayout>(text, font);
        // Its glyphs kept past the layout, for drawing and for finding a cut.
        layout->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
    }
    return *layout;
}

const QString& PlainCells::elided(Fonts& fonts, const QFont& font, const QString& text,
                                  Qt::TextElideMode mode, int width) {
    const auto key = std::make_tuple(text, static_cast<int>(mode), width);
    auto found = fonts.elided.find(key);
    if (found != fonts.elided.end()) return found->second;
    const QChar ellipsis(0x2026);
    const QTextLayout& full = laidOut(fonts, font, text);
    const QTextLine line = full.lineAt(0);
    QString cut;
    // The search below handles only a cut at the end with a real ellipsis glyph; other modes and
    // fonts go to the font metrics.
    if (mode != Qt::ElideRight || !QFontMetrics(font).inFont(ellipsis)) {
        cut = QFontMetrics(font).elidedText(text, mode, width);
    } else if (line.horizontalAdvance() <= width) {
        cut = text;
    } else {
        if (fonts.ellipsis < 0) fonts.ellipsis = QFontMetricsF(font).horizontalAdvance(ellipsis);
        // When even the ellipsis does not fit, the room is negative and the cut stays empty.
        const qreal room = width - fonts.ellipsis;
        if (room >= 0) {
            // The first character whose end reaches the room's end goes,
            // with all after it; the ends only grow along the text.
            const auto end = [&](int at) {
                // A position inside a surrogate pair or a combined character moves to its end, so
                // the cut cannot split it.
                if (!full.isValidCursorPosition(at)) at = full.nextCursorPosition(at);
                return at;
            };
            // With characters 10 wide, "abcdef", a width of 45 and an ellipsis of 12, the room is
            // 33. The search tries 3, 5 and 4 and stops at 4, whose end at 40 is the first to
            // reach 33; stepping back one gives "abc…", 42 wide. If the first character already
            // reaches the room's end, the ellipsis stands alone.
            int low = 1, high = static_cast<int>(text.size());
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (line.cursorToX(end(middle)) >= room)
                    high = middle;
                else
                    low = middle + 1;
            }
            cut = text.left(full.previousCursorPosition(end(low))) + ellipsis;
        }
    }
    return fonts.elided.emplace(key, cut).first->second;
}

}  // namespace modelview
