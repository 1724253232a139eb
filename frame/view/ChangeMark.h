// SPDX-License-Identifier: GPL-3.0-or-later
// How the live view marks a row the last decision changed.
#pragma once

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QString>
#include <map>
#include <utility>

namespace modelview {

// The item data that says a row is marked.
constexpr int MarkRole = Qt::UserRole + 1;

// A changed row: a dark background under white bold text, a sign before its
// first cell and words for a screen reader, so that colour is not the only
// mark. A projector washes a pale colour out into the white of the other
// rows; a dark one keeps its distance from them, and the text on it its own.
inline const QString ChangedWords = QStringLiteral("изменено последним решением");
QBrush markBrush();
QBrush markText();
QFont boldFont();

// The sign of a changed row: a bright arrow edged in black, drawn at the size
// asked for. It shows on the mark's dark background and on a chosen row alike,
// sharp at every zoom, and no picture is scaled at each drawing.
class ArrowEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new ArrowEngine; }

private:
    std::map<std::pair<int, int>, QPixmap> drawn_;  // each size drawn once
};

// The sign of a changed row, made at its first use: most openings mark nothing.
class Sign {
public:
    explicit Sign(QIcon& icon) : icon_(icon) {}
    const QIcon& icon() const {
        if (icon_.isNull()) icon_ = QIcon(new ArrowEngine);
        return icon_;
    }

private:
    QIcon& icon_;
};

}  // namespace modelview
