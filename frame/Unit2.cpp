/*
 * Builds the about box once, in its constructor: a bold heading, a fixed description and one
 * button, stacked in a column. The window set it is handed goes only to the base class, and the
 * button closes the box through QDialog's accept().
 */
#include "Unit2.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAbout::TAbout(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("О программе"));
    ProductName = new QLabel(QStringLiteral("Модель Tarvin"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    // Relative to the size the label starts with, so a 9 point font gives a 13 point heading.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ProductName->setFont(big);
    Comments = new QLabel(QStringLiteral("Учебная модель разграничения доступа:\n"
                                         "мандатное управление (четыре уровня защиты и три категории),\n"
                                         "дискреционное управление по матрице доступа (права r, e, w, a, c\n"
                                         "с передачей и каскадным изъятием) и список текущего доступа\n"
                                         "над деревом объектов."),
                          this);
    Comments->setObjectName(QStringLiteral("Comments"));
    OKButton = new QPushButton(QStringLiteral("ОК"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(Comments);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // accept() hides the dialog without deleting it, so the same object can be opened again.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
