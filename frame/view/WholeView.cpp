// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/WholeView.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace modelview {

// Enlarges a view to its whole contents while the object lives, so that render can draw it in one
// piece. The constructor keeps the geometry and scroll bar policies, then sets the width before it
// measures the height. The destructor puts them back, so the view must outlive the object.
WholeView::WholeView(QAbstractItemView* view, int width) : view_(view), place_(view->geometry()) {
    bars_ = {view->horizontalScrollBarPolicy(), view->verticalScrollBarPolicy()};
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * view->frameWidth();
    // The columns are spread over the new width when the view takes it:
    // the rows' heights (the grantors' wrapping) follow from them.
    view->resize(width + frame, view->height());
    view->resize(width + frame, contentHeight() + frame);
}

WholeView::~WholeView() {
    view_->setHorizontalScrollBarPolicy(bars_.first);
    view_->setVerticalScrollBarPolicy(bars_.second);
    view_->setGeometry(place_);
}

QSize WholeView::size() const { return view_->size(); }

void WholeView::render(QPainter* painter, QPoint at) const {
    view_->render(painter, at, QRegion(), QWidget::DrawChildren);
}

int WholeView::contentHeight() const {
    if (auto* table = qobject_cast<QTableView*>(view_))
        return table->horizontalHeader()->height() + table->verticalHeader()->length();
    // Whatever is not a table must be a tree, as the cast is unchecked.
    auto* tree = static_cast<QTreeView*>(view_);
    int rows = 0;
    // indexBelow steps through expanded nodes only, so rows under a closed one add no height; an
    // empty model adds none.
    for (QModelIndex at = tree->model()->index(0, 0); at.isValid(); at = tree->indexBelow(at))
        rows += tree->visualRect(at).height();
    return tree->header()->height() + rows;
}

}  // namespace modelview
