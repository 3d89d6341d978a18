/*
 * Registers file types with the Linux desktop and reports facts about the system. RegisterFileType
 * writes a desktop entry for a ProgID; SetRegistryDefault then links an extension to it through
 * the entry's MimeType list, a MIME package and mimeapps.list. The entry should exist first,
 * because SetRegistryDefault copies the comment and icon from it and can add the type only to an
 * entry it can read. BKNotifyFileTypesChanged comes last and passes the data folder on for the
 * database update. The other functions draw on /proc, os-release, sysconf or the environment.
 */
#include "BKOSystem.h"

#include "BKOObject.h"

#include "KavXdg.h"

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace
{
// os-release is a few hundred bytes; the first processor of cpuinfo lies well within this.
constexpr size_t kMaxOSRelease = 64 * 1024;
constexpr size_t kCpuInfoPrefix = 64 * 1024;
constexpr size_t kMaxModulePath = 64 * 1024;

// The count from ToUTF8 takes in one last byte that is left out here, and the array is this
// function's to delete. A null array or a count of 0 gives an empty string.
std::string U8(const BKString& s)
{
    int n = 0;
    char* bytes = s.ToUTF8(&n);
    std::string out;
    if (bytes && n > 0)
        out.assign(bytes, static_cast<size_t>(n - 1));
    delete[] bytes;
    return out;
}

// The length is held to INT_MAX - 1 so that the cast to int cannot turn negative.
BKString FromU8(const std::string& s)
{
    BKString out;
    out.SetUTF8(s.c_str(), static_cast<int>(std::min<size_t>(s.size(), INT_MAX - 1)));
    return out;
}

std::string TrimU8(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A ProgID names files, so it is held to the characters of a desktop file id.
bool IsValidProgID(const std::string& id)
{
    // '/' is not among the allowed characters and a leading '.' is refused, so folder + id +
    // ".desktop" names a file directly in that folder. The check must come before a path is built
    // from an id.
    if (id.empty() || id.size() > 200 || id.front() == '.')
        return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// ".jrf" -> application/x-jrf with the glob "*.jrf"; JRFx files are ZIP archives.
bool TypeOfExtension(const BKString& key, KavXdgMimeType& type)
{
    // Letters are lowered, so ".JRF" and ".jrf" give the same type. A lone "." and a second dot,
    // as in ".tar.gz", are refused. The type is filled in only after the whole extension has
    // passed.
    std::string ext = U8(key);
    if (ext.size() < 2 || ext.size() > 64 || ext.front() != '.')
        return false;
    std::string lower;
    for (size_t i = 1; i < ext.size(); ++i)
    {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+'))
            return false;
        lower += c;
    }
    type.type = "application/x-" + lower;
    type.glob = "*." + lower;
    type.subClassOf = lower == "jrfx" ? "application/zip" : "";
    return true;
}

// applications and packages end in '/', so a file name is appended directly; mimeapps is a
// complete file path.
struct Folders
{
    std::string applications;
    std::string packages;
    std::string mimeapps;
};

bool GetFolders(bool user, Folders& f)
{
    std::string data = user ? KavXdgDataHome() : KavXdgDataDir();
    std::string config = user ? KavXdgConfigHome() : KavXdgConfigDir();
    if (data.empty() || config.empty())
        return false;
    f.applications = data + "/applications/";
    f.packages = data + "/mime/packages/";
    f.mimeapps = config + "/mimeapps.list";
    return true;
}

// The pointer leads into the vector, so it holds only until entries are added or erased. With a
// repeated key the first one counts.
std::string* FindEntry(std::vector<KavXdgEntry>& entries, const char* key)
{
    for (KavXdgEntry& e : entries)
        if (e.key == key)
            return &e.value;
    return nullptr;
}

// Blank pieces are skipped, so "a/b;;c/d;" gives two types. This also absorbs the ';' that
// JoinTypes puts after the last type.
std::vector<std::string> SplitTypes(const std::string& list)
{
    std::vector<std::string> types;
    size_t start = 0;
    while (start < list.size())
    {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string t = TrimU8(list.substr(start, end - start));
        if (!t.empty())
            types.push_back(t);
        start = end + 1;
    }
    return types;
}

std::string JoinTypes(const std::vector<std::string>& types)
{
    std::string list;
    for (const std::string& t : types)
        list += t + ";";
    return list;
}

// Adds or removes a type in the MimeType list of an existing desktop entry.
bool EditEntryTypes(const std::string& path, const std::string& type, bool add)
{
    std::vector<KavXdgEntry> entries;
    if (!KavXdgReadDesktopEntry(path, entries))
        return false;
    // Existing copies of the type are dropped and, when adding, one goes to the end. Adding b to
    // "a;b;" changes nothing, so the file is not written; adding a gives "b;a;" and a rewrite.
    // Removing the last type erases the key instead of leaving an empty list.
    std::string* list = FindEntry(entries, "MimeType");
    std::vector<std::string> types = list ? SplitTypes(*list) : std::vector<std::string>();
    std::vector<std::string> kept;
    for (const std::string& t : types)
        if (t != type)
            kept.push_back(t);
    if (add)
        kept.push_back(type);
    if (kept == types)
        return true;
    if (kept.empty())
        std::erase_if(entries, [](const KavXdgEntry& e) { return e.key == "MimeType"; });
    else if (list)
        *list = JoinTypes(kept);
    else
        entries.push_back({"MimeType", JoinTypes(kept)});
    return KavXdgWriteDesktopEntry(path, entries);
}

// A command-line tail as the shell verb takes it: blanks separate, double quotes group.
std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument: /open "%1" "" gives three arguments, the
    // last one empty, while repeated blanks add none. Quotes inside a word join it, so a"b c"d is
    // the single argument ab cd. A quote left open runs to the end.
    bool any = false;
    for (char c : text)
    {
        if (c == '"')
        {
            quoted = !quoted;
            any = true;
        }
        else if (!quoted && (c == ' ' || c == '\t'))
        {
            if (any)
                args.push_back(current);
            current.clear();
            any = false;
        }
        else
        {
            current += c;
            any = true;
        }
    }
    if (any)
        args.push_back(current);
    return args;
}

// The program and the arguments as an Exec line; the file placeholder %1 becomes %f.
std::string ExecLine(const std::string& program, const std::string& arguments)
{
    std::string line = KavXdgQuoteExecArg(program);
    // %f is a field code that must stand outside quotes, so it bypasses KavXdgQuoteExecArg. Only
    // an argument that is exactly %1 becomes %f; --file=%1 is quoted as it stands.
    for (const std::string& a : SplitArguments(arguments))
        line += " " + (a == "%1" ? std::string("%f") : KavXdgQuoteExecArg(a));
    return line;
}

// "&Open with X" -> "Open with X"; "&&" stands for '&'.
std::string WithoutMnemonic(const std::string& verb)
{
    std::string out;
    for (size_t i = 0; i < verb.size(); ++i)
    {
        if (verb[i] == '&' && i + 1 < verb.size() && verb[i + 1] == '&')
            out += verb[++i];
        else if (verb[i] != '&')
            out += verb[i];
    }
    return out;
}

bool FileExists(const std::string& path)
{
    // lstat does not follow a symbolic link, so a link with a missing target counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The value of a shell-style assignment of os-release: quotes removed, backslash escapes
// resolved inside double quotes and outside quotes.
std::string OSReleaseValue(const std::string& raw)
{
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < raw.size(); ++i)
    {
        char c = raw[i];
        // Inside single quotes only the closing quote is special, so this test must precede the
        // one for the backslash: 'a\b' keeps its backslash, while "a\"b" gives a"b. A backslash at
        // the very end is kept.
        if (quote == '\'')
        {
            if (c == '\'')
                quote = 0;
            else
                out += c;
        }
        else if (c == '\\' && i + 1 < raw.size())
            out += raw[++i];
        else if (c == '"')
            quote = quote ? 0 : '"';
        else if (c == '\'' && !quote)
            quote = '\'';
        else
            out += c;
    }
    return out;
}

// PRETTY_NAME wins over NAME with VERSION. NAME=Foo and VERSION=3 with kernel 6.1 give "Foo 3,
// kernel 6.1"; a null osRelease leaves "kernel 6.1". If a key is repeated, its last value counts.
BKString OSVersionText(const std::string* osRelease, const std::string& kernel)
{
    std::string name;
    if (osRelease)
    {
        std::string pretty, plainName, version;
        size_t start = 0;
        while (start < osRelease->size())
        {
            size_t end = osRelease->find('\n', start);
            if (end == std::string::npos)
                end = osRelease->size();
            std::string line = TrimU8(osRelease->substr(start, end - start));
            start = end + 1;
            size_t eq = line.find('=');
            if (line.empty() || line.front() == '#' || eq == std::string::npos)
                continue;
            std::string key = line.substr(0, eq);
            std::string value = TrimU8(OSReleaseValue(line.substr(eq + 1)));
            if (key == "PRETTY_NAME")
                pretty = value;
            else if (key == "NAME")
                plainName = value;
            else if (key == "VERSION")
                version = value;
        }
        name = !pretty.empty()
                   ? pretty
                   : (version.empty() || plainName.empty() ? plainName : plainName + " " + version);
    }
    std::string k = TrimU8(kernel);
    std::string text = name;
    if (!k.empty())
        text += (text.empty() ? "kernel " : ", kernel ") + k;
    return FromU8(text);
}
} // namespace

// With arguments the entry is a launch command named after the verb; without them it has no Exec
// line and is named after the description. An empty name falls back to the id. An existing entry
// with overwrite off stays as it is and counts as success.
bool BKString::RegisterFileType(const BKString& key, const BKString& description,
                                const BKString& programPath, int iconIndex,
                                const BKString& arguments, const BKString& verb, bool overwrite,
                                bool user)
{
    try
    {
        std::string id = U8(key);
        Folders f;
        if (key.IsBlank() || !IsValidProgID(id) || !GetFolders(user, f))
            return false;
        std::string path = f.applications + id + ".desktop";
        bool existed = FileExists(path);
        if (existed && !overwrite)
            return true;

        // The types pointing here belong to the extensions, so a rewrite keeps them.
        std::vector<KavXdgEntry> old;
        std::string types;
        if (existed && KavXdgReadDesktopEntry(path, old))
            if (std::string* t = FindEntry(old, "MimeType"))
                types = *t;

        std::string descriptionText = U8(description);
        BKString program = BKGetShortPath(programPath);
        bool command = !arguments.IsEmpty();
        std::string name =
            command ? WithoutMnemonic(verb.IsEmpty() ? "&Open" : U8(verb)) : descriptionText;
        std::vector<KavXdgEntry> entries{{"Type", "Application"},
                                         {"Name", name.empty() ? id : name}};
        if (!descriptionText.empty())
            entries.push_back({"Comment", descriptionText});
        // The icon is named after the program: the stem "viewer" with iconIndex 2 gives
        // "viewer-2". A negative index leaves the icon out.
        std::string stem = U8(BKString::GetFileName(program, false));
        if (iconIndex >= 0 && !stem.empty())
            entries.push_back({"Icon", stem + "-" + std::to_string(iconIndex)});
        if (command)
            entries.push_back({"Exec", ExecLine(U8(program), U8(arguments))});
        // A handler of file types, not a menu item of its own.
        entries.push_back({"NoDisplay", "true"});
        if (!types.empty())
            entries.push_back({"MimeType", types});
        return KavXdgWriteDesktopEntry(path, entries);
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKString::RegisterFileType()", __FILE__, __LINE__);
    }
}

// Here key is the extension and value the ProgID. With overwrite off, a default already set for
// the type is kept and counts as success, and neither entry nor package is touched.
bool BKString::SetRegistryDefault(const BKString& key, const BKString& value, bool overwrite,
                                  bool user)
{
    try
    {
        KavXdgMimeType type;
        Folders f;
        std::string id = U8(value);
        if (key.IsBlank() || !TypeOfExtension(key, type) || !IsValidProgID(id) ||
            !GetFolders(user, f))
            return false;
        std::string current;
        if (!overwrite && KavXdgGetDefaultApp(f.mimeapps, type.type, current) && !current.empty())
            return true;

        // The type's description and icon are those of the ProgID it points at.
        bool ok = true;
        std::string entryPath = f.applications + id + ".desktop";
        std::vector<KavXdgEntry> entries;
        // An entry that cannot be read does not stop the later steps: the type goes without
        // comment and icon, and ok stays true.
        if (KavXdgReadDesktopEntry(entryPath, entries))
        {
            if (std::string* comment = FindEntry(entries, "Comment"))
                type.comment = *comment;
            if (std::string* icon = FindEntry(entries, "Icon"))
                type.icon = *icon;
            ok = EditEntryTypes(entryPath, type.type, true);
        }
        // The calls stand to the left of "&& ok" so that they run even after an earlier step
        // failed. The result is true only if all steps succeeded.
        ok = KavXdgWriteMimePackage(f.packages + id + ".xml", type) && ok;
        return KavXdgSetDefaultApp(f.mimeapps, type.type, id + ".desktop") && ok;
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKString::SetRegistryDefault()", __FILE__, __LINE__);
    }
}

// Looks up the user's own mimeapps.list, where the ProgID jrf.viewer is recorded as
// "jrf.viewer.desktop". A missing default or a blank argument gives false.
bool BKRegistryDefaultEquals(const BKString& key, const BKString& expected)
{
    try
    {
        KavXdgMimeType type;
        Folders f;
        if (key.IsBlank() || expected.IsBlank() || !TypeOfExtension(key, type) ||
            !GetFolders(true, f))
            return false;
        std::string current;
        return KavXdgGetDefaultApp(f.mimeapps, type.type, current) && !current.empty() &&
               current == U8(expected) + ".desktop";
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKRegistryDefaultEquals()", __FILE__, __LINE__);
    }
}

void BKRegistryClearDefault(const BKString& key, const BKString& expected, bool user)
{
    try
    {
        KavXdgMimeType type;
        Folders f;
        if (key.IsBlank() || !TypeOfExtension(key, type) || !GetFolders(user, f))
            return;
        // Without a ProgID there is no id from which to name a desktop entry or package, so only
        // the default is dropped and those files stay.
        if (expected.IsBlank())
        {
            KavXdgRemoveDefaultApp(f.mimeapps, type.type, std::string());
            return;
        }
        if (!BKRegistryDefaultEquals(key, expected))
            return;
        std::string id = U8(expected);
        KavXdgRemoveDefaultApp(f.mimeapps, type.type, id + ".desktop");
        // From here on the id becomes part of file names, one of them to be deleted, so an id that
        // RegisterFileType would refuse ends the work here.
        if (!IsValidProgID(id))
            return;
        std::string entryPath = f.applications + id + ".desktop";
        if (FileExists(entryPath))
            EditEntryTypes(entryPath, type.type, false);
        ::unlink((f.packages + id + ".xml").c_str());
    }
    catch (const std::bad_alloc&)
    {
        BKReportAllocError("BKRegistryClearDefault()", __FILE__, __LINE__);
    }
}

// failure may be null. Otherwise it receives an empty text on success and the reason when the
// update fails. Without a data folder KavXdgUpdateDatabases is not called.
bool BKNotifyFileTypesChanged(bool user, BKString* failure)
{
    try
    {
        std::string data = user ? KavXdgDataHome() : KavXdgDataDir();
        std::string error = data.empty() ? "no data folder (HOME is not set)" : "";
        bool ok = !data.empty() && KavXdgUpdateDatabases(data, error);
        if (failure)
            *failure = ok ? BKString(u"") : FromU8(error);
        return ok;
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKNotifyFileTypesChanged()", __FILE__, __LINE__);
    }
}

// module is an address inside a loaded library or program; null means the running executable. An
// address that dladdr does not know gives an empty path, not the executable's.
BKString BKString::GetModulePath(const void* module, bool directoryOnly, bool withSeparator)
{
    try
    {
        std::string path;
        Dl_info info{};
        bool found = module && dladdr(module, &info) != 0;
        if (module && !found)
            return BKString(u"");
        if (found && info.dli_fname && info.dli_fname[0] == '/')
        {
            // With a null buffer realpath allocates its result, so it is freed once path has
            // copied it. If it fails, the name from dladdr is used unresolved and free gets null,
            // which is allowed.
            char* resolved = ::realpath(info.dli_fname, nullptr);
            path = resolved ? resolved : info.dli_fname;
            std::free(resolved);
        }
        else
        {
            // The executable itself: dladdr names it only as it was started.
            std::string buffer(256, '\0');
            while (true)
            {
                // readlink adds no 0 and cuts a long target without an error. A count below the
                // buffer size proves the path complete; a count equal to it may be a cut, so the
                // buffer is doubled and the link read again.
                ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
                if (n < 0)
                    return BKString(u"");
                if (static_cast<size_t>(n) < buffer.size())
                {
                    path.assign(buffer.data(), static_cast<size_t>(n));
                    break;
                }
                if (buffer.size() >= kMaxModulePath)
                    return BKString(u"");
                buffer.resize(buffer.size() * 2);
            }
        }
        BKString full = FromU8(path);
        return directoryOnly ? BKString::GetDirectory(full, withSeparator) : full;
    }
    catch (const std::bad_alloc&)
    {
        BKReportAllocError("BKString::GetModulePath()", __FILE__, __LINE__);
        return BKString(u"");
    }
}

// Returns the path unchanged; RegisterFileType takes both the icon stem and the Exec program from
// it.
BKString BKGetShortPath(const BKString& longPath)
{
    return longPath;
}

// 0 means the size is unknown, as sysconf returns -1 on failure. 4194304 pages of 4096 bytes give
// 17179869184; a product beyond 64 bits becomes UINT64_MAX instead of wrapping.
uint64_t BKGetTotalPhysicalMemory()
{
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(pages), static_cast<uint64_t>(pageSize),
                               &bytes))
        return UINT64_MAX;
    return bytes;
}

// Half the physical memory, or 2147483648 bytes (2 GiB) when the total is unknown.
uint64_t BKGetDefaultModelMemoryBudget()
{
    const uint64_t total = BKGetTotalPhysicalMemory();
    return total ? total / 2 : UINT64_C(1) << 31;
}

BKString BKMemorySizeText(uint64_t bytes)
{
    static const char16_t* const units[] = {u"KB", u"MB", u"GB", u"TB"};
    double value = static_cast<double>(bytes) / 1000.0;
    int unit = 0;
    while (unit < 3 && value >= 1000.0)
    {
        value /= 1000.0;
        ++unit;
    }
    return BKString::Formatted(u"%.1f %s", value, units[unit]);
}

BKString BKGetOSVersionText(const BKString& osReleasePath, const BKString& kernelRelease)
{
    try
    {
        std::string bytes;
        bool read = KavReadFileBounded(U8(osReleasePath), kMaxOSRelease, bytes);
        return OSVersionText(read ? &bytes : nullptr, U8(kernelRelease));
    }
    catch (const std::bad_alloc&)
    {
        BKReportAllocError("BKGetOSVersionText()", __FILE__, __LINE__);
        return BKString(u"");
    }
}

BKString BKGetOSVersionText()
{
    try
    {
        struct utsname u;
        std::string kernel = ::uname(&u) == 0 ? u.release : "";
        std::string bytes;
        // The second path is read only if the first cannot be. If both fail, null is passed on and
        // the text holds the kernel part alone.
        bool read = KavReadFileBounded("/etc/os-release", kMaxOSRelease, bytes) ||
                    KavReadFileBounded("/usr/lib/os-release", kMaxOSRelease, bytes);
        return OSVersionText(read ? &bytes : nullptr, kernel);
    }
    catch (const std::bad_alloc&)
    {
        BKReportAllocError("BKGetOSVersionText()", __FILE__, __LINE__);
        return BKString(u"");
    }
}

// An output is assigned only if its field is found and otherwise keeps the caller's value. A
// readable file without known fields still gives true.
bool BKGetProcessorInfo(BKString& vendor, BKString& name, BKString& identifier,
                        const BKString& cpuinfoPath)
{
    try
    {
        std::string bytes;
        if (!KavReadFileBounded(U8(cpuinfoPath), kCpuInfoPrefix, bytes, true))
            return false;
        // Fields of the first processor block, by key.
        std::vector<std::pair<std::string, std::string>> fields;
        size_t start = 0;
        while (start < bytes.size())
        {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            start = end + 1;
            // A blank line ends the first processor's block, but blank lines before the first
            // field are skipped.
            if (TrimU8(line).empty())
            {
                if (!fields.empty())
                    break;
                continue;
            }
            // Keys may be padded before the colon and are trimmed so that the lookup by key
            // matches. Only the first colon splits; later ones stay in the value.
            size_t colon = line.find(':');
            if (colon != std::string::npos)
                fields.emplace_back(TrimU8(line.substr(0, colon)), TrimU8(line.substr(colon + 1)));
        }
        auto field = [&](const char* key) -> const std::string*
        {
            for (const auto& [k, v] : fields)
                if (k == key)
                    return &v;
            return nullptr;
        };
        auto first = [&](std::initializer_list<const char*> keys) -> const std::string*
        {
            for (const char* k : keys)
                if (const std::string* v = field(k))
                    return v;
            return nullptr;
        };
        if (const std::string* v = first({"vendor_id", "CPU implementer"}))
            vendor = FromU8(*v);
        if (const std::string* v = first({"model name", "Processor"}))
            name = FromU8(*v);

        std::string id;
        auto part = [&](const char* label, const char* key)
        {
            if (const std::string* v = field(key))
                id += (id.empty() ? "" : " ") + std::string(label) + " " + *v;
        };
        // x86 lists "cpu family"; without it the Arm keys are tried. Missing parts are skipped, so
        // the text may be "Family 6 Model 158 Stepping 10" or just "Family 6".
        if (field("cpu family"))
        {
            part("Family", "cpu family");
            part("Model", "model");
            part("Stepping", "stepping");
        }
        else
        {
            part("Implementer", "CPU implementer");
            part("Architecture", "CPU architecture");
            part("Variant", "CPU variant");
            part("Part", "CPU part");
            part("Revision", "CPU revision");
        }
        if (!id.empty())
            identifier = FromU8(id);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKGetProcessorInfo()", __FILE__, __LINE__);
    }
}

// TEMP goes before TMPDIR, and an empty variable counts as unset. Trailing slashes are removed, so
// "/var/tmp//" gives "/var/tmp", but a lone "/" is kept. Whether the folder exists is not checked.
BKString BKGetTempDirectory()
{
    const char* dir = nullptr;
    for (const char* variable : {"TEMP", "TMPDIR"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
        {
            dir = value;
            break;
        }
    }
    std::string path = dir ? dir : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return FromU8(path);
}

BKFontSpec BKCreateFont(int dotsPerInch, const BKString& faceName, int pointSizeTenths, int height,
                        uint32_t flags)
{
    BKFontSpec spec;
    // A nonzero point size takes precedence over height. At 96 dots per inch, 120 tenths give 96 *
    // 120 / 72 = 160, then 16 + 0.5, cut to 16 and stored as -16. The sign of the point size has
    // no effect because of fabs.
    if (pointSizeTenths != 0)
        spec.iHeight = -static_cast<int>(
            std::fabs(static_cast<double>(dotsPerInch) * pointSizeTenths / 72.0) / 10.0 + 0.5);
    else
        spec.iHeight = height;
    spec.iWeight = (flags & BK_FONT_BOLD) ? 700 : 0;
    spec.bItalic = (flags & BK_FONT_ITALIC) != 0;
    spec.bUnderline = (flags & BK_FONT_UNDERLINE) != 0;
    int n = faceName.GetLength();
    if (n > 31)
    {
        // Never split a surrogate pair.
        n = 31;
        // Index 30 is the last unit a cut at 31 would keep. A high surrogate there has its low
        // half at index 31, so the cut moves back to 30 and drops both.
        char16_t last = faceName.GetText()[30];
        if (last >= 0xD800 && last <= 0xDBFF)
            n = 30;
    }
    spec.strFaceName = faceName.Left(n);
    return spec;
}
