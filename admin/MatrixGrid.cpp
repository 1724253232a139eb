// SPDX-License-Identifier: GPL-3.0-or-later
#include "admin/MatrixGrid.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "store/Store.h"
#include "ui/Controls.h"
#include "ui/ViewZoom.h"

using namespace tarvin;

MatrixWindow::MatrixWindow(const tarvin::Store& store, QWidget* mainWindow)
    : Form(mainWindow), store_(store) {
    setObjectName(QStringLiteral("FormAdMD"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label1 = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("Матрица  доступа"));

    sgMatrix = new QTableWidget(0, 0, this);
    sgMatrix->setObjectName(QStringLiteral("sgMatrix"));
    // The fixed row of object names and the fixed column of subject names are
    // the table's own header sections, so they stay in view while the cells
    // scroll under them. The top-left corner is never written.
    sgMatrix->setCornerButtonEnabled(false);
    sgMatrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMatrix->setSelectionMode(QAbstractItemView::NoSelection);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    sgMatrix->setFont(fixed);
    for (QHeaderView* header : {sgMatrix->horizontalHeader(), sgMatrix->verticalHeader()}) {
        header->setFont(fixed);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    sgMatrix->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sgMatrix->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The grid takes the focus, so that the arrow keys scroll a grid larger
    // than the window; Enter and Escape still close it.

    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Где"));
    // Latin r, w, a; the c and e of the last two are the Cyrillic letters that
    // look like them. The grid itself uses Latin letters throughout.
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("r - право на чтение"));
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("w - право на запись"));
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("a - право на модификацию "));
    Label6 = label(this, QStringLiteral("Label6"), QStringLiteral("\u0441 - право на управление"));
    Label7 = label(this, QStringLiteral("Label7"), QStringLiteral("\u0435 - право на выполнение"));

    Button1 = backButton(this, QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(sgMatrix, 1);
    auto* legend = new QGridLayout;
    legend->addWidget(Label2, 0, 0);
    legend->addWidget(Label3, 0, 1);
    legend->addWidget(Label4, 1, 1);
    legend->addWidget(Label5, 2, 1);
    legend->addWidget(Label6, 0, 2);
    legend->addWidget(Label7, 1, 2);
    legend->setColumnStretch(3, 1);
    layout->addLayout(legend);
    layout->addLayout(buttonRow({Button1}));

    connect(Button1, &QPushButton::clicked, this, &MatrixWindow::Button1Click);

    // The grid zooms as the views do, in its fixed-width font; the title
    // keeps its size above the rest.
    const qreal titleScale = Label1->font().pointSizeF() / std::max(font().pointSizeF(), 1.0);
    zoom = new ViewZoom(this, QStringLiteral("matrix"));
    zoom->watch(sgMatrix);
    zoom->changed = [this, titleScale] {
        QFont title = Label1->font();
        title.setPointSizeF(zoom->points() * titleScale);
        Label1->setFont(title);
        fitGrid();
    };
    zoom->setPoints(zoom->points());
}

namespace {
QTableWidgetItem* cellItem(const QString& text, const QString& tip = QString()) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    if (!tip.isEmpty()) item->setToolTip(tip);
    return item;
}
}  // namespace

void MatrixWindow::FormShow() {
    int objects = 0;
    int subjects = 0;
    for (int j = 1; j <= MaxObjects; ++j)
        if (!store_.Object(j).Name.empty()) ++objects;
    for (int i = 1; i <= MaxSubjects; ++i)
        if (!store_.Subject(i).Name.empty()) ++subjects;

    // Nothing of an earlier showing may stay in a cell or header that is not
    // written now; an unwritten header shows nothing (not Qt's section number).
    sgMatrix->clear();
    sgMatrix->setColumnCount(objects);
    sgMatrix->setRowCount(subjects);
    for (int c = 0; c < objects; ++c) sgMatrix->setHorizontalHeaderItem(c, cellItem(QString()));

    int row = 0;
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& subject = store_.Subject(i);
        if (subject.Name.empty()) continue;
        const QString who = fromStore(subject.Name.text());
        sgMatrix->setVerticalHeaderItem(row, cellItem(who, who));
        int column = 0;
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& object = store_.Object(j);
            if (object.Name.empty()) continue;
            // The object names are written while the rows are filled, so with
            // no subject the header row stays blank.
            const QString what = fromStore(object.Name.text());
            sgMatrix->horizontalHeaderItem(column)->setText(what);
            sgMatrix->horizontalHeaderItem(column)->setToolTip(what);
            std::array<std::uint8_t, RightCount> rights{};
            for (int k = 1; k <= RightCount; ++k)
                rights[static_cast<std::size_t>(k - 1)] = store_.Matrix(j, i, k);
            const QString letters = cellText(rights);
            QString held = letters;
            held.remove(QLatin1Char(' '));
            // The whole names of the row and the column, with the rights held.
            sgMatrix->setItem(
                row, column,
                cellItem(letters, QStringLiteral("«%1» — «%2»: %3")
                                      .arg(who, what, held.isEmpty() ? QStringLiteral("нет прав") : held)));
            ++column;
        }
        ++row;
    }
    fitGrid();
}

void MatrixWindow::fitGrid() {
    // The grid as large as its cells and headers, within a window that fits a
    // small screen; a larger grid scrolls under its headers.
    sgMatrix->resizeColumnsToContents();
    sgMatrix->resizeRowsToContents();
    int width = 2 * sgMatrix->frameWidth() + sgMatrix->verticalHeader()->sizeHint().width();
    for (int c = 0; c < sgMatrix->columnCount(); ++c) width += sgMatrix->columnWidth(c);
    int height = 2 * sgMatrix->frameWidth() + sgMatrix->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < sgMatrix->rowCount(); ++r) height += sgMatrix->rowHeight(r);
    // A grid wider or taller than the window gets a scroll bar, which takes
    // room from the cells: make room for it, so that only one direction scrolls.
    // At a large zoom the window may take most of its screen.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int maxWidth = std::max(1000, screen.width() - 120),
              maxHeight = std::max(600, screen.height() - 260);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgMatrix);
    if (width + 4 > maxWidth) height += bar;
    if (height + 4 > maxHeight) width += bar;
    sgMatrix->setMinimumSize(std::clamp(width + 4, 360, maxWidth), std::clamp(height + 4, 120, maxHeight));
    adjustSize();
}

void MatrixWindow::Button1Click() { close(); }
