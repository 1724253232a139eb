/*
 * Lets the current subject give up an access recorded in the store. Showing the window fills the
 * combo box with one line per listed access, and applying turns the chosen text back into an entry
 * number. The entry's mode is released only if its subject is the one named in the workspace
 * window. Both the list and the subject are read afresh from shared state, so nothing is cached
 * here between clicks.
 */
#include "fmUsOD.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Names.h"
#include "Windows.h"
#include "fmUsMenu.h"

using namespace tarvin;

namespace {
// The parent owns the label through Qt's object tree, so callers never delete it.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}
}  // namespace

TFormUsOtD::TFormUsOtD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsOtD"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));

    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("Отказ от доступа"), this);
    QFont title = Label1->font();
    title.setBold(true);
    Label1->setFont(title);
    Label2 =
        MakeLabel(QStringLiteral("Label2"), QStringLiteral("&Выберете объект для отказа от доступа"), this);
    Label3 = MakeLabel(QStringLiteral("Label3"), QString(), this);
    Label4 = MakeLabel(QStringLiteral("Label4"), QStringLiteral("r - чтение"), this);
    Label6 = MakeLabel(QStringLiteral("Label6"), QStringLiteral("w - запись"), this);
    Label5 = MakeLabel(QStringLiteral("Label5"), QStringLiteral("a - модификация"), this);
    Label7 = MakeLabel(QStringLiteral("Label7"), QStringLiteral("e - исполнение"), this);
    // The legend's last line starts with the Cyrillic letter es.
    Label8 = MakeLabel(QStringLiteral("Label8"), QStringLiteral("с - управление"), this);
    cbTekDostup = new QComboBox(this);
    cbTekDostup->setObjectName(QStringLiteral("cbTekDostup"));
    setupNameBox(cbTekDostup);
    cbTekDostup->setMinimumWidth(380);
    // Keeps the box from widening to fit its longest access line; the minimum width set above
    // governs instead.
    cbTekDostup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The ampersand in Label2's text becomes a shortcut that moves focus to the combo box only
    // once this buddy is set.
    Label2->setBuddy(cbTekDostup);

    Button1 = new QPushButton(QStringLiteral("Назад"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Применить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);

    auto* legend = new QGridLayout;
    legend->addWidget(Label4, 0, 0);
    legend->addWidget(Label6, 0, 1);
    legend->addWidget(Label8, 0, 2);
    legend->addWidget(Label5, 1, 0);
    legend->addWidget(Label7, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(cbTekDostup);
    layout->addWidget(Label3);
    layout->addLayout(legend);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormUsOtD::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormUsOtD::Button2Click);
}

void TFormUsOtD::ListLines() {
    cbTekDostup->clear();
    cbTekDostup->clearEditText();
    for (const std::string& line : ListAccesses(w.store)) cbTekDostup->addItem(fromStore(line));
    // Qt makes the first item added to an empty box current, so the selection is dropped again;
    // otherwise applying without a choice would act on the first access.
    cbTekDostup->setCurrentIndex(-1);
    cbTekDostup->clearEditText();
}

void TFormUsOtD::FormShow() { ListLines(); }

void TFormUsOtD::Button1Click() { close(); }

void TFormUsOtD::Button2Click() {
    const QString text = cbTekDostup->currentText();
    const std::optional<std::string> line = toStore(text);
    // The entry is looked up by its text, not by its row in the box. Text that cannot be stored,
    // or is empty, gives 0 without a search.
    const int n = line && !line->empty() ? FindAccessLine(w.store, *line) : 0;
    // An empty text, or one that is no entry's line, leaves the window as it
    // was, so the user can choose again.
    if (n == 0) {
        w.boxes.warning(QStringLiteral("Выберите запись!"));
        return;
    }
    // This is a reference, so the mode assigned below lands in the store's own record.
    TAccessRec& e = w.store.Entry(n);
    const std::string self = w.FormUser->CurrentSubjectName();
    // The empty test comes first so that having no current subject can never count as a match with
    // a blank SubName.
    if (!self.empty() && e.SubName.equals(self)) {
        // Only the mode is released: the entry keeps its names.
        e.Mode = ModeReleased;
        w.boxes.information(QStringLiteral("В доступе отказано!"));
    } else {
        w.boxes.information(QStringLiteral("В доступе не отказано! Войдите под другим именем."));
    }
    // Runs after a refusal as well as a release, so either way the user starts again from a fresh
    // list with nothing chosen.
    ListLines();
}
