// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's tables and trees, made alike: read only, a whole row
// chosen, names that do not fit scrolling sideways, and columns the reader may
// drag wider or narrower.
#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QTreeWidget>

class QTableWidget;
class QWidget;

namespace modelview {

// A tree that names the model index of its items, for measuring one cell.
class ModelTree final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QModelIndex indexOf(QTreeWidgetItem* item, int column) const { return indexFromItem(item, column); }
};

QTableWidget* table(QWidget* parent, const QString& name, const QString& title, const QStringList& headers);
// A ModelTree, for measuring one cell of it.
QTreeWidget* tree(QWidget* parent, const QString& name, const QString& title, const QStringList& headers);

}  // namespace modelview
