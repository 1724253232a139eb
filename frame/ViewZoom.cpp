// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ViewZoom.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

// QSettings can be neither copied nor moved, so it is returned straight from this expression.
QSettings viewSettings() { return QSettings(QStringLiteral("Tarvin"), QStringLiteral("Tarvin")); }

int ViewZoom::normalPoints() {
    const int points = QApplication::font().pointSize();
    // pointSize() is -1 for a font sized in pixels; 10 is used then.
    return points > 0 ? points : 10;
}

ViewZoom::ViewZoom(QWidget* window, QString key) : QObject(window), window_(window), key_(std::move(key)) {
    const QVariant saved = viewSettings().value(key_ + QStringLiteral("/zoom"));
    // -1 means nothing saved, so the first setPoints() sees a difference and writes even the
    // normal size.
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
    // Only the number is limited here; no font changes before setPoints(). stored_ keeps the saved
    // value as read, so one out of range is overwritten at the next call.
    points_ = std::clamp(points_, Smallest, Largest);
}

void ViewZoom::setPoints(int points) {
    points_ = std::clamp(points, Smallest, Largest);
    QFont font = window_->font();
    font.setPointSize(points_);
    window_->setFont(font);
    // A widget with a font of its own (a fixed-width one) keeps its family.
    for (QWidget* child : window_->findChildren<QWidget*>()) {
        // Widgets without WA_SetFont inherit the window's new size by themselves.
        if (!child->testAttribute(Qt::WA_SetFont)) continue;
        QFont own = child->font();
        own.setPointSize(points_);
        child->setFont(own);
    }
    // Written only when it differs: a write syncs the settings file to disk.
    if (points_ != stored_) {
        viewSettings().setValue(key_ + QStringLiteral("/zoom"), points_);
        stored_ = points_;
    }
    // Called last, once the fonts are set, and also when the size stayed at a limit.
    if (changed) changed();
}

// Wheel events arrive at the viewport, so a filter there gets them before the area scrolls.
void ViewZoom::watch(QAbstractScrollArea* area) { area->viewport()->installEventFilter(this); }

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // 120 is one notch of a common wheel: 240 gives two steps, 60 gives none. The event is
            // consumed either way, so Ctrl+wheel does not scroll the area.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) setPoints(points_ + steps);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
