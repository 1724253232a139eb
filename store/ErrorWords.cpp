// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ErrorWords.h"

#include "store/Commit.h"
#include "store/Journal.h"
#include "store/Platform.h"

#include <cerrno>
#include <cstring>

namespace tarvin {

// Turns the failure codes of loads, saves, recovery, the folder lock and the journal into Russian
// text. The wrappers for whole results hand each file fault to FaultWords, which builds a full
// sentence from the shorter phrases of CauseWords, StandingWords and reasonText. Those phrases
// carry no final full stop, because the sentence around them supplies it. An empty string means
// there is nothing to tell. The functions share no state and need no order of calls, but errno
// values come in as arguments, so the caller must have saved them when the operation failed.
std::string reasonText(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOSPC:
            return "на диске нет места";
        // Comes from the platform layer and must differ from the other case values, or the switch
        // does not compile.
        case sys::QuotaExceeded:
            return "превышена дисковая квота";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EISDIR:
            return "на его месте стоит каталог";
        case EIO:
            return "ошибка ввода-вывода";
        case EFBIG:
            return "файл больше допустимого размера";
        default:
            // The returned std::string copies the text at once, since strerror may reuse its
            // buffer on a later call.
            return std::strerror(err);
    }
}

std::string StandingWords(const Standing& standing) {
    switch (standing.kind) {
        case Standing::Kind::None:
            return {};
        case Standing::Kind::Link:
            // An empty target means the link could not be read, so the words drop that part
            // instead of showing empty quotes.
            return standing.target.empty() ? "символическая ссылка"
                                           : "символическая ссылка на \"" + standing.target + "\"";
        case Standing::Kind::Directory:
            return "каталог";
        case Standing::Kind::Device:
            return "устройство";
        case Standing::Kind::Pipe:
            return "именованный канал";
        case Standing::Kind::Socket:
            return "сокет";
        case Standing::Kind::Other:
            return "не обычный файл";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers that check
    // enum switches can point out a newly added kind.
    return {};
}

// Looks at the path at the moment of the call, whereas FaultWords tells the Standing stored in the
// fault, which the disk may no longer match.
std::string notAFile(const std::string& path) { return StandingWords(StandingAt(path)); }

// Reads only the field that belongs to the kind: `error` for Errno, `name` for DirectoryAt. The
// result is a phrase to follow a colon.
std::string CauseWords(const Cause& cause) {
    switch (cause.kind) {
        case Cause::Kind::Errno:
            return reasonText(cause.error);
        // No errno came with a short write, so `error` is not consulted here.
        case Cause::Kind::ShortWrite:
            return "не удалось записать все байты файла";
        case Cause::Kind::DirectoryAt:
            return "на месте \"" + cause.name + "\" стоит каталог";
    }
    return {};
}

namespace {

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

}  // namespace

// Each kind reads only its own fields, so whoever makes the fault must fill those in; the others
// are ignored.
std::string FaultWords(const FileFault& f) {
    using K = FileFault::Kind;
    const std::string file = quoted(f.file);
    switch (f.kind) {
        case K::NotFound:
            return "Файл " + file + " не найден.";
        case K::OpenFailed:
            return "Не удалось открыть файл " + file + ": " + reasonText(f.error) + ".";
        case K::NotAFile:
            // Only a regular file is read: a directory cannot be, and a pipe or
            // device would block the start of the program or never end.
            return "Не удалось открыть файл " + file + ": на его месте стоит " +
                   (f.standing.kind == Standing::Kind::Directory ? "каталог" : "не обычный файл") + ".";
        case K::ReadFailed:
            return "Ошибка чтения файла " + file + " в записи " + std::to_string(f.record) + ": " +
                   reasonText(f.error) + ".";
        // With record 3, have 130 and want 500 the sentence ends "внутри записи 3: в нём 130 из
        // 500 байт."
        case K::EndsInRecord:
            return "Файл " + file + " кончается внутри записи " + std::to_string(f.record) + ": в нём " +
                   std::to_string(f.have) + " из " + std::to_string(f.want) + " байт.";
        // The limit of 50 is written into the text, not taken from the fault, so a change of the
        // name limit must be repeated here.
        case K::NameTooLong:
            return "Файл " + file + " повреждён: в записи " + std::to_string(f.record) +
                   " длина имени больше 50. Загрузка остановлена.";
        // Needs a standing other than None, whose empty words would leave a gap in the sentence.
        case K::InTheWay:
            return "Не удалось записать файл " + file + ": на его месте стоит " + StandingWords(f.standing) +
                   ", а программа заменяет только обычные файлы в своей папке.";
        case K::UnloadedCopyFailed:
            return "Не удалось сохранить копию незагруженного файла " + file + ": " + CauseWords(f.cause) +
                   ". Файл не перезаписан.";
        case K::ReadBeforeReplace:
            return "Не удалось прочитать файл " + file + " перед заменой: " + reasonText(f.error) +
                   ". Файл не перезаписан.";
        case K::ChangedCopyFailed:
            return "Не удалось сохранить копию файла " + file +
                   ", изменённого на диске во время работы: " + CauseWords(f.cause) +
                   ". Файл не перезаписан.";
        case K::WriteFailed:
            return "Не удалось записать файл " + file + ": " + CauseWords(f.cause) + ".";
        // Both endings bring their own full stop; the longer one tells that the save is already
        // committed and will be completed later.
        case K::ReplaceFailed:
            return "Не удалось заменить файл " + file + ": " + reasonText(f.error) +
                   (f.finishedLater
                        ? ". Сохранение будет завершено при следующем сохранении или запуске программы."
                        : ".");
        // The one kind that names no file, since it concerns the whole session.
        case K::SessionEnded:
            return "Работа программы завершена: после последнего сохранения ничего не записывается.";
        case K::FinishReplaceFailed:
            return "Прерванное сохранение не удалось завершить: файл " + file +
                   " не заменён: " + reasonText(f.error) + ".";
        case K::FinishMismatch:
            return "Прерванное сохранение не удалось завершить: файл " + file +
                   " не совпадает с записанным в отметке " + quoted(CommitMarkerFile) +
                   ". Файлы хранилища могут быть из разных сохранений.";
    }
    return {};
}

// Tests `ok` first because a default FileFault has kind NotFound: without the test, a good load
// would be told as a missing file.
std::string LoadFailureWords(const LoadResult& loaded) {
    return loaded.ok ? std::string() : FaultWords(loaded.fault);
}

// Does not look at `ok`, so these lines can be told beside a load failure as well as after a good
// load.
std::string LoadWarningWords(const LoadResult& loaded) {
    std::string text;
    for (const LongerFile& f : loaded.longer) {
        if (!text.empty()) text += '\n';
        // `bytes` picks the unit: a count of 10 reads "10 байт" when it is set and "10 записей"
        // when not.
        text += "Файл " + quoted(f.file) + " длиннее своих " + std::to_string(f.count) +
                (f.bytes ? " байт" : " записей") +
                ": загружены только они, остальные байты не прочитаны. Прежний файл целиком сохранится в "
                "копии при выходе.";
    }
    return text;
}

std::string SaveFailureWords(const SaveResult& saved) {
    std::string text;
    for (const FileFault& f : saved.faults) {
        if (!text.empty()) text += '\n';
        text += FaultWords(f);
    }
    // Comes last because it speaks of the whole save: two faults with this flag set give three
    // lines.
    if (saved.nothingReplaced) text += "\nНичего не заменено: все три файла хранилища остались прежними.";
    return text;
}

// Gives a phrase in lower case without a full stop, unlike FaultWords, so the caller has to fit it
// into its own sentence.
std::string JournalFailureWords(const JournalFault& fault) {
    // Named as the store files are in their boxes: by the file's own name, in
    // the program's folder.
    const std::string file = "файл " + quoted(fault.file) + ": ";
    switch (fault.kind) {
        case JournalFault::Kind::None:
            return {};
        case JournalFault::Kind::Errno:
            return file + reasonText(fault.error);
        case JournalFault::Kind::Standing:
            return file + "на его месте стоит " + StandingWords(fault.standing);
        // Names both ends of the failed move: `file` is the full journal, and the constant is the
        // name it should have taken.
        case JournalFault::Kind::NotMoved:
            return file + "не перенесён в " + quoted(OlderJournalFile) + ": " + reasonText(fault.error);
    }
    return {};
}

// As with a load, `ok` decides, since the fault's default kind would otherwise read as a missing
// file.
std::string RecoverFailureWords(const RecoverResult& recovered) {
    return recovered.ok ? std::string() : FaultWords(recovered.fault);
}

std::string LockFailureWords(const LockResult& locked) {
    const std::string lock = quoted(LockFileName);
    switch (locked.refusal) {
        case LockResult::Refusal::None:
            return {};
        case LockResult::Refusal::NoWriting:
            return "Программа не может работать в этой папке: в ней нельзя создать файл " + lock +
                   " (нет прав на запись или папка доступна только для чтения), а значит, нельзя будет и "
                   "сохранить работу.";
        case LockResult::Refusal::NotMade:
            return "Программа не может работать в этой папке: не удалось создать в ней файл " + lock +
                   ", а значит, нельзя будет и сохранить работу.";
        case LockResult::Refusal::Running:
            return "Программа уже работает в этой папке. Вторая копия закрывается, не прочитав и не записав "
                   "файлов хранилища: продолжайте работу в первой.";
        // The condition comes before the advice to delete, because the file may belong to a copy
        // that is still running.
        case LockResult::Refusal::CannotTell:
            return "Папка занята: в ней есть файл " + lock +
                   ", по которому нельзя узнать, какая копия программы его оставила. Если программа в этой "
                   "папке не запущена, удалите этот файл и запустите её снова.";
    }
    return {};
}

}  // namespace tarvin
