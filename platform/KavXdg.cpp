/*
 * Finds the per-user and system XDG folders, edits key=value group files by lines, builds XML for
 * MIME types, and runs the desktop's own tools to refresh their databases. Edits of a defaults
 * list go one way: load the lines, find the group and the type's line, change that one line, then
 * write the whole text back through a temporary file that is renamed into place. Lines that are
 * not understood therefore survive an edit, while desktop entries and MIME packages are built anew
 * from the caller's data. The calls keep no state between them, and running out of memory comes
 * back as a false result rather than an exception wherever a file or program is handled.
 */
#include "KavXdg.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace
{
// Our own files (desktop entries, mimeapps.list) are small; anything larger is not touched.
constexpr size_t kMaxConfigFile = 1 << 20;
// How much of a failing program's standard error goes into the failure text.
constexpr size_t kMaxErrorTail = 2048;

// Takes the code as an argument because the posix_spawn functions return their error instead of
// setting errno, and both kinds of caller need a text.
std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

// HOME wins when it is an absolute path, then the user's entry in the password database; an empty
// string means that neither gave an absolute folder.
std::string HomeDir()
{
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    // The strings that pw points to lie in this buffer, so the folder has to be turned into a
    // std::string before returning.
    char buffer[4096];
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested
    // before the entry is used.
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result &&
        result->pw_dir && *result->pw_dir == '/')
        return result->pw_dir;
    return std::string();
}

// Relative values are invalid by the XDG base directory rules and ignored.
std::string UserDir(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    std::string home = HomeDir();
    // Without a home folder the fallback must not be used alone: "/.config" would name a folder at
    // the root of the file system.
    return home.empty() ? home : home + fallback;
}

// Empty and relative entries are passed over. For "rel::/opt/share:/usr/share" the result is
// "/opt/share"; a list without an absolute entry gives the fallback.
std::string FirstOfList(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string list = value ? value : "";
    size_t start = 0;
    while (start <= list.size())
    {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start && list[start] == '/')
            return list.substr(start, end - start);
        start = end + 1;
    }
    return fallback;
}

bool IsExecReserved(char c)
{
    // strchr also matches the terminating zero of its search string, hence the separate test for
    // '\0'.
    return std::strchr(" \t\n\"'\\><~|&;$*?#()`", c) != nullptr && c != '\0';
}

// Strips blanks, tabs and carriage returns but not line feeds; a caller whose text may end in line
// feeds has to remove those itself.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Lines without their ends (LF or CRLF); a missing file gives no lines and exists false.
bool LoadLines(const std::string& path, std::vector<std::string>& lines, bool& exists)
{
    lines.clear();
    std::string bytes;
    struct stat st;
    exists = ::stat(path.c_str(), &st) == 0;
    // errno still belongs to the stat call here, so nothing may come between. A missing file
    // counts as success with no lines, which lets a setter create it; other errors, such as a
    // folder that may not be searched, fail.
    if (!exists)
        return errno == ENOENT;
    if (!KavReadFileBounded(path, kMaxConfigFile, bytes))
        return false;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        // The test end > start keeps an empty line from looking at the byte before its own start.
        // For "a\r\n" end is 2 and stop is 1, which gives "a".
        size_t stop = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(bytes, start, stop - start);
        start = end + 1;
    }
    return true;
}

// Ends every line with LF, so a file that came with CRLF, or without an end on its last line, is
// normalised when it is rewritten.
bool StoreLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
    {
        bytes += line;
        bytes += '\n';
    }
    return KavWriteFileAtomic(path, bytes);
}

// An opening bracket is enough; a header without its closing bracket still ends the group before
// it.
bool IsGroupHeader(const std::string& line)
{
    std::string t = Trim(line);
    return !t.empty() && t.front() == '[';
}

// Index of the group's header line, or lines.size().
size_t FindGroup(const std::vector<std::string>& lines, const char* header)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (Trim(lines[i]) == header)
            return i;
    return lines.size();
}

// header must be the index of an existing line. The result is the next header's index or
// lines.size(), so it is at least header + 1.
size_t GroupEnd(const std::vector<std::string>& lines, size_t header)
{
    size_t i = header + 1;
    while (i < lines.size() && !IsGroupHeader(lines[i]))
        ++i;
    return i;
}

// The key of a "key=value" line, empty for comments and other lines.
std::string LineKey(const std::string& line, std::string* value)
{
    // Only the first '=' divides the line: "a = b=c" gives the key "a" and the value "b=c". A line
    // without '=' leaves *value untouched.
    std::string t = Trim(line);
    if (t.empty() || t.front() == '#')
        return std::string();
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return std::string();
    if (value)
        *value = Trim(t.substr(eq + 1));
    return Trim(t.substr(0, eq));
}

// Empty items vanish, so "a.desktop;;b.desktop;" gives two ids and the closing semicolon adds no
// third.
std::vector<std::string> SplitList(const std::string& value)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= value.size())
    {
        size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        std::string item = Trim(value.substr(start, end - start));
        if (!item.empty())
            items.push_back(item);
        start = end + 1;
    }
    return items;
}

// Puts a semicolon after each item, the last one included; SplitList reads the result back to the
// same items.
std::string JoinList(const std::vector<std::string>& items)
{
    std::string value;
    for (const std::string& item : items)
        value += item + ";";
    return value;
}

const char kDefaultGroup[] = "[Default Applications]";

// Line index of the type's default line, or lines.size().
size_t FindDefaultLine(const std::vector<std::string>& lines, const std::string& mimeType,
                       std::string* value)
{
    size_t header = FindGroup(lines, kDefaultGroup);
    if (header == lines.size())
        return lines.size();
    size_t end = GroupEnd(lines, header);
    // May hold the value of an earlier line while searching, but a line with a non-empty key has
    // just overwritten it, so a match copies out its own value.
    std::string v;
    for (size_t i = header + 1; i < end; ++i)
        if (LineKey(lines[i], &v) == mimeType)
        {
            if (value)
                *value = v;
            return i;
        }
    return lines.size();
}

// Both kinds of quotes are escaped along with the markup characters, so the result fits an
// attribute as well as element text.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    // Works byte by byte: the bytes of multi-byte UTF-8 characters are 0x80 or more and pass
    // unchanged, because the comparison below is made unsigned. A carriage return becomes a blank.
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // XML 1.0 allows no other control characters.
            out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? ' ' : c;
        }
    }
    return out;
}

// Lets the text grow to twice the limit before cutting it back to the limit, so that not every
// small piece moves the whole tail. With 2048 the text may hold up to 4096 bytes after a call, and
// the reader of the text makes the last cut.
void KeepTail(std::string& text, const char* data, size_t n, size_t limit)
{
    text.append(data, n);
    if (text.size() > 2 * limit)
        text.erase(0, text.size() - limit);
}

std::string ProgramName(const std::vector<std::string>& argv)
{
    return argv.empty() ? std::string("(none)") : argv[0];
}
} // namespace

std::string KavXdgDataHome()
{
    return UserDir("XDG_DATA_HOME", "/.local/share");
}

std::string KavXdgConfigHome()
{
    return UserDir("XDG_CONFIG_HOME", "/.config");
}

std::string KavXdgDataDir()
{
    return FirstOfList("XDG_DATA_DIRS", "/usr/local/share");
}

std::string KavXdgConfigDir()
{
    return FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg");
}

// Quoting is decided over the whole argument first, since the backslash escapes are only written
// inside quotes. "/opt/my app/$x" becomes "/opt/my app/\$x" with the surrounding quotes written
// out, while 50% becomes 50%% and needs none.
std::string KavXdgQuoteExecArg(const std::string& arg)
{
    // An empty argument has to appear as a pair of quotes, or it would disappear from the line.
    bool quote = arg.empty();
    for (char c : arg)
        quote = quote || IsExecReserved(c);
    std::string out;
    if (quote)
        out += '"';
    for (char c : arg)
    {
        if (c == '%')
            out += "%%";
        else
        {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
                out += '\\';
            out += c;
        }
    }
    if (quote)
        out += '"';
    return out;
}

// Works on one value, not on a line: a raw line feed would otherwise end the line early and turn
// the rest into a new one.
std::string KavXdgEscapeValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
    {
        char c = value[i];
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // LineKey trims the value when it is read back, which would lose a leading blank;
            // blanks after the first character are written as they are.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string KavXdgUnescapeValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
    {
        char c = value[i];
        // A backslash that ends the value has nothing to escape and is kept as a plain character;
        // this test also keeps the ++i below inside the string.
        if (c != '\\' || i + 1 == value.size())
        {
            out += c;
            continue;
        }
        char n = value[++i];
        switch (n)
        {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        // Unknown escapes keep their backslash, so "\;" stays "\;" and whoever splits the value as
        // a list can still tell it from a separator.
        default:
            out += '\\';
            out += n;
        }
    }
    return out;
}

bool KavXdgReadDesktopEntry(const std::string& path, std::vector<KavXdgEntry>& entries)
{
    try
    {
        entries.clear();
        std::vector<std::string> lines;
        bool exists = false;
        // A missing file is a failure here, unlike in the functions for default applications,
        // where it stands for an empty list.
        if (!LoadLines(path, lines, exists) || !exists)
            return false;
        size_t header = FindGroup(lines, "[Desktop Entry]");
        // A readable file without the group succeeds with no entries.
        if (header == lines.size())
            return true;
        size_t end = GroupEnd(lines, header);
        for (size_t i = header + 1; i < end; ++i)
        {
            std::string value;
            std::string key = LineKey(lines[i], &value);
            // Blank and comment lines have an empty key and are dropped. Repeated keys are all
            // kept, and a key such as "Name[de]" stays whole because the text is divided at '='.
            if (!key.empty())
                entries.push_back({key, KavXdgUnescapeValue(value)});
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Replaces the whole file with this one group, so other groups of an existing file are not carried
// over. Keys are written as given; only values are escaped.
bool KavXdgWriteDesktopEntry(const std::string& path, const std::vector<KavXdgEntry>& entries)
{
    try
    {
        std::string bytes = "[Desktop Entry]\n";
        for (const KavXdgEntry& e : entries)
            bytes += e.key + "=" + KavXdgEscapeValue(e.value) + "\n";
        return KavWriteFileAtomic(path, bytes);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool KavXdgWriteMimePackage(const std::string& path, const KavXdgMimeType& mimeType)
{
    try
    {
        std::string x =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        // The type is always written, while the elements below appear only when their text is not
        // empty, so no empty comment, icon or pattern gets into the package.
        x += "  <mime-type type=\"" + XmlEscape(mimeType.type) + "\">\n";
        if (!mimeType.comment.empty())
            x += "    <comment>" + XmlEscape(mimeType.comment) + "</comment>\n";
        if (!mimeType.icon.empty())
            x += "    <icon name=\"" + XmlEscape(mimeType.icon) + "\"/>\n";
        if (!mimeType.subClassOf.empty())
            x += "    <sub-class-of type=\"" + XmlEscape(mimeType.subClassOf) + "\"/>\n";
        if (!mimeType.glob.empty())
            x += "    <glob pattern=\"" + XmlEscape(mimeType.glob) + "\"/>\n";
        x += "  </mime-type>\n</mime-info>\n";
        return KavWriteFileAtomic(path, x);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool KavXdgGetDefaultApp(const std::string& listPath, const std::string& mimeType,
                         std::string& desktopId)
{
    try
    {
        desktopId.clear();
        std::vector<std::string> lines;
        bool exists = false;
        if (!LoadLines(listPath, lines, exists))
            return false;
        std::string value;
        // A missing file has given no lines, so the search fails and the id stays empty with a
        // true result.
        if (FindDefaultLine(lines, mimeType, &value) < lines.size())
        {
            std::vector<std::string> ids = SplitList(value);
            if (!ids.empty())
                desktopId = ids.front();
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Moves the id to the front and keeps the others in order: setting b.desktop on
// "text/x=a.desktop;b.desktop;" gives "text/x=b.desktop;a.desktop;".
bool KavXdgSetDefaultApp(const std::string& listPath, const std::string& mimeType,
                         const std::string& desktopId)
{
    try
    {
        std::vector<std::string> lines;
        bool exists = false;
        // An empty type must not reach the search, as it would equal the empty key that LineKey
        // gives for comments and blank lines.
        if (mimeType.empty() || desktopId.empty() || !LoadLines(listPath, lines, exists))
            return false;
        std::string value;
        // value stays empty when the type has no line yet, and the list then consists of the new
        // id alone.
        size_t at = FindDefaultLine(lines, mimeType, &value);
        std::vector<std::string> ids{desktopId};
        for (const std::string& id : SplitList(value))
            if (id != desktopId)
                ids.push_back(id);
        std::string line = mimeType + "=" + JoinList(ids);
        if (at < lines.size())
        {
            // Nothing is written when the line already reads as wanted, so the file keeps its
            // modification time.
            if (lines[at] == line)
                return true;
            lines[at] = line;
        }
        else
        {
            size_t header = FindGroup(lines, kDefaultGroup);
            if (header == lines.size())
            {
                // A blank line separates the new group from what comes before; an empty file, or
                // one that ends in a blank line, needs none.
                if (!lines.empty() && !Trim(lines.back()).empty())
                    lines.emplace_back();
                lines.emplace_back(kDefaultGroup);
                lines.push_back(line);
            }
            else
            {
                // After the group's last non-blank line, so blank separators stay between groups.
                size_t insert = GroupEnd(lines, header);
                // With the header at 0, an entry at 1, a blank at 2 and the next header at 3,
                // insert goes from 3 to 2. It stops right behind the header when the group holds
                // nothing but blank lines.
                while (insert > header + 1 && Trim(lines[insert - 1]).empty())
                    --insert;
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), line);
            }
        }
        return StoreLines(listPath, lines);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool KavXdgRemoveDefaultApp(const std::string& listPath, const std::string& mimeType,
                            const std::string& desktopId)
{
    try
    {
        std::vector<std::string> lines;
        bool exists = false;
        if (!LoadLines(listPath, lines, exists))
            return false;
        std::string value;
        size_t at = FindDefaultLine(lines, mimeType, &value);
        if (at == lines.size())
            return true;
        std::vector<std::string> all = SplitList(value);
        std::vector<std::string> ids;
        // An empty desktopId skips the copying, which leaves ids empty and so leads to the removal
        // of the whole line below. Otherwise each occurrence of the id is dropped, repeated ones
        // too.
        if (!desktopId.empty())
            for (const std::string& id : all)
                if (id != desktopId)
                    ids.push_back(id);
        // Equal counts mean that the id was not in the list, so the file is already as asked and
        // is not rewritten.
        if (!desktopId.empty() && ids.size() == all.size())
            return true;
        if (ids.empty())
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        else
            lines[at] = mimeType + "=" + JoinList(ids);
        return StoreLines(listPath, lines);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Prepares the pipes and the child's first three descriptors, spawns, reads both pipes to their
// end, and only then waits. Waiting first could hang, because a child blocks once a pipe nobody
// reads is full.
bool KavRunProgram(const std::vector<std::string>& argv, std::string* output, std::string& error,
                   size_t maxOutput)
{
    error.clear();
    if (argv.empty() || argv[0].empty())
    {
        error = "no program given";
        return false;
    }
    // -1 stands for "not open"; closeAll depends on it, so a descriptor closed elsewhere has to be
    // set back to -1.
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    bool haveActions = false;
    auto closeAll = [&]()
    {
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            if (fd >= 0)
                ::close(fd);
        if (haveActions)
            posix_spawn_file_actions_destroy(&actions);
    };
    try
    {
        // Holds pointers into the strings of argv, ended by a null as the exec functions require;
        // argv must stay unchanged until the spawn is done.
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);

        // Close-on-exec keeps the pipe ends out of other programs the process starts meanwhile; an
        // inherited write end would hold back the end of the data. The copies made by dup2 for the
        // child do not carry the flag.
        if ((output && pipe2(outPipe, O_CLOEXEC) != 0) || pipe2(errPipe, O_CLOEXEC) != 0)
        {
            error = "cannot create a pipe: " + ErrnoText(errno);
            closeAll();
            return false;
        }
        int rc = posix_spawn_file_actions_init(&actions);
        haveActions = rc == 0;
        // Each step runs only when the earlier ones succeeded, so rc keeps the first error.
        // Standard input is /dev/null, so a program that reads it sees the end at once instead of
        // waiting.
        if (rc == 0)
            rc = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (rc == 0)
            rc = output ? posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1)
                        : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (rc == 0)
            rc = posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        pid_t pid = -1;
        if (rc == 0)
            rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        if (rc != 0)
        {
            error = "cannot run " + argv[0] + ": " + ErrnoText(rc);
            closeAll();
            return false;
        }
        ::close(errPipe[1]);
        // The parent has to give up its write ends, or the reads below would never see the end of
        // the data.
        errPipe[1] = -1;
        if (outPipe[1] >= 0)
        {
            ::close(outPipe[1]);
            outPipe[1] = -1;
        }

        std::string errText;
        if (output)
            output->clear();
        char buffer[4096];
        while (outPipe[0] >= 0 || errPipe[0] >= 0)
        {
            struct pollfd fds[2];
            nfds_t n = 0;
            // Closed pipes take no slot, so a position in fds does not tell which pipe it is; the
            // descriptor is compared further down.
            for (int fd : {outPipe[0], errPipe[0]})
                if (fd >= 0)
                    fds[n++] = {fd, POLLIN, 0};
            if (::poll(fds, n, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                break;
            }
            for (nfds_t i = 0; i < n; ++i)
            {
                // A pipe whose writer is gone can report POLLHUP without POLLIN; it still has to
                // be read, as only that read of 0 bytes closes our side and ends the loop.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                bool isOut = fds[i].fd == outPipe[0];
                int& fd = isOut ? outPipe[0] : errPipe[0];
                if (got <= 0)
                {
                    ::close(fd);
                    fd = -1;
                }
                else if (isOut)
                {
                    // Bytes beyond the limit are read and dropped, so the program does not block
                    // on a full pipe. With maxOutput 10, 8 bytes held and 5 just read, room is 2.
                    size_t room = maxOutput > output->size() ? maxOutput - output->size() : 0;
                    output->append(buffer, std::min(room, static_cast<size_t>(got)));
                }
                else
                    KeepTail(errText, buffer, static_cast<size_t>(got), kMaxErrorTail);
            }
        }
        closeAll();
        // The actions are destroyed by now; clearing the flag keeps closeAll in the handler from
        // destroying them again.
        haveActions = false;

        int status = 0;
        pid_t waited;
        do
            waited = ::waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited < 0)
        {
            error = "cannot wait for " + argv[0] + ": " + ErrnoText(errno);
            return false;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        // KeepTail may leave up to twice the limit, so the last cut is made here.
        if (errText.size() > kMaxErrorTail)
            errText.erase(0, errText.size() - kMaxErrorTail);
        if (WIFEXITED(status))
            error = argv[0] + " exited with status " + std::to_string(WEXITSTATUS(status));
        else
            error = argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
        std::string tail = Trim(errText);
        // Trim leaves line feeds alone, so the one that usually ends a message is taken off here;
        // those between lines stay.
        while (!tail.empty() && tail.back() == '\n')
            tail.pop_back();
        if (!tail.empty())
            error += ": " + tail;
        return false;
    }
    catch (const std::bad_alloc&)
    {
        closeAll();
        error = "out of memory running " + ProgramName(argv);
        return false;
    }
}

// Both tools are tried even when the first fails, and their messages are joined with "; ". A
// folder that is missing or cannot be examined is skipped and does not count as a failure.
bool KavXdgUpdateDatabases(const std::string& dataDir, std::string& error)
{
    error.clear();
    try
    {
        bool ok = true;
        std::error_code ec;
        const std::pair<const char*, const char*> tools[] = {
            {"update-mime-database", "/mime"}, {"update-desktop-database", "/applications"}};
        for (const auto& [tool, sub] : tools)
        {
            std::string dir = dataDir + sub;
            if (!std::filesystem::is_directory(dir, ec))
                continue;
            std::string failure;
            if (!KavRunProgram({tool, dir}, nullptr, failure))
            {
                error += (error.empty() ? "" : "; ") + failure;
                ok = false;
            }
        }
        return ok;
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
        return false;
    }
}

bool KavReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes,
                        bool allowPrefix)
{
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = false;
    try
    {
        struct stat st;
        // Asking the open descriptor, not the path, makes sure that the type and size belong to
        // the very file that is read. Folders, pipes and devices are refused.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            (allowPrefix || static_cast<uint64_t>(st.st_size) <= maxBytes))
        {
            // /proc files report size 0, so the loop decides; one byte more shows an overflow.
            char buffer[8192];
            ok = true;
            while (ok)
            {
                // With maxBytes 10000 the first read asks for 8192 and the next for at most 1809.
                // A 10001st byte proves the file too long without reading on to its end.
                size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
                ssize_t got = ::read(fd, buffer, want);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    ok = false;
                else if (got == 0)
                    break;
                else
                {
                    bytes.append(buffer, static_cast<size_t>(got));
                    if (bytes.size() > maxBytes)
                    {
                        // Too long is an error unless the caller accepts a prefix; either way the
                        // extra byte is cut off.
                        ok = allowPrefix;
                        bytes.resize(maxBytes);
                        break;
                    }
                }
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
    }
    ::close(fd);
    // A failure never hands out a part of the file.
    if (!ok)
        bytes.clear();
    return ok;
}

bool KavWriteFileAtomic(const std::string& path, const std::string& bytes)
{
    try
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path target(path);
        // Write through a symbolic link (a mimeapps.list kept elsewhere) instead of replacing it.
        if (fs::is_symlink(target, ec))
        {
            fs::path resolved = fs::weakly_canonical(target, ec);
            if (ec)
                return false;
            target = resolved;
        }
        if (target.has_parent_path())
        {
            // The return value of create_directories is also false when the folders exist already,
            // so only ec tells a failure.
            fs::create_directories(target.parent_path(), ec);
            if (ec)
                return false;
        }
        // Staying in the target's folder keeps the rename within one file system, where it
        // replaces the file in one step. mkostemp writes the final name into this string, which
        // the rename and the unlink then use.
        std::string temp = target.string() + ".XXXXXX";
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        // mkostemp creates the file for the owner alone, and the rename would keep that mode; 0644
        // lets other users read the result.
        bool ok = ::fchmod(fd, 0644) == 0;
        size_t done = 0;
        while (ok && done < bytes.size())
        {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // write may take fewer bytes than offered, so the loop goes on from done. A result of
            // 0 counts as an error, which rules out an endless loop.
            ok = n > 0;
            if (ok)
                done += static_cast<size_t>(n);
        }
        // The call to close comes first in the expression so that it runs even after a failed
        // write; its own error also prevents the rename, leaving the old file in place.
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok)
            ::unlink(temp.c_str());
        return ok;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
