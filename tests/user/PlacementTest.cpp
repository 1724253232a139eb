// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace and the live view on one screen: side by side the first time
// both are open, the live view on the right, and in their places after that.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "frame/view/LiveView.h"
#include "tests/user/UserTest.h"
#include "ui/ViewZoom.h"

namespace tarvin::test {
namespace {

class PlacementTest : public UserTest {
protected:
    PlacementTest() {
        // The places of earlier tests are not this one's.
        QSettings settings = viewSettings();
        settings.remove(QStringLiteral("windows"));
        settings.remove(QStringLiteral("workspace"));
        settings.remove(QStringLiteral("model"));
        addSubject(QStringLiteral("Анна"), 2);
    }
    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    void openBoth() {
        login(QStringLiteral("Анна"));
        user().show();
        w->FormModel->show();
        QApplication::processEvents();
    }
    void closeBoth() {
        w->FormModel->hide();
        user().hide();
        QApplication::processEvents();
    }
};

// The frames' places on the screens of a classroom, the workspace 723×500
// and the view 1280×860, which gives way down to 643.
TEST(SideBySide, TheViewStandsOnTheRightAsFarAsTheScreenAllows) {
    struct Case {
        const char* name;
        QRect area;
        QRect workspace, view;
    };
    const Case cases[] = {
        {"room to spare: both centred", QRect(0, 0, 2560, 1440), QRect(278, 470, 723, 500),
         QRect(1001, 290, 1280, 860)},
        {"the view gives way to fit", QRect(0, 0, 1920, 1080), QRect(0, 290, 723, 500),
         QRect(723, 110, 1197, 860)},
        {"a panel above the area", QRect(0, 32, 1920, 1048), QRect(0, 306, 723, 500),
         QRect(723, 126, 1197, 860)},
        {"a projector: the view at the right edge, over the workspace", QRect(0, 0, 1024, 768),
         QRect(0, 134, 723, 500), QRect(381, 0, 643, 768)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Places p = sideBySide(c.area, QSize(723, 500), QSize(1280, 860), 643);
        EXPECT_EQ(p.workspace, c.workspace);
        EXPECT_EQ(p.view, c.view);
    }
}

TEST_F(PlacementTest, TheFirstTimeBothAreOpenTheyStandSideBySide) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    openBoth();
    const QRect workspace = user().frameGeometry();
    const QRect view = w->FormModel->frameGeometry();
    EXPECT_TRUE(area().contains(workspace)) << workspace.x() << ',' << workspace.width();
    EXPECT_TRUE(area().contains(view)) << view.x() << ',' << view.width();
    // The view gives way down to the least it needs; on a screen narrower
    // than both even then, it covers the workspace as little as it can.
    const int viewLeast = w->FormModel->minimumSizeHint().width();
    if (workspace.width() + viewLeast <= area().width()) {
        EXPECT_GE(view.left(), workspace.right() + 1) << "the live view on the right, not over the workspace";
    } else {
        EXPECT_EQ(workspace.left(), area().left());
        EXPECT_EQ(view.right(), area().right());
    }

    // Moved by the person, then closed and opened again: each where it was
    // left, not placed anew.
    user().move(area().topLeft() + QPoint(10, 20));
    w->FormModel->move(area().topLeft() + QPoint(30, 40));
    const QPoint workspaceLeft = user().pos();
    const QPoint viewLeft = w->FormModel->pos();
    closeBoth();
    openBoth();
    EXPECT_EQ(user().pos(), workspaceLeft);
    EXPECT_EQ(w->FormModel->pos(), viewLeft);
}

}  // namespace
}  // namespace tarvin::test
