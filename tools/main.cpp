// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTranslator>
#include <iostream>

#include "tools/StoreTool.h"
#include "tools/Tr.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    QCoreApplication app(argc, argv);
    QTranslator russian;
    tarvin::LoadToolTranslation(russian);
    return tarvin::RunStoreTool(args, std::cout, std::cerr);
}
