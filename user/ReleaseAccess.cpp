// SPDX-License-Identifier: GPL-3.0-or-later
#include "user/ReleaseAccess.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/UserCommon.h"

using namespace tarvin;

// Shows the current accesses as lines of text and gives up the one the user selects. The selected
// text is the only link back to the store: Button2Click turns it into an entry number with
// FindAccessLine and passes that to RefuseAccess with the current subject's name. Both outcomes,
// released or not, are recorded and shown in a box. The list is then read again, because it is a
// copy that does not follow the store.
ReleaseAccessWindow::ReleaseAccessWindow(tarvin::Store& store, const Session& session, Recorder& recorder,
                                         MessageBoxes& boxes, QWidget* mainWindow)
    : Form(mainWindow), store_(store), session_(session), recorder_(recorder), boxes_(boxes) {
    setObjectName(QStringLiteral("FormUsOtD"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));

    Label1 = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("Отказ от доступа"));
    cbTekDostup = nameBox(this, QStringLiteral("cbTekDostup"), 380);
    // Sizes the box by its minimum contents length, not its longest item, so a long access line
    // does not widen the window.
    cbTekDostup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label2 = buddyLabel(this, QStringLiteral("Label2"),
                        QStringLiteral("&Выберете объект для отказа от доступа"), cbTekDostup);
    Label3 = label(this, QStringLiteral("Label3"), QString());
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("r - чтение"));
    Label6 = label(this, QStringLiteral("Label6"), QStringLiteral("w - запись"));
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("a - модификация"));
    Label7 = label(this, QStringLiteral("Label7"), QStringLiteral("e - исполнение"));
    // The legend's last line starts with the Cyrillic letter es.
    Label8 = label(this, QStringLiteral("Label8"), QStringLiteral("с - управление"));

    // Button1 goes back and Button2 applies, although the row below places Button2 first. The
    // click handlers follow these numbers, not the positions.
    Button1 = backButton(this, QStringLiteral("Button1"));
    Button2 = applyButton(this, QStringLiteral("Button2"));

    auto* legend = new QGridLayout;
    legend->addWidget(Label4, 0, 0);
    legend->addWidget(Label6, 0, 1);
    legend->addWidget(Label8, 0, 2);
    legend->addWidget(Label5, 1, 0);
    legend->addWidget(Label7, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(cbTekDostup);
    layout->addWidget(Label3);
    layout->addLayout(legend);
    layout->addLayout(buttonRow({Button2, Button1}));

    connect(Button1, &QPushButton::clicked, this, &ReleaseAccessWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ReleaseAccessWindow::Button2Click);
}

// The lines must keep the form FindAccessLine recognises, since a selection is looked up by its
// text.
void ReleaseAccessWindow::listLines() { fillNameBox(cbTekDostup, ListAccesses(store_)); }

void ReleaseAccessWindow::FormShow() { listLines(); }

void ReleaseAccessWindow::Button1Click() { close(); }

void ReleaseAccessWindow::Button2Click() {
    const QString text = cbTekDostup->currentText();
    const std::optional<std::string> line = toStore(text);
    // Empty or unconvertible text gives 0 without a search, the same value as a line that matches
    // no entry.
    const int n = line && !line->empty() ? FindAccessLine(store_, *line) : 0;
    // An empty text, or one that is no entry's line, leaves the window as it
    // was, so the user can choose again.
    if (n == 0) {
        boxes_.warning(QStringLiteral("Выберите запись!"));
        return;
    }
    // Copied by value before the release: RefuseAccess may change the entry at n, and the record
    // needs the access as it was.
    const TAccessRec entry = store_.Entry(n);
    // The subject's name goes along with the entry number because the list is not limited to the
    // user's own accesses. A false result leads to the advice to log in under another name.
    const bool released = RefuseAccess(store_, n, session_.subjectName());
    // Recorded with the result, so a failed attempt leaves an entry as well.
    recorder_.record(ReleaseEntry(store_, session_.subject(store_), entry, released));
    if (released) {
        boxes_.information(QStringLiteral("В доступе отказано!"));
    } else {
        boxes_.information(QStringLiteral("В доступе не отказано! Войдите под другим именем."));
    }
    // Reached after either result, but not after the early return for an invalid choice.
    listLines();
}
