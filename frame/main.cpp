#include <QApplication>

#include "Boxes.h"
#include "Unit1.h"
#include "WindowSet.h"

using namespace tarvin;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tarvin::Store store;
    QtMessageBoxes boxes;
    ExecOpener opener;
    // The store files lie in the directory the program was started in.
    WindowSet windows(store, boxes, opener, ".");
    windows.Tarvin->show();
    return app.exec();
}
