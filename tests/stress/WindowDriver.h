// SPDX-License-Identifier: GPL-3.0-or-later
// A random user of the whole program: logs in as the administrator, as a
// subject or under a name nobody bears, and inside the windows that open does
// what a person can do there (types or chooses names, ticks boxes, picks radio
// items, clicks the buttons, answers questions at random), through the real
// handlers of the windows.
//
// It keeps a model of the current-access list (the live entries in the order
// they were granted, learnt from the boxes the windows show) and checks after
// every step what must always hold of the tables.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <random>
#include <sstream>

#include "admin/AdminMenu.h"
#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/DeleteSubject.h"
#include "admin/MatrixCell.h"
#include "frame/LoginWindow.h"
#include "store/ErrorWords.h"
#include "store/Platform.h"
#include "tests/store/StoreFiles.h"
#include "tests/stress/Env.h"
#include "tests/support/WindowTest.h"
#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/DeleteRequest.h"
#include "user/PassRights.h"
#include "user/ReleaseAccess.h"
#include "user/Workspace.h"

namespace tarvin::test {

using stresstest::envNumber;

// A directory for the round trips of the checks; on tmpfs where there is one,
// so that a save per step costs little.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        const std::filesystem::path shm("/dev/shm");
        if (std::filesystem::is_directory(shm, ec) && tarvin::sys::CanWriteIn(shm.string())) {
            std::random_device seed;
            for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
                const std::filesystem::path p = shm / ("tarvin-stress-" + std::to_string(seed()));
                if (std::filesystem::create_directory(p, ec)) path_ = p.string();
            }
        } else {
            path_ = tarvin::sys::MakeTemporaryFolder("tarvin-stress-");
        }
        if (path_.empty()) throw std::runtime_error("no scratch folder");
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_; }

private:
    std::string path_;
};

// Every byte of the three tables as the store files hold them.
inline std::vector<std::uint8_t> tableImage(const Store& s) {
    std::vector<std::uint8_t> out;
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) {
        const std::vector<std::uint8_t> bytes = EncodeFile(s, f);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

class WindowDriver {
public:
    struct Live {
        std::string sub, obj;
        char mode;
        bool operator==(const Live&) const = default;
    };

    WindowDriver(Store& store, RecordingBoxes& recorder, RecordingOpener& windowOpener, WindowSet& windows,
                 unsigned seed)
        : s(store), boxes(recorder), opener(windowOpener), w(windows), rng(seed) {
        opener.onOpen("FormAdmin", [this](Form&) { adminMenu(); });
        opener.onOpen("FormAdCS", [this](Form&) { createSubject(); });
        opener.onOpen("FormAdCO", [this](Form&) { createObject(); });
        opener.onOpen("FormAdDS", [this](Form&) { deleteSubject(); });
        opener.onOpen("FormAdDO", [this](Form&) { deleteObject(); });
        opener.onOpen("FormAdEMD", [this](Form&) { editMatrix(); });
        opener.onOpen("FormUser", [this](Form&) { workspace(); });
        opener.onOpen("ZaprosonCreate", [this](Form&) { userCreate(); });
        opener.onOpen("ZaprosOnDelete", [this](Form&) { userDelete(); });
        opener.onOpen("FormUsCP", [this](Form&) { passRights(); });
        opener.onOpen("FormUsOtD", [this](Form&) { refuseAccess(); });
        opener.onOpen("FormUsEdLZ", [this](Form&) { changeLevel(); });
    }

    // Takes the live entries of the list as they stand, in their order, as the
    // model to keep from here on.
    void adoptList() {
        model.clear();
        for (const TAccessRec& e : s.tekDostup)
            if (e.live()) model.push_back({e.SubName.text(), e.ObjName.text(), e.Mode});
    }

    // One login: mostly a subject or the administrator, now and then a name
    // nobody bears.
    void step() {
        const int kind = roll(10);
        if (kind < 3) {
            say("login administrator");
            login(QStringLiteral("Администратор"));
        } else if (kind < 9) {
            const QString name = subjectNameToType();
            say("login " + name.toStdString());
            login(name);
        } else {
            say("login stranger");
            login(QStringLiteral("Незнакомец"));
        }
        boxes.take();
        opener.take();
    }

    // What must hold after every step. `soundMatrix`: the run started from
    // files whose matrix bytes are all 0 or 1.
    void check(bool soundMatrix) {
        // The list: at most one live entry per subject and object, every used
        // entry before every never-used one, the live ones in granting order.
        std::vector<Live> live;
        bool unusedSeen = false;
        for (int n = 1; n <= MaxAccess; ++n) {
            const TAccessRec& e = s.Entry(n);
            if (e.neverUsed()) {
                unusedSeen = true;
                continue;
            }
            ASSERT_FALSE(unusedSeen) << "a used entry " << n << " after a never-used one";
            if (!e.live()) continue;
            const Live l{e.SubName.text(), e.ObjName.text(), e.Mode};
            for (const Live& other : live)
                ASSERT_FALSE(other.sub == l.sub && other.obj == l.obj)
                    << "two live entries of " << l.sub << " on " << l.obj;
            live.push_back(l);
        }
        ASSERT_EQ(live, model) << "the live entries differ from the accesses granted, in order";

        // Names fit their fields; matrix bytes are 0 or 1.
        auto fits = [](const ShortName& n) { return n.rawLength() <= NameLen; };
        for (const TSubjectRec& u : s.subjects) {
            ASSERT_TRUE(fits(u.Name));
            for (const ShortName& g : u.grantors) ASSERT_TRUE(fits(g));
        }
        for (const TObjectRec& o : s.objects) ASSERT_TRUE(fits(o.Name) && fits(o.DadName));
        for (const TAccessRec& e : s.tekDostup) ASSERT_TRUE(fits(e.ObjName) && fits(e.SubName));
        if (soundMatrix) {
            for (std::size_t n = 0; n < s.matrix.size(); ++n)
                ASSERT_LE(s.matrix[n], 1) << "matrix byte " << n;
        }

        // Tree walks end and start at their object; each name is listed at most
        // as often as slots bear it (names need not be unique), and each after
        // a parent of that name.
        Store copy = s;
        DescendantList list;
        for (int j = 1; j <= MaxObjects; ++j) {
            if (copy.Object(j).Name.empty()) continue;
            CollectDescendants(copy, j, false, list);
            ASSERT_EQ(list[0], copy.Object(j).Name.text());
            for (std::size_t a = 1; a < list.size() && !list[a].empty(); ++a) {
                int bearers = 0, listed = 0;
                bool parentEarlier = false;
                for (const TObjectRec& o : copy.objects) {
                    if (!o.Name.equals(list[a])) continue;
                    ++bearers;
                    for (std::size_t b = 0; b < a; ++b)
                        parentEarlier = parentEarlier || o.DadName.equals(list[b]);
                }
                for (const std::string& e : list) listed += e == list[a];
                ASSERT_LE(listed, bearers) << list[a] << " listed more often than slots bear it";
                ASSERT_TRUE(parentEarlier) << list[a] << " is listed before its parent";
            }
        }
        // Withdrawals end (a few at random, on the copy).
        for (int n = 0; n < 4; ++n)
            WithdrawRight(copy, 1 + roll(MaxObjects), 1 + roll(MaxSubjects), 1 + roll(5));

        // A save followed by a load gives back the same tables, TekLev 1.
        Store saved = s;
        const SaveResult w1 = SaveStore(saved, scratch.str());
        ASSERT_TRUE(w1.ok) << tarvin::SaveFailureWords(w1);
        Store back;
        const LoadResult r = LoadStore(back, scratch.str());
        ASSERT_TRUE(r.ok) << tarvin::LoadFailureWords(r);
        Store expected = s;
        for (TSubjectRec& u : expected.subjects) u.TekLev = 1;
        ASSERT_EQ(tableImage(back), tableImage(expected)) << "the round trip changed the tables";
    }

    // The last steps, for the failure message.
    std::string trail() const {
        std::ostringstream os;
        for (const std::string& t : trail_) os << "  " << t << "\n";
        return os.str();
    }

    std::size_t grants = 0, refusals = 0, creations = 0, deletions = 0, passes = 0, levelChanges = 0;

private:
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin() { return roll(2) == 0; }
    void say(const std::string& what) {
        trail_.push_back(what);
        if (trail_.size() > 40) trail_.pop_front();
    }

    // A registered name mostly, else one from the pool; the pool holds names
    // of more than 50 characters, names that objects bear too, and the
    // administrator's name.
    QString poolName() {
        static const QString pool[] = {
            QStringLiteral("Анна"),   QStringLiteral("Борис"),  QStringLiteral("Вера"),
            QStringLiteral("Глеб"),   QStringLiteral("Дина"),   QStringLiteral("Ева"),
            QStringLiteral("Корень"), QStringLiteral("Отчёт"),  QStringLiteral("Администратор"),
            QString(55, QChar(u'ж')), QString(50, QChar(u'ж')), QStringLiteral("анна"),
        };
        return pool[roll(static_cast<int>(std::size(pool)))];
    }
    QString objectPoolName() {
        static const QString pool[] = {
            QStringLiteral("Корень"), QStringLiteral("Отчёт"), QStringLiteral("План"),
            QStringLiteral("Схема"),  QStringLiteral("Архив"), QStringLiteral("Том 1"),
            QStringLiteral("Том 2"),  QStringLiteral("Анна"),  QString(60, QChar(u'ф')),
            QString(50, QChar(u'ф')),
        };
        return pool[roll(static_cast<int>(std::size(pool)))];
    }
    QString subjectNameToType() {
        const std::vector<std::string> names = SubjectNames(s);
        if (!names.empty() && roll(5) != 0)
            return fromStore(names[static_cast<std::size_t>(roll(static_cast<int>(names.size())))]);
        return poolName();
    }
    QString objectNameToType() {
        const std::vector<std::string> names = ObjectNames(s);
        if (!names.empty() && roll(5) != 0)
            return fromStore(names[static_cast<std::size_t>(roll(static_cast<int>(names.size())))]);
        return objectPoolName();
    }

    // Picks a listed item as from the drop-down, or types a text.
    void chooseOrType(QComboBox* box, const QString& fallback) {
        if (box->count() > 0 && roll(4) != 0) {
            const QString item = box->itemText(roll(box->count()));
            say("  choose " + item.toStdString());
            choose(box, item);
        } else {
            say("  type " + fallback.toStdString());
            retype(box, fallback);
        }
    }
    void pick(RadioGroup* group, int index) {
        if (auto* b = group->findChild<QAbstractButton*>(QStringLiteral("item%1").arg(index))) b->click();
    }
    void tick(QCheckBox* box) {
        if (box->isEnabled() && coin()) box->click();
    }
    // A question may come: answer it at random; an answer not asked for is dropped.
    void click(QPushButton* button) {
        const Answer answers[] = {Answer::Yes, Answer::No, Answer::Closed};
        boxes.answer(answers[roll(3)]);
        button->click();
        boxes.answers.clear();
    }
    bool shown(const QString& text) {
        for (const Box& b : boxes.shown)
            if (b.text == text) return true;
        return false;
    }

    void login(const QString& name) {
        retype(w.Tarvin->cbName, name);
        w.Tarvin->Next->click();
    }

    // ---- The administrator --------------------------------------------------
    void adminMenu() {
        const int count = 1 + roll(3);
        for (int n = 0; n < count; ++n) {
            // Creations and matrix edits more often than deletions.
            static const int options[] = {0, 0, 1, 1, 1, 2, 3, 4, 4, 4, 5, 6};
            const int option = options[roll(static_cast<int>(std::size(options)))];
            say(" admin option " + std::to_string(option));
            pick(w.FormAdmin->AdminOption, option);
            w.FormAdmin->Apply->click();
        }
        w.FormAdmin->Back->click();
    }
    void createSubject() {
        CreateSubjectWindow& f = *w.FormAdCS;
        chooseOrType(f.cbName, poolName());
        pick(f.RadioGroup1, roll(4));
        for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3}) tick(b);
        click(f.Apply);
        f.Back->click();
    }
    void createObject() {
        CreateObjectWindow& f = *w.FormAdCO;
        retype(f.Edit1, objectPoolName());
        say("  object " + f.Edit1->text().toStdString());
        if (coin()) {
            f.chbKoren->click();
            if (!f.chbKoren->isChecked()) chooseOrType(f.cbDadObj, objectNameToType());
        }
        pick(f.RadioGroup1, roll(4));
        for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3}) tick(b);
        click(f.Apply);
        f.Back->click();
    }
    void deleteSubject() {
        DeleteSubjectWindow& f = *w.FormAdDS;
        chooseOrType(f.cbName, poolName());
        f.Button1->click();
        f.Button2->click();
    }
    void deleteObject() {
        DeleteObjectWindow& f = *w.FormAdDO;
        chooseOrType(f.ComboBox1, objectNameToType());
        click(f.Apply);
        f.Back->click();
    }
    void editMatrix() {
        MatrixCellWindow& f = *w.FormAdEMD;
        const int edits = 1 + roll(3);
        for (int n = 0; n < edits; ++n) {
            chooseOrType(f.cbSub, subjectNameToType());
            chooseOrType(f.cbObj, objectNameToType());
            // Rights are granted more often than not, so that requests pass.
            for (QCheckBox* b : {f.chbRead, f.chbExec, f.chbWrite, f.chbModify, f.chbControl})
                if (roll(3) != 0) b->setChecked(true);
            f.Apply->click();
        }
        f.Back->click();
    }

    // ---- A subject ------------------------------------------------------------
    void workspace() {
        Workspace& f = *w.FormUser;
        const int count = 1 + roll(6);
        for (int n = 0; n < count; ++n) {
            if (roll(3) == 0 || f.selectedObject() == 0) chooseOrType(f.cbNamObj, objectNameToType());
            static const int options[] = {0, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7, 7, 8, 8, 9, 9, 10, 11, 11};
            const int option = options[roll(static_cast<int>(std::size(options)))];
            say(" user option " + std::to_string(option));
            if (option >= 9) {
                // What a person does to get somewhere: write to a parent first,
                // then create below it, delete or pass the rights of a child.
                const int child = childOfSomething();
                const QString dad =
                    child == 0 ? objectNameToType() : fromStore(s.Object(child).DadName.text());
                selectObject(dad);
                pick(f.UserOption, 3);
                request(3);
                parentForCreation = dad;
                if (option == 9 || child == 0) {
                    pick(f.UserOption, 0);
                } else {
                    childToDelete = fromStore(s.Object(child).Name.text());
                    selectObject(childToDelete);
                    pick(f.UserOption, option == 10 ? 1 : 6);
                }
                f.Apply->click();
                parentForCreation.clear();
                childToDelete.clear();
            } else if (option >= 2 && option <= 5) {
                pick(f.UserOption, option);
                request(option);
            } else {
                pick(f.UserOption, option);
                f.Apply->click();
            }
            boxes.take();
        }
        f.Back->click();
    }
    // An object with a parent, or 0.
    int childOfSomething() {
        std::vector<int> children;
        for (int j = 1; j <= MaxObjects; ++j)
            if (!s.Object(j).Name.empty() && !s.Object(j).DadName.empty()) children.push_back(j);
        return children.empty() ? 0
                                : children[static_cast<std::size_t>(roll(static_cast<int>(children.size())))];
    }
    void selectObject(const QString& name) {
        Workspace& f = *w.FormUser;
        say("  select " + name.toStdString());
        if (f.cbNamObj->findText(name, Qt::MatchExactly) >= 0)
            choose(f.cbNamObj, name);
        else
            retype(f.cbNamObj, name);
    }
    void request(int option) {
        Workspace& f = *w.FormUser;
        const std::string sub = f.currentSubjectName();
        const int obj = f.selectedObject();
        const std::string objName = obj == 0 ? std::string() : s.Object(obj).Name.text();
        static const char modes[] = {'r', 'w', 'a', 'e'};
        static const QString granted[] = {QStringLiteral("Доступ на чтение получен!"),
                                          QStringLiteral("Доступ на запись получен!"),
                                          QStringLiteral("Доступ на модификацию получен!"),
                                          QStringLiteral("Доступ на выполнение получен!")};
        boxes.take();
        f.Apply->click();
        if (shown(granted[option - 2])) {
            ++grants;
            std::erase_if(model, [&](const Live& l) { return l.sub == sub && l.obj == objName; });
            model.push_back({sub, objName, modes[option - 2]});
        }
    }
    void userCreate() {
        CreateRequestWindow& f = *w.ZaprosonCreate;
        retype(f.Edit1, objectPoolName());
        if (!parentForCreation.isEmpty() && f.cbDadObj->findText(parentForCreation, Qt::MatchExactly) >= 0)
            choose(f.cbDadObj, parentForCreation);
        else
            chooseOrType(f.cbDadObj, objectNameToType());
        pick(f.RadioGroup1, roll(4));
        for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3})
            if (roll(4) == 0) b->click();
        boxes.take();
        f.Apply->click();
        if (shown(QStringLiteral("Создание объекта прошло успешно"))) ++creations;
        f.Back->click();
    }
    void userDelete() {
        DeleteRequestWindow& f = *w.ZaprosOnDelete;
        if (!childToDelete.isEmpty() && f.DeleteObj->findText(childToDelete, Qt::MatchExactly) >= 0)
            choose(f.DeleteObj, childToDelete);
        else
            chooseOrType(f.DeleteObj, objectNameToType());
        boxes.take();
        click(f.Apply);
        if (shown(QStringLiteral("Удаление объекта прошло успешно"))) ++deletions;
        f.Back->click();
    }
    void passRights() {
        PassRightsWindow& f = *w.FormUsCP;
        chooseOrType(f.cbNamSub, subjectNameToType());
        pick(f.rgType, roll(2));
        for (QCheckBox* b : {f.chbRead, f.chbExec, f.chbWrite, f.chbModify, f.chbControl}) tick(b);
        boxes.take();
        f.Apply->click();
        if (shown(QStringLiteral("Передача прав прошла успешно!")) ||
            shown(QStringLiteral("Изъятие прав прошло успешно!")))
            ++passes;
        f.Back->click();
    }
    void refuseAccess() {
        ReleaseAccessWindow& f = *w.FormUsOtD;
        if (f.cbTekDostup->count() == 0) {
            f.Button1->click();
            return;
        }
        const QString line = f.cbTekDostup->itemText(roll(f.cbTekDostup->count()));
        choose(f.cbTekDostup, line);
        const std::optional<std::string> bytes = toStore(line);
        const int n = bytes ? FindAccessLine(s, *bytes) : 0;
        const Live entry =
            n == 0 ? Live{} : Live{s.Entry(n).SubName.text(), s.Entry(n).ObjName.text(), s.Entry(n).Mode};
        boxes.take();
        f.Button2->click();
        if (shown(QStringLiteral("В доступе отказано!"))) {
            ++refusals;
            std::erase(model, entry);
        }
        f.Button1->click();
    }
    void changeLevel() {
        ChangeLevelWindow& f = *w.FormUsEdLZ;
        pick(f.rgTekLev, roll(f.rgTekLev->count()));
        boxes.take();
        f.Button2->click();
        if (shown(QStringLiteral("Текущий уровень защиты изменён!"))) ++levelChanges;
    }

    Store& s;
    RecordingBoxes& boxes;
    RecordingOpener& opener;
    WindowSet& w;
    std::mt19937 rng;
    std::vector<Live> model;
    QString parentForCreation, childToDelete;
    std::deque<std::string> trail_;
    ScratchDir scratch;
};

}  // namespace tarvin::test
