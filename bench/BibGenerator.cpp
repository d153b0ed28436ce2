/*
 * Builds synthetic bibliographies from a seed, either as .bib text or as objects in memory.
 * MakeEntry draws the type, key and fields of one entry from a TRandom and returns them as a
 * neutral TGenEntry. AppendEntry then turns that record into text, while GenerateBibData copies it
 * into TBibItem objects. A run passes one TRandom through all its helpers, and each draw moves its
 * state on, so adding, dropping or moving a draw changes what is generated after it.
 */
#include "BibGenerator.h"

#include "bibdata/BibData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small fixed generator (splitmix64): std distributions differ between
// library versions, and the files must not.
class TRandom
{
public:
    // The seed is combined with a non-zero constant, so seed 0 does not start from a zero state.
    explicit TRandom(unsigned seed) : FState(0x9E3779B97F4A7C15ull ^ seed) {}
    // The state itself is a plain counter that grows by a fixed odd step and wraps at 64 bits. The
    // shifts and multiplications act on the copy z alone, so the mixing never feeds back into the
    // state.
    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1 and needs n above 0: zero would divide by zero, and a negative n would turn
    // into a huge unsigned divisor.
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    // Both ends are included: Between(1, 5) takes Below(5), which is 0 to 4, and adds 1. One
    // number is drawn even when lo equals hi.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Below(100) gives 0 to 99, so Chance(15) holds for the 15 values 0 to 14.
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, size_t N> const T &Pick(const std::array<T, N> &a)
    {
        return a[size_t(Below(int(N)))];
    }

private:
    std::uint64_t FState;
};

using sv = std::string_view;

// Accents are TeX groups, and an umlaut brings a double quote with it, as in J{\"o}rg. That quote
// stands inside braces, where BibTeX allows it even in a quoted value; outside braces it would end
// the value early. The braces of each name must balance, as the names are also written into braced
// text.
const std::array<sv, 24> FirstNames = {
    "John",         "Ann",   "Maria", "Wei",   "Hans",   "Jos{\\'e}", "Fran{\\c c}ois", "Ingrid", "Yuki",
    "Pedro",        "Olga",  "Ahmed", "Sara",  "Thomas", "Li",        "J{\\\"o}rg",     "Anna",   "David",
    "Mar{\\'\\i}a", "Peter", "Chen",  "Lucas", "Eva",    "Ren{\\'e}"};
// The sharp s is the one letter here stored as raw UTF-8 instead of a TeX group, so the output
// also has a multi-byte character. The array size is fixed by hand: with fewer names than 24, the
// rest would be empty and Pick could return them.
const std::array<sv, 24> LastNames = {
    "Smith",  "M{\\\"u}ller",    "Garc{\\'\\i}a", "Wang",     "Nu{\\~n}ez", "Schr{\\\"o}der",
    "Lee",    "Johansson",       "Tanaka",        "Kowalski", "Rossi",      "Dubois",
    "Nguyen", "Novak",           "Br{\\aa}ten",   "Andersen", "Ivanov",     "Kim",
    "Weiß",   "Gon{\\c c}alves", "Fischer",       "Sato",     "Costa",      "O'Brien"};
// Includes words in protective braces and one in math mode, so titles and abstracts also carry TeX
// markup.
const std::array<sv, 40> Words = {"quantum",
                                  "dots",
                                  "laser",
                                  "emission",
                                  "thin",
                                  "films",
                                  "growth",
                                  "kinetics",
                                  "of",
                                  "the",
                                  "in",
                                  "and",
                                  "a",
                                  "study",
                                  "optical",
                                  "properties",
                                  "electron",
                                  "transport",
                                  "{GaAs}",
                                  "{DNA}",
                                  "spectroscopy",
                                  "phase",
                                  "transition",
                                  "model",
                                  "high",
                                  "pressure",
                                  "magnetic",
                                  "structure",
                                  "surface",
                                  "interface",
                                  "dynamics",
                                  "theory",
                                  "{X}-ray",
                                  "diffraction",
                                  "nanowires",
                                  "coherent",
                                  "$\\alpha$-helix",
                                  "measurement",
                                  "low",
                                  "temperature"};
const std::array<sv, 12> Months = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
struct TJournal
{
    sv Macro;
    sv Name;
};
// The macro is written bare in a journal field and defined by an @string line in GenerateBib. It
// also serves as a folder name in the file field, so it has to stay plain letters.
const std::array<TJournal, 10> Journals = {{{"JAP", "J. Appl. Phys."},
                                            {"PRL", "Phys. Rev. Lett."},
                                            {"PRB", "Phys. Rev. B"},
                                            {"APL", "Appl. Phys. Lett."},
                                            {"NAT", "Nature"},
                                            {"SCI", "Science"},
                                            {"JCP", "J. Chem. Phys."},
                                            {"NL", "Nano Lett."},
                                            {"JACS", "J. Am. Chem. Soc."},
                                            {"OE", "Opt. Express"}}};
const std::array<sv, 6> Publishers = {"Springer",       "Wiley",
                                      "Elsevier",       "Cambridge University Press",
                                      "Addison-Wesley", "Oxford University Press"};
const std::array<sv, 6> Cities = {"Berlin", "New York", "Amsterdam", "Cambridge", "Reading, MA", "Oxford"};

// How AppendEntry writes a value. Only braced values are folded over several lines; quoted and
// bare ones stay on one line.
enum TForm
{
    fmBraced,
    fmQuoted,
    fmBare
};

struct TGenField
{
    std::string Name;
    std::string Value; // without the "#" of bare values
    TForm Form;
};

// The record between drawing and output. When ForeignType is set, Type is still etArticle, so code
// that needs the written type name must look at ForeignType first.
struct TGenEntry
{
    TEntryType Type;
    std::string ForeignType; // "online", "patent": written instead of the type name
    std::string Key;
    std::vector<TGenField> Fields;
};

std::string Sentence(TRandom &r, int lo, int hi)
{
    std::string s;
    const int n = r.Between(lo, hi);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += r.Pick(Words);
    }
    // Only a plain lower-case first letter is raised. A sentence that starts with {GaAs} or
    // $\alpha$ is left as it is, since its first byte is a brace or a dollar sign.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// Joins the names with " and ", the BibTeX separator, so no name in the tables may contain that
// word between spaces. Names are drawn independently and can repeat within one list.
std::string Authors(TRandom &r, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += " and ";
        if (r.Chance(15)) { // list form "Last, First"
            s += r.Pick(LastNames);
            s += ", ";
            s += r.Pick(FirstNames);
        } else {
            s += r.Pick(FirstNames);
            if (r.Chance(30)) {
                s += ' ';
                s += char('A' + r.Below(26));
                s += '.';
            }
            s += ' ';
            s += r.Pick(LastNames);
        }
    }
    return s;
}

// Field values never hold a double quote, so any of the three forms can carry them.
TGenEntry MakeEntry(TRandom &r, int index)
{
    TGenEntry e;
    // The limits below are cumulative percentages: 0 to 59 is an article (60 %), 60 to 71 a
    // proceedings paper (12 %), 72 to 78 a book (7 %), and so on up to 96 to 99 for the foreign
    // types.
    const int t = r.Below(100);
    if (t < 60)
        e.Type = etArticle;
    else if (t < 72)
        e.Type = etInProceedings;
    else if (t < 79)
        e.Type = etBook;
    else if (t < 84)
        e.Type = etInCollection;
    else if (t < 88)
        e.Type = etPhdThesis;
    else if (t < 92)
        e.Type = etTechReport;
    else if (t < 96)
        e.Type = etMisc;
    else {
        // A foreign type is held as an article with another name, so it passes the etArticle test
        // below and gets the journal, volume and pages of an article.
        e.Type = etArticle;
        e.ForeignType = r.Chance(50) ? "online" : "patent";
    }

    const int year = r.Between(1950, 2025);
    // The value is already drawn when the lambda runs, so the draw for the quoted form comes after
    // the draws for the value.
    auto add = [&e, &r](std::string name, std::string value, TForm form) {
        // Bare values keep their form, because a macro such as JAP or jan in quotes would become
        // literal text. The test stops before Chance for them, so a bare field takes no draw here.
        if (form != fmBare && r.Chance(12))
            form = fmQuoted;
        e.Fields.push_back({std::move(name), std::move(value), form});
    };

    // One entry in ten gets a long list of 7 to 20 authors, the others 1 to 5.
    const int authorCount = r.Chance(10) ? r.Between(7, 20) : r.Between(1, 5);
    // The name in the key is a draw of its own and need not match an author of the entry.
    std::string first(r.Pick(LastNames));
    std::string key;
    // Keeps ASCII letters only, so no brace, backslash or quote reaches the key: M{\"u}ller gives
    // Muller, O'Brien gives OBrien, and the sharp s is dropped.
    for (char c : first)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            key += c;
    // The index after the colon makes the key unique within a file even if name and year repeat,
    // as in Muller1987:42.
    e.Key = key + std::to_string(year) + ':' + std::to_string(index);

    add("author", Authors(r, authorCount), fmBraced);
    add("title", Sentence(r, 4, 16), fmBraced);
    add("year", std::to_string(year), r.Chance(70) ? fmBare : fmBraced);

    // Drawn for every type, not just articles, because the file field further down uses the macro
    // as its folder.
    const TJournal &j = r.Pick(Journals);
    if (e.Type == etArticle) {
        if (r.Chance(50))
            add("journal", std::string(j.Macro), fmBare);
        else
            add("journal", std::string(j.Name), fmBraced);
        add("volume", std::to_string(r.Between(1, 140)), r.Chance(50) ? fmBare : fmBraced);
        if (r.Chance(60))
            add("number", std::to_string(r.Between(1, 24)), fmBraced);
        // The last page is computed from the first, so the range always rises: page 1200 with a
        // draw of 15 gives 1200--1215.
        const int page = r.Between(1, 12000);
        add("pages", std::to_string(page) + "--" + std::to_string(page + r.Between(2, 30)), fmBraced);
    } else if (e.Type == etInProceedings || e.Type == etInCollection) {
        add("booktitle", "Proceedings of the " + Sentence(r, 3, 7) + " Conference", fmBraced);
        // The first page is at most 900 and the last at least 901, so two separate draws cannot
        // give a falling range.
        add("pages", std::to_string(r.Between(1, 900)) + "--" + std::to_string(r.Between(901, 999)),
            fmBraced);
        add("editor", Authors(r, r.Between(1, 3)), fmBraced);
        add("publisher", std::string(r.Pick(Publishers)), fmBraced);
    } else if (e.Type == etBook) {
        add("publisher", std::string(r.Pick(Publishers)), fmBraced);
        add("address", std::string(r.Pick(Cities)), fmBraced);
        // Only the shape is that of an ISBN; the last digit is random and not a computed check
        // digit.
        add("isbn",
            "978-" + std::to_string(r.Between(0, 9)) + "-" + std::to_string(r.Between(100, 999)) + "-" +
                std::to_string(r.Between(10000, 99999)) + "-" + std::to_string(r.Below(10)),
            fmBraced);
        add("edition", std::to_string(r.Between(1, 5)), fmBare);
    } else if (e.Type == etPhdThesis) {
        add("school", "University of " + std::string(r.Pick(Cities)), fmBraced);
        add("address", std::string(r.Pick(Cities)), fmBraced);
    } else {
        add("institution", "Institute of " + Sentence(r, 1, 3), fmBraced);
        add("number", "TR-" + std::to_string(r.Between(1, 999)), fmBraced);
    }

    // Optional fields until the entry has 8 to 15 of them.
    const int target = r.Between(8, 15);
    // At this point an entry has 5 to 7 fields: 5 for a thesis, report or misc entry, 6 or 7 for
    // the rest. The loop therefore adds at least one, starting with month, and ends exactly at the
    // target. The worst case is 15 - 5 = 10 additions, which uses each of the ten cases once, so
    // no field name occurs twice. A higher target would make the counter wrap and repeat names.
    int next = 0;
    while (int(e.Fields.size()) < target) {
        switch (next++ % 10) {
        case 0:
            add("month", std::string(r.Pick(Months)), fmBare);
            break;
        case 1:
            add("doi",
                "10." + std::to_string(r.Between(1000, 9999)) + "/j." + std::to_string(r.Between(1, 99999)),
                fmBraced);
            break;
        case 2: {
            // Long abstracts, written over several lines.
            std::string a = Sentence(r, 10, 50) + ".";
            add("abstract", a, fmBraced);
            break;
        }
        case 3:
            add("keywords", Sentence(r, 1, 2) + ", " + Sentence(r, 1, 3) + ", " + Sentence(r, 1, 2),
                fmBraced);
            break;
        case 4:
            add("url", "https://example.org/article/" + std::to_string(r.Next() % 1000000000), fmBraced);
            break;
        case 5:
            add("file",
                ":Journals/" + std::string(j.Macro) + "/" + std::to_string(r.Between(1, 140)) + "_" +
                    std::to_string(r.Between(1, 9999)) + ".pdf:PDF",
                fmBraced);
            break;
        case 6:
            add("owner", std::string(r.Pick(FirstNames)), fmBraced);
            break;
        case 7:
            // The fixed 0 and 1 keep month and day at two digits and the date valid: months run
            // from 01 to 09 and days from 10 to 19, as in 2014-07-13.
            add("timestamp",
                std::to_string(r.Between(2000, 2025)) + "-0" + std::to_string(r.Between(1, 9)) + "-1" +
                    std::to_string(r.Between(0, 9)),
                fmBraced);
            break;
        case 8:
            add("issn", std::to_string(r.Between(1000, 9999)) + "-" + std::to_string(r.Between(1000, 9999)),
                fmBraced);
            break;
        default:
            add("note", Sentence(r, 3, 12), fmBraced);
            break;
        }
    }
    return e;
}

// Writes a braced value, folding long texts onto several lines as editors do.
void AppendBraced(QByteArray &out, const std::string &v)
{
    out += '{';
    // Lengths here are bytes, not characters, so an accented letter in UTF-8 counts more than
    // once.
    if (v.size() <= 100) {
        out.append(v.data(), qsizetype(v.size()));
    } else {
        size_t col = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            // Breaks at the first space once 70 bytes stand on the line, so words are never split.
            // The line break and indent replace that space, and a reader that collapses white
            // space gets the single space back. The indent is not counted in col.
            if (v[i] == ' ' && col >= 70) {
                out += "\n    ";
                col = 0;
                continue;
            }
            out += v[i];
            ++col;
        }
    }
    out += '}';
}

void AppendEntry(QByteArray &out, const TGenEntry &e, bool upperType)
{
    out += '@';
    // The enum value is used as the index, so EntryTypeNames must keep the order of TEntryType.
    QByteArray type = e.ForeignType.empty() ? EntryTypeNames[size_t(e.Type)].toUtf8()
                                            : QByteArray::fromStdString(e.ForeignType);
    if (upperType)
        type = type.toUpper();
    out += type;
    out += '{';
    out.append(e.Key.data(), qsizetype(e.Key.size()));
    out += ",\n";
    for (size_t i = 0; i < e.Fields.size(); ++i) {
        const TGenField &f = e.Fields[i];
        out += "  ";
        out.append(f.Name.data(), qsizetype(f.Name.size()));
        out += " = ";
        switch (f.Form) {
        case fmBraced:
            AppendBraced(out, f.Value);
            break;
        case fmQuoted:
            out += '"';
            out.append(f.Value.data(), qsizetype(f.Value.size()));
            out += '"';
            break;
        case fmBare:
            out.append(f.Value.data(), qsizetype(f.Value.size()));
            break;
        }
        // The comma separates fields, so the last one goes without.
        if (i + 1 < e.Fields.size())
            out += ',';
        out += '\n';
    }
    out += "}\n\n";
}

} // namespace

QByteArray GenerateBib(int entries, unsigned seed)
{
    TRandom r(seed);
    QByteArray out;
    // A rough size per entry that saves repeated growing; the text may turn out longer or shorter.
    // The cast comes before the multiplication so that the product is computed in qsizetype rather
    // than int.
    out.reserve(qsizetype(entries) * 700 + 4096);
    out += "% Generated test bibliography\n";
    out += "% Encoding: UTF-8\n\n";
    // The macros go ahead of the entries because BibTeX needs a macro defined before its first
    // use.
    for (const TJournal &j : Journals) {
        out += "@string{";
        out.append(j.Macro.data(), qsizetype(j.Macro.size()));
        out += " = {";
        out.append(j.Name.data(), qsizetype(j.Name.size()));
        out += "}}\n";
    }
    out += "\n";
    for (int i = 0; i < entries; ++i) {
        if (r.Chance(1)) {
            out += "@comment{Reviewed ";
            out += QByteArray::number(r.Between(2000, 2025));
            out += " by ";
            const sv who = r.Pick(FirstNames);
            out.append(who.data(), qsizetype(who.size()));
            out += "}\n\n";
        }
        AppendEntry(out, MakeEntry(r, i), r.Chance(10));
    }
    out += "@comment{jabref-meta: selector_keywords:quantum dots;laser;thin films;}\n\n";
    out += "@comment{jabref-meta: selector_author:John Smith;Ann Lee;}\n";
    return out;
}

std::unique_ptr<TBibData> GenerateBibData(int entries, unsigned seed)
{
    TRandom r(seed);
    auto bib = std::make_unique<TBibData>(QStringLiteral("% Generated test bibliography"), true);
    for (int i = 0; i < entries; ++i) {
        if (r.Chance(1)) { // keep the random sequence equal to GenerateBib's
            r.Between(2000, 2025);
            r.Pick(FirstNames);
        }
        const TGenEntry e = MakeEntry(r, i);
        r.Chance(10);
        auto item = std::make_unique<TBibItem>(e.Type, true);
        // The item keeps the type etArticle from its constructor; only the name shows that it is
        // foreign.
        if (!e.ForeignType.empty())
            item->ForeignTypeName = QString::fromStdString(e.ForeignType);
        item->SetKey(QString::fromStdString(e.Key));
        for (const TGenField &f : e.Fields) {
            const QString v = QString::fromStdString(f.Value);
            // The mark tells a macro or number from literal text: a bare JAP is stored as #JAP,
            // while a braced or quoted value goes in unchanged.
            item->SetField(QString::fromStdString(f.Name), f.Form == fmBare ? QLatin1Char('#') + v : v);
        }
        bib->AddItem(std::move(item));
    }
    return bib;
}
