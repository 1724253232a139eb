/*
 * Shows the access matrix as a table of letters that can't be edited. At each showing FormShow
 * counts the named subjects and objects, sizes the table to them, and writes the names and the
 * text CellText makes of each pair's rights. It ends with fitGrid, which measures the filled table
 * and sizes the window to it, so the cells must be written first.
 */
#include "fmAMD.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AdminCommon.h"
#include "Windows.h"

using namespace tarvin;

// For the rights {1, 0, 1, 0, 0} the loop gives "r w" and two blanks with granted at 2, and two
// more blanks follow: 7 characters. The order of the letters must match the right numbers 1 to 5
// of Store::Matrix, which FormShow copies to indexes 0 to 4.
QString CellText(const std::array<std::uint8_t, RightCount>& rights) {
    static const char letters[RightCount] = {'r', 'e', 'w', 'a', 'c'};
    QString text;
    int granted = 0;
    for (int k = 0; k < RightCount; ++k) {
        const bool held = rights[static_cast<std::size_t>(k)] != 0;
        text += QLatin1Char(held ? letters[k] : ' ');
        if (held) ++granted;
    }
    text += QString(granted, QLatin1Char(' '));
    return text;
}

TFormAdMD::TFormAdMD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdMD"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));

    Label1 = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("Матрица  доступа"));

    sgMatrix = new QTableWidget(1, 1, this);
    sgMatrix->setObjectName(QStringLiteral("sgMatrix"));
    // Row 0 and column 0 are the grid's own fixed cells, not the header views.
    sgMatrix->horizontalHeader()->hide();
    sgMatrix->verticalHeader()->hide();
    sgMatrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMatrix->setSelectionMode(QAbstractItemView::NoSelection);
    sgMatrix->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The hidden headers still size the columns and rows: they follow the cell contents, and
    // fitGrid adds up the sizes that result.
    sgMatrix->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sgMatrix->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sgMatrix->setFocusPolicy(Qt::NoFocus);

    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Где"));
    // Latin r, w, a; the c and e of the last two are Cyrillic, as the program
    // has always shown them. The grid itself uses Latin letters throughout.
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

    connect(Button1, &QPushButton::clicked, this, &TFormAdMD::Button1Click);
}

// The table takes ownership of the new item and deletes the one it replaces. setItem doesn't
// enlarge the table, so FormShow must set the row and column counts first.
void TFormAdMD::setCell(int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    if (row == 0 || column == 0) item->setBackground(palette().button());
    sgMatrix->setItem(row, column, item);
}

void TFormAdMD::FormShow() {
    int objects = 0;
    int subjects = 0;
    for (int j = 1; j <= MaxObjects; ++j)
        if (!w.store.Object(j).Name.empty()) ++objects;
    for (int i = 1; i <= MaxSubjects; ++i)
        if (!w.store.Subject(i).Name.empty()) ++subjects;

    // Nothing of an earlier showing may stay in a cell that is not written now.
    sgMatrix->clearContents();
    // One more than the counts, for the cells that hold the names: 3 objects and 2 subjects give 4
    // columns and 3 rows.
    sgMatrix->setColumnCount(objects + 1);
    sgMatrix->setRowCount(subjects + 1);

    // The row and column advance for named records only, so free slots leave no gap: with subjects
    // in slots 1 and 3, the second stands in row 2. Row 0 is left to the object names.
    int row = 0;
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& sub = w.store.Subject(i);
        if (sub.Name.empty()) continue;
        ++row;
        setCell(row, 0, fromStore(sub.Name.text()));
        int column = 0;
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& obj = w.store.Object(j);
            if (obj.Name.empty()) continue;
            ++column;
            // Each subject's pass writes the same object names again; with no subject the loop
            // never gets here and row 0 stays blank.
            setCell(0, column, fromStore(obj.Name.text()));
            std::array<std::uint8_t, RightCount> rights{};
            // Rights are numbered from 1 in the store and from 0 in the array. Matrix takes the
            // object first and then the subject, the reverse of the table's row and column.
            for (int k = 1; k <= RightCount; ++k)
                rights[static_cast<std::size_t>(k - 1)] = w.store.Matrix(j, i, k);
            setCell(row, column, CellText(rights));
        }
    }
    fitGrid();
}

void TFormAdMD::fitGrid() {
    // The grid as large as its cells, within a window that fits a small screen.
    int width = 2 * sgMatrix->frameWidth();
    for (int c = 0; c < sgMatrix->columnCount(); ++c) width += sgMatrix->columnWidth(c);
    int height = 2 * sgMatrix->frameWidth();
    for (int r = 0; r < sgMatrix->rowCount(); ++r) height += sgMatrix->rowHeight(r);
    // The limits act after the 4 pixels are added: a width of 200 becomes 204 and is raised to
    // 360, while 1200 becomes 1204 and is cut to 1000, leaving the table to scroll.
    sgMatrix->setMinimumSize(std::clamp(width + 4, 360, 1000), std::clamp(height + 4, 120, 600));
    // Lets the window follow the table's new minimum size.
    adjustSize();
}

void TFormAdMD::Button1Click() { close(); }
