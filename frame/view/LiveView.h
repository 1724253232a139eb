// SPDX-License-Identifier: GPL-3.0-or-later
// The model at a glance: a window beside the program's own that draws the
// object tree, the subjects, the current-access list, one subject's rights
// with their grantors and the chains of passing of one right, and redraws them
// whenever the store says its tables changed. It only reads.
//
// It is made for a classroom projector as well: it fits the screen it opens
// on, every column of the tree and of the subjects in view; its font zooms; it
// takes input while a dialog of the program is open; and the rows the last
// decision changed stay marked until the next one.
#pragma once

#include <QIcon>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "store/Store.h"

class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class ViewZoom;

class MessageBoxes;
class Session;
namespace tarvin {
class Journal;
}
namespace modelview {
struct Touched;
}

class LiveView : public QWidget {
    Q_OBJECT
public:
    // It reads the store, who works in the session and the journal's lines;
    // `boxes` tells a picture not saved. It opens on the screen of
    // `mainWindow` (the primary one without it), and Ctrl+J calls `openJournal`.
    LiveView(tarvin::Store& store, Session& session, tarvin::Journal& journal, MessageBoxes& boxes,
             QWidget* mainWindow, std::function<void()> openJournal);
    ~LiveView() override;

    QTreeWidget* tvObjects;    // №, Объект, Уровень, Категории, Отец
    QTableWidget* twSubjects;  // №, Субъект, Уровень допуска, Текущий уровень, Категории, Сеанс
    QTableWidget* twAccesses;  // live entries in the order they were recorded
    QTableWidget* twReleased;  // released entries, in list order
    QComboBox* cbSubject;      // whose rights twRights shows
    QTableWidget* twRights;    // №, Объект, Права, Кто передал
    QComboBox* cbChainObject;  // the object and the right whose chains tvChains draws
    QComboBox* cbChainRight;
    QTreeWidget* tvChains;  // Субъект, №, Откуда: each holder under its grantor
    QLabel* lbLast;         // the last journal line in plain words
    QAction* SaveImage;     // "Сохранить изображение…", Ctrl+S
    ViewZoom* zoom;

    // Redraws everything from the store.
    void Refresh();
    // Writes a picture of every section whole (the whole tree, every subject
    // and entry, the chains and the rights shown) at the zoom chosen: an SVG
    // drawing for a name ending in .svg, a PNG otherwise. False when it could
    // not be written.
    bool saveImage(const QString& file);

    // Whether a row is marked as changed by the last decision.
    static bool marked(const class QTableWidgetItem* item);
    static bool marked(const class QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void fillSubjects();
    void fillAccesses();
    // Keeps the names of the tables' entries that bear names, by slot.
    void noteEntries(const tarvin::Store& tables);
    static bool named(const tarvin::TAccessRec& entry);
    void fillRights();
    void fillChainChoices();
    void fillChains();
    // Fits the columns of every view again, measuring each anew: the font changed.
    void fitAll();
    // Each table's rows as high as the font needs.
    void rowHeights();
    // Fits the view's columns after a drawing, measuring again the cells it
    // touched; true when a column's width changed.
    bool fit(QAbstractItemView* view, const modelview::Touched& touched);
    // Whether the column holds the names the view is read for, or their
    // numbers: they stay whole.
    bool namesColumn(const QAbstractItemView* view, int column) const;
    bool spreading_ = false;  // the window itself sets the columns' widths
    // What each of the view's columns wants: its widest cell, or its title.
    std::vector<int> wanted(const QAbstractItemView* view) const;
    // After a change of the tables: the redraw comes with the decision's
    // journal line, or at the event loop's next turn for a change without one.
    void tablesChanged();
    // After each journal line: what the decision changed since the last one.
    void takeDecision(const std::string& line);
    void askImage();
    // Draws every section whole on the device `device` gives for the picture's size.
    bool drawWhole(const std::function<class QPaintDevice*(QSize)>& device);
    void firstSize();

    tarvin::Store& store_;
    Session& session_;
    tarvin::Journal& journal_;
    MessageBoxes& boxes_;
    QWidget* mainWindow_;
    std::function<void()> openJournal_;
    QSplitter* both_;
    QSplitter* left_;
    QSplitter* right_;
    bool sized_ = false;
    int working_ = 0;  // the subject that worked at the last drawing, 0 for none
    // The tables as the last decision left them, and what it changed.
    std::unique_ptr<tarvin::Store> before_;
    std::set<int> changedSubjects_, changedObjects_, changedEntries_;
    std::set<std::pair<int, int>> changedCells_;  // (object, subject)
    // The subject and object of each entry seen bearing them, by slot: a
    // release by a new access blanks them in the store.
    std::map<int, std::pair<QString, QString>> seenEntries_;
    std::set<std::tuple<int, int, int>> lost_;  // (object, subject, right) the decision took away
    // The tables before the last decision, kept while it took rights away.
    std::unique_ptr<tarvin::Store> previous_;
    // The sign of a changed row, made once at its first use: a new icon at
    // each drawing would draw its picture anew.
    QIcon sign_;
    // What each view shows now and the widths its columns want, so that a
    // redraw touches only what changed.
    struct Shown;
    std::unique_ptr<Shown> shown_;
    bool dirty_ = false;    // the tables changed since the last drawing
    bool pending_ = false;  // a redraw waits for the event loop
    // The store's and the journal's listeners, gone with the window.
    tarvin::Connection changes_, lines_, scoreTold_, workingTold_;
};
