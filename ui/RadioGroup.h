// A radio group: a titled box of radio buttons whose items can be replaced at
// run time and whose selected index can be read and set.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QVBoxLayout;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the items; nothing is selected afterwards.
    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const;
    // The selected item, or -1 when none is.
    int itemIndex() const;
    // Selects item `index`; an index outside the items selects nothing.
    void setItemIndex(int index);

private:
    QButtonGroup* group_;
    QVBoxLayout* layout_;
};
