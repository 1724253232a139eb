#include "Model.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Names.h"
#include "Windows.h"
#include "Words.h"
#include "fmAMD.h"
#include "fmUsMenu.h"

using namespace tarvin;

namespace {

QString levelName(std::int32_t level) { return QString::fromStdString(LevelWords(level)); }

template <typename Rec>
QString categoryNames(const Rec& rec) {
    return QString::fromStdString(CategoryWords(rec.cats()));
}

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QGroupBox* group(QWidget* parent, const QString& title, QWidget* content, QWidget* above = nullptr) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    if (above) layout->addWidget(above);
    layout->addWidget(content);
    return box;
}

}  // namespace

TFormModel::TFormModel(Windows& windows, QWidget* parent) : QWidget(parent, Qt::Window), w(windows) {
    setObjectName(QStringLiteral("FormModel"));
    setWindowTitle(QStringLiteral("Модель"));

    tvObjects = new QTreeWidget(this);
    tvObjects->setObjectName(QStringLiteral("tvObjects"));
    tvObjects->setHeaderLabels({QStringLiteral("Объект"), QStringLiteral("Уровень"),
                                QStringLiteral("Категории"), QStringLiteral("Отец")});
    tvObjects->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvObjects->setRootIsDecorated(true);
    tvObjects->setUniformRowHeights(true);

    twSubjects =
        table(this, QStringLiteral("twSubjects"),
              {QStringLiteral("Субъект"), QStringLiteral("Уровень допуска"),
               QStringLiteral("Текущий уровень"), QStringLiteral("Категории"), QStringLiteral("Сеанс")});
    twAccesses = table(
        this, QStringLiteral("twAccesses"),
        {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект"), QStringLiteral("Право")});
    twReleased = table(this, QStringLiteral("twReleased"),
                       {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект")});

    cbSubject = new QComboBox(this);
    cbSubject->setObjectName(QStringLiteral("cbSubject"));
    auto* subjectLabel = new QLabel(QStringLiteral("&Субъект:"), this);
    subjectLabel->setBuddy(cbSubject);
    auto* chooser = new QWidget(this);
    auto* chooserRow = new QHBoxLayout(chooser);
    chooserRow->setContentsMargins(0, 0, 0, 0);
    chooserRow->addWidget(subjectLabel);
    chooserRow->addWidget(cbSubject, 1);
    twRights = table(this, QStringLiteral("twRights"), {QStringLiteral("Объект"), QStringLiteral("Права")});
    twRights->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* left = new QSplitter(Qt::Vertical, this);
    left->addWidget(group(this, QStringLiteral("Дерево объектов"), tvObjects));
    left->addWidget(group(this, QStringLiteral("Субъекты"), twSubjects));
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(group(this, QStringLiteral("Текущий доступ: действующие записи"), twAccesses));
    right->addWidget(group(this, QStringLiteral("Освобождённые записи"), twReleased));
    right->addWidget(group(this, QStringLiteral("Права субъекта на объекты"), twRights, chooser));
    auto* both = new QSplitter(Qt::Horizontal, this);
    both->addWidget(left);
    both->addWidget(right);
    both->setStretchFactor(0, 3);
    both->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(both);
    resize(1120, 720);

    connect(cbSubject, &QComboBox::currentIndexChanged, this, [this] { fillRights(); });
    // The store can outlive the window (a test builds several window sets over
    // one store): a change after the window is gone finds nobody to redraw.
    w.store.changed.connect([self = QPointer<TFormModel>(this)] {
        if (self && self->isVisible()) self->Refresh();
    });
    // Logging in and out changes who works, not the tables.
    w.FormUser->installEventFilter(this);
}

void TFormModel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    tvObjects->setFocus();
}

void TFormModel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormModel::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && isVisible()) Refresh();
    return QWidget::eventFilter(watched, event);
}

void TFormModel::Refresh() {
    fillTree();
    fillSubjects();
    fillAccesses();
    fillRights();
}

void TFormModel::fillTree() {
    tvObjects->clear();
    std::vector<QTreeWidgetItem*> path;  // the last item at each depth
    for (const ForestNode& node : ObjectForest(w.store)) {
        const TObjectRec& o = w.store.Object(node.obj);
        const QString dad = fromStore(o.DadName.text());
        QString parent;
        switch (node.start) {
            case ForestNode::Start::Child:
                parent = dad;
                break;
            case ForestNode::Start::Root:
                parent = QStringLiteral("корень");
                break;
            case ForestNode::Start::MissingParent:
                parent = QStringLiteral("«%1»: такого объекта нет").arg(dad);
                break;
            case ForestNode::Start::Cycle:
                parent = QStringLiteral("«%1»: цикл отцов").arg(dad);
                break;
        }
        const QStringList cells{fromStore(o.Name.text()), levelName(o.Lev), categoryNames(o), parent};
        path.resize(static_cast<std::size_t>(node.depth));
        auto* item =
            node.depth == 0 ? new QTreeWidgetItem(tvObjects, cells) : new QTreeWidgetItem(path.back(), cells);
        item->setData(0, Qt::UserRole, node.obj);
        path.push_back(item);
    }
    tvObjects->expandAll();
}

void TFormModel::fillSubjects() {
    const int current = w.FormUser->isVisible() ? w.FormUser->currentSubject() : 0;
    twSubjects->setRowCount(0);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (u.Name.empty()) continue;
        const int row = twSubjects->rowCount();
        twSubjects->insertRow(row);
        setRow(twSubjects, row,
               {fromStore(u.Name.text()), levelName(u.BaseLev), levelName(u.TekLev), categoryNames(u),
                i == current ? QStringLiteral("работает") : QString()});
        if (i == current) {
            for (int c = 0; c < twSubjects->columnCount(); ++c) {
                QFont bold = twSubjects->item(row, c)->font();
                bold.setBold(true);
                twSubjects->item(row, c)->setFont(bold);
            }
        }
    }

    // The chooser keeps its subject by slot while the names change; a subject
    // that starts working is chosen, since the view cannot take input then.
    const int chosen = current != 0 ? current : cbSubject->currentData().toInt();
    const QSignalBlocker quiet(cbSubject);
    cbSubject->clear();
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (!u.Name.empty()) cbSubject->addItem(fromStore(u.Name.text()), i);
    }
    const int index = cbSubject->findData(chosen);
    cbSubject->setCurrentIndex(index >= 0 ? index : (cbSubject->count() > 0 ? 0 : -1));
}

void TFormModel::fillAccesses() {
    twAccesses->setRowCount(0);
    twReleased->setRowCount(0);
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = w.store.Entry(n);
        if (e.neverUsed()) continue;
        QTableWidget* t = e.live() ? twAccesses : twReleased;
        const int row = t->rowCount();
        t->insertRow(row);
        QStringList cells{QString::number(n), fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
        if (e.live()) cells << QString(QLatin1Char(e.Mode));
        setRow(t, row, cells);
    }
}

void TFormModel::fillRights() {
    twRights->setRowCount(0);
    const int sub = cbSubject->currentData().toInt();
    if (sub < 1 || sub > MaxSubjects) return;
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = w.store.Object(j);
        if (o.Name.empty()) continue;
        std::array<std::uint8_t, RightCount> rights{};
        for (int k = 1; k <= RightCount; ++k)
            rights[static_cast<std::size_t>(k - 1)] = w.store.Matrix(j, sub, k);
        const int row = twRights->rowCount();
        twRights->insertRow(row);
        // The letters at their places, as the matrix view shows them.
        setRow(twRights, row, {fromStore(o.Name.text()), cellText(rights).left(RightCount)});
    }
}
