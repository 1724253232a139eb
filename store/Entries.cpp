// SPDX-License-Identifier: GPL-3.0-or-later
// The journal entries of the program's events: who did what on what, the
// verdict, and every test that failed with the values it compared.
#include "store/Entries.h"

#include "store/Cp1251.h"
#include "store/ErrorWords.h"
#include "store/Format.h"
#include "store/Journal.h"
#include "store/Words.h"

namespace tarvin {

namespace {

std::string num(std::int64_t n) { return std::to_string(n); }

std::string joined(const std::vector<std::string>& parts, const char* by = "; ") {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += by;
        out += p;
    }
    return out;
}

std::string quotedNames(const std::vector<std::string>& names) {
    std::vector<std::string> q;
    for (const std::string& n : names) q.push_back(QuoteName(n));
    return joined(q, ", ");
}

std::string letters(const RightSet& held) {
    const std::string out = RightLetters(held);
    return out.empty() ? std::string("нет") : out;
}

// The objects a collection took away after its start, in the order found.
std::vector<std::string> descendantsOf(const DescendantList& list) {
    std::vector<std::string> out;
    for (std::size_t e = 1; e < DescendantList::size(); ++e)
        if (list.objSlots[e] != 0) out.push_back(list.names[e]);
    return out;
}

std::string categoriesTest(const Store& s, int sub, CategorySet needed) {
    return "категории субъекта (" + CategoryWords(s.Subject(sub).cats()) +
           ") не покрывают категорий объекта (" + CategoryWords(needed) + ")";
}

std::string missingRight(int right) {
    return std::string("нет права ").append(1, RightLetter(right)).append(" в матрице");
}

std::string parentAccessTest(std::string_view dad) {
    if (dad.empty()) return "у корневого объекта нет родителя для доступа на запись";
    return "нет доступа на запись к родителю " + QuoteName(dad);
}

std::string objectFields(const NewObject& obj) {
    std::string out = "уровень " + num(obj.level) + ", категории: " + CategoryWords(obj.cats);
    out += obj.dadName.empty() ? std::string(", корневой") : ", родитель " + QuoteName(obj.dadName);
    return out;
}

Act actOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
            return Act::Read;
        case RequestKind::Write:
            return Act::Write;
        case RequestKind::Modify:
            return Act::Modify;
        case RequestKind::Execute:
            return Act::Execute;
    }
    return Act::Read;
}

// The order LoadStore reads the files in.
const char* const LoadOrder[] = {ObjectsFile, SubjectsFile, MatrixFile};

}  // namespace

std::string SubjectWho(const Store& s, int sub) {
    // A subject deleted while it worked is told by the name it logged in with.
    return QuoteName(sub != 0 ? s.Subject(sub).Name.text() : s.UserName);
}

JournalEntry StartEntry(const LoadResult& loaded, const Store& s) {
    JournalEntry e{ProgramWho, Act::Start, {}, loaded.ok ? Verdict::Done : Verdict::Failed, {}};
    std::vector<std::string> done, missed;
    bool stopped = false;
    for (const char* file : LoadOrder) {
        if (!loaded.ok && loaded.file == file) {
            stopped = true;
            missed.push_back(std::string(file) + " (" + LoadFailureWords(loaded) + ")");
        } else if (stopped) {
            missed.push_back(std::string(file) + " (загрузка остановлена раньше)");
        } else {
            done.push_back(file);
        }
    }
    std::vector<std::string> parts;
    if (!done.empty()) parts.push_back("загружены: " + joined(done, ", "));
    if (!missed.empty()) parts.push_back("не загружены: " + joined(missed, ", "));
    parts.push_back(LoadWarningWords(loaded));
    if (const std::string id = ReadFolderIdentity(s.seen.dir); !id.empty())
        parts.push_back(std::string(FolderIdentityWords) + id);
    // The tables are the files' very bytes only when every file loaded in full.
    if (loaded.ok && !s.unloaded.subjects && !s.unloaded.objects && !s.unloaded.matrix)
        parts.push_back(std::string(FilesDigestWords) + FilesDigest(s, false));
    e.reason = joined(parts);
    return e;
}

JournalEntry SaveEntry(const SaveResult& saved, const Store& s) {
    JournalEntry e{ProgramWho, Act::Save, {}, saved.ok ? Verdict::Done : Verdict::Failed, {}};
    std::vector<std::string> parts;
    // In the order SaveStore writes them.
    parts.push_back(saved.ok ? "сохранены: " + joined({MatrixFile, ObjectsFile, SubjectsFile}, ", ")
                             : SaveFailureWords(saved));
    if (!saved.keptCopies.empty())
        parts.push_back("прежнее содержимое незагруженных файлов сохранено в " +
                        joined(saved.keptCopies, ", "));
    if (!saved.changedCopies.empty())
        parts.push_back("изменённые на диске файлы сохранены в " + joined(saved.changedCopies, ", "));
    if (saved.ok) parts.push_back(std::string(FilesDigestWords) + FilesDigest(s, true));
    e.reason = joined(parts);
    return e;
}

std::optional<JournalEntry> RecoveryEntry(const RecoverResult& recovered) {
    if (!recovered.ok)
        return JournalEntry{ProgramWho, Act::Save, {}, Verdict::Failed, RecoverFailureWords(recovered)};
    std::string reason;
    Verdict verdict = Verdict::Done;
    switch (recovered.found) {
        case RecoverResult::Found::Nothing:
            return std::nullopt;
        case RecoverResult::Found::Finished:
            reason = "прерванное сбоем сохранение завершено при запуске";
            break;
        case RecoverResult::Found::Undone:
            // The files are the last save's: the line names their digest all
            // the same, but as a failed save it is never taken for a save's.
            reason =
                "прерванное сбоем сохранение отменено при запуске: файлы хранилища остались от прежнего "
                "сохранения";
            verdict = Verdict::Failed;
            break;
    }
    std::vector<std::string> parts{reason};
    if (!recovered.digest.empty()) parts.push_back(std::string(FilesDigestWords) + recovered.digest);
    return JournalEntry{ProgramWho, Act::Save, {}, verdict, joined(parts)};
}

JournalEntry LoginEntry(std::string_view name, bool admin, bool found) {
    JournalEntry e{admin ? std::string(AdministratorWho) : QuoteName(name),
                   Act::Login,
                   {},
                   found ? Verdict::Granted : Verdict::Refused,
                   {}};
    if (!found) e.reason = "имя не зарегистрировано";
    return e;
}

std::vector<std::string> RequestReasons(const Store& s, RequestKind kind, int sub, int obj,
                                        const RequestResult& r) {
    const TObjectRec& o = s.Object(obj);
    std::vector<std::string> failed;
    if (r.matrixMissing) failed.push_back(missingRight(RightOf(kind)));
    if (r.categoryFailed) failed.push_back(categoriesTest(s, sub, o.cats()));
    for (const LevelTest& t : r.levelFailures) {
        const std::string objLev = "уровень объекта " + num(t.objectLevel);
        switch (t.kind) {
            case LevelTest::Kind::AboveClearance:
                failed.push_back(objLev + " выше базового уровня субъекта " + num(t.subjectLevel));
                break;
            case LevelTest::Kind::AboveCurrent:
                failed.push_back(objLev + " выше текущего уровня субъекта " + num(t.subjectLevel));
                break;
            case LevelTest::Kind::BelowCurrent:
                failed.push_back(objLev + " ниже текущего уровня субъекта " + num(t.subjectLevel));
                break;
            case LevelTest::Kind::CurrentAboveObject:
                failed.push_back("текущий уровень субъекта " + num(t.subjectLevel) + " выше уровня объекта " +
                                 num(t.objectLevel));
                break;
        }
    }
    if (r.listFull)
        failed.push_back("список текущего доступа заполнен: все " + num(MaxAccess) + " записей заняты");
    if (r.granted && kind == RequestKind::Write)
        failed.push_back("текущий уровень субъекта теперь " + num(r.currentLevel));
    return failed;
}

JournalEntry RequestEntry(const Store& s, RequestKind kind, int sub, int obj, const RequestResult& r) {
    return {SubjectWho(s, sub), actOf(kind), QuoteName(s.Object(obj).Name.text()),
            r.granted ? Verdict::Granted : Verdict::Refused, joined(RequestReasons(s, kind, sub, obj, r))};
}

namespace {

// "разрешение", or "отказ (категории, текущий уровень)".
std::string predictionWords(const Prediction& p) {
    if (p.granted) return "разрешение";
    std::vector<std::string> names;
    for (const RefusalTest t : p.refusedBy.tests()) names.push_back(TestWords(t));
    return names.empty() ? std::string("отказ") : "отказ (" + joined(names, ", ") + ")";
}

// "категориям и текущему уровню".
std::string testsAfterBy(const RefusalSet& tests) {
    const std::vector<RefusalTest> list = tests.tests();
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += i + 1 == list.size() ? " и " : ", ";
        out += TestWordsAfterBy(list[i]);
    }
    return out;
}

}  // namespace

JournalEntry PredictionEntry(const Store& s, RequestKind kind, int sub, int obj, const PredictionResult& p) {
    return {SubjectWho(s, sub), Act::Predict, QuoteName(s.Object(obj).Name.text()),
            p.right ? Verdict::Right : Verdict::Wrong,
            std::string(WordOf(actOf(kind))) + "; ждали: " + predictionWords(p.expected) +
                "; монитор: " + predictionWords(p.actual)};
}

std::string PredictionVerdictText(const Store& s, RequestKind kind, int sub, int obj,
                                  const PredictionResult& p) {
    std::string out = p.right ? "Прогноз верен. " : "Прогноз неверен. ";
    if (p.actual.granted) {
        out += "Монитор разрешил доступ";
    } else {
        std::vector<std::string> reasons = RequestReasons(s, kind, sub, obj, p.request);
        out += "Монитор отказал: " + joined(reasons);
    }
    if (!p.right) {
        if (p.expected.granted)
            out += "; вы ждали разрешения";
        else if (p.expected.refusedBy.empty())
            out += "; вы ждали отказа";
        else
            out += "; вы ждали отказа по " + testsAfterBy(p.expected.refusedBy);
    }
    return out + ".";
}

JournalEntry ControlEntry(const Store& s, int sub, int obj, const ControlResult& r) {
    const TObjectRec& o = s.Object(obj);
    JournalEntry e{SubjectWho(s, sub),
                   Act::Control,
                   QuoteName(o.Name.text()),
                   r.granted ? Verdict::Granted : Verdict::Refused,
                   {}};
    if (r.categoryFailed) {
        e.reason = categoriesTest(s, sub, o.cats());
        return e;
    }
    std::vector<std::string> failed;
    if (r.matrixMissing) failed.push_back(missingRight(RightControl));
    if (r.noParentAccess) failed.push_back(parentAccessTest(r.dadName));
    e.reason = joined(failed);
    return e;
}

JournalEntry CreateEntry(const Store& s, int sub, const NewObject& obj, const CreateResult& r) {
    // A created object by the name it was stored under (its first 50 characters).
    JournalEntry e{SubjectWho(s, sub),
                   Act::CreateObject,
                   QuoteName(r.obj != 0 ? s.Object(r.obj).Name.text() : obj.name),
                   r.obj != 0 ? Verdict::Granted : Verdict::Refused,
                   {}};
    std::vector<std::string> failed;
    if (r.nameOfSubject) failed.push_back("это имя носит субъект");
    if (r.noParentAccess) failed.push_back(parentAccessTest(obj.dadName));
    if (r.categoryFailed) failed.push_back(categoriesTest(s, sub, obj.cats));
    if (r.levelFailed) {
        const std::string lev = "уровень " + num(obj.level);
        if (r.noLevel) failed.push_back("уровень не выбран");
        if (r.aboveParent) failed.push_back(lev + " выше уровня родителя " + num(r.parentLevel));
        if (r.aboveClearance) failed.push_back(lev + " выше базового уровня субъекта " + num(r.clearance));
    }
    if (r.exists) failed.push_back("объект с таким именем уже есть");
    if (r.full) failed.push_back("все " + num(MaxObjects) + " мест для объектов заняты");
    e.reason = r.obj != 0 ? objectFields(obj) : joined(failed);
    return e;
}

JournalEntry DeleteRequestEntry(const Store& s, int sub, const DeleteRequestResult& r) {
    // The parent of the very object asked for, not of a namesake found by name.
    if (r.noParentAccess)
        return {SubjectWho(s, sub), Act::DeleteObject, QuoteName(r.name), Verdict::Refused,
                parentAccessTest(r.dadName)};
    const std::vector<std::string> went = descendantsOf(r.removed);
    return {SubjectWho(s, sub), Act::DeleteObject, QuoteName(r.name), Verdict::Granted,
            went.empty() ? std::string("потомков не было") : "удалены и потомки: " + quotedNames(went)};
}

JournalEntry LevelEntry(const Store& s, int sub, const LevelChangeResult& r) {
    JournalEntry e{SubjectWho(s, sub),
                   Act::Level,
                   {},
                   r.change == LevelChange::Refused ? Verdict::Refused : Verdict::Granted,
                   {}};
    switch (r.change) {
        case LevelChange::Changed:
            e.reason = "текущий уровень " + num(r.from) + " -> " + num(r.to);
            break;
        case LevelChange::Unchanged:
            e.reason = "текущий уровень остаётся " + num(r.to);
            break;
        case LevelChange::Refused: {
            std::vector<std::string> failed;
            if (r.aboveClearance)
                failed.push_back("уровень " + num(r.to) + " выше базового уровня субъекта " + num(r.base));
            std::vector<std::string> blockers;
            for (const LevelBlocker& b : r.blockers)
                blockers.push_back(QuoteName(b.object) + " " + std::string(1, b.mode) + " (уровень " +
                                   num(b.objectLevel) + ")");
            if (!blockers.empty())
                failed.push_back("уровень " + num(r.to) +
                                 " не совместим с текущими доступами: " + joined(blockers, ", "));
            e.reason = joined(failed);
            break;
        }
    }
    return e;
}

JournalEntry ReleaseEntry(const Store& s, int sub, const TAccessRec& entry, bool released) {
    JournalEntry e{SubjectWho(s, sub),
                   Act::Release,
                   QuoteName(entry.ObjName.text()),
                   released ? Verdict::Done : Verdict::Refused,
                   {}};
    e.reason = "доступ " + std::string(1, entry.Mode) + " субъекта " + QuoteName(entry.SubName.text());
    if (!released) e.reason += ": отказаться можно только от своего доступа";
    return e;
}

JournalEntry PassEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves) {
    JournalEntry e{SubjectWho(s, sub), Act::Pass, QuoteName(s.Object(obj).Name.text()), Verdict::Done, {}};
    std::string passed, kept;
    for (const RightMove& m : moves) (m.done ? passed : kept) += RightLetter(m.right);
    std::vector<std::string> parts;
    parts.push_back(QuoteName(s.Subject(target).Name.text()) +
                    " получает: " + (passed.empty() ? std::string("ничего") : passed));
    if (!kept.empty()) parts.push_back("не переданы, их нет у передающего: " + kept);
    e.reason = joined(parts);
    return e;
}

JournalEntry WithdrawEntry(const Store& s, int sub, int obj, int target,
                           const std::vector<RightMove>& moves) {
    JournalEntry e{
        SubjectWho(s, sub), Act::Withdraw, QuoteName(s.Object(obj).Name.text()), Verdict::Done, {}};
    std::vector<std::string> parts;
    for (const RightMove& m : moves) {
        if (!m.done && m.cascade.empty()) continue;
        std::string part(1, RightLetter(m.right));
        if (!m.cascade.empty()) part += " (по цепочке также у " + quotedNames(m.cascade) + ")";
        parts.push_back(part);
    }
    e.reason = QuoteName(s.Subject(target).Name.text()) +
               " теряет: " + (parts.empty() ? std::string("ничего") : joined(parts, ", "));
    return e;
}

JournalEntry SubjectPutEntry(const Store& s, const SubjectPlace& place) {
    const TSubjectRec& u = s.Subject(place.sub);
    JournalEntry e{AdministratorWho,
                   place.exists ? Act::ReplaceSubject : Act::CreateSubject,
                   QuoteName(u.Name.text()),
                   Verdict::Done,
                   {}};
    e.reason = "базовый уровень " + num(u.BaseLev) + ", категории: " + CategoryWords(u.cats());
    if (place.exists) e.reason += "; все права субъекта в матрице сняты";
    return e;
}

JournalEntry SubjectsFullEntry(std::string_view name) {
    return {AdministratorWho, Act::CreateSubject, QuoteName(name), Verdict::Refused,
            "все " + num(MaxSubjects) + " мест для субъектов заняты"};
}

JournalEntry SubjectDeletedEntry(std::string_view name) {
    return {AdministratorWho, Act::DeleteSubject, QuoteName(name), Verdict::Done, {}};
}

JournalEntry ObjectPutEntry(const Store& s, const NewObject& obj, int slot, const DescendantList* removed) {
    JournalEntry e{AdministratorWho,
                   removed ? Act::ReplaceObject : Act::CreateObject,
                   QuoteName(slot != 0 ? s.Object(slot).Name.text() : obj.name),
                   slot != 0 ? Verdict::Done : Verdict::Refused,
                   {}};
    if (slot == 0) {
        e.reason = "все " + num(MaxObjects) + " мест для объектов заняты";
        return e;
    }
    e.reason = objectFields(obj);
    if (removed) {
        const std::vector<std::string> went = descendantsOf(*removed);
        if (!went.empty()) e.reason += "; вместе с прежним удалены потомки: " + quotedNames(went);
    }
    return e;
}

JournalEntry ObjectDeletedEntry(const DescendantList& removed) {
    const std::vector<std::string> went = descendantsOf(removed);
    return {AdministratorWho, Act::DeleteObject, QuoteName(removed.names[0]), Verdict::Done,
            went.empty() ? std::string("потомков не было") : "удалены и потомки: " + quotedNames(went)};
}

JournalEntry ObjectNameOfSubjectEntry(std::string_view name) {
    return {AdministratorWho, Act::CreateObject, QuoteName(name), Verdict::Refused, "это имя носит субъект"};
}

JournalEntry ObjectParentLevelEntry(const NewObject& obj, const AdminObjectCheck& check) {
    // A parent that names no object counts as level 1, which the reason says.
    const std::string dad =
        check.parentMissing ? "1 (объекта " + QuoteName(obj.dadName) + " нет)" : num(check.parentLevel);
    return {AdministratorWho, Act::CreateObject, QuoteName(obj.name), Verdict::Refused,
            "уровень " + num(obj.level) + " выше уровня родителя " + dad};
}

JournalEntry RightsEntry(const Store& s, int obj, int sub, const RightSet& before) {
    return {AdministratorWho, Act::Rights, QuoteName(s.Object(obj).Name.text()), Verdict::Done,
            "субъект " + QuoteName(s.Subject(sub).Name.text()) + ": было " + letters(before) + ", стало " +
                letters(CellRights(s, obj, sub))};
}

}  // namespace tarvin
