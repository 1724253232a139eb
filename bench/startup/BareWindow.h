// SPDX-License-Identifier: GPL-3.0-or-later
// The floor no login window can beat, built alike in the benchmark's own
// process and in the bare program started beside the real one: a main window
// with a menu bar, a label, an editable combo box and two buttons.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

inline void buildBareLoginWindow(QMainWindow& window) {
    window.setWindowTitle(QStringLiteral("Модель"));
    window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Выход"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("Имя"), central));
    auto* names = new QComboBox(central);
    names->setEditable(true);
    layout->addWidget(names);
    layout->addWidget(new QPushButton(QStringLiteral("Далее"), central));
    layout->addWidget(new QPushButton(QStringLiteral("Выход"), central));
    window.setCentralWidget(central);
}
