// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <algorithm>

namespace {

// The letter a text's mnemonic names, lower case; a null QChar for none.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

bool hasAmpersand(const QString& text) { return text.contains(QLatin1Char('&')); }

// The place in `text` for a mnemonic not in `taken`: a word's first letter
// first, then any letter or digit; -1 where every one is taken.
qsizetype freeLetter(const QString& text, const QSet<QChar>& taken) {
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!c.isLetterOrNumber() || taken.contains(c.toLower())) continue;
            if (wordStart && i > 0 && text[i - 1].isLetterOrNumber()) continue;
            return i;
        }
    }
    return -1;
}

// The focus frame: the style's ring around the focused control, drawn solid
// and dark. The default ring is a faint line of the highlight colour, and
// only after a key has moved the focus; a projector washes it out.
class ProjectorFocusFrame final : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x00, 0x3c, 0x8c));
    }
};

// Follows the focus from control to control, in every window.
class FocusFollower final : public QObject {
public:
    FocusFollower() : QObject(qApp) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

private:
    void follow(QWidget* now) {
        // The text field inside an editable combo box or a spin box stands for
        // the whole box.
        while (now != nullptr && now->parentWidget() != nullptr &&
               (qobject_cast<QComboBox*>(now->parentWidget()) != nullptr ||
                qobject_cast<QAbstractSpinBox*>(now->parentWidget()) != nullptr))
            now = now->parentWidget();
        if (now == nullptr || now->isWindow()) {
            if (frame_) frame_->setWidget(nullptr);
            return;
        }
        if (!frame_) frame_ = new ProjectorFocusFrame(now);
        frame_->setWidget(now);
    }

    QPointer<QFocusFrame> frame_;
};

}  // namespace

QString withoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

void giveMnemonics(QWidget* window) {
    // The window's own controls, not those of the dialogs it is the parent of.
    const auto own = [window](const QWidget* w) { return w->window() == window; };
    QSet<QChar> taken;
    const auto take = [&taken](const QString& text) {
        if (const QChar c = mnemonicOf(text); !c.isNull()) taken.insert(c);
    };
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (own(l) && l->buddy() != nullptr) take(l->text());
    for (const QGroupBox* g : window->findChildren<QGroupBox*>())
        if (own(g)) take(g->title());
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (own(bar))
            for (const QAction* a : bar->actions()) take(a->text());
    QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    buttons.removeIf([&own](const QAbstractButton* b) { return !own(b); });
    for (const QAbstractButton* b : buttons) take(b->text());
    // In the order Tab visits them, so that the first controls get the
    // first letters of their words; where letters run out, the last have none.
    QList<QAbstractButton*> ordered;
    for (QWidget* next = window->nextInFocusChain(); next != window && ordered.size() < buttons.size();
         next = next->nextInFocusChain())
        if (auto* b = qobject_cast<QAbstractButton*>(next);
            b != nullptr && buttons.contains(b) && !ordered.contains(b))
            ordered << b;
    for (QAbstractButton* b : buttons)
        if (!ordered.contains(b)) ordered << b;
    // The window's push buttons first: in a window of many options "Назад"
    // and "Применить" matter most.
    std::stable_partition(ordered.begin(), ordered.end(), [](const QAbstractButton* b) {
        return qobject_cast<const QPushButton*>(b) != nullptr;
    });
    for (QAbstractButton* b : ordered) {
        // A button of Qt's own (a scroll arrow, a header's corner) has no text.
        const QString text = b->text();
        if (text.isEmpty() || hasAmpersand(text)) continue;
        const qsizetype at = freeLetter(text, taken);
        if (at < 0) continue;
        taken.insert(text[at].toLower());
        b->setText(QString(text).insert(at, QLatin1Char('&')));
    }
}

void nameControls(QWidget* window) {
    const auto own = [window](const QWidget* w) { return w->window() == window; };
    QHash<const QWidget*, QString> buddies;
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (own(l) && l->buddy() != nullptr) buddies.insert(l->buddy(), withoutMnemonic(l->text()).trimmed());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!own(c) || !c->accessibleName().isEmpty()) continue;
        // The text field of an editable box is named as its box is.
        const QWidget* named = c;
        if (auto* box = qobject_cast<QComboBox*>(c->parentWidget());
            box != nullptr && static_cast<QWidget*>(box->lineEdit()) == c)
            named = box;
        else if (!(c->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QAbstractButton*>(c) != nullptr && !c->property("text").toString().isEmpty())
            continue;
        if (named == c && buddies.contains(c)) continue;  // its label names it
        QString name = named->accessibleName();
        if (name.isEmpty()) name = buddies.value(named);
        // Otherwise the titled group it stands in, or its window's caption.
        for (const QWidget* up = named->parentWidget(); name.isEmpty() && up != nullptr && own(up);
             up = up->parentWidget())
            if (auto* group = qobject_cast<const QGroupBox*>(up))
                name = withoutMnemonic(group->title()).trimmed();
        if (name.isEmpty()) name = window->windowTitle();
        if (!name.isEmpty()) c->setAccessibleName(name);
    }
}

void showFocusFrames() {
    static QPointer<QObject> follower;
    if (!follower) follower = new FocusFollower;
}
