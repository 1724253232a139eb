// SPDX-License-Identifier: GPL-3.0-or-later
// Draws and measures a cell's text from one layout of it, kept for its font:
// the style lays a cell's text out anew for each rectangle it asks for, once
// more to cut it short and again to draw it, and the same level, category or
// name stands in many cells. The style still draws all but the text (the
// background, the selection, the sign, the focus), so that a cell looks as the
// style's own. A text that wraps beyond its cell, or a style that fits the
// selection to the text's width, takes the style's own way.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include <QTextLayout>

namespace modelview {

class PlainCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Fonts {
        QFont font;
        std::map<QString, std::unique_ptr<QTextLayout>> layouts;
        std::map<std::tuple<QString, int, int>, QString> elided;  // (text, mode, width)
        std::map<std::tuple<QString, int, int>, QSize> wrapped;   // (text, width, features)
        std::map<std::pair<QString, int>, std::unique_ptr<QTextLayout>> wrappedLayouts;  // (text, width)
        qreal ellipsis = -1;  // its width, once measured
    };

    // A text is one line of one font, drawn as the style would: it fills the
    // rest of its cell whatever its width.
    static bool plain(const QStyleOptionViewItem& opt);
    // The lines where the style puts them: in the box it leaves for the text,
    // at its start (or, for one line, its end for a right alignment) and in the
    // middle of its height, in the colour of the cell's state.
    static void drawLines(QPainter* painter, const QStyleOptionViewItem& opt, const QTextLayout& layout,
                          const QRect& box);
    // The text wrapped at `width`, kept for that width.
    static const QTextLayout& wrappedAt(Fonts& fonts, const QStyleOptionViewItem& opt, const QString& text,
                                        int width);
    // Whether wrapped lines, at the box's start, all fit it whole: nothing of
    // them is cut short then.
    static bool whole(const QStyleOptionViewItem& opt, const QTextLayout& lines, const QRect& box);
    Fonts& fontsOf(const QFont& font) const;
    static const QTextLayout& laidOut(Fonts& fonts, const QFont& font, const QString& text);
    // The text cut short to `width`, as the font's own eliding cuts it. A cut
    // at the end is found on the text's kept layout: the characters whose
    // advances leave room for the ellipsis, without laying the text out again.
    static const QString& elided(Fonts& fonts, const QFont& font, const QString& text, Qt::TextElideMode mode,
                                 int width);

    mutable std::deque<Fonts> fonts_;
};

}  // namespace modelview
