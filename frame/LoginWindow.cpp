// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/LoginWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "admin/AdminMenu.h"
#include "frame/AboutBox.h"
#include "frame/JournalView.h"
#include "frame/LiveView.h"
#include "store/Submission.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Names.h"
#include "ui/Windows.h"
#include "user/Workspace.h"

using namespace tarvin;

namespace {

const QString Administrator = QStringLiteral("Администратор");

QStringList loginNames(const Store& store) {
    QStringList names{Administrator};
    for (const std::string& name : SubjectNames(store)) names << fromStore(name);
    return names;
}

// The window's width, wide enough for its title in the title bar. The bold
// title-bar font is measured only when a generous bound of the title's width,
// taken from the regular face, exceeds the window's own width: loading the
// bold face alone costs the start a millisecond and a quarter of a megabyte,
// and the login window is most often wider than its title anyway.
int widthForTitle(int own, const QString& title) {
    const QFontMetrics regular(QApplication::font("QMdiSubWindowTitleBar"));
    // No bold face is half as wide again as its regular one, nor half as tall.
    const int bound = regular.horizontalAdvance(title) * 3 / 2 + 6 * (regular.height() * 3 / 2);
    return bound <= own ? own : std::max(own, captionWidth(title));
}

}  // namespace

StartRead ReadStart(Store& store, const std::string& dir) {
    StartRead read;
    // Finished or undone before the files are read: they are then all three from one save.
    read.recovered = FinishInterruptedSave(dir, MarkerKept::UntilTold);
    read.recovery = RecoveryEntry(read.recovered);
    read.loaded = LoadStore(store, dir);
    read.entry = StartEntry(read.loaded, store);
    if (read.loaded.ok) read.names = loginNames(store);
    return read;
}

namespace {

// Starts `run(arg)` on a thread of its own, beside this one (sys::StartBeside),
// so that the login window does not wait for the reading it is built beside.
// False when no thread could be started.
bool startBeside(sys::Thread& thread, void (*run)(void*), void* arg) {
    return sys::StartBeside(thread, run, arg);
}

}  // namespace

StartReading::StartReading(Store& store, std::string dir)
    : store_(store), dir_(std::move(dir)), lockReady_(lockTaken_.get_future()) {
    const auto body = [](void* self) { static_cast<StartReading*>(self)->run(); };
    started_ = startBeside(thread_, body, this);
    // Without a thread (none to be had), the reading is done here, before the window.
    if (!started_) run();
}

void StartReading::run() {
    // The start line's time is local: the time zone is read here, beside the
    // window, rather than at the line's writing.
    sys::ReadTimeZone();
    try {
        locked_ = lock_.take(dir_);
    } catch (...) {
        lockFailed_ = std::current_exception();
        locked_.ok = false;
    }
    lockTaken_.set_value();
    if (!locked_.ok) return;
    try {
        read_ = ReadStart(store_, dir_);
    } catch (...) {
        readFailed_ = std::current_exception();
    }
}

StartReading::~StartReading() { join(); }

void StartReading::join() {
    if (!started_) return;
    sys::Join(thread_);
    started_ = false;
}

const LockResult& StartReading::locked() {
    lockReady_.wait();
    if (lockFailed_) std::rethrow_exception(lockFailed_);
    return locked_;
}

StartRead StartReading::read() {
    join();
    if (lockFailed_) std::rethrow_exception(lockFailed_);
    if (readFailed_) std::rethrow_exception(readFailed_);
    return read_ ? std::move(*read_) : StartRead{};
}

LoginWindow::LoginWindow(Windows& windows) : w(windows) {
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
    Submit1 = MainMenu1->addAction(QStringLiteral("&Сдать работу…"));
    Submit1->setObjectName(QStringLiteral("Submit1"));
    setMenuBar(MainMenu1);

    auto* central = new QWidget(this);
    Label1 = label(central, QStringLiteral("Label1"), QStringLiteral("Ваше &Имя"));
    cbName = nameBox(central, QStringLiteral("cbName"), 260);
    // The window keeps its size and the box its width, whatever the names:
    // its size hint need not measure every name (the first showing would
    // otherwise lay the window out again over the whole list).
    cbName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // No name has an icon: a box that left room for one would stand taller.
    cbName->setIconSize(QSize(0, 0));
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
    // A small dialog-like window that keeps its size, the size its layout
    // asks for (measured without laying it out at another size first).
    // Wide enough for every item of the menu, none of them hidden behind
    // the bar's overflow arrow.
    const QSize hint = sizeHint();
    setFixedSize(widthForTitle(std::max(hint.width(), MainMenu1->sizeHint().width()), windowTitle()),
                 hint.height());
    cbName->setFocus();

    connect(About1, &QAction::triggered, this, &LoginWindow::About1Click);
    connect(Model1, &QAction::triggered, this, &LoginWindow::Model1Click);
    connect(Journal1, &QAction::triggered, this, &LoginWindow::Journal1Click);
    connect(Submit1, &QAction::triggered, this, &LoginWindow::Submit1Click);
    connect(Next, &QPushButton::clicked, this, &LoginWindow::NextClick);
    // Enter in the name box means "Дальше", as the default button of a dialog would.
    connect(cbName->lineEdit(), &QLineEdit::returnPressed, Next, &QPushButton::click);
    connect(Close1, &QPushButton::clicked, this, &LoginWindow::Close1Click);
}

void LoginWindow::showEvent(QShowEvent* event) {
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

void LoginWindow::FormShow() {
    const StartRead read = reading_ != nullptr ? reading_->read() : ReadStart(w.store, w.dir);
    // The start is in the journal before anyone can act, after the save a
    // crash cut short, which it finished or undid.
    if (read.recovery) {
        w.record(*read.recovery);
        ForgetInterruptedSave(w.dir);
    }
    w.record(read.entry);
    // Files longer than their records loaded all the same: a warning, before
    // the error of a file that stopped the load.
    if (!read.recovered.ok) w.boxes.warning(QString::fromStdString(read.recovered.message));
    if (!read.loaded.warning.empty()) w.boxes.warning(QString::fromStdString(read.loaded.warning));
    if (!read.loaded.message.empty()) w.boxes.error(QString::fromStdString(read.loaded.message));
    // After a failed load the list stays empty; the administrator can still type the name.
    if (read.loaded.ok) fillLoginList(read.names);
}

void LoginWindow::RefillLoginList() { fillLoginList(loginNames(w.store)); }

void LoginWindow::fillLoginList(const QStringList& names) {
    clearNameBox(cbName);
    cbName->addItems(names);
    cbName->setCurrentIndex(-1);
    cbName->clearEditText();
}

void LoginWindow::NextClick() {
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

void LoginWindow::Close1Click() { close(); }

void LoginWindow::About1Click() { w.showModal(*w.About); }

void LoginWindow::Model1Click() {
    w.FormModel->show();
    w.FormModel->raise();
    w.FormModel->activateWindow();
}

void LoginWindow::Journal1Click() {
    w.FormJournal->show();
    w.FormJournal->raise();
    w.FormJournal->activateWindow();
}

void LoginWindow::Submit1Click() {
    // What goes in is what is on the disk: the tables in memory are saved
    // first, and the save's line is in the journal handed in.
    const SaveResult saved = w.save(Windows::SaveTold::Change);
    if (!saved.ok) {
        w.boxes.error(QStringLiteral("Работа не сдана: модель не удалось сохранить.\n%1")
                          .arg(QString::fromStdString(saved.message)));
        return;
    }
    // Named for the student, in the folder of the work, where the upload's
    // file dialog will look for it.
    const QString suggested = QDir(QString::fromStdString(w.dir))
                                  .absoluteFilePath(QString::fromStdString(FileNameOf(AccountHolderName())) +
                                                    QStringLiteral(".zip"));
    QString file = askHandInFile
                       ? askHandInFile(suggested)
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Сдать работу"), suggested,
                                                      QStringLiteral("Архивы zip (*.zip)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) file += QStringLiteral(".zip");
    const SubmissionWritten written = WriteSubmission(w.dir, file.toStdString());
    if (!written.ok) {
        const QString why = !written.detail.empty() ? QString::fromStdString(written.detail)
                                                    : QString::fromLocal8Bit(std::strerror(written.error));
        w.boxes.error(written.file.empty()
                          ? QStringLiteral("Архив \"%1\" не записан: %2").arg(file, why)
                          : QStringLiteral("Архив \"%1\" не записан: файл \"%2\" не читается: %3")
                                .arg(file, QString::fromStdString(written.file), why));
        return;
    }
    QStringList files;
    for (const std::string& f : written.files) files << QString::fromStdString(f);
    w.boxes.information(
        QStringLiteral("Работа записана в архив \"%1\": %2.\nЗагрузите этот файл в задание курса.")
            .arg(file, files.join(QStringLiteral(", "))));
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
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

void LoginWindow::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        // The program ends with its main window; the view of the model and
        // the journal go too.
        if (LiveView* model = w.FormModel.built()) model->close();
        if (JournalWindow* journal = w.FormJournal.built()) journal->close();
        event->accept();
    } else {
        event->ignore();
    }
}

bool LoginWindow::FormClose() {
    if (ending_) return true;
    if (!w.save(Windows::SaveTold::Exit).ok) return false;
    w.boxes.information(QStringLiteral("Работа с программой завершена"));
    return true;
}

SaveResult LoginWindow::EndSession() {
    SaveResult saved;
    if (ending_) return saved;
    ending_ = true;
    // Before the first showing nothing is loaded yet, and nobody can have
    // changed anything: a save would write empty tables over the files.
    if (shown_) saved = w.save(Windows::SaveTold::Silent);
    // The exit below closes every box and dialog on screen, each as if
    // closed without an answer; nothing their handlers do after reaches the
    // folder or the journal.
    w.endSession();
    if (LiveView* model = w.FormModel.built()) model->close();
    if (JournalWindow* journal = w.FormJournal.built()) journal->close();
    // Every event loop ends, a modal window's too, and the program leaves
    // main() as at any exit: the folder's lock goes with it.
    QCoreApplication::exit(0);
    return saved;
}
