#include <QApplication>

#include "Boxes.h"
#include "FolderLock.h"
#include "Unit1.h"
#include "WindowSet.h"

using namespace tarvin;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tarvin::Store store;
    QtMessageBoxes boxes;
    // The folder is this copy's for the whole run; a second copy started in it
    // shows why it cannot work there and ends before touching a store file.
    FolderLock lock;
    if (const LockResult locked = lock.take("."); !locked.ok) {
        boxes.error(QString::fromStdString(locked.message));
        return 1;
    }
    ExecOpener opener;
    // The store files lie in the directory the program was started in.
    WindowSet windows(store, boxes, opener, ".");
    windows.Tarvin->show();
    return app.exec();
}
