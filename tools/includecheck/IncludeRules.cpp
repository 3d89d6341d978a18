/*
 * Turns a text of layer rules into areas, loans and bans, then judges the #include lines of a
 * source tree against them. Areas are passed around as indices into the rules' area list, and a
 * smaller layer number means a lower layer. The tree check first collects the files and maps
 * header names to paths, because an include can be judged only once its owning area is known. It
 * then reads each file's directives, tests bans before layers, and notes which loans are used so
 * that idle ones can be reported at the end.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kavincludes
{
namespace
{
namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& line)
{
    // Without a '#', find returns npos and substr keeps the whole line. "lend a/b.h to c # why"
    // gives the four words lend, a/b.h, to and c; a blank or comment line gives none.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string Folder(const std::string& path)
{
    // "api/views/X.h" gives "api/views". A bare name gives an empty string, which ParseRules
    // cannot find among its areas because words split at white space are never empty.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsHeader(const fs::path& p)
{
    // An .inl file counts as a header, so its name takes part in the ambiguity check and it can be
    // lent like an .h file.
    return p.extension() == ".h" || p.extension() == ".inl";
}

bool IsSource(const fs::path& p)
{
    return IsHeader(p) || p.extension() == ".cpp";
}

class Checker
{
public:
    // Only a reference to the rules is kept, so they must outlive the checker and their area list
    // must not change: the index map would no longer match it.
    explicit Checker(const Rules& rules) : m_rules(rules)
    {
        for (size_t i = 0; i < rules.areas.size(); ++i)
            m_areaIndex[rules.areas[i].folder] = static_cast<int>(i);
    }

    int FindArea(const std::string& folder) const
    {
        auto it = m_areaIndex.find(folder);
        return it == m_areaIndex.end() ? -1 : it->second;
    }
    // Name and Layer index the list directly, so they must not be given the -1 that FindArea
    // returns for an unknown folder.
    const std::string& Name(int area) const { return m_rules.areas[area].folder; }
    int Layer(int area) const { return m_rules.areas[area].layer; }

    // The loan of the header to the area, or null.
    const Loan* FindLoan(const std::string& header, int area) const
    {
        for (const Loan& loan : m_rules.loans)
            if (loan.header == header && std::find(loan.borrowers.begin(), loan.borrowers.end(),
                                                   Name(area)) != loan.borrowers.end())
                return &loan;
        return nullptr;
    }

    // Empty when the area may include the header of the owner area; else why not.
    std::string Refusal(int area, int owner, const std::string& header) const
    {
        // With layers 0, 1 and 2, an area of layer 1 may include its own headers and those of
        // layer 0. A header of layer 2, or of another area in layer 1, is refused unless it is
        // lent to that area.
        if (owner == area || Layer(owner) < Layer(area) || FindLoan(header, area))
            return {};
        return Name(area) + " may not include " + Name(owner) +
               (Layer(owner) == Layer(area) ? " (the same layer)" : " (a higher layer)");
    }

    // The banned prefix the include's name starts with in the area; empty when none.
    std::string BannedPrefix(const std::string& include, int area) const
    {
        // The prefix is compared with the name as written in the directive, folders included:
        // "GL/" matches "GL/glu.h" but not "x/GL/glu.h". The first match in rule order is the one
        // reported.
        for (const Ban& ban : m_rules.bans)
            if (std::find(ban.areas.begin(), ban.areas.end(), Name(area)) != ban.areas.end())
                for (const std::string& prefix : ban.prefixes)
                    if (include.compare(0, prefix.size(), prefix) == 0)
                        return prefix;
        return {};
    }

private:
    const Rules& m_rules;
    std::map<std::string, int> m_areaIndex;
};

struct Include
{
    int line;
    std::string text; // the directive as written
    std::string name; // between the quotes or brackets
};

// The #include directives of a file outside comments; false when it cannot be read.
bool ReadIncludes(const fs::path& path, std::vector<Include>& includes)
{
    // CheckTree reuses one vector for all files and still walks it after a failed read, so without
    // this an unreadable file would be charged with the previous file's includes.
    includes.clear();
    std::ifstream in(path);
    if (!in)
        return false;
    bool inComment = false;
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        const bool startsInComment = inComment;
        for (size_t i = 0; i + 1 < line.size(); ++i)
        {
            if (inComment && line[i] == '*' && line[i + 1] == '/')
                inComment = false, ++i;
            else if (!inComment && line[i] == '/' && line[i + 1] == '/')
                break;
            else if (!inComment && line[i] == '/' && line[i + 1] == '*')
                inComment = true, ++i;
        }
        // The state from before the scan decides, since a comment opened after a directive on the
        // same line leaves inComment set although the directive itself counts.
        if (startsInComment)
            continue;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] != '#')
            continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line.compare(p, 7, "include") != 0)
            continue;
        // A directive that names its file through a macro has neither quote nor bracket and is
        // passed over.
        p = line.find_first_of("\"<", p + 7);
        if (p == std::string::npos)
            continue;
        const size_t end = line.find(line[p] == '"' ? '"' : '>', p + 1);
        if (end == std::string::npos)
            continue;
        std::string text = line.substr(line.find('#'));
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        // For #include "a.h", p is 9 and end is 13, so the name is the 3 characters from position
        // 10.
        includes.push_back({number, text, line.substr(p + 1, end - p - 1)});
    }
    // Reaching the end of the file sets eofbit and failbit but not badbit, so only a real read
    // error gives false here.
    return !in.bad();
}
} // namespace

// Works in one pass, so a layer must be listed before a loan or ban names its folder. Parsing
// stops at the first bad line, and rules then holds what was read up to there.
bool ParseRules(const std::string& text, Rules& rules, std::string& error)
{
    rules = Rules();
    std::istringstream in(text);
    int number = 0;
    int layers = 0;
    // Captures number by reference, so each message carries the line being parsed at the time. It
    // returns false so that callers can return its result directly.
    auto fail = [&](const std::string& why)
    {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    auto knownArea = [&](const std::string& folder)
    {
        return std::any_of(rules.areas.begin(), rules.areas.end(),
                           [&](const Area& a) { return a.folder == folder; });
    };
    auto layerOf = [&](const std::string& folder)
    {
        for (const Area& a : rules.areas)
            if (a.folder == folder)
                return a.layer;
        return -1;
    };
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        if (w[0] == "layer")
        {
            if (w.size() < 2)
                return fail("a layer names at least one folder");
            for (size_t i = 1; i < w.size(); ++i)
            {
                if (knownArea(w[i]))
                    return fail(w[i] + " is in two layers");
                rules.areas.push_back({w[i], layers});
            }
            // Counts layer lines, not folders: all folders on one line share a number, and each
            // later layer line lies higher.
            ++layers;
        }
        else if (w[0] == "lend")
        {
            if (w.size() < 4 || w[2] != "to")
                return fail("expected: lend HEADER to FOLDER...");
            const std::string owner = Folder(w[1]);
            if (!knownArea(owner))
                return fail(w[1] + " is not in a layer's folder");
            Loan loan{w[1], {}, number};
            for (size_t i = 3; i < w.size(); ++i)
            {
                if (!knownArea(w[i]))
                    return fail(w[i] + " is not a layer's folder");
                // A loan only ever goes downwards. An area above the owner may include the header
                // anyway, and one in the same layer cannot borrow it. Both folders are known by
                // now, so layerOf does not return -1.
                if (layerOf(w[i]) >= layerOf(owner))
                    return fail(w[i] + " needs no loan of " + w[1] + ": it is not below " + owner);
                loan.borrowers.push_back(w[i]);
            }
            rules.loans.push_back(loan);
        }
        else if (w[0] == "ban")
        {
            const auto in =
                std::find_if(w.begin() + 1, w.end(),
                             [](const std::string& s) { return s == "in" || s == "below"; });
            // The order of the tests matters: in + 1 may be formed only once in is known not to be
            // the end. The three cases are no prefix, no keyword and no folder after the keyword.
            if (in == w.begin() + 1 || in == w.end() || in + 1 == w.end())
                return fail("expected: ban PREFIX... in FOLDER... or ban PREFIX... below FOLDER");
            Ban ban{{w.begin() + 1, in}, {}};
            if (*in == "below")
            {
                if (in + 2 != w.end() || !knownArea(*(in + 1)))
                    return fail("below names one layer's folder");
                // "below" is expanded at once into the areas of strictly lower layers. Layer lines
                // further down get higher numbers, so none of them could belong in this list.
                for (const Area& a : rules.areas)
                    if (a.layer < layerOf(*(in + 1)))
                        ban.areas.push_back(a.folder);
            }
            else
            {
                for (auto f = in + 1; f != w.end(); ++f)
                {
                    if (!knownArea(*f))
                        return fail(*f + " is not a layer's folder");
                    ban.areas.push_back(*f);
                }
            }
            rules.bans.push_back(ban);
        }
        else
        {
            return fail("unknown rule '" + w[0] + "'");
        }
    }
    if (rules.areas.empty())
        return fail("no layers");
    return true;
}

std::vector<std::string> CheckTree(const std::string& root, const Rules& rules, int* checkedFiles)
{
    const Checker checker(rules);
    std::vector<std::string> findings;
    // Every file of the areas, by path below the root.
    std::vector<std::pair<std::string, int>> files;
    for (size_t a = 0; a < rules.areas.size(); ++a)
    {
        std::error_code ec;
        // With ec passed in, a folder that cannot be opened yields an empty range instead of an
        // exception, and the test after the loop turns it into a finding.
        for (const auto& entry : fs::directory_iterator(fs::path(root) / rules.areas[a].folder, ec))
            if (entry.is_regular_file() && IsSource(entry.path()))
                files.emplace_back(rules.areas[a].folder + "/" + entry.path().filename().string(),
                                   static_cast<int>(a));
        if (ec)
            findings.push_back(rules.areas[a].folder + ": cannot be read: " + ec.message());
    }
    // Directory order is unspecified; sorting makes the report repeatable and settles which of two
    // headers with the same name owns it below.
    std::sort(files.begin(), files.end());
    if (checkedFiles)
        *checkedFiles = static_cast<int>(files.size());

    // Headers are included by their names, so a name belongs to one area.
    std::map<std::string, std::string> headers; // name -> path
    for (const auto& [path, area] : files)
    {
        if (!IsHeader(path))
            continue;
        // emplace keeps the first entry, so for a repeated name the path that sorts first remains
        // the owner, and includes of that name are judged by its area.
        auto [it, added] = headers.emplace(BaseName(path), path);
        if (!added)
            findings.push_back(path + ": the header name is also " + it->second +
                               "'s, so an include of it is ambiguous");
    }
    // Paths in headers were built from an area's folder, so this lookup finds an index and the
    // result can go to Name and Layer.
    auto ownerOf = [&](const std::string& header) { return checker.FindArea(Folder(header)); };

    std::set<std::pair<std::string, std::string>> borrowed; // (header, area)
    std::vector<Include> includes;
    for (const auto& [path, area] : files)
    {
        if (!ReadIncludes(fs::path(root) / path, includes))
            findings.push_back(path + ": cannot be read");
        for (const Include& inc : includes)
        {
            const std::string where = path + ":" + std::to_string(inc.line) + ": " + inc.text;
            // Bans come first because they also cover headers from outside the tree, which the
            // lookup below skips. A banned include gets this one finding and does not count as use
            // of a loan.
            const std::string banned = checker.BannedPrefix(inc.name, area);
            if (!banned.empty())
            {
                findings.push_back(where + ": " + checker.Name(area) + " includes no " + banned +
                                   "* header");
                continue;
            }
            // Only the last part of the name is looked up, so "../x/A.h" and "A.h" mean the same
            // header. Names not in the tree, such as <vector>, are not judged.
            auto it = headers.find(BaseName(inc.name));
            if (it == headers.end())
                continue;
            const std::string& header = it->second;
            const int owner = ownerOf(header);
            const std::string why = checker.Refusal(area, owner, header);
            if (!why.empty())
                findings.push_back(where + ": " + why);
            else if (owner != area && checker.Layer(owner) >= checker.Layer(area))
                borrowed.emplace(header, checker.Name(area));
            // A lent header includes only what each of its borrowers may include.
            for (const Loan& loan : rules.loans)
            {
                if (loan.header != path)
                    continue;
                for (const std::string& borrower : loan.borrowers)
                {
                    // Judges the include as if the borrower had written it. If a layer 2 header is
                    // lent to layer 0 and includes a layer 1 header, its own area may do so but
                    // the borrower may not, which is a finding.
                    const std::string lent =
                        checker.Refusal(checker.FindArea(borrower), owner, header);
                    if (!lent.empty())
                        findings.push_back(where + ": lent to " + borrower + ", but " + lent);
                }
            }
        }
    }
    for (const Loan& loan : rules.loans)
    {
        // The full path must match, not just the name, so a header moved to another area
        // invalidates its loan. Testing count first keeps at from throwing, and the continue
        // avoids further findings for each borrower.
        if (headers.count(BaseName(loan.header)) == 0 ||
            headers.at(BaseName(loan.header)) != loan.header)
        {
            findings.push_back("rules line " + std::to_string(loan.line) + ": " + loan.header +
                               " does not exist");
            continue;
        }
        for (const std::string& borrower : loan.borrowers)
            if (borrowed.count({loan.header, borrower}) == 0)
                findings.push_back("rules line " + std::to_string(loan.line) + ": " + borrower +
                                   " no longer includes " + loan.header + "; end the loan");
    }
    return findings;
}
} // namespace kavincludes
