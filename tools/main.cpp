#include <iostream>

#include "StoreTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tarvin::RunStoreTool(args, std::cout, std::cerr);
}
