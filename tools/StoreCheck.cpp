#include "StoreCheck.h"

#include <algorithm>

#include "Cp1251.h"

namespace tarvin {

std::string FormatFinding(const Finding& f) {
    std::string out = FileName(f.file);
    if (f.record > 0) out += ", record " + std::to_string(f.record);
    return out + ": " + f.text;
}

namespace {

std::string str(long long v) { return std::to_string(v); }

class Checker {
public:
    explicit Checker(const StoreImage& image) : image_(image), s_(DecodeImage(image)) {}

    std::vector<Finding> run() {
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

    void add(StoreFile file, int record, std::string text, int obj = 0, int right = 0,
             std::string link = {}) {
        found_.push_back(Finding{file, record, obj, right, std::move(text), std::move(link)});
    }

    void files(StoreFile f) {
        const FileImage& img = image_.of(f);
        if (!img.present) {
            add(f, 0, "the file is missing");
            return;
        }
        const std::size_t want = FileSize(f);
        const std::size_t rec = RecordSize(f);
        if (img.size < want) {
            const std::size_t whole = img.bytes.size() / rec;
            const std::size_t part = img.bytes.size() % rec;
            std::string text = "the file is " + str(static_cast<long long>(img.size)) + " bytes, short of " +
                               str(static_cast<long long>(want)) + ": ";
            if (part > 0)
                text += "record " + str(static_cast<long long>(whole + 1)) + " ends after " +
                        str(static_cast<long long>(part)) + " of its " + str(static_cast<long long>(rec)) +
                        " bytes";
            else
                text += "it ends after record " + str(static_cast<long long>(whole));
            text += "; the program stops loading there";
            add(f, 0, text);
        } else if (img.size > want) {
            add(f, 0,
                "the file is " + str(static_cast<long long>(img.size)) + " bytes: the " +
                    str(static_cast<long long>(img.size - want)) + " bytes after record " +
                    str(RecordCount(f)) +
                    " are never read; the program keeps the whole file as a .bak copy when it saves");
        }
    }

    void level(StoreFile f, int slot, const char* field, std::int32_t v) {
        if (v < 1 || v > 4) add(f, slot, std::string(field) + " " + str(v) + " is out of range 1..4");
    }

    void flags(StoreFile f, int slot, const std::array<std::uint8_t, 3>& cat) {
        for (int k = 1; k <= 3; ++k)
            if (cat[static_cast<std::size_t>(k - 1)] > 1)
                add(f, slot,
                    "category " + str(k) + " flag is " + str(cat[static_cast<std::size_t>(k - 1)]) +
                        ", not 0 or 1");
    }

    void nameLength(StoreFile f, int slot, const ShortName& n, const std::string& what, int obj = 0,
                    int right = 0) {
        if (n.rawLength() > NameLen)
            add(f, slot,
                what + " length " + str(n.rawLength()) + " is over 50 (the program refuses to load the file)",
                obj, right);
    }

    void subjects() {
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& u = s_.Subject(i);
            nameLength(StoreFile::Subjects, i, u.Name, "name");
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k)
                    nameLength(
                        StoreFile::Subjects, i, u.Grantor(j, k),
                        std::string("grantor of right ") + RightLetter(k) + " on object slot " + str(j), j,
                        k);
            // A damaged record is told as such; its other fields mean nothing.
            if (u.Name.empty() || u.Name.rawLength() > NameLen) continue;
            level(StoreFile::Subjects, i, "base level", u.BaseLev);
            level(StoreFile::Subjects, i, "current level", u.TekLev);
            flags(StoreFile::Subjects, i, u.Cat);
            for (int p = 1; p < i; ++p)
                if (!s_.Subject(p).Name.empty() && s_.Subject(p).Name.equals(u.Name.text())) {
                    add(StoreFile::Subjects, i,
                        "name " + QuoteName(u.Name.text()) + " is also borne by subject " + str(p));
                    break;
                }
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k) {
                    const ShortName& g = u.Grantor(j, k);
                    if (g.empty() || g.rawLength() > NameLen || FindSubject(s_, g.text()) != 0) continue;
                    add(StoreFile::Subjects, i,
                        std::string("grantor ") + QuoteName(g.text()) + " of right " + RightLetter(k) +
                            " on object slot " + str(j) + " names no subject",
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
            nameLength(StoreFile::Objects, j, o.Name, "name");
            nameLength(StoreFile::Objects, j, o.DadName, "parent name");
            if (o.Name.empty() || o.Name.rawLength() > NameLen) continue;
            const std::string name = o.Name.text();
            level(StoreFile::Objects, j, "level", o.Lev);
            flags(StoreFile::Objects, j, o.Cat);
            for (int p = 1; p < j; ++p)
                if (!s_.Object(p).Name.empty() && s_.Object(p).Name.equals(name)) {
                    add(StoreFile::Objects, j,
                        "name " + QuoteName(name) + " is also borne by object " + str(p));
                    break;
                }
            if (const int sub = FindSubject(s_, name); sub != 0)
                add(StoreFile::Objects, j,
                    "name " + QuoteName(name) + " is also borne by subject " + str(sub));
            if (o.DadName.empty() || o.DadName.rawLength() > NameLen) continue;
            const int dad = parentOf(j);
            if (dad == 0) {
                add(StoreFile::Objects, j, "parent " + QuoteName(o.DadName.text()) + " names no object", 0, 0,
                    o.DadName.text());
                continue;
            }
            if (dad == j) {
                add(StoreFile::Objects, j, "object " + QuoteName(name) + " names itself as its parent");
                continue;
            }
            const TObjectRec& parent = s_.Object(dad);
            const auto known = [](std::int32_t v) { return v >= 1 && v <= 4; };
            if (known(o.Lev) && known(parent.Lev) && o.Lev > parent.Lev)
                add(StoreFile::Objects, j,
                    "level " + str(o.Lev) + " is above level " + str(parent.Lev) + " of its parent " +
                        QuoteName(parent.Name.text()) + " (object " + str(dad) + ")");
            cycleFrom(j);
        }
    }

    // Follows the parent links from j; a walk that comes back to j is a cycle,
    // told once, at its lowest slot.
    void cycleFrom(int j) {
        std::vector<int> path{j};
        for (int cur = parentOf(j); cur != 0 && path.size() <= static_cast<std::size_t>(MaxObjects);
             cur = parentOf(cur)) {
            if (cur == j) {
                if (*std::min_element(path.begin(), path.end()) != j) return;
                std::string slots, names;
                for (std::size_t n = 0; n < path.size(); ++n) {
                    slots += (n == 0 ? "" : n + 1 == path.size() ? " and " : ", ") + str(path[n]);
                    names += QuoteName(s_.Object(path[n]).Name.text()) + " -> ";
                }
                names += QuoteName(s_.Object(j).Name.text());
                add(StoreFile::Objects, j, "objects " + slots + " form a cycle of parents: " + names);
                return;
            }
            if (std::find(path.begin(), path.end(), cur) != path.end()) return;  // a cycle above j
            path.push_back(cur);
        }
    }

    void matrix() {
        const std::size_t have = image_.matrix.bytes.size();
        for (std::size_t n = 0; n < have; ++n) {
            const std::uint8_t v = image_.matrix.bytes[n];
            if (v <= 1) continue;
            const int obj = static_cast<int>(n / 50) + 1;
            const int sub = static_cast<int>(n % 50 / 5) + 1;
            const int right = static_cast<int>(n % 5) + 1;
            add(StoreFile::Matrix, static_cast<int>(n) + 1,
                "object slot " + str(obj) + ", subject slot " + str(sub) + ", right " + RightLetter(right) +
                    " holds " + str(v) + ", not 0 or 1");
        }
    }
};

}  // namespace

std::vector<Finding> CheckImage(const StoreImage& image) { return Checker(image).run(); }

}  // namespace tarvin
