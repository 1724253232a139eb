// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/Choosers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "store/Cp1251.h"

using tarvin::fromStore;

namespace modelview {

// Fills combo boxes whose items pair a text with a slot number, and lays them out in a row.
// putChoices rebuilds a box only when its items differ, then has widenList size the opened list.
// The slot travels as the item's data, so it need not be read back from the text.
void widenList(QComboBox* box) {
    QAbstractItemView* list = box->view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    QStyle* style = list->style();
    // Beyond the longest text there is room for two average characters, the frame on both sides
    // and a vertical scroll bar, which would otherwise cover the ends of the names.
    list->setMinimumWidth(widest + 2 * metrics.averageCharWidth() +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list) +
                          style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    box->setToolTip(box->currentText());
}

void putChoices(QComboBox* box, const std::vector<std::pair<QString, int>>& items) {
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == items[static_cast<std::size_t>(i)].first &&
               box->itemData(i).toInt() == items[static_cast<std::size_t>(i)].second;
    // Leaving here keeps the user's current choice, which clear() would drop.
    if (same) return;
    box->clear();
    for (const auto& [text, slot] : items) box->addItem(text, slot);
    widenList(box);
}

QWidget* chooserRow(QWidget* parent, std::initializer_list<std::pair<QString, QComboBox*>> boxes) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [text, box] : boxes) {
        auto* label = new QLabel(text, row);
        label->setBuddy(box);
        layout->addWidget(label);
        // A box that sizes itself to its contents gets no stretch; the others share the width left
        // over.
        layout->addWidget(box, box->sizeAdjustPolicy() == QComboBox::AdjustToContents ? 0 : 1);
    }
    return row;
}

QString choiceText(const std::vector<std::string>& names, int slot, const std::string& name) {
    // The name itself is counted too, so only two or more call for the slot: among A, B, A, the
    // name A with slot 3 becomes "A (№ 3)", and B stays B.
    const auto same = std::count(names.begin(), names.end(), name);
    return same > 1 ? QStringLiteral("%1 (№ %2)").arg(fromStore(name)).arg(slot) : fromStore(name);
}

}  // namespace modelview
