// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StoreCheck.h"

#include <algorithm>

#include "store/Commit.h"
#include "store/Cp1251.h"
#include "tools/Tr.h"

namespace tarvin {

// Turns the bytes of a store into findings and each finding into one line of text. CheckImage
// builds a Checker, which decodes the image once into records and then runs its passes in a fixed
// order: obstacles to a save, file sizes, subjects, objects and last the matrix bytes. The passes
// append to one shared vector, so their order is the order of the report. The record passes work
// on the decoded Store, the size and matrix passes on the image itself. A finding that carries an
// entry name is told by that name, otherwise by its file and, above 0, its record.
std::string FormatFinding(const Finding& f) {
    if (!f.entry.empty()) return f.entry + ": " + f.text;
    std::string out = FileName(f.file);
    if (f.record > 0) out += Txt(Tx::tr(", record %1").arg(f.record));
    return out + ": " + f.text;
}

namespace {

std::string str(long long v) { return std::to_string(v); }
QString num(long long v) { return QString::number(v); }

class Checker {
public:
    // The image is kept by reference and must outlive the checker; CheckImage meets this by
    // building and running the checker in one expression. Short files are decoded too, so the
    // record passes need no size checks of their own.
    explicit Checker(const StoreImage& image) : image_(image), s_(DecodeImage(image)) {}

    std::vector<Finding> run() {
        leftOver();
        for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) files(f);
        subjects();
        objects();
        matrix();
        return std::move(found_);
    }

private:
    const StoreImage& image_;
    Store s_;
    std::vector<Finding> found_;

    void add(StoreFile file, int record, const QString& text, int obj = 0, int right = 0,
             std::string link = {}, bool stopsLoad = false) {
        // The last braces leave entry empty, which is what makes FormatFinding tell the finding by
        // file and record.
        found_.push_back(Finding{file, record, obj, right, Txt(text), std::move(link), stopsLoad, {}});
    }

    // What stands in a save's way, told first: the files read below may not
    // be what the program will find.
    void leftOver() {
        const SaveLeftOver& left = image_.leftOver;
        if (!left.ok) {
            Finding f;
            // Once entry is set, FormatFinding ignores file and record, so the defaults left in
            // those two never show.
            f.entry = CommitMarkerFile;
            f.text =
                Txt(Tx::tr("it marks a save that was cut short, and %1 holds neither the marked bytes nor "
                           "a staged copy of them: the save cannot be finished, and the store files may "
                           "come from two saves")
                        .arg(q(left.file)));
            found_.push_back(std::move(f));
        }
        for (const std::string& name : image_.blocked) {
            Finding f;
            f.entry = name;
            f.text = Txt(Tx::tr("not a regular file: every save of the program fails while it stands there"));
            found_.push_back(std::move(f));
        }
    }

    void files(StoreFile f) {
        const FileImage& img = image_.of(f);
        if (!img.present) {
            add(f, 0, Tx::tr("the file is missing"));
            return;
        }
        const std::size_t want = FileSize(f);
        const std::size_t rec = RecordSize(f);
        // The size on disk decides here, while the bytes kept tell where the data ends. With
        // records of, say, 100 bytes, 250 bytes give whole 2 and part 50: record 3 ends after 50
        // of its 100 bytes. With 200 bytes part is 0 and the file ends after record 2.
        if (img.size < want) {
            const std::size_t whole = img.bytes.size() / rec;
            const std::size_t part = img.bytes.size() % rec;
            const QString where =
                part > 0 ? Tx::tr("record %1 ends after %2 of its %3 bytes")
                               .arg(num(static_cast<long long>(whole + 1)), num(static_cast<long long>(part)),
                                    num(static_cast<long long>(rec)))
                         : Tx::tr("it ends after record %1").arg(num(static_cast<long long>(whole)));
            add(f, 0,
                Tx::tr("the file is %1 bytes, short of %2: %3; the program stops loading there")
                    .arg(num(static_cast<long long>(img.size)), num(static_cast<long long>(want)), where),
                0, 0, {}, true);
        } else if (img.size > want) {
            // stopsLoad stays false, unlike for a short file: readWhole lets a store with surplus
            // bytes through, and just check tells of them.
            add(f, 0,
                Tx::tr("the file is %1 bytes: the %2 bytes after record %3 are never read; the program keeps "
                       "the whole file as a .bak copy when it saves")
                    .arg(num(static_cast<long long>(img.size)), num(static_cast<long long>(img.size - want)),
                         num(RecordCount(f))));
        }
    }

    void level(StoreFile f, int slot, const QString& field, std::int32_t v) {
        if (v < 1 || v > 4) add(f, slot, Tx::tr("%1 %2 is out of range 1..4").arg(field, num(v)));
    }

    void flags(StoreFile f, int slot, const std::array<std::uint8_t, 3>& cat) {
        for (int k = 1; k <= 3; ++k)
            if (cat[static_cast<std::size_t>(k - 1)] > 1)
                add(f, slot,
                    Tx::tr("category %1 flag is %2, not 0 or 1")
                        .arg(num(k), num(cat[static_cast<std::size_t>(k - 1)])));
    }

    void nameLength(StoreFile f, int slot, const ShortName& n, const QString& what, int obj = 0,
                    int right = 0) {
        // A length equal to NameLen passes; one above it sets stopsLoad, which makes readWhole
        // turn the store away. obj and right are passed on for grantor fields and stay 0 for other
        // names.
        if (n.rawLength() > NameLen)
            add(f, slot,
                Tx::tr("%1 length %2 is over 50 (the program refuses to load the file)")
                    .arg(what, num(n.rawLength())),
                obj, right, {}, true);
    }

    void subjects() {
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& u = s_.Subject(i);
            // The length checks come before the skip below, so an overlong grantor field is
            // reported even in a slot whose subject name is empty.
            nameLength(StoreFile::Subjects, i, u.Name, Tx::tr("name"));
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k)
                    nameLength(StoreFile::Subjects, i, u.Grantor(j, k),
                               Tx::tr("grantor of right %1 on object slot %2")
                                   .arg(QChar::fromLatin1(RightLetter(k)), num(j)),
                               j, k);
            // A damaged record is told as such; its other fields mean nothing.
            if (u.Name.empty() || u.Name.rawLength() > NameLen) continue;
            level(StoreFile::Subjects, i, Tx::tr("base level"), u.BaseLev);
            level(StoreFile::Subjects, i, Tx::tr("current level"), u.TekLev);
            flags(StoreFile::Subjects, i, u.Cat);
            // Lower slots alone are searched, and the first match ends the search. A name borne by
            // slots 2, 5 and 7 gives two findings, one on 5 and one on 7, both pointing to 2.
            for (int p = 1; p < i; ++p)
                if (!s_.Subject(p).Name.empty() && s_.Subject(p).Name.equals(u.Name.text())) {
                    add(StoreFile::Subjects, i,
                        Tx::tr("name %1 is also borne by subject %2")
                            .arg(q(QuoteName(u.Name.text())), num(p)));
                    break;
                }
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k) {
                    const ShortName& g = u.Grantor(j, k);
                    // An empty field records no grantor, and nameLength has already reported an
                    // overlong one, so what remains is a readable name that matches no subject. It
                    // goes into link as raw store bytes, beside the quoted form in the message.
                    if (g.empty() || g.rawLength() > NameLen || FindSubject(s_, g.text()) != 0) continue;
                    add(StoreFile::Subjects, i,
                        Tx::tr("grantor %1 of right %2 on object slot %3 names no subject")
                            .arg(q(QuoteName(g.text())), QChar::fromLatin1(RightLetter(k)), num(j)),
                        j, k, g.text());
                }
        }
    }

    // The slot of the parent an object's link leads to, 0 when none.
    int parentOf(int j) const {
        const ShortName& dad = s_.Object(j).DadName;
        return dad.empty() ? 0 : FindObject(s_, dad.text());
    }

    void objects() {
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& o = s_.Object(j);
            nameLength(StoreFile::Objects, j, o.Name, Tx::tr("name"));
            nameLength(StoreFile::Objects, j, o.DadName, Tx::tr("parent name"));
            if (o.Name.empty() || o.Name.rawLength() > NameLen) continue;
            const std::string name = o.Name.text();
            level(StoreFile::Objects, j, Tx::tr("level"), o.Lev);
            flags(StoreFile::Objects, j, o.Cat);
            for (int p = 1; p < j; ++p)
                if (!s_.Object(p).Name.empty() && s_.Object(p).Name.equals(name)) {
                    add(StoreFile::Objects, j,
                        Tx::tr("name %1 is also borne by object %2").arg(q(QuoteName(name)), num(p)));
                    break;
                }
            // A name shared by an object and a subject is told once, from the object's side;
            // subjects() does not look at objects.
            if (const int sub = FindSubject(s_, name); sub != 0)
                add(StoreFile::Objects, j,
                    Tx::tr("name %1 is also borne by subject %2").arg(q(QuoteName(name)), num(sub)));
            if (o.DadName.empty() || o.DadName.rawLength() > NameLen) continue;
            const int dad = parentOf(j);
            if (dad == 0) {
                add(StoreFile::Objects, j,
                    Tx::tr("parent %1 names no object").arg(q(QuoteName(o.DadName.text()))), 0, 0,
                    o.DadName.text());
                continue;
            }
            // Without this branch cycleFrom would report the object as a cycle of one.
            if (dad == j) {
                add(StoreFile::Objects, j,
                    Tx::tr("object %1 names itself as its parent").arg(q(QuoteName(name))));
                continue;
            }
            const TObjectRec& parent = s_.Object(dad);
            // A level out of 1..4 has its own finding from level(), so it is kept out of the
            // comparison. A child at 3 under a parent at 2 is reported; a child at 2 or 1 there is
            // not.
            const auto known = [](std::int32_t v) { return v >= 1 && v <= 4; };
            if (known(o.Lev) && known(parent.Lev) && o.Lev > parent.Lev)
                add(StoreFile::Objects, j,
                    Tx::tr("level %1 is above level %2 of its parent %3 (object %4)")
                        .arg(num(o.Lev), num(parent.Lev), q(QuoteName(parent.Name.text())), num(dad)));
            cycleFrom(j);
        }
    }

    // Follows the parent links from j; a walk that comes back to j is a cycle,
    // told once, at its lowest slot.
    void cycleFrom(int j) {
        std::vector<int> path{j};
        // For parents 2 -> 5 -> 3 -> 2 the walk from 2 gathers 2, 5, 3 and meets 2 again; 2 is the
        // lowest slot, so the cycle is reported. The walks from 3 and 5 come back too, but find 2
        // in their path and return without a word.
        for (int cur = parentOf(j); cur != 0 && path.size() <= static_cast<std::size_t>(MaxObjects);
             cur = parentOf(cur)) {
            if (cur == j) {
                if (*std::min_element(path.begin(), path.end()) != j) return;
                std::string numbers, names;
                for (std::size_t n = 0; n < path.size(); ++n) {
                    // Joins the slots as a phrase: path 2, 5, 3 gives "2, 5 and 3", and path 2, 5
                    // gives "2 and 5".
                    numbers += (n == 0                 ? std::string()
                                : n + 1 == path.size() ? Txt(Tx::tr(" and "))
                                                       : ", ") +
                               str(path[n]);
                    names += QuoteName(s_.Object(path[n]).Name.text()) + " -> ";
                }
                names += QuoteName(s_.Object(j).Name.text());
                add(StoreFile::Objects, j,
                    Tx::tr("objects %1 form a cycle of parents: %2").arg(q(numbers), q(names)));
                return;
            }
            // An object that hangs below a cycle never meets itself again: 1 -> 2 -> 3 -> 2 stops
            // here at the second 2. The cycle is told by the walk that starts at 2.
            if (std::find(path.begin(), path.end(), cur) != path.end()) return;  // a cycle above j
            path.push_back(cur);
        }
    }

    void matrix() {
        const std::size_t have = image_.matrix.bytes.size();
        for (std::size_t n = 0; n < have; ++n) {
            const std::uint8_t v = image_.matrix.bytes[n];
            if (v <= 1) continue;
            // A row of 50 bytes belongs to one object, and in it 5 bytes to each subject. Offset
            // 263 gives object 263 / 50 + 1 = 6, subject 13 / 5 + 1 = 3 and right 3 + 1 = 4, and
            // is told as record 264.
            const int obj = static_cast<int>(n / 50) + 1;
            const int sub = static_cast<int>(n % 50 / 5) + 1;
            const int right = static_cast<int>(n % 5) + 1;
            add(StoreFile::Matrix, static_cast<int>(n) + 1,
                Tx::tr("object slot %1, subject slot %2, right %3 holds %4, not 0 or 1")
                    .arg(num(obj), num(sub), QChar::fromLatin1(RightLetter(right)), num(v)));
        }
    }
};

}  // namespace

std::vector<Finding> CheckImage(const StoreImage& image) { return Checker(image).run(); }

}  // namespace tarvin
