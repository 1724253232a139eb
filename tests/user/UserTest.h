// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for the subject's windows: logs in through the login window, picks
// options and objects as a user would, and names the boxes the windows show.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>

#include "frame/LoginWindow.h"
#include "tests/support/WindowTest.h"
#include "ui/RadioGroup.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/DeleteRequest.h"
#include "user/PassRights.h"
#include "user/ReleaseAccess.h"
#include "user/Workspace.h"

namespace tarvin::test {

enum Option : int {
    OptCreate = 0,
    OptDelete = 1,
    OptRead = 2,
    OptWrite = 3,
    OptModify = 4,
    OptExecute = 5,
    OptControl = 6,
    OptRefuse = 7,
    OptLevel = 8,
};

inline const Box NoRight = Info(QStringLiteral("Это право не прописано в матрице доступа"));
inline const Box CategoryMismatch =
    Info(QStringLiteral("Доступ запрещён из-за несоответствия категорий субъекта и объекта"));
inline const Box ChooseObject = Warning(QStringLiteral("Выберите объект!"));
inline const Box NoParentAccess =
    Error(QStringLiteral("Вы не имеете доступа к отцу объекта.  Объект не удалён !"));
inline const Box NoControl = Error(QStringLiteral("Нет  доступа для управления объектом!"));

class UserTest : public WindowTest {
protected:
    Workspace& user() { return *w->FormUser; }

    // Logs in through the login window; the workspace opens.
    void login(const QString& name) {
        retype(w->Tarvin->cbName, name);
        w->Tarvin->Next->click();
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"FormUser"}));
    }
    void chooseObject(const QString& name) { choose(user().cbNamObj, name); }
    // Runs an option of the workspace and returns the boxes it showed.
    std::vector<Box> run(Option option) {
        pick(user().UserOption, option);
        user().Apply->click();
        return boxes.take();
    }
    void setRights(int obj, int sub, std::initializer_list<int> rights) {
        for (int k : rights) store.Matrix(obj, sub, k) = 1;
    }
    int liveEntries() const {
        int n = 0;
        for (const TAccessRec& e : store.tekDostup) n += e.live() ? 1 : 0;
        return n;
    }
    int usedEntries() const {
        int n = 0;
        for (const TAccessRec& e : store.tekDostup) n += e.neverUsed() ? 0 : 1;
        return n;
    }
};

}  // namespace tarvin::test
