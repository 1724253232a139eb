// The model at a glance: a window beside the program's own that draws the
// object tree, the subjects, the current-access list and one subject's rights,
// and redraws them whenever the store says its tables changed. It only reads.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class QTreeWidget;

struct Windows;

class TFormModel : public QWidget {
    Q_OBJECT
public:
    explicit TFormModel(Windows& w, QWidget* parent);

    QTreeWidget* tvObjects;    // Объект, Уровень, Категории, Отец
    QTableWidget* twSubjects;  // Субъект, Уровень допуска, Текущий уровень, Категории, Сеанс
    QTableWidget* twAccesses;  // live entries in the order they were recorded
    QTableWidget* twReleased;  // released entries, in list order
    QComboBox* cbSubject;      // whose rights twRights shows
    QTableWidget* twRights;    // Объект, Права

    // Redraws everything from the store.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void fillSubjects();
    void fillAccesses();
    void fillRights();

    Windows& w;
};
