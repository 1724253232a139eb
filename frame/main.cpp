#include <QApplication>

#include "Boxes.h"
#include "Unit1.h"
#include "Windows.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tarvin::Store store;
    tarvin::QtMessageBoxes boxes;
    tarvin::ExecOpener opener;
    // The store files lie in the directory the program was started in.
    tarvin::Windows windows(store, boxes, opener, ".");
    windows.Tarvin->show();
    return app.exec();
}
