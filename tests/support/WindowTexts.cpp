// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowTexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "frame/LoginWindow.h"
#include "ui/Keyboard.h"
#include "ui/RadioGroup.h"

namespace tarvin::test {

namespace {
// What the user reads on the control; a mnemonic's & is not shown.
QString shownText(const QObject* o) {
    if (auto* l = qobject_cast<const QLabel*>(o)) return withoutMnemonic(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return withoutMnemonic(b->text());
    // Group titles and action texts are returned unaltered, so an & in them has to appear in the
    // expected text too.
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(o)) return m->toPlainText();
    // Other kinds give an empty string, so a text listed for one of them matches only if it is
    // empty.
    return QString();
}
}  // namespace

void ExpectWindowAsListed(WindowSet& w, const WindowCase& c) {
    Form* form = nullptr;
    // Searches the main window's descendants at any depth, not the main window itself; if several
    // share the name, the last one is checked.
    for (Form* f : w.mainWindow->findChildren<Form*>())
        if (f->objectName().toStdString() == c.className) form = f;
    ASSERT_NE(form, nullptr) << c.className;
    EXPECT_EQ(form->windowTitle().toStdString(), c.caption.toStdString());
    for (const Control& k : c.controls) {
        SCOPED_TRACE(k.name);
        const QObject* o = form->findChild<QObject*>(QString::fromLatin1(k.name));
        // A missing control ends the whole check, so the controls listed after it are not
        // examined.
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->inherits(k.kind)) << o->metaObject()->className();
        if (k.text) {
            EXPECT_EQ(shownText(o).toStdString(), k.text->toStdString());
        }
        // Without listed items the group's selection is not checked either, whatever chosen says.
        if (auto* group = qobject_cast<const RadioGroup*>(o); group && !k.items.isEmpty()) {
            EXPECT_EQ(group->items(), k.items);
            EXPECT_EQ(group->itemIndex(), k.chosen);
        }
        if (auto* widget = qobject_cast<const QWidget*>(o)) {
            // Measured against the direct parent, so a control inside a disabled group still
            // counts as enabled unless it was disabled itself.
            EXPECT_EQ(widget->isEnabledTo(widget->parentWidget()), k.enabled);
        }
        if (auto* box = qobject_cast<const QComboBox*>(o)) {
            EXPECT_TRUE(box->isEditable());
            // With NoInsert, pressing Enter does not add the typed text to the list.
            EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
        }
        if (k.buddy == nullptr) continue;
        const auto* label = qobject_cast<const QLabel*>(o);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->buddy(), nullptr);
        EXPECT_EQ(label->buddy()->objectName(), QString::fromLatin1(k.buddy));
        // Looks at the raw text, because shownText() strips the & and the comparison above cannot
        // notice a lost mnemonic. The & is what lets the keyboard shortcut move focus to the
        // buddy.
        EXPECT_TRUE(label->text().contains(QLatin1Char('&'))) << "no mnemonic";
    }
}

}  // namespace tarvin::test
