// XDG file-type registration pieces (desktop entries, shared-mime-info packages,
// mimeapps.list defaults), running a program with an argument vector, and bounded file
// reads. Texts are UTF-8; every writer replaces its file atomically.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// $XDG_DATA_HOME and $XDG_CONFIG_HOME when they are absolute paths, else ~/.local/share
// and ~/.config; empty when neither the variable nor a home folder is known.
std::string KavXdgDataHome();
std::string KavXdgConfigHome();
// The first absolute entry of $XDG_DATA_DIRS and $XDG_CONFIG_DIRS, else /usr/local/share
// and /etc/xdg.
std::string KavXdgDataDir();
std::string KavXdgConfigDir();

// One argument of an Exec line: in double quotes, with '"', '`', '$' and '\' escaped, when it
// holds a reserved character; '%' doubled. The result still goes through
// KavXdgEscapeValue when written.
std::string KavXdgQuoteExecArg(const std::string& arg);
// A value of a desktop entry: '\\', '\n', '\t', '\r' and a leading blank ("\s") escaped.
std::string KavXdgEscapeValue(const std::string& value);
std::string KavXdgUnescapeValue(const std::string& value);

struct KavXdgEntry
{
    std::string key;
    std::string value; // unescaped
};

// The keys of the [Desktop Entry] group in file order; false when the file cannot be read
// or is larger than 1 MiB.
bool KavXdgReadDesktopEntry(const std::string& path, std::vector<KavXdgEntry>& entries);
// Writes a [Desktop Entry] group of the entries (values escaped).
bool KavXdgWriteDesktopEntry(const std::string& path, const std::vector<KavXdgEntry>& entries);

struct KavXdgMimeType
{
    std::string type;       // "application/x-jrf"
    std::string comment;    // may be empty
    std::string icon;       // icon name; may be empty
    std::string glob;       // "*.jrf"
    std::string subClassOf; // may be empty
};
bool KavXdgWriteMimePackage(const std::string& path, const KavXdgMimeType& mimeType);

// The first desktop id of the type's [Default Applications] line; empty when there is none
// or the file does not exist. False when the file exists but cannot be read.
bool KavXdgGetDefaultApp(const std::string& listPath, const std::string& mimeType,
                         std::string& desktopId);
// Puts desktopId first in the type's default line (creating the group or line), keeping every
// other line and application.
bool KavXdgSetDefaultApp(const std::string& listPath, const std::string& mimeType,
                         const std::string& desktopId);
// Removes desktopId from the type's default line, and the line when nothing is left; an empty
// desktopId removes the type's line. True when the file is as asked afterwards.
bool KavXdgRemoveDefaultApp(const std::string& listPath, const std::string& mimeType,
                            const std::string& desktopId);

// Runs argv[0] (looked up in PATH) with the arguments, no shell, and waits. True when it
// exited with status 0. Its standard output goes to output when given (else it is
// discarded), at most maxOutput bytes kept; on failure error holds the reason and the end of
// what it wrote to standard error.
bool KavRunProgram(const std::vector<std::string>& argv, std::string* output, std::string& error,
                   size_t maxOutput = 1 << 20);

// update-mime-database on dataDir/mime and update-desktop-database on dataDir/applications,
// each only when the folder exists.
bool KavXdgUpdateDatabases(const std::string& dataDir, std::string& error);

// The whole file when it holds at most maxBytes (works for /proc files); false otherwise.
// With allowPrefix a longer file gives its first maxBytes.
bool KavReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes,
                        bool allowPrefix = false);
// Writes through a temporary file in the same folder and renames it over path; creates
// missing folders.
bool KavWriteFileAtomic(const std::string& path, const std::string& bytes);
