// The journal at a glance: a window beside the program's own that shows the
// folder's journal, the newest line last, and takes in each line the program
// writes while it is open. It only reads.
//
// (Named apart from the store's Journal.h, which every window reaches through
// Windows.h: with both folders on the include path one name would hide the other.)
#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

struct Windows;

class TFormJournal : public QWidget {
    Q_OBJECT
public:
    explicit TFormJournal(Windows& w, QWidget* parent);

    QPlainTextEdit* mJournal;  // the journal's lines, the newest last

    // Reads the journal's files anew and shows them scrolled to the newest line.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds a line just written, the view following it unless the user has
    // scrolled up to read.
    void appendLine(const std::string& line);

    Windows& w;
};
