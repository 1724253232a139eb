// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTranslator>
#include <iostream>

#include "store/Platform.h"
#include "tools/StoreTool.h"
#include "tools/Tr.h"

int main(int argc, char** argv) {
    // As UTF-8, whatever code page the system handed them over in.
    std::vector<std::string> args = tarvin::sys::Arguments(argc, argv);
    if (!args.empty()) args.erase(args.begin());
    tarvin::sys::UseUtf8Console();
    QCoreApplication app(argc, argv);
    QTranslator russian;
    tarvin::LoadToolTranslation(russian);
    return tarvin::RunStoreTool(args, std::cout, std::cerr);
}
