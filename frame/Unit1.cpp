// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Unit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "admin/Unit3.h"
#include "frame/JournalView.h"
#include "frame/Model.h"
#include "frame/Unit2.h"
#include "ui/Controls.h"
#include "ui/Names.h"
#include "ui/Windows.h"
#include "user/fmUsMenu.h"

using namespace tarvin;

namespace {
const QString Administrator = QStringLiteral("Администратор");
}

TTarvin::TTarvin(Windows& windows) : w(windows) {
    setObjectName(QStringLiteral("Tarvin"));
    setWindowTitle(QStringLiteral("Модель Tarvin"));
    // A close box, no minimise or maximise buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    About1 = MainMenu1->addAction(QStringLiteral("О программе"));
    About1->setObjectName(QStringLiteral("About1"));
    Model1 = MainMenu1->addAction(QStringLiteral("&Модель"));
    Model1->setObjectName(QStringLiteral("Model1"));
    // Alt+М needs a Russian keyboard layout; Ctrl+M opens it from any layout.
    Model1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    Journal1 = MainMenu1->addAction(QStringLiteral("&Журнал"));
    Journal1->setObjectName(QStringLiteral("Journal1"));
    // Alt+Ж likewise; Ctrl+J from any layout.
    Journal1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    setMenuBar(MainMenu1);

    auto* central = new QWidget(this);
    Label1 = label(central, QStringLiteral("Label1"), QStringLiteral("Ваше &Имя"));
    cbName = nameBox(central, QStringLiteral("cbName"), 260);
    // Only a hint, shown while the box is empty: an empty list after a failed
    // load still tells a newcomer what to type.
    cbName->lineEdit()->setPlaceholderText(QStringLiteral("Администратор или имя субъекта"));
    Label1->setBuddy(cbName);
    Next = button(central, QStringLiteral("Next"), QStringLiteral("Дальше"));
    Next->setDefault(true);
    Close1 = button(central, QStringLiteral("Close1"), QStringLiteral("Выход"));

    auto* grid = new QGridLayout(central);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbName, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Next);
    buttons->addWidget(Close1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setCentralWidget(central);
    // A small dialog-like window that keeps its size.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(captionWidth(windowTitle()), 0)));
    cbName->setFocus();

    connect(About1, &QAction::triggered, this, &TTarvin::About1Click);
    connect(Model1, &QAction::triggered, this, &TTarvin::Model1Click);
    connect(Journal1, &QAction::triggered, this, &TTarvin::Journal1Click);
    connect(Next, &QPushButton::clicked, this, &TTarvin::NextClick);
    // Enter in the name box means "Дальше", as the default button of a dialog would.
    connect(cbName->lineEdit(), &QLineEdit::returnPressed, Next, &QPushButton::click);
    connect(Close1, &QPushButton::clicked, this, &TTarvin::Close1Click);
}

void TTarvin::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    cbName->setFocus();
    FormShow();
}

void TTarvin::FormShow() {
    // A save that a kill or a power cut interrupted is finished, or undone,
    // before the files are read: they are then all three from one save.
    const RecoverResult recovered = FinishInterruptedSave(w.dir);
    const LoadResult loaded = LoadStore(w.store, w.dir);
    w.record(StartEntry(loaded, w.store));
    // Files longer than their records loaded all the same: a warning, before
    // the error of a file that stopped the load.
    if (!recovered.ok) w.boxes.warning(QString::fromStdString(recovered.message));
    if (!loaded.warning.empty()) w.boxes.warning(QString::fromStdString(loaded.warning));
    if (!loaded.message.empty()) w.boxes.error(QString::fromStdString(loaded.message));
    // After a failed load the list stays empty; the administrator can still type the name.
    if (loaded.ok) RefillLoginList();
}

void TTarvin::RefillLoginList() {
    clearNameBox(cbName);
    cbName->addItem(Administrator);
    for (const std::string& name : SubjectNames(w.store)) cbName->addItem(fromStore(name));
    cbName->setCurrentIndex(-1);
    cbName->clearEditText();
}

void TTarvin::NextClick() {
    const QString text = cbName->currentText();
    // The validator keeps characters out that the code page cannot hold, so the
    // conversion only fails for a text no subject can bear.
    const std::optional<std::string> name = toStore(text);
    w.store.UserName = name.value_or(std::string());
    w.session.logIn(w.store.UserName);
    bool found = false;
    if (text == Administrator) {
        w.record(LoginEntry({}, true, true));
        w.showModal(*w.FormAdmin);
        found = true;
    }
    if (name) {
        for (int i = NextSubjectNamed(w.store, *name, 0); i != 0; i = NextSubjectNamed(w.store, *name, i)) {
            w.record(LoginEntry(*name, false, true));
            w.showModal(*w.FormUser);
            found = true;
        }
    }
    if (!found) {
        w.record(LoginEntry(w.store.UserName, false, false));
        w.boxes.warning(QStringLiteral("Введите зарегистрированное имя!"));
    }
}

void TTarvin::Close1Click() { close(); }

void TTarvin::About1Click() { w.showModal(*w.About); }

void TTarvin::Model1Click() {
    w.FormModel->show();
    w.FormModel->raise();
    w.FormModel->activateWindow();
}

void TTarvin::Journal1Click() {
    w.FormJournal->show();
    w.FormJournal->raise();
    w.FormJournal->activateWindow();
}

void TTarvin::keyPressEvent(QKeyEvent* event) {
    // A main window has no default button: Enter on a focused button presses
    // it, as in every dialog of the program.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TTarvin::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        // The program ends with its main window; the view of the model and
        // the journal go too.
        if (TFormModel* model = w.FormModel.built()) model->close();
        if (TFormJournal* journal = w.FormJournal.built()) journal->close();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TTarvin::FormClose() {
    if (ending_) return true;
    if (!w.save(Windows::SaveTold::Exit).ok) return false;
    w.boxes.information(QStringLiteral("Работа с программой завершена"));
    return true;
}

SaveResult TTarvin::EndSession() {
    SaveResult saved;
    if (ending_) return saved;
    ending_ = true;
    saved = w.save(Windows::SaveTold::Silent);
    if (TFormModel* model = w.FormModel.built()) model->close();
    if (TFormJournal* journal = w.FormJournal.built()) journal->close();
    // Every event loop ends, a modal window's too, and the program leaves
    // main() as at any exit: the folder's lock goes with it.
    QCoreApplication::exit(0);
    return saved;
}
