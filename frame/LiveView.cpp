// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/LiveView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#if TARVIN_SVG
#include <QSvgGenerator>
#endif
#include <QTableWidget>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <type_traits>

#include "store/Chains.h"
#include "store/Platform.h"
#include "store/Words.h"
#include "ui/Controls.h"
#include "ui/Names.h"
#include "ui/ViewZoom.h"
#include "ui/Windows.h"

using namespace tarvin;

namespace modelview {

// What a drawing changed: every row (rows came or went, a tree took another
// shape), or the rows it made anew and the cells whose width may differ.
struct Touched {
    bool all = false;
    std::vector<int> rows;
    std::vector<std::pair<int, int>> cells;  // (row, column)

    static Touched everything() {
        Touched t;
        t.all = true;
        return t;
    }
};

}  // namespace modelview

using modelview::Touched;

namespace {

constexpr int MarkRole = Qt::UserRole + 1;
const QString SettingsKey = QStringLiteral("model");

QString levelName(std::int32_t level) { return QString::fromStdString(LevelWords(level)); }

template <typename Rec>
QString categoryNames(const Rec& rec) {
    return QString::fromStdString(CategoryWords(rec.cats()));
}

// The columns' widths of a table or a tree `available` wide. `want` is what
// each column needs for its widest cell and its title, `least` the least it
// may give way to (its title's start and an ellipsis), `whole` the columns
// that never give way: the names a reader looks for, and the columns the
// reader set the width of. The others give way first, the widest of them
// first; what still does not fit scrolls sideways, and a view with room to
// spare gives it to its last column.
std::vector<int> spread(const std::vector<int>& want, const std::vector<int>& least,
                        const std::vector<bool>& whole, int available) {
    const std::size_t n = want.size();
    std::vector<int> width(want);
    const auto total = [&](int cap) {
        int sum = 0;
        for (std::size_t c = 0; c < n; ++c)
            sum += whole[c] ? want[c] : std::max(std::min(least[c], want[c]), std::min(want[c], cap));
        return sum;
    };
    int cap = want.empty() ? 0 : *std::max_element(want.begin(), want.end());
    if (total(cap) > available) {
        int lo = 0, hi = cap;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (total(mid) <= available)
                lo = mid;
            else
                hi = mid - 1;
        }
        cap = lo;
    }
    for (std::size_t c = 0; c < n; ++c)
        if (!whole[c]) width[c] = std::max(std::min(least[c], want[c]), std::min(want[c], cap));
    const int used = std::accumulate(width.begin(), width.end(), 0);
    if (n > 0 && used < available) width.back() += available - used;
    return width;
}

void setupHeader(QHeaderView* header) {
    // The reader may drag a column wider or narrower; the view keeps it so.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setTextElideMode(Qt::ElideRight);
    header->setMinimumSectionSize(24);
    // A header too narrow for its title shows the title's start.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QTableWidget* table(QWidget* parent, const QString& name, const QString& title, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(title);
    t->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) t->horizontalHeaderItem(c)->setToolTip(headers[c]);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->setTextElideMode(Qt::ElideRight);
    // Names that do not fit whole scroll sideways rather than lose their ends.
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setupHeader(t->horizontalHeader());
    return t;
}

// Draws and measures a cell's text from one layout of it, kept for its font:
// the style lays a cell's text out anew for each rectangle it asks for, once
// more to cut it short and again to draw it, and the same level, category or
// name stands in many cells. The style still draws all but the text (the
// background, the selection, the sign, the focus), so that a cell looks as the
// style's own. A text that wraps beyond its cell, or a style that fits the
// selection to the text's width, takes the style's own way.
class PlainCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!plain(opt)) return QStyledItemDelegate::paint(painter, option, index);
        const QString text = std::exchange(opt.text, QString());
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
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
            if (!lines || lines->lineCount() == 1)
                layout =
                    &laidOut(fonts, opt.font, elided(fonts, opt.font, text, opt.textElideMode, box.width()));
            else if (whole(opt, *lines, box))
                layout = lines;
            else
                return QStyledItemDelegate::paint(painter, option, index);
        }
        // The focus goes over the text, as the style draws it.
        const bool focus = opt.state & QStyle::State_HasFocus;
        opt.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!layout && !focus) return;
        painter->save();
        painter->setClipRect(opt.rect);
        if (layout) drawLines(painter, opt, *layout, box);
        if (focus) {
            opt.state |= QStyle::State_HasFocus;
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(opt);
            frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            frame.backgroundColor = opt.palette.color(
                opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!plain(opt) || index.data(Qt::SizeHintRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        // The style's measure with no text, and the text's own width beside it.
        const QString text = std::exchange(opt.text, QString());
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        if (text.isEmpty()) return size;
        Fonts& fonts = fontsOf(opt.font);
        const int width = qCeil(laidOut(fonts, opt.font, text).lineAt(0).naturalTextWidth());
        // A text that wraps at the cell's width onto more lines: the style's
        // measure, kept for that width. One that cannot wrap (a single word)
        // measures as a line.
        if (opt.features & QStyleOptionViewItem::WrapText && opt.rect.isValid() &&
            size.width() + width > opt.rect.width()) {
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            const bool bare = !(opt.features & (QStyleOptionViewItem::HasDecoration |
                                                QStyleOptionViewItem::HasCheckIndicator));
            if (bare && wrappedAt(fonts, opt, text, opt.rect.width() - 2 * margin).lineCount() == 1)
                return size + QSize(width, 0);
            const auto key = std::make_tuple(text, opt.rect.width(), opt.features.toInt());
            auto found = fonts.wrapped.find(key);
            if (found == fonts.wrapped.end())
                found = fonts.wrapped.emplace(key, QStyledItemDelegate::sizeHint(option, index)).first;
            return found->second;
        }
        return size + QSize(width, 0);
    }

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
    static bool plain(const QStyleOptionViewItem& opt) {
        return opt.showDecorationSelected && !opt.text.contains(QLatin1Char('\n')) &&
               !opt.text.contains(QChar::LineSeparator);
    }

    // The lines where the style puts them: in the box it leaves for the text,
    // at its start (or, for one line, its end for a right alignment) and in the
    // middle of its height, in the colour of the cell's state.
    static void drawLines(QPainter* painter, const QStyleOptionViewItem& opt, const QTextLayout& layout,
                          const QRect& box) {
        const QTextLine line = layout.lineAt(0);
        qreal height = 0;
        for (int n = 0; n < layout.lineCount(); ++n) height += layout.lineAt(n).height();
        const QRect lineBox = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                  QSizeF(line.naturalTextWidth(), height).toSize(), box);
        const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
        qreal x = box.x();
        if (align & Qt::AlignRight)
            x += box.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            x += (box.width() - line.horizontalAdvance()) / 2;
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        painter->setPen(opt.palette.color(
            group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(painter, QPointF(x, lineBox.top()));
    }

    // The text wrapped at `width`, kept for that width.
    static const QTextLayout& wrappedAt(Fonts& fonts, const QStyleOptionViewItem& opt, const QString& text,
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
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(width);
                line.setPosition(QPointF(0, height));
                height += line.height();
            }
            layout->endLayout();
        }
        return *layout;
    }

    // Whether wrapped lines, at the box's start, all fit it whole: nothing of
    // them is cut short then.
    static bool whole(const QStyleOptionViewItem& opt, const QTextLayout& lines, const QRect& box) {
        if (!(QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignLeft)) return false;
        qreal height = 0;
        for (int n = 0; n < lines.lineCount(); ++n) {
            const QTextLine line = lines.lineAt(n);
            if (line.naturalTextWidth() > box.width()) return false;
            height += line.height();
        }
        return height <= box.height();
    }

    Fonts& fontsOf(const QFont& font) const {
        for (Fonts& f : fonts_)
            if (f.font == font) return f;
        // Each zoom brings a font of its own: the old ones go.
        if (fonts_.size() >= 8) fonts_.clear();
        fonts_.push_back(Fonts{font, {}, {}, {}, {}, -1});
        return fonts_.back();
    }

    static const QTextLayout& laidOut(Fonts& fonts, const QFont& font, const QString& text) {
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

    // The text cut short to `width`, as the font's own eliding cuts it. A cut
    // at the end is found on the text's kept layout: the characters whose
    // advances leave room for the ellipsis, without laying the text out again.
    static const QString& elided(Fonts& fonts, const QFont& font, const QString& text, Qt::TextElideMode mode,
                                 int width) {
        const auto key = std::make_tuple(text, static_cast<int>(mode), width);
        auto found = fonts.elided.find(key);
        if (found != fonts.elided.end()) return found->second;
        const QChar ellipsis(0x2026);
        const QTextLayout& full = laidOut(fonts, font, text);
        const QTextLine line = full.lineAt(0);
        QString cut;
        if (mode != Qt::ElideRight || !QFontMetrics(font).inFont(ellipsis)) {
            cut = QFontMetrics(font).elidedText(text, mode, width);
        } else if (line.horizontalAdvance() <= width) {
            cut = text;
        } else {
            if (fonts.ellipsis < 0) fonts.ellipsis = QFontMetricsF(font).horizontalAdvance(ellipsis);
            const qreal room = width - fonts.ellipsis;
            if (room >= 0) {
                // The first character whose end reaches the room's end goes,
                // with all after it; the ends only grow along the text.
                const auto end = [&](int at) {
                    if (!full.isValidCursorPosition(at)) at = full.nextCursorPosition(at);
                    return at;
                };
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

    mutable std::deque<Fonts> fonts_;
};

// A tree that names the model index of its items, for measuring one cell.
class ModelTree final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QModelIndex indexOf(QTreeWidgetItem* item, int column) const { return indexFromItem(item, column); }
};

QTreeWidget* tree(QWidget* parent, const QString& name, const QString& title, const QStringList& headers) {
    auto* t = new ModelTree(parent);
    t->setObjectName(name);
    t->setAccessibleName(title);
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(true);
    t->setUniformRowHeights(true);
    t->setTextElideMode(Qt::ElideRight);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setupHeader(t->header());
    return t;
}

// A changed row: a dark background under white bold text, a sign before its
// first cell and words for a screen reader, so that colour is not the only
// mark. A projector washes a pale colour out into the white of the other
// rows; a dark one keeps its distance from them, and the text on it its own.
const QString ChangedWords = QStringLiteral("изменено последним решением");
QBrush markBrush() { return QBrush(QColor(0x7a, 0x3e, 0x00)); }
QBrush markText() { return QBrush(Qt::white); }
QFont boldFont() {
    // Only the weight is set: the size and the family stay the view's.
    QFont font;
    font.setBold(true);
    return font;
}

// A row of a table as the window draws it: its cells, whether the last
// decision changed it, whether it is the working subject's.
struct Row {
    QStringList cells;
    bool marked = false;
    bool bold = false;
    QStringList tips;  // a cell's tooltip where it says more than its text
    bool operator==(const Row&) const = default;
};

// The sign of a changed row, made at its first use: most openings mark
// nothing, and the style reads and decodes its picture.
// A bright arrow edged in black, drawn at the size asked for: it shows on the
// mark's dark background and on a chosen row alike, sharp at every zoom, and
// no picture is scaled at each drawing.
class ArrowEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        const qreal unit = std::min(rect.width(), rect.height()) / 64.0;
        painter->scale(unit, unit);
        painter->setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(QColor(0xff, 0xd4, 0x00));
        const QPointF arrow[] = {{6, 22}, {34, 22}, {34, 6}, {60, 32}, {34, 58}, {34, 42}, {6, 42}};
        painter->drawPolygon(arrow, static_cast<int>(std::size(arrow)));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const auto key = std::make_pair(size.width(), size.height());
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            QPixmap picture(size);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
            painter.end();
            found = drawn_.emplace(key, picture).first;
        }
        return found->second;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new ArrowEngine; }

private:
    std::map<std::pair<int, int>, QPixmap> drawn_;  // each size drawn once
};

// The sign of a changed row, made at its first use: most openings mark nothing.
class Sign {
public:
    explicit Sign(QIcon& icon) : icon_(icon) {}
    const QIcon& icon() const {
        if (icon_.isNull()) icon_ = QIcon(new ArrowEngine);
        return icon_;
    }

private:
    QIcon& icon_;
};

QTableWidgetItem* cellItem(const QString& text, const QString& tip, bool marked, bool bold,
                           const Sign* sign) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(tip);
    if (bold || marked) item->setFont(boldFont());
    if (marked) {
        item->setBackground(markBrush());
        item->setForeground(markText());
        item->setData(MarkRole, true);
        item->setData(Qt::AccessibleDescriptionRole, ChangedWords);
        item->setToolTip(tip + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')'));
        if (sign) item->setIcon(sign->icon());
    }
    return item;
}

// Shows `rows` in the table, `shown` holding what it shows now: only the
// cells that differ are made anew, so that a change redraws the rows it
// touched.
Touched putRows(QTableWidget* t, std::vector<Row>& shown, std::vector<Row> rows, const Sign& sign) {
    const int columns = t->columnCount();
    Touched touched;
    if (rows == shown) return touched;
    if (rows.size() != shown.size()) {
        t->setRowCount(static_cast<int>(rows.size()));
        touched.all = true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row* old = r < shown.size() ? &shown[r] : nullptr;
        const Row& row = rows[r];
        if (old && *old == row) continue;
        const int at = static_cast<int>(r);
        touched.rows.push_back(at);
        for (int c = 0; c < columns; ++c) {
            const auto i = static_cast<qsizetype>(c);
            const bool has = i < row.cells.size();
            const QString text = has ? row.cells[i] : QString();
            const QString tip = i < row.tips.size() && !row.tips[i].isEmpty() ? row.tips[i] : text;
            const bool same = old && old->marked == row.marked && old->bold == row.bold &&
                              (i < old->cells.size()) == has && (!has || old->cells[i] == text) &&
                              (i < old->tips.size() ? old->tips[i] : QString()) ==
                                  (i < row.tips.size() ? row.tips[i] : QString());
            if (same) continue;
            if (has)
                t->setItem(at, c, cellItem(text, tip, row.marked, row.bold, c == 0 ? &sign : nullptr));
            else
                delete t->takeItem(at, c);
            // The sign takes room in the first cell, the mark's bold text in every one.
            if (!old || old->bold != row.bold || old->marked != row.marked ||
                (i < old->cells.size() ? old->cells[i] : QString()) != text)
                touched.cells.emplace_back(at, c);
        }
    }
    shown = std::move(rows);
    return touched;
}

// A node of a tree as the window draws it, at its depth under the node before.
struct Node {
    int depth = 0;
    QStringList cells;
    bool marked = false;
    int slot = 0;              // the object's slot, kept as the item's data; 0 for none
    bool numberRight = false;  // the first cell, a number, aligned right
    bool spanned = false;      // one text over every column
    bool operator==(const Node&) const = default;
};

void setNode(QTreeWidgetItem* item, const Node& node, const Sign& sign) {
    for (int c = 0; c < node.cells.size(); ++c) {
        const QString& text = node.cells[c];
        item->setText(c, text);
        item->setData(c, Qt::BackgroundRole, node.marked ? QVariant(markBrush()) : QVariant());
        item->setData(c, Qt::ForegroundRole, node.marked ? QVariant(markText()) : QVariant());
        item->setData(c, Qt::FontRole, node.marked ? QVariant(boldFont()) : QVariant());
        item->setData(c, MarkRole, node.marked ? QVariant(true) : QVariant());
        item->setData(c, Qt::AccessibleDescriptionRole, node.marked ? QVariant(ChangedWords) : QVariant());
        item->setToolTip(c,
                         node.marked ? text + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')') : text);
    }
    item->setData(0, Qt::DecorationRole, node.marked ? QVariant(sign.icon()) : QVariant());
    if (node.numberRight) item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    if (node.slot != 0) item->setData(0, Qt::UserRole, node.slot);
}

QTreeWidgetItem* nodeItem(const Node& node, const Sign& sign) {
    auto* item = new QTreeWidgetItem(node.cells);
    for (int c = 0; c < node.cells.size(); ++c) item->setToolTip(c, node.cells[c]);
    if (node.numberRight) item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    if (node.slot != 0) item->setData(0, Qt::UserRole, node.slot);
    if (node.marked) setNode(item, node, sign);
    return item;
}

// What a tree shows: its nodes and their items, in the same order.
struct TreeShown {
    std::vector<Node> nodes;
    std::vector<QTreeWidgetItem*> items;
};

// Shows `nodes` in the tree: where the tree keeps its shape only the nodes
// that differ change, in place; another shape is built anew, every node open.
Touched putNodes(QTreeWidget* t, TreeShown& shown, std::vector<Node> nodes, const Sign& sign) {
    Touched touched;
    if (nodes == shown.nodes) return touched;
    const bool sameShape =
        nodes.size() == shown.nodes.size() &&
        std::equal(nodes.begin(), nodes.end(), shown.nodes.begin(), [](const Node& a, const Node& b) {
            return a.depth == b.depth && a.spanned == b.spanned && a.cells.size() == b.cells.size() &&
                   a.numberRight == b.numberRight;
        });
    if (sameShape) {
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Node& old = shown.nodes[n];
            const Node& node = nodes[n];
            if (old == node) continue;
            setNode(shown.items[n], node, sign);
            touched.rows.push_back(static_cast<int>(n));
            for (qsizetype c = 0; c < node.cells.size(); ++c)
                if (old.cells[c] != node.cells[c] || old.marked != node.marked)
                    touched.cells.emplace_back(static_cast<int>(n), static_cast<int>(c));
        }
        shown.nodes = std::move(nodes);
        return touched;
    }
    touched.all = true;
    t->clear();
    shown.items.clear();
    std::vector<QTreeWidgetItem*> path;  // the last item at each depth
    for (const Node& node : nodes) {
        QTreeWidgetItem* item = nodeItem(node, sign);
        path.resize(static_cast<std::size_t>(node.depth));
        if (node.depth == 0 || path.empty())
            t->addTopLevelItem(item);
        else
            path.back()->addChild(item);
        if (node.spanned) item->setFirstColumnSpanned(true);
        path.push_back(item);
        shown.items.push_back(item);
    }
    t->expandAll();
    shown.nodes = std::move(nodes);
    return touched;
}

// The list a chooser opens as wide as its longest name, whatever the box's
// width, and the box's tooltip its whole choice.
void widenList(QComboBox* box) {
    QAbstractItemView* list = box->view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    QStyle* style = list->style();
    list->setMinimumWidth(widest + 2 * metrics.averageCharWidth() +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list) +
                          style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    box->setToolTip(box->currentText());
}

// Fills a chooser with its items, (text, slot), unless it holds just those.
void putChoices(QComboBox* box, const std::vector<std::pair<QString, int>>& items) {
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == items[static_cast<std::size_t>(i)].first &&
               box->itemData(i).toInt() == items[static_cast<std::size_t>(i)].second;
    if (same) return;
    box->clear();
    for (const auto& [text, slot] : items) box->addItem(text, slot);
    widenList(box);
}

// The same text: the same bytes, or the same characters before the bytes an
// earlier, longer name left behind them.
static_assert(std::is_trivially_copyable_v<ShortName> && sizeof(ShortName) == ShortName::Size);
bool sameName(const ShortName& a, const ShortName& b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || a.text() == b.text();
}
template <std::size_t N>
bool sameNames(const std::array<ShortName, N>& a, const std::array<ShortName, N>& b) {
    if (std::memcmp(a.data(), b.data(), sizeof(ShortName) * N) == 0) return true;
    for (std::size_t n = 0; n < N; ++n)
        if (!sameName(a[n], b[n])) return false;
    return true;
}

// The fewest spans (a row's run of pixels) of one fill that Qt's raster
// engine hands to its threads, and waits for.
constexpr int Spans = 96;

// A section of the window, a group box that measures its title once for each
// font (the splitters and the layouts above it ask for its least size again
// and again while the window opens and lays itself out, and the group box
// measured its title at each asking) and draws its frame in bands.
class Section final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // As the group box's own, but for the title's start only, or what the
    // contents need: a long title at a large zoom would hold the splitter
    // beside it where it is. A title cut short ends in an ellipsis.
    QSize minimumSizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        if (titleWidth_ < 0)
            titleWidth_ =
                metrics.horizontalAdvance(shortTitle()) + metrics.horizontalAdvance(QLatin1Char(' '));
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QSize size = style()->sizeFromContents(QStyle::CT_GroupBox, &option,
                                                     QSize(titleWidth_, metrics.height()), this);
        return size.expandedTo(QWidget::minimumSizeHint());
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) titleWidth_ = -1;
        QGroupBox::changeEvent(event);
    }

    // As the Fusion style draws a group box, its frame and then its title, but
    // the frame a band of rows at a time. Qt's raster engine hands a fill of
    // `Spans` spans or more to its threads and waits for them, and Fusion's
    // frame, a picture stretched behind the tables, is such a fill at each of
    // its pieces: handing over and waiting cost more than the filling. A band
    // gives the engine fewer spans at each piece. Another style draws its group
    // box its own way.
    void paintEvent(QPaintEvent* event) override {
        if (style()->name() != QLatin1String("fusion")) return QGroupBox::paintEvent(event);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(option);
        frame.features = option.features;
        frame.lineWidth = option.lineWidth;
        frame.midLineWidth = option.midLineWidth;
        frame.rect = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        if (option.subControls & QStyle::SC_GroupBoxFrame) {
            // A row of the box shows in as many pieces as the region to draw
            // has rectangles side by side (the tables cover the middle).
            std::map<int, int> sideBySide;  // the rectangles at each top
            int pieces = 1;
            for (const QRect& rect : event->region()) pieces = std::max(pieces, ++sideBySide[rect.top()]);
            const int band = std::max(1, (Spans - 1) / pieces);
            const QRect area = event->rect();
            for (int top = area.top(); top <= area.bottom(); top += band) {
                painter.setClipRect(
                    QRect(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)));
                style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
            }
            painter.setClipping(false);
        }
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        // A title the box is too narrow for ends in an ellipsis at the box's edge.
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        if (label.right() > option.rect.right())
            option.text = fontMetrics().elidedText(option.text, Qt::ElideRight,
                                                   std::max(option.rect.right() - label.left() - 2, 0));
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }

private:
    QString shortTitle() const { return title().size() > 8 ? title().left(6) + QChar(0x2026) : title(); }
    mutable int titleWidth_ = -1;
};

// Fusion, drawing a scroll bar a band of rows at a time, for the reason a
// section draws its frame so: the bar's groove and handle are fills as tall as
// the bar, each handed to the raster engine's threads. The style sets clips of
// its own, so that each band is drawn into a picture of its own and laid in
// place.
class BandedBars final : public QProxyStyle {
public:
    BandedBars() : QProxyStyle(QStringLiteral("fusion")) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        // Each row of a band's own picture is one span of a fill.
        constexpr int Band = Spans - 1;
        const QRect rect = option->rect;
        if (control != CC_ScrollBar || rect.height() <= Band)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        const qreal ratio = painter->device()->devicePixelRatioF();
        for (int top = rect.top(); top <= rect.bottom(); top += Band) {
            const QRect band(rect.left(), top, rect.width(), std::min(Band, rect.bottom() + 1 - top));
            QImage image((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter part(&image);
                part.setRenderHints(painter->renderHints());
                part.setFont(painter->font());
                part.setPen(painter->pen());
                part.translate(-band.topLeft());
                QProxyStyle::drawComplexControl(control, option, &part, widget);
            }
            painter->drawImage(band.topLeft(), image);
        }
    }
};

// The line at the bottom: two lines high whatever it says, so that a long
// decision does not push the sections up and a short one let them down again.
// What does not fit ends in an ellipsis; the whole is its text and tooltip.
class TwoLines final : public QLabel {
public:
    explicit TwoLines(QWidget* parent) : QLabel(parent) {
        setWordWrap(true);
        fixHeight();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) fixHeight();
    }
    // Its tooltip is its whole text, whoever set it.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !text().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect box = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (first.isValid()) first.setLineWidth(box.width());
        QTextLine second = layout.createLine();
        if (second.isValid()) second.setLineWidth(box.width());
        layout.endLayout();
        if (!first.isValid()) return;
        const int y = box.top() + metrics.ascent();
        painter.drawText(box.left(), y, text().mid(first.textStart(), first.textLength()).trimmed());
        if (second.isValid())
            painter.drawText(
                box.left(), y + metrics.lineSpacing(),
                metrics.elidedText(text().mid(second.textStart()).simplified(), Qt::ElideRight, box.width()));
    }

private:
    void fixHeight() {
        const QMargins margins = contentsMargins();
        setFixedHeight(2 * fontMetrics().lineSpacing() + margins.top() + margins.bottom());
    }
};

QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QWidget* content,
                 QWidget* above = nullptr) {
    auto* box = new Section(title, parent);
    box->setObjectName(name);
    box->setAccessibleName(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    if (above) layout->addWidget(above);
    layout->addWidget(content);
    return box;
}

QWidget* chooserRow(QWidget* parent, std::initializer_list<std::pair<QString, QComboBox*>> boxes) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [text, box] : boxes) {
        auto* label = new QLabel(text, row);
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box, box->sizeAdjustPolicy() == QComboBox::AdjustToContents ? 0 : 1);
    }
    return row;
}

// A chooser's item: the name, and the slot where another bears the same name.
QString choiceText(const std::vector<std::string>& names, int slot, const std::string& name) {
    const auto same = std::count(names.begin(), names.end(), name);
    return same > 1 ? QStringLiteral("%1 (№ %2)").arg(fromStore(name)).arg(slot) : fromStore(name);
}

QString quoted(const std::string& storeName) { return QStringLiteral("«%1»").arg(fromStore(storeName)); }

// Where held rights came from, the letters of one grantor together:
// "rw — администратор, c — от «Петров»".
QString grantsText(const std::vector<HeldRight>& held) {
    std::vector<std::pair<QString, QString>> sources;  // (where from, letters)
    for (const HeldRight& h : held) {
        QString from;
        switch (h.state) {
            case GrantorState::Administrator:
                from = QStringLiteral("администратор");
                break;
            case GrantorState::Holder:
                from = QStringLiteral("от %1").arg(quoted(h.grantor));
                break;
            case GrantorState::HoldsNot:
                from = QStringLiteral("от %1, который этого права уже не имеет").arg(quoted(h.grantor));
                break;
            case GrantorState::Gone:
                from = QStringLiteral("от %1: такого субъекта нет").arg(quoted(h.grantor));
                break;
        }
        auto same =
            std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.first == from; });
        if (same == sources.end()) same = sources.insert(sources.end(), {from, QString()});
        same->second += QLatin1Char(RightLetter(h.right));
    }
    QStringList parts;
    for (const auto& [from, letters] : sources) parts << letters + QStringLiteral(" — ") + from;
    return parts.join(QStringLiteral(", "));
}

const char* const RightNames[RightCount] = {"чтение", "исполнение", "запись", "модификация", "управление"};

// The journal line in plain words, for the line at the bottom.
QString plainWords(const std::string& line) {
    const std::optional<JournalLine> l = ParseJournalLine(line);
    if (!l)
        return QStringLiteral("Последняя строка журнала не в его форме: %1")
            .arg(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed());
    auto u = [](const std::string& s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    const QString reason = u(l->reason);
    QString text = QStringLiteral("Последнее решение, %1: %2 — %3").arg(u(l->time), u(l->who), u(l->what));
    if (l->on != "-") text += QLatin1Char(' ') + u(l->on);
    text += QStringLiteral(" — ") + u(l->verdict);
    if (reason != QStringLiteral("-") && !reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}

// A line that follows a decision and changes nothing of its own: the
// program's save, which only writes what the change did, and a training
// prediction, which the score tells. The decision before it stays the last.
bool followsADecision(const std::optional<JournalLine>& l) {
    return l && ((l->who == ProgramWho && l->what == WordOf(Act::Save)) || l->what == WordOf(Act::Predict));
}

// The last line of one journal file that tells a decision, read from the
// file's end a piece at a time: the journal may hold a megabyte. Nothing for a
// file without one, one that is not there or not a regular file (never opened
// for long: a pipe put in its place is not waited on).
std::optional<std::string> lastDecision(const std::string& path) {
    const int fd = sys::Open(path, sys::ReadOnly | sys::NonBlock);
    if (fd < 0) return std::nullopt;
    sys::FileInfo st;
    std::optional<std::string> found;
    if (sys::FileStatus(fd, st) == 0 && st.kind == sys::Kind::Regular) {
        std::uint64_t at = st.size;  // where the bytes in `tail` begin
        std::string tail;
        bool failed = false;
        for (;;) {
            while (!tail.empty() && tail.back() == '\n') tail.pop_back();
            const std::size_t start = tail.rfind('\n');
            if (start == std::string::npos && at > 0 && !failed) {
                // The line may begin in the piece before.
                const std::uint64_t piece = std::min<std::uint64_t>(at, 64 * 1024);
                std::string before(static_cast<std::size_t>(piece), '\0');
                const std::ptrdiff_t n = sys::ReadAt(fd, before.data(), before.size(), at - piece);
                if (n == static_cast<std::ptrdiff_t>(piece)) {
                    at -= piece;
                    tail.insert(0, before);
                } else if (!(n < 0 && errno == EINTR)) {
                    failed = true;
                }
                continue;
            }
            const std::string_view line = start == std::string::npos
                                              ? std::string_view(tail)
                                              : std::string_view(tail).substr(start + 1);
            if (line.empty() && start == std::string::npos) break;
            if (!followsADecision(ParseJournalLine(line))) {
                found = std::string(line);
                break;
            }
            if (start == std::string::npos) break;
            tail.resize(start);
        }
    }
    sys::Close(fd);
    return found;
}

// The journal's last line that tells a decision: in the newer part, or else
// in the part moved aside before it.
std::string lastLine(const std::string& dir) {
    for (const char* name : {JournalFile, OlderJournalFile})
        if (std::optional<std::string> line = lastDecision((std::filesystem::path(dir) / name).string()))
            return *line;
    return {};
}

// The bottom line's words: the last decision, or only that one waits for a
// prediction, whose answer the last verdict might give away.
QString lastWords(const std::string& dir, bool awaitingPrediction) {
    if (awaitingPrediction) return QStringLiteral("Последнее решение: ждёт прогноза");
    const std::string last = lastLine(dir);
    return last.empty() ? QStringLiteral("Решений пока не было.") : plainWords(last);
}

bool sameSubject(const TSubjectRec& a, const TSubjectRec& b) {
    return sameName(a.Name, b.Name) && a.cats() == b.cats() && a.BaseLev == b.BaseLev && a.TekLev == b.TekLev;
}
bool sameObject(const TObjectRec& a, const TObjectRec& b) {
    return sameName(a.Name, b.Name) && a.cats() == b.cats() && a.Lev == b.Lev &&
           sameName(a.DadName, b.DadName);
}

}  // namespace

// The widths a view's columns want, measured as the view itself measures a
// column (each row's cell as drawn, and the title) but kept cell by cell, so
// that a change measures only the cells it touched.
struct Widths {
    std::vector<int> titles;
    std::vector<std::vector<int>> cells;  // [row][column]; -1 for a row that spans the columns
};

// What each view shows now, and the widths its columns want.
struct LiveView::Shown {
    std::vector<Row> subjects, accesses, released, rights;
    TreeShown tree, chains;
    std::map<const QAbstractItemView*, Widths> widths;
    // The columns whose width the reader set, by their header, until the next zoom.
    std::map<const QHeaderView*, std::set<int>> setWidths;
};

bool LiveView::namesColumn(const QAbstractItemView* view, int column) const {
    // The slot numbers too: short, and what tells namesakes apart.
    if (view == tvObjects || view == twSubjects || view == twRights) return column == 0 || column == 1;
    if (view == twAccesses || view == twReleased) return column <= 2;
    if (view == tvChains) return column == 0 || column == 1;
    return false;
}

LiveView::LiveView(Windows& windows)
    : QWidget(nullptr, Qt::Window), w(windows), shown_(std::make_unique<Shown>()) {
    setObjectName(QStringLiteral("FormModel"));
    setWindowTitle(QStringLiteral("Модель"));
    // The window takes its font before it has children: a font set later
    // would go down to every widget already made, each laying itself out anew.
    zoom = new ViewZoom(this, SettingsKey);
    zoom->setPoints(zoom->points());

    tvObjects = tree(this, QStringLiteral("tvObjects"), QStringLiteral("Дерево объектов"),
                     {QStringLiteral("№"), QStringLiteral("Объект"), QStringLiteral("Уровень"),
                      QStringLiteral("Категории"), QStringLiteral("Отец")});
    // The tree's lines in the name column; the slot number stays a narrow first column.
    tvObjects->setTreePosition(1);

    twSubjects =
        table(this, QStringLiteral("twSubjects"), QStringLiteral("Субъекты"),
              {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Уровень допуска"),
               QStringLiteral("Текущий уровень"), QStringLiteral("Категории"), QStringLiteral("Сеанс")});
    twAccesses = table(
        this, QStringLiteral("twAccesses"), QStringLiteral("Текущий доступ: действующие записи"),
        {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект"), QStringLiteral("Право")});
    twReleased = table(this, QStringLiteral("twReleased"), QStringLiteral("Освобождённые записи"),
                       {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект")});

    cbSubject = new QComboBox(this);
    cbSubject->setObjectName(QStringLiteral("cbSubject"));
    twRights = table(this, QStringLiteral("twRights"), QStringLiteral("Права субъекта на объекты"),
                     {QStringLiteral("№"), QStringLiteral("Объект"), QStringLiteral("Права"),
                      QStringLiteral("Кто передал")});
    // The letters at their places line up in a fixed-width font; the grantors
    // wrap, each row as high as they need.
    twRights->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    twRights->setWordWrap(true);
    // (Sized here, row by row: a header that sized every row to its contents
    // would measure them all at each change of one.)
    twRights->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    cbChainObject = new QComboBox(this);
    cbChainObject->setObjectName(QStringLiteral("cbChainObject"));
    cbChainRight = new QComboBox(this);
    cbChainRight->setObjectName(QStringLiteral("cbChainRight"));
    for (int k = 1; k <= RightCount; ++k)
        cbChainRight->addItem(QStringLiteral("%1 — %2").arg(QString(QLatin1Char(RightLetter(k))),
                                                            QString::fromUtf8(RightNames[k - 1])),
                              k);
    for (QComboBox* box : {cbSubject, cbChainObject}) {
        // A long name does not hold its section wide: the box may be narrower
        // than its names, each whole in the list it opens and in its tooltip.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    }
    // The rights' names are short: their box is as wide as they are, the
    // object's takes the rest of the row.
    cbChainRight->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tvChains = tree(this, QStringLiteral("tvChains"), QStringLiteral("Цепочки передачи права"),
                    {QStringLiteral("Субъект"), QStringLiteral("№"), QStringLiteral("Откуда право")});

    lbLast = new TwoLines(this);
    lbLast->setObjectName(QStringLiteral("lbLast"));
    lbLast->setAccessibleName(QStringLiteral("Последнее решение"));

    left_ = new QSplitter(Qt::Vertical, this);
    left_->setObjectName(QStringLiteral("left"));
    left_->addWidget(group(this, QStringLiteral("gbObjects"), QStringLiteral("Дерево объектов"), tvObjects));
    left_->addWidget(group(this, QStringLiteral("gbSubjects"), QStringLiteral("Субъекты"), twSubjects));
    left_->addWidget(group(
        this, QStringLiteral("gbChains"), QStringLiteral("Цепочки передачи права"), tvChains,
        chooserRow(
            this, {{QStringLiteral("&Объект:"), cbChainObject}, {QStringLiteral("П&раво:"), cbChainRight}})));
    right_ = new QSplitter(Qt::Vertical, this);
    right_->setObjectName(QStringLiteral("right"));
    right_->addWidget(group(this, QStringLiteral("gbAccesses"),
                            QStringLiteral("Текущий доступ: действующие записи"), twAccesses));
    right_->addWidget(
        group(this, QStringLiteral("gbReleased"), QStringLiteral("Освобождённые записи"), twReleased));
    right_->addWidget(group(this, QStringLiteral("gbRights"), QStringLiteral("Права субъекта на объекты"),
                            twRights, chooserRow(this, {{QStringLiteral("&Субъект:"), cbSubject}})));
    both_ = new QSplitter(Qt::Horizontal, this);
    both_->setObjectName(QStringLiteral("both"));
    both_->addWidget(left_);
    both_->addWidget(right_);
    both_->setStretchFactor(0, 3);
    both_->setStretchFactor(1, 2);
    for (QSplitter* s : {left_, right_, both_}) s->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(both_, 1);
    layout->addWidget(lbLast);
    // The training score of who works, shown while the mode is on; the
    // session tells each prediction, each switch of the mode and each login.
    auto* score = new QLabel(this);
    score->setObjectName(QStringLiteral("lbPrognoz"));
    layout->addWidget(score);
    // While a prediction is asked for, the last verdict is not in sight; it
    // comes back once the prediction is given or cancelled.
    const auto awaiting = std::make_shared<bool>(false);
    const auto showScore = [this, score, awaiting] {
        score->setText(QString::fromStdString(w.session.scoreText()));
        score->setVisible(w.session.training());
        if (*awaiting == w.session.awaitingPrediction()) return;
        *awaiting = w.session.awaitingPrediction();
        if (before_) lbLast->setText(lastWords(w.journal.dir(), *awaiting));
    };
    showScore();
    scoreTold_ = w.session.onScore(showScore);

    SaveImage = new QAction(QStringLiteral("Сохранить изображение…"), this);
    SaveImage->setObjectName(QStringLiteral("SaveImage"));
    SaveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(SaveImage);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(SaveImage, &QAction::triggered, this, &LiveView::askImage);

    // Ctrl+J opens the journal from here too.
    auto* journal = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(journal, &QShortcut::activated, this, [this] {
        if (w.openJournal) w.openJournal();
    });
    // Tab goes down the left column, then down the right one, as they are read.
    QWidget* order[] = {tvObjects,  twSubjects, cbChainObject, cbChainRight, tvChains,
                        twAccesses, twReleased, cbSubject,     twRights};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto* cells = new PlainCells(this);
    // The vertical scroll bars' style, drawing Fusion's bar in bands; none
    // under another style.
    QStyle* bars = nullptr;
    for (QAbstractItemView* area : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
        area->setItemDelegate(cells);
        if (style()->name() == QLatin1String("fusion")) {
            if (!bars) {
                bars = new BandedBars;
                bars->setParent(this);
            }
            area->verticalScrollBar()->setStyle(bars);
        }
        zoom->watch(area);
        area->viewport()->installEventFilter(this);
        auto* view = qobject_cast<QTableView*>(area);
        QHeaderView* header = view ? view->horizontalHeader() : static_cast<QTreeView*>(area)->header();
        connect(header, &QHeaderView::sectionResized, this, [this, header](int column, int, int) {
            if (!spreading_) shown_->setWidths[header].insert(column);
        });
    }
    // The widgets with a font of their own (the rights' fixed one) take the
    // zoom's size; the window's font stays as it is.
    zoom->setPoints(zoom->points());
    // The views are empty yet and their first drawing measures them: only
    // the rows take the font's height now.
    rowHeights();
    zoom->changed = [this] { fitAll(); };

    connect(cbSubject, &QComboBox::currentIndexChanged, this, [this] { fillRights(); });
    connect(cbChainObject, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    connect(cbChainRight, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    // The store and the journal outlive the window (a test builds several
    // window sets over one store): the handles take their listeners with it.
    changes_ = w.store.changed.connect([this] { tablesChanged(); });
    // Each decision ends with its journal line: what it changed is marked then.
    lines_ = w.journal.connect([this](const std::string& line) { takeDecision(line); });
    // Logging in and out changes who works, not the tables.
    workingTold_ = w.session.onWorking([this] {
        if (isVisible()) Refresh();
    });
}

LiveView::~LiveView() = default;

void LiveView::firstSize() {
    QScreen* screen = w.mainWindow ? w.mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the window manager's frame and title bar.
    const QSize room = area.size() - QSize(16, 48);
    QSettings settings = viewSettings();
    const QByteArray geometry = settings.value(SettingsKey + QStringLiteral("/geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(QSize(1280, 860).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
    }
    resize(size().boundedTo(room));
    left_->restoreState(settings.value(SettingsKey + QStringLiteral("/left")).toByteArray());
    right_->restoreState(settings.value(SettingsKey + QStringLiteral("/right")).toByteArray());
    both_->restoreState(settings.value(SettingsKey + QStringLiteral("/both")).toByteArray());
}

void LiveView::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        firstSize();
    }
    QWidget::showEvent(event);
    if (!before_) {
        before_ = std::make_unique<Store>(w.store);
        noteEntries(w.store);
        lbLast->setText(lastWords(w.journal.dir(), w.session.awaitingPrediction()));
    }
    Refresh();
    tvObjects->setFocus();
}

void LiveView::hideEvent(QHideEvent* event) {
    QSettings settings = viewSettings();
    settings.setValue(SettingsKey + QStringLiteral("/geometry"), saveGeometry());
    settings.setValue(SettingsKey + QStringLiteral("/left"), left_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/right"), right_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/both"), both_->saveState());
    QWidget::hideEvent(event);
}

void LiveView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LiveView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A viewport: its view's columns share the new width.
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
                 tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains})
            if (view->viewport() == watched) fit(view, Touched{});
    }
    return QWidget::eventFilter(watched, event);
}

bool LiveView::marked(const QTableWidgetItem* item) { return item && item->data(MarkRole).toBool(); }
bool LiveView::marked(const QTreeWidgetItem* item) { return item && item->data(0, MarkRole).toBool(); }

void LiveView::Refresh() {
    dirty_ = false;
    fillTree();
    fillSubjects();
    fillAccesses();
    fillRights();
    fillChainChoices();
    fillChains();
    // (The choosers are filled with their signals held.)
    for (QComboBox* box : {cbSubject, cbChainObject}) box->setToolTip(box->currentText());
}

bool LiveView::fit(QAbstractItemView* view, const Touched& touched) {
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = dynamic_cast<ModelTree*>(view);
    QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!header) return false;
    const TreeShown* nodes = view == tvObjects ? &shown_->tree : view == tvChains ? &shown_->chains : nullptr;
    const int columns = header->count();
    const int rows = nodes ? static_cast<int>(nodes->items.size()) : view->model()->rowCount();
    Widths& widths = shown_->widths[view];
    // One cell as the view measures it; the tree's column also takes the
    // indentation of the item's level.
    const int treeColumn =
        tree ? (tree->treePosition() >= 0 ? tree->treePosition() : header->logicalIndex(0)) : -1;
    // Cells alike in a column measure alike: a level, the rights, a grantor
    // repeat from row to row, and each measure lays the text out.
    const std::vector<Row>* shownRows = view == twSubjects   ? &shown_->subjects
                                        : view == twAccesses ? &shown_->accesses
                                        : view == twReleased ? &shown_->released
                                        : view == twRights   ? &shown_->rights
                                                             : nullptr;
    using Alike =
        std::tuple<int, bool, QString, bool, bool, bool>;  // column, has text, text, marked, bold, right
    std::map<Alike, int> measured;
    const auto alike = [&](int row, int column) -> std::optional<Alike> {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<qsizetype>(column);
        if (nodes && r < nodes->nodes.size()) {
            const Node& n = nodes->nodes[r];
            const bool has = c < n.cells.size();
            return Alike{column, has, has ? n.cells[c] : QString(), n.marked, false, n.numberRight};
        }
        if (shownRows && r < shownRows->size()) {
            const Row& n = (*shownRows)[r];
            const bool has = c < n.cells.size();
            return Alike{column, has, has ? n.cells[c] : QString(), n.marked, n.bold, false};
        }
        return std::nullopt;
    };
    const QFontMetrics plainMetrics(view->font());
    const QFontMetrics heavyMetrics = [&] {
        QFont heavy = view->font();
        heavy.setBold(true);
        return QFontMetrics(heavy);
    }();
    const auto measure = [&](int row, int column, const QModelIndex& index) {
        const std::optional<Alike> key = alike(row, column);
        if (!key) return view->sizeHintForIndex(index).width();
        const auto found = measured.find(*key);
        if (found != measured.end()) return found->second;
        int width = view->sizeHintForIndex(index).width();
        // A cell keeps room for its text in bold, as a changed row shows it: a
        // mark that comes or goes moves no column.
        const auto& [c, has, text, marked, bold, right] = *key;
        if (has && !marked && !bold && !text.isEmpty())
            width += std::max(0, heavyMetrics.horizontalAdvance(text) - plainMetrics.horizontalAdvance(text));
        measured.emplace(*key, width);
        return width;
    };
    // The first column keeps room for the sign of a changed row in every row:
    // a mark that comes or goes moves no column (nor the view's scrolling).
    const int sign =
        view->iconSize().width() + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    const auto room = [&](int row, int column) {
        const std::optional<Alike> key = column == 0 ? alike(row, column) : std::nullopt;
        return key && !std::get<3>(*key) ? sign : 0;
    };
    auto cell = [&](int row, int column) {
        if (!nodes) return measure(row, column, view->model()->index(row, column)) + room(row, column);
        QTreeWidgetItem* item = nodes->items[static_cast<std::size_t>(row)];
        if (nodes->nodes[static_cast<std::size_t>(row)].spanned) return -1;
        int width = measure(row, column, tree->indexOf(item, column)) + room(row, column);
        if (column == treeColumn) {
            int level = tree->rootIsDecorated() ? 1 : 0;
            for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++level;
            width += level * tree->indentation();
        }
        return width;
    };
    const bool all = touched.all || widths.titles.size() != static_cast<std::size_t>(columns) ||
                     widths.cells.size() != static_cast<std::size_t>(rows);
    // The titles stay as they are until the font changes.
    if (widths.titles.size() != static_cast<std::size_t>(columns)) {
        view->ensurePolished();
        widths.titles.assign(static_cast<std::size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            widths.titles[static_cast<std::size_t>(c)] = header->sectionSizeHint(c);
    }
    if (all) {
        view->ensurePolished();
        widths.cells.assign(static_cast<std::size_t>(rows),
                            std::vector<int>(static_cast<std::size_t>(columns), 0));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                widths.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell(r, c);
    } else {
        for (const auto& [r, c] : touched.cells)
            if (r < rows && c < columns)
                widths.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell(r, c);
    }
    std::vector<int> before;
    for (int c = 0; c < columns; ++c) before.push_back(header->sectionSize(c));
    int available = view->viewport()->width();
    // The rights' rows are as high as their grantors wrap at the columns'
    // widths. Rows that will not all fit bring the scroll bar, which narrows
    // the columns: they are spread over that narrower width at once, so that
    // the rows are measured once and not again when the bar comes.
    if (view == twRights) {
        const QScrollBar* bar = twRights->verticalScrollBar();
        const int lineHigh = twRights->fontMetrics().height() + 1;  // the least a row takes
        if (!bar->isVisibleTo(twRights) && twRights->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
            static_cast<long>(rows) * lineHigh > twRights->viewport()->height())
            available -= bar->sizeHint().width();
    }
    const std::vector<int> want = wanted(view);
    if (want.size() == static_cast<std::size_t>(columns)) {
        std::vector<int> least(want.size());
        std::vector<bool> whole(want.size(), false);
        const QFontMetrics metrics = header->fontMetrics();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        const std::set<int>& set = shown_->setWidths[header];
        std::vector<int> asked = want;
        for (int c = 0; c < columns; ++c) {
            const auto at = static_cast<std::size_t>(c);
            if (set.contains(c)) asked[at] = header->sectionSize(c);
            const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
            // A column gives way to its title's start and an ellipsis, or a few
            // letters; the grantors, which wrap, to a line of a few words.
            const int letters = view == twRights && c == 3 ? 16 : 6;
            least[at] = std::max({header->minimumSectionSize(),
                                  metrics.horizontalAdvance(title.left(3) + QChar(0x2026)) + margins,
                                  letters * metrics.averageCharWidth()});
            whole[at] = namesColumn(view, c) || set.contains(c);
        }
        // The grantors wrap: they take what the other columns leave, and the
        // rows grow, rather than the table scrolling sideways for them.
        if (view == twRights && !set.contains(3)) asked[3] = least[3];
        const std::vector<int> width = spread(asked, least, whole, available);
        spreading_ = true;
        for (int c = 0; c < columns; ++c) header->resizeSection(c, width[static_cast<std::size_t>(c)]);
        spreading_ = false;
    }
    bool resized = false;
    for (int c = 0; c < columns && !resized; ++c)
        resized = header->sectionSize(c) != before[static_cast<std::size_t>(c)];
    // The grantors wrap anew at a new width: every row as high as it needs.
    if (view == twRights) {
        if (resized || touched.all)
            twRights->resizeRowsToContents();
        else
            for (int row : touched.rows) twRights->resizeRowToContents(row);
    }
    return resized;
}

std::vector<int> LiveView::wanted(const QAbstractItemView* view) const {
    const auto found = shown_->widths.find(view);
    if (found == shown_->widths.end()) return {};
    const Widths& widths = found->second;
    // As the view's own measure of a column: its widest cell, and one pixel
    // more for a table's grid.
    const auto* table = qobject_cast<const QTableView*>(view);
    std::vector<int> want(widths.titles.size(), 0);
    for (std::size_t c = 0; c < want.size(); ++c) {
        int widest = 0;
        for (const std::vector<int>& row : widths.cells) widest = std::max(widest, row[c]);
        if (table && table->showGrid()) ++widest;
        want[c] = std::max(widest, widths.titles[c]);
    }
    return want;
}

void LiveView::rowHeights() {
    for (QTableWidget* t : {twSubjects, twAccesses, twReleased, twRights})
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    // The sign of a changed row as tall as a line of the text it stands before.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
        const int side = view->fontMetrics().height();
        view->setIconSize(QSize(side, side));
    }
}

void LiveView::fitAll() {
    rowHeights();
    // Another font: every column measured anew, the widths set by hand too.
    shown_->setWidths.clear();
    for (QComboBox* box : {cbSubject, cbChainObject, cbChainRight}) widenList(box);
    for (auto& [view, widths] : shown_->widths) widths.titles.clear();
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains})
        fit(view, Touched::everything());
}

void LiveView::tablesChanged() {
    dirty_ = true;
    if (pending_ || !isVisible()) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (dirty_ && isVisible()) Refresh();
    });
}

void LiveView::takeDecision(const std::string& line) {
    if (!before_) return;  // never shown: the first showing takes the tables as they are
    const std::optional<JournalLine> l = ParseJournalLine(line);
    // The change stays the last decision, marked, and its line stays told;
    // what the save itself changed (the levels at the exit) is drawn.
    if (followsADecision(l)) {
        if (dirty_ && isVisible()) Refresh();
        return;
    }
    changedSubjects_.clear();
    changedObjects_.clear();
    changedEntries_.clear();
    changedCells_.clear();
    lost_.clear();
    std::set<std::pair<int, int>> changedRights;  // (object, right)
    // The start loads the whole store: nothing of it is a decision's change.
    if (!l || l->what != WordOf(Act::Start)) {
        for (int i = 1; i <= MaxSubjects; ++i)
            if (!sameSubject(w.store.Subject(i), before_->Subject(i))) changedSubjects_.insert(i);
        for (int j = 1; j <= MaxObjects; ++j)
            if (!sameObject(w.store.Object(j), before_->Object(j))) changedObjects_.insert(j);
        // Most decisions change no cell: the whole matrix and each subject's
        // grantors compared at once first.
        const bool matrixSame = w.store.matrix == before_->matrix;
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& now = w.store.Subject(i);
            const TSubjectRec& was = before_->Subject(i);
            const bool grantorsSame = sameNames(now.grantors, was.grantors);
            if (matrixSame && grantorsSame) continue;
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k)
                    if (w.store.Matrix(j, i, k) != before_->Matrix(j, i, k) ||
                        (!grantorsSame && !sameName(now.Grantor(j, k), was.Grantor(j, k)))) {
                        changedCells_.insert({j, i});
                        changedSubjects_.insert(i);
                        changedRights.insert({j, k});
                        if (w.store.Matrix(j, i, k) == 0 && before_->Matrix(j, i, k) != 0)
                            lost_.insert({j, i, k});
                    }
        }
        for (int n = 1; n <= MaxAccess; ++n) {
            const TAccessRec& a = w.store.Entry(n);
            const TAccessRec& b = before_->Entry(n);
            if (a.Mode != b.Mode || !sameName(a.ObjName, b.ObjName) || !sameName(a.SubName, b.SubName))
                changedEntries_.insert(n);
        }
    }
    noteEntries(*before_);
    // The chains the rights were taken from stay in sight as they were, with
    // who lost the right, until the next decision.
    if (lost_.empty())
        previous_.reset();
    else
        previous_ = std::make_unique<Store>(*before_);
    *before_ = w.store;
    lbLast->setText(plainWords(line));
    // A pass or a withdrawal elsewhere: the chains follow it.
    const std::pair<int, int> shown{cbChainObject->currentData().toInt(),
                                    cbChainRight->currentData().toInt()};
    if (!changedRights.empty() && !changedRights.contains(shown)) {
        const auto [obj, right] = *changedRights.begin();
        const QSignalBlocker quiet(cbChainRight);
        cbChainRight->setCurrentIndex(cbChainRight->findData(right));
        fillChainChoices();
        const QSignalBlocker quietObject(cbChainObject);
        cbChainObject->setCurrentIndex(cbChainObject->findData(obj));
    }
    if (isVisible()) Refresh();
}

void LiveView::fillTree() {
    std::vector<Node> nodes;
    for (const ForestNode& node : ObjectForest(w.store)) {
        const TObjectRec& o = w.store.Object(node.obj);
        const QString dad = fromStore(o.DadName.text());
        QString parent;
        switch (node.start) {
            case ForestNode::Start::Child:
                parent = dad;
                break;
            case ForestNode::Start::Root:
                parent = QStringLiteral("корень");
                break;
            case ForestNode::Start::MissingParent:
                parent = QStringLiteral("«%1»: такого объекта нет").arg(dad);
                break;
            case ForestNode::Start::Cycle:
                parent = QStringLiteral("«%1»: цикл отцов").arg(dad);
                break;
        }
        nodes.push_back(Node{.depth = node.depth,
                             .cells = {QString::number(node.obj), fromStore(o.Name.text()), levelName(o.Lev),
                                       categoryNames(o), parent},
                             .marked = changedObjects_.contains(node.obj),
                             .slot = node.obj,
                             .numberRight = true});
    }
    fit(tvObjects, putNodes(tvObjects, shown_->tree, std::move(nodes), Sign(sign_)));
}

void LiveView::fillSubjects() {
    const int current = w.session.working() ? w.session.subject(w.store) : 0;
    std::vector<Row> rows;
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (u.Name.empty()) continue;
        rows.push_back(
            Row{{QString::number(i), fromStore(u.Name.text()), levelName(u.BaseLev), levelName(u.TekLev),
                 categoryNames(u), i == current ? QStringLiteral("работает") : QString()},
                changedSubjects_.contains(i),
                i == current,
                {}});
    }
    fit(twSubjects, putRows(twSubjects, shown_->subjects, std::move(rows), Sign(sign_)));

    // The chooser keeps its subject by slot while the names change; a subject
    // that starts working is chosen, and the reader may choose another then.
    const int chosen = current != 0 && current != working_ ? current : cbSubject->currentData().toInt();
    working_ = current;
    const QSignalBlocker quiet(cbSubject);
    std::vector<std::pair<QString, int>> items;
    const std::vector<std::string> names = SubjectNames(w.store);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (!u.Name.empty()) items.emplace_back(choiceText(names, i, u.Name.text()), i);
    }
    putChoices(cbSubject, items);
    const int index = cbSubject->findData(chosen);
    cbSubject->setCurrentIndex(index >= 0 ? index : (cbSubject->count() > 0 ? 0 : -1));
}

void LiveView::noteEntries(const Store& tables) {
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = tables.Entry(n);
        if (e.neverUsed() || !named(e)) continue;
        seenEntries_[n] = {fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
    }
}

bool LiveView::named(const TAccessRec& entry) {
    return !QString::fromStdString(entry.SubName.text()).trimmed().isEmpty() ||
           !QString::fromStdString(entry.ObjName.text()).trimmed().isEmpty();
}

void LiveView::fillAccesses() {
    noteEntries(w.store);
    std::vector<Row> live, released;
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = w.store.Entry(n);
        if (e.neverUsed()) continue;
        QStringList cells{QString::number(n), fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
        QStringList tips;
        if (e.live()) {
            cells << QString(QLatin1Char(e.Mode));
        } else if (!named(e)) {
            // A release by a new access blanks the entry's names: the view
            // tells the ones it saw while the entry was live, or that there are none.
            const auto seen = seenEntries_.find(n);
            if (seen != seenEntries_.end()) {
                cells[1] = seen->second.first;
                cells[2] = seen->second.second;
                const QString where = QStringLiteral(
                    "\n(в хранилище имена освобождённой записи стёрты; "
                    "показаны те, что она носила)");
                tips = QStringList{QString(), cells[1] + where, cells[2] + where};
            } else {
                cells[1] = cells[2] = QStringLiteral("имя не хранится");
                const QString none = QStringLiteral(
                    "Хранилище не хранит имён освобождённой записи, а действующей окно её не видело.");
                tips = QStringList{QString(), none, none};
            }
        }
        (e.live() ? live : released)
            .push_back(Row{std::move(cells), changedEntries_.contains(n), false, std::move(tips)});
    }
    fit(twAccesses, putRows(twAccesses, shown_->accesses, std::move(live), Sign(sign_)));
    fit(twReleased, putRows(twReleased, shown_->released, std::move(released), Sign(sign_)));
}

void LiveView::fillRights() {
    std::vector<Row> rows;
    const int sub = cbSubject->currentData().toInt();
    if (sub >= 1 && sub <= MaxSubjects) {
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& o = w.store.Object(j);
            if (o.Name.empty()) continue;
            std::array<std::uint8_t, RightCount> rights{};
            for (int k = 1; k <= RightCount; ++k)
                rights[static_cast<std::size_t>(k - 1)] = w.store.Matrix(j, sub, k);
            // The letters at their places, as the matrix view shows them.
            rows.push_back(Row{{QString::number(j), fromStore(o.Name.text()),
                                cellText(rights).left(RightCount), grantsText(HeldRights(w.store, j, sub))},
                               changedCells_.contains({j, sub}),
                               false,
                               {}});
        }
    }
    // A row is as high as its wrapped grantors need at the column's width.
    fit(twRights, putRows(twRights, shown_->rights, std::move(rows), Sign(sign_)));
}

void LiveView::fillChainChoices() {
    int chosen = cbChainObject->currentData().toInt();
    if (chosen == 0) {
        // At first the first right someone passed, where there is a chain to see.
        for (int j = 1; j <= MaxObjects && chosen == 0; ++j)
            for (int k = 1; k <= RightCount && chosen == 0; ++k)
                for (const ChainNode& node : PassingChains(w.store, j, k))
                    if (node.depth > 0) {
                        chosen = j;
                        const QSignalBlocker quiet(cbChainRight);
                        cbChainRight->setCurrentIndex(cbChainRight->findData(k));
                        break;
                    }
    }
    const QSignalBlocker quiet(cbChainObject);
    std::vector<std::pair<QString, int>> items;
    const std::vector<std::string> names = ObjectNames(w.store);
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = w.store.Object(j);
        if (!o.Name.empty()) items.emplace_back(choiceText(names, j, o.Name.text()), j);
    }
    putChoices(cbChainObject, items);
    const int index = cbChainObject->findData(chosen);
    cbChainObject->setCurrentIndex(index >= 0 ? index : (cbChainObject->count() > 0 ? 0 : -1));
}

void LiveView::fillChains() {
    std::vector<Node> nodes;
    const int obj = cbChainObject->currentData().toInt();
    const int right = cbChainRight->currentData().toInt();
    if (obj >= 1 && obj <= MaxObjects && right >= 1 && right <= RightCount) {
        // Where the last decision took this right from someone, its chains as
        // they were before it: who lost the right stays in place, and says so.
        bool lostHere = false;
        for (const auto& [j, i, k] : lost_) lostHere = lostHere || (j == obj && k == right);
        const Store& from = lostHere && previous_ ? *previous_ : w.store;
        const std::vector<ChainNode> chains = PassingChains(from, obj, right);
        for (const ChainNode& node : chains) {
            QString how;
            switch (node.kind) {
                case ChainNode::Kind::Administrator:
                    how = QStringLiteral("назначено администратором");
                    break;
                case ChainNode::Kind::Passed:
                    how = QStringLiteral("передано %1")
                              .arg(quoted(from.Subject(node.sub).Grantor(obj, right).text()));
                    break;
                case ChainNode::Kind::Gone:
                    how = QStringLiteral("такого субъекта нет: передал право и удалён");
                    break;
                case ChainNode::Kind::HoldsNot:
                    how = QStringLiteral("передал право, но сам его уже не имеет");
                    break;
                case ChainNode::Kind::Cycle:
                    how = QStringLiteral("цикл передачи: передано %1")
                              .arg(quoted(from.Subject(node.sub).Grantor(obj, right).text()));
                    break;
            }
            if (node.sub != 0 && lost_.contains({obj, node.sub, right}))
                how = QStringLiteral("потерял %1").arg(QLatin1Char(RightLetter(right)));
            nodes.push_back(
                Node{.depth = node.depth,
                     .cells = {node.sub != 0 ? fromStore(node.name) : quoted(node.name),
                               node.sub != 0 ? QString::number(node.sub) : QStringLiteral("—"), how},
                     .marked = node.sub != 0 && changedCells_.contains({obj, node.sub})});
        }
        if (chains.empty())
            nodes.push_back(
                Node{.cells = {QStringLiteral("Этого права на объект нет ни у кого"), QString(), QString()},
                     .spanned = true});
    }
    fit(tvChains, putNodes(tvChains, shown_->chains, std::move(nodes), Sign(sign_)));
}

namespace {

// A view made as large as all it holds, for a picture of it whole: no scroll
// bars, every column as wide as it wants and every row in sight. It goes back
// to its place and size when done.
class WholeView {
public:
    WholeView(QAbstractItemView* view, int width) : view_(view), place_(view->geometry()) {
        bars_ = {view->horizontalScrollBarPolicy(), view->verticalScrollBarPolicy()};
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int frame = 2 * view->frameWidth();
        // The columns are spread over the new width when the view takes it:
        // the rows' heights (the grantors' wrapping) follow from them.
        view->resize(width + frame, view->height());
        view->resize(width + frame, contentHeight() + frame);
    }
    ~WholeView() {
        view_->setHorizontalScrollBarPolicy(bars_.first);
        view_->setVerticalScrollBarPolicy(bars_.second);
        view_->setGeometry(place_);
    }
    WholeView(const WholeView&) = delete;
    WholeView& operator=(const WholeView&) = delete;
    QSize size() const { return view_->size(); }
    void render(QPainter* painter, QPoint at) const {
        view_->render(painter, at, QRegion(), QWidget::DrawChildren);
    }

private:
    int contentHeight() const {
        if (auto* table = qobject_cast<QTableView*>(view_))
            return table->horizontalHeader()->height() + table->verticalHeader()->length();
        auto* tree = static_cast<QTreeView*>(view_);
        int rows = 0;
        for (QModelIndex at = tree->model()->index(0, 0); at.isValid(); at = tree->indexBelow(at))
            rows += tree->visualRect(at).height();
        return tree->header()->height() + rows;
    }

    QAbstractItemView* view_;
    QRect place_;
    std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy> bars_;
};

}  // namespace

bool LiveView::drawWhole(const std::function<QPaintDevice*(QSize)>& device) {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.height() / 2 + 4;
    struct Part {
        QString title;
        QString choice;  // what the section's choosers show, or nothing
        QAbstractItemView* view;
    };
    const auto chose = [](const QComboBox* box, const QString& label) {
        return box->currentText().isEmpty() ? QString() : label + QLatin1Char(' ') + box->currentText();
    };
    const std::vector<Part> left{{QStringLiteral("Дерево объектов"), QString(), tvObjects},
                                 {QStringLiteral("Субъекты"), QString(), twSubjects},
                                 {QStringLiteral("Цепочки передачи права"),
                                  chose(cbChainObject, QStringLiteral("Объект:")) + QStringLiteral("    ") +
                                      chose(cbChainRight, QStringLiteral("Право:")),
                                  tvChains}};
    const std::vector<Part> right{
        {QStringLiteral("Текущий доступ: действующие записи"), QString(), twAccesses},
        {QStringLiteral("Освобождённые записи"), QString(), twReleased},
        {QStringLiteral("Права субъекта на объекты"), chose(cbSubject, QStringLiteral("Субъект:")),
         twRights}};
    // Each view as wide as its columns want, made whole at once: they are
    // drawn while all of them are.
    std::vector<std::unique_ptr<WholeView>> whole;
    const auto widthOf = [&](const Part& part) {
        const std::vector<int> want = wanted(part.view);
        return std::accumulate(want.begin(), want.end(), 0);
    };
    for (const std::vector<Part>* side : {&left, &right})
        for (const Part& part : *side) whole.push_back(std::make_unique<WholeView>(part.view, widthOf(part)));
    const auto sideWidth = [&](const std::vector<Part>& side, std::size_t first) {
        int width = 0;
        for (std::size_t n = 0; n < side.size(); ++n)
            width =
                std::max({width, whole[first + n]->size().width(), metrics.horizontalAdvance(side[n].title),
                          metrics.horizontalAdvance(side[n].choice)});
        return width;
    };
    const auto sideHeight = [&](const std::vector<Part>& side, std::size_t first) {
        int height = 0;
        for (std::size_t n = 0; n < side.size(); ++n)
            height += metrics.height() * (side[n].choice.isEmpty() ? 1 : 2) +
                      whole[first + n]->size().height() + gap;
        return height;
    };
    const int leftWidth = sideWidth(left, 0), rightWidth = sideWidth(right, left.size());
    const int width = gap + leftWidth + 2 * gap + rightWidth + gap;
    QStringList bottom{lbLast->text()};
    if (auto* score = findChild<QLabel*>(QStringLiteral("lbPrognoz")); score && !score->isHidden())
        bottom << score->text();
    const QRect words = metrics.boundingRect(QRect(0, 0, width - 2 * gap, 1 << 20), Qt::TextWordWrap,
                                             bottom.join(QLatin1Char('\n')));
    const int height =
        gap + std::max(sideHeight(left, 0), sideHeight(right, left.size())) + words.height() + gap;
    QPaintDevice* target = device(QSize(width, height));
    if (!target) return false;
    QPainter painter(target);
    if (!painter.isActive()) return false;
    painter.fillRect(QRect(0, 0, width, height), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const auto drawSide = [&](const std::vector<Part>& side, std::size_t first, int x) {
        int y = gap;
        for (std::size_t n = 0; n < side.size(); ++n) {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             side[n].title);
            painter.setFont(font());
            y += metrics.height();
            if (!side[n].choice.isEmpty()) {
                painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 side[n].choice);
                y += metrics.height();
            }
            whole[first + n]->render(&painter, QPoint(x, y));
            y += whole[first + n]->size().height() + gap;
        }
        return y;
    };
    const int bottomTop =
        std::max(drawSide(left, 0, gap), drawSide(right, left.size(), gap + leftWidth + 2 * gap));
    painter.drawText(QRect(gap, bottomTop, width - 2 * gap, words.height()), Qt::TextWordWrap,
                     bottom.join(QLatin1Char('\n')));
    return painter.end();
}

bool LiveView::saveImage(const QString& file) {
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
#if TARVIN_SVG
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setTitle(windowTitle());
        svg.setDescription(lbLast->text());
        const bool drawn = drawWhole([&](QSize size) {
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            return &svg;
        });
        // A file the generator could not open leaves it drawing nowhere.
        return drawn && QFileInfo(file).isFile() && QFileInfo(file).size() > 0;
#else
        // No drawing can be made here: never a PNG under an SVG's name.
        return false;
#endif
    }
    QImage image;
    const bool drawn = drawWhole([&](QSize size) -> QPaintDevice* {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return image.isNull() ? nullptr : &image;
    });
    return drawn && image.save(file, "PNG");
}

void LiveView::askImage() {
    // The folder the program runs in, where the store files lie.
    const QString start = QDir(QString::fromStdString(w.dir)).absoluteFilePath(QStringLiteral("модель.png"));
    const QString png = QStringLiteral("Изображения PNG (*.png)");
    const QString svg = QStringLiteral("Рисунки SVG (*.svg)");
    QString filter = png;
    const QString filters = TARVIN_SVG ? png + QStringLiteral(";;") + svg : png;
    QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить изображение"), start, filters, &filter);
    if (file.isEmpty()) return;
    const bool isSvg = filter == svg;
    const QString suffix = isSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!file.endsWith(suffix, Qt::CaseInsensitive)) file += suffix;
    if (!saveImage(file)) w.boxes.error(QStringLiteral("Изображение не сохранено в \"%1\".").arg(file));
}
