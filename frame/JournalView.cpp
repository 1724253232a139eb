#include "JournalView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "Controls.h"
#include "Windows.h"

using namespace tarvin;

namespace {
// The text without the break that ends its last line: a text edit would show
// an empty line after it.
QString withoutLastBreak(const std::string& text) {
    std::string_view t = text;
    if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
}  // namespace

TFormJournal::TFormJournal(Windows& windows, QWidget* parent) : QWidget(parent, Qt::Window), w(windows) {
    setObjectName(QStringLiteral("FormJournal"));
    setWindowTitle(QStringLiteral("Журнал"));

    // One event a line, its fields in columns: no wrapping, a fixed-width font.
    mJournal = memo(this, QStringLiteral("mJournal"), QString(), MemoNoWrap);
    mJournal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mJournal->setPlaceholderText(
        QStringLiteral("Журнал пока пуст: события появятся здесь, как только произойдут."));
    // Read-only, yet the text cursor still shows where the keys move and select.
    mJournal->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mJournal);
    resize(980, 520);

    // The journal outlives the windows: a line written after this window is
    // gone finds nobody to tell.
    w.journal.connect([self = QPointer<TFormJournal>(this)](const std::string& line) {
        if (self && self->isVisible()) self->appendLine(line);
    });
}

void TFormJournal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    mJournal->setFocus();
}

void TFormJournal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormJournal::Refresh() {
    // The folder the journal writes to, which is where its lines are read.
    // Each line without its check field, which only the check of the journal reads.
    mJournal->setPlainText(withoutLastBreak(JournalShownText(ReadJournal(w.journal.dir()))));
    // The cursor at the start of the newest line: the view goes down to it
    // and stays at the left edge, where the times are.
    mJournal->setTextCursor(QTextCursor(mJournal->document()->lastBlock()));
    mJournal->verticalScrollBar()->setValue(mJournal->verticalScrollBar()->maximum());
}

void TFormJournal::appendLine(const std::string& line) {
    // The text edit keeps a view that showed the last line at the end, and
    // leaves one the user scrolled up where it is.
    mJournal->appendPlainText(withoutLastBreak(std::string(JournalShown(line))));
}
