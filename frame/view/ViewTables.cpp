// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/ViewTables.h"

#include <QHeaderView>
#include <QTableWidget>

namespace modelview {

namespace {

void setupHeader(QHeaderView* header) {
    // The reader may drag a column wider or narrower; the view keeps it so.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setTextElideMode(Qt::ElideRight);
    header->setMinimumSectionSize(24);
    // A header too narrow for its title shows the title's start.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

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

}  // namespace modelview
