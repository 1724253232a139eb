// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ViewZoom.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

namespace {
// The tooltip's font is one for the whole program: it takes the zoom of the
// window a tooltip is about to show in, or the program's own size elsewhere.
class TipFonts final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            const QVariant zoom = static_cast<QWidget*>(watched)->window()->property(ViewZoom::ZoomProperty);
            QFont font = QToolTip::font();
            const int points = zoom.isValid() ? zoom.toInt() : ViewZoom::normalPoints();
            if (font.pointSize() != points) {
                font.setPointSize(points);
                QToolTip::setFont(font);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

// In the system's own place (a file on Linux, the registry on Windows), unless
// the default is made another: the tests keep theirs in files of their own.
QSettings viewSettings() {
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Tarvin"),
                     QStringLiteral("Tarvin"));
}

int ViewZoom::normalPoints() {
    const int points = QApplication::font().pointSize();
    return points > 0 ? points : 10;
}

ViewZoom::ViewZoom(QWidget* window, QString key) : QObject(window), window_(window), key_(std::move(key)) {
    const QVariant saved = viewSettings().value(key_ + QStringLiteral("/zoom"));
    stored_ = saved.isValid() ? saved.toInt() : -1;
    points_ = saved.isValid() ? stored_ : normalPoints();
    auto bind = [this](const QKeySequence& keys, auto step) {
        auto* shortcut = new QShortcut(keys, window_);
        connect(shortcut, &QShortcut::activated, this, step);
    };
    // Ctrl+Plus wants Shift on most keyboards; Ctrl+= and the keypad do without.
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))})
        bind(keys, [this] { setPoints(points_ + 1); });
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomOut),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))})
        bind(keys, [this] { setPoints(points_ - 1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setPoints(normalPoints()); });
    points_ = std::clamp(points_, Smallest, Largest);
    window_->setProperty(ZoomProperty, points_);
    installTipFonts();
}

void ViewZoom::installTipFonts() {
    static QPointer<QObject> installed;
    if (installed || !qApp) return;
    installed = new TipFonts(qApp);
    qApp->installEventFilter(installed);
}

void ViewZoom::setPoints(int points) {
    points_ = std::clamp(points, Smallest, Largest);
    QFont font = window_->font();
    font.setPointSize(points_);
    window_->setFont(font);
    // A widget with a font of its own (a fixed-width one) keeps its family. A
    // table's header may keep the size it had (it is not always told of its
    // table's new font): it is given the size as well.
    for (QWidget* child : window_->findChildren<QWidget*>()) {
        if (!child->testAttribute(Qt::WA_SetFont) && child->font().pointSize() == points_) continue;
        QFont own = child->font();
        own.setPointSize(points_);
        child->setFont(own);
    }
    // Written only when it differs: a write syncs the settings file to disk.
    // A choice list opens as a window of its own, which takes no font from
    // its box: it is given the box's.
    for (QComboBox* box : window_->findChildren<QComboBox*>()) box->view()->setFont(box->font());
    window_->setProperty(ZoomProperty, points_);
    if (points_ != stored_) {
        viewSettings().setValue(key_ + QStringLiteral("/zoom"), points_);
        stored_ = points_;
    }
    if (changed) changed();
}

void ViewZoom::watch(QAbstractScrollArea* area) { area->viewport()->installEventFilter(this); }

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) setPoints(points_ + steps);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
