// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <utility>

class QAbstractItemView;
class QPainter;

namespace modelview {

// A view made as large as all it holds, for a picture of it whole: no scroll
// bars, every column as wide as it wants and every row in sight. It goes back
// to its place and size when done.
class WholeView {
public:
    WholeView(QAbstractItemView* view, int width);
    ~WholeView();
    WholeView(const WholeView&) = delete;
    WholeView& operator=(const WholeView&) = delete;
    QSize size() const;
    void render(QPainter* painter, QPoint at) const;

private:
    int contentHeight() const;

    QAbstractItemView* view_;
    QRect place_;
    std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy> bars_;
};

}  // namespace modelview
