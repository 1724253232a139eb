// SPDX-License-Identifier: GPL-3.0-or-later
// The journal at a glance: a window beside the program's own that shows the
// folder's journal as a table, the newest line last, and takes in each line
// the program writes while it is open. It only reads.
//
// A line is a row: time, who, what, on what, verdict, reason, the reason
// wrapped to the column. A refusal is marked by a sign and a colour; the rows
// can be narrowed to one subject, one verdict and a text.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "store/Connection.h"

class QComboBox;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QTableView;
class ViewZoom;
namespace journalview {
class JournalRows;
class JournalTable;
}  // namespace journalview

namespace tarvin {
class Journal;
}

class JournalWindow : public QWidget {
    Q_OBJECT
public:
    // It reads the journal's files and takes in each line the journal
    // writes. It opens on the screen of `mainWindow` (the primary one without
    // it), and Ctrl+M calls `openModel`.
    JournalWindow(tarvin::Journal& journal, QWidget* mainWindow, std::function<void()> openModel);
    ~JournalWindow() override;

    QComboBox* cbWho;       // "Все" or one who of the journal
    QComboBox* cbVerdict;   // "Все" or one verdict
    QLineEdit* edFind;      // a text the rows hold (Ctrl+F)
    QTableView* tvJournal;  // the rows that pass the filters, the newest last
    QLabel* lbEmpty;        // shown while the journal is empty
    QLabel* lbCount;        // how many rows are shown of how many
    ViewZoom* zoom;

    // Reads the journal's files anew and shows them scrolled to the newest line.
    void Refresh();
    // The journal line a shown row stands for, as it is in the file.
    QString lineAt(int row) const;
    int rowCount() const;

    // Column numbers of the table.
    enum Column { Time, Who, What, On, Verdict, Reason, ColumnCount };

    // The columns' widths for what each wants in `available` pixels: the
    // verdict whole and the reason at least three tenths of the width, the
    // names capped, none under `least`.
    static std::array<int, ColumnCount> columnWidths(const std::array<int, ColumnCount>& want, int available,
                                                     const QFontMetrics& metrics, int least);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The lines written since the event loop last turned, added as rows in
    // one go, the view following them unless the user has scrolled up to read.
    void takeLines();
    void filterChanged();
    void fillWho();
    void showCount();
    // Sizes the columns (other than the reason's, which takes the rest) to
    // the newest rows, `anew` or only ever growing.
    void fitColumns(bool anew);
    void fitRows(int from, int to);
    // Sets the columns' widths from what each wants and the table's width.
    void layColumns();
    // Each row in sight as high as its wrapped reason needs, measured once
    // at the reason column's width; the view goes to the newest line when
    // `following`.
    void sizeRowsInView(bool following);
    void sizeRowsLater();

    tarvin::Journal& journal_;
    QWidget* mainWindow_;
    std::function<void()> openModel_;
    journalview::JournalRows* rows_;
    journalview::JournalTable* table_;
    bool sizePending_ = false;
    bool sized_ = false;  // placed on the screen at the first showing
    void firstSize();
    // The lines the journal told of that are not rows yet, each with its line
    // break: the listener only keeps them, for the writer to go on at once.
    std::string taken_;
    // The journal's listener, gone with the window.
    tarvin::Connection lines_;
};
