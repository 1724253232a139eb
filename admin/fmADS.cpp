/*
 * Deletes a subject by name; its slot stays in the store and counts as free once the name is
 * empty. FormShow fills the name box, and Button1Click converts the text, finds the slot, clears
 * it and refills the box. Each refused input ends in a message before the store is touched.
 */
#include "fmADS.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdminCommon.h"
#include "Windows.h"

using namespace tarvin;

TFormAdDS::TFormAdDS(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdDS"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label2 = new QLabel(QStringLiteral("Удаление субъекта"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    makeTitle(Label2);
    Label1 = new QLabel(QStringLiteral("&Имя субъекта"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbName = new QComboBox(this);
    cbName->setObjectName(QStringLiteral("cbName"));
    setupNameBox(cbName);
    cbName->setMinimumWidth(320);
    // The & in the caption makes Alt with the letter after it move the focus to this box, which
    // needs the buddy.
    Label1->setBuddy(cbName);
    Button1 = new QPushButton(QStringLiteral("Применить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);  // Enter applies
    Button2 = new QPushButton(QStringLiteral("Назад"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Keeps this button from becoming the default when it has the focus, so that Enter stays with
    // Button1.
    Button2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cbName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TFormAdDS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormAdDS::Button2Click);
}

void TFormAdDS::FormShow() { fillNameBox(cbName, SubjectNames(w.store)); }

void TFormAdDS::Button1Click() {
    const QString text = cbName->currentText();
    // An empty name marks a free slot, so it can't stand for a subject and is stopped before the
    // search.
    if (text.isEmpty()) {
        w.boxes.error(enterSubjectText());
        return;
    }
    const std::optional<std::string> name = toStore(text);
    if (!name) {
        w.boxes.error(unstorableNameText());
        return;
    }
    // All ten slots: a subject behind a free slot can be deleted too.
    const int slot = FindSubject(w.store, *name);
    if (slot == 0) {
        w.boxes.warning(noSuchSubjectText());
        return;
    }
    // A reference into the store, so the record changes in place. The levels and matrix cells keep
    // their values; TFormAdCS::ApplyClick sets the levels and zeroes the cells when it gives the
    // slot to a new subject.
    TSubjectRec& s = w.store.Subject(slot);
    s.Name.assign("");
    s.setCat(1, false);
    s.setCat(2, false);
    s.setCat(3, false);

    fillNameBox(cbName, SubjectNames(w.store));
    w.boxes.information(QStringLiteral("Удаление субъекта прошло успешно"));
}

void TFormAdDS::Button2Click() { close(); }
