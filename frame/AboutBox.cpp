// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* mainWindow) : Form(mainWindow) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("О программе"));
    ProductName = new QLabel(QStringLiteral("Модель Tarvin"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ProductName->setFont(big);
    // The version of the project that built the program.
    Version = new QLabel(QStringLiteral("Версия " TARVIN_VERSION), this);
    Version->setObjectName(QStringLiteral("Version"));
    // One paragraph that the label wraps to its width. The blanks inside the
    // list of rights and around "с передачей" do not break, so the list stays
    // on one line and its Latin c never ends a line before the Cyrillic с.
    Comments =
        new QLabel(QStringLiteral("Учебная модель разграничения доступа: "
                                  "мандатное управление (четыре уровня защиты и три категории), "
                                  "дискреционное управление по матрице доступа "
                                  "(права\u00a0r,\u00a0e,\u00a0w,\u00a0a,\u00a0c\u00a0с\u00a0передачей "
                                  "и каскадным изъятием) и список текущего доступа "
                                  "над деревом объектов."),
                   this);
    Comments->setWordWrap(true);
    Comments->setObjectName(QStringLiteral("Comments"));
    // The terms the program comes under, as the licence's own notice words them.
    License = new QLabel(QStringLiteral("Свободная программа: её можно распространять и изменять на условиях "
                                        "Стандартной общественной лицензии GNU (GNU General Public License) "
                                        "версии 3 или любой более поздней версии. "
                                        "Программа распространяется без каких-либо гарантий."),
                         this);
    License->setWordWrap(true);
    License->setObjectName(QStringLiteral("License"));
    OKButton = new QPushButton(QStringLiteral("ОК"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(Comments);
    layout->addWidget(License);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
