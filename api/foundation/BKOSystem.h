// System helpers: the per-user file-type association of the result files, the executable's
// path, memory, processor and operating-system texts for the system details report, the
// temporary folder and the header and footer font of exported images. They record no
// errors and report success as a boolean.
//
// File types are registered the XDG way, with the class keys of the registration calls
// mapped onto files:
// - a ProgID ("NlqKavPrim.jrf.8") is the desktop entry "<ProgID>.desktop" under
//   $XDG_DATA_HOME/applications: its description is the Comment, its icon the Icon (icon
//   index i of program P is the icon name "P-i"), its open verb (mnemonic '&' removed) the
//   Name and its command the Exec line, with the file placeholder %1 as %f;
// - an extension (".jrf") is its MIME type (application/x-jrf; application/x-jrfx is a
//   sub-class of application/zip). Pointing it at a ProgID writes the shared-mime-info
//   package "<ProgID>.xml" under $XDG_DATA_HOME/mime/packages, adds the type to the desktop
//   entry's MimeType list and puts the desktop entry first in the type's line of
//   [Default Applications] in $XDG_CONFIG_HOME/mimeapps.list.
// BKNotifyFileTypesChanged then rebuilds the MIME and desktop databases. SetRegistryDefault
// takes extension keys only and, without overwrite, keeps a type's existing default. Without
// the user flag the first folders of $XDG_DATA_DIRS and $XDG_CONFIG_DIRS are used.
#pragma once

#include "BKOString.h"

#include <cstdint>

// True when the user's default desktop entry of the extension key's type is expected +
// ".desktop" (case-sensitive); false for a blank key or expected text and for keys that are
// no extension.
bool BKRegistryDefaultEquals(const BKString& key, const BKString& expected);

// Takes an extension's default back when it is expected (any default for a blank expected):
// removes that desktop entry from the type's default line, the type from its MimeType list
// and its MIME package. The ProgID's desktop entry stays. Failures are ignored.
void BKRegistryClearDefault(const BKString& key, const BKString& expected, bool user);

// Rebuilds the MIME database and the desktop-entry cache after file types changed (runs
// update-mime-database and update-desktop-database); false with the reason in failure when
// one of them could not run or failed.
bool BKNotifyFileTypesChanged(bool user, BKString* failure = nullptr);

// Paths have no short form here: the path itself.
BKString BKGetShortPath(const BKString& longPath);

// Total physical memory in bytes; 0 when it cannot be read.
uint64_t BKGetTotalPhysicalMemory();
// What one model read from a file may take by default: half the physical memory (2 GB
// when that cannot be read), so that a big machine opens big models and a file that asks
// for more than the machine has is refused before it is allocated.
uint64_t BKGetDefaultModelMemoryBudget();
// A byte count for messages: "%.1f" in KB, MB, GB or TB (powers of 1000).
BKString BKMemorySizeText(uint64_t bytes);

// "PRETTY_NAME, kernel RELEASE" from /etc/os-release (else /usr/lib/os-release) and the
// running kernel; either part alone when the other cannot be read, empty when neither can.
BKString BKGetOSVersionText();
// The same from a given os-release file and kernel release text.
BKString BKGetOSVersionText(const BKString& osReleasePath, const BKString& kernelRelease);

// The first processor of a cpuinfo file: vendor (vendor_id, else CPU implementer), name
// (model name, else Processor) and identifier ("Family %s Model %s Stepping %s", else the
// CPU implementer, part, variant and revision). Outputs whose fields are missing are left
// as they are; false when the file cannot be read.
bool BKGetProcessorInfo(BKString& vendor, BKString& name, BKString& identifier,
                        const BKString& cpuinfoPath = BKString(u"/proc/cpuinfo"));

// TEMP, else TMPDIR, else "/tmp"; no trailing separator.
BKString BKGetTempDirectory();

// Flag bits of BKCreateFont.
inline constexpr uint32_t BK_FONT_BOLD = 1u << 28;
inline constexpr uint32_t BK_FONT_ITALIC = 1u << 29;
inline constexpr uint32_t BK_FONT_UNDERLINE = 1u << 30;

// What the text renderer needs to pick a font. A negative height selects by character
// height, a positive one by cell height (pixels).
struct BKFontSpec
{
    int iHeight = 0;
    int iWeight = 0; // 700 bold, 0 any
    bool bItalic = false;
    bool bUnderline = false;
    BKString strFaceName; // at most 31 characters
};

// The font for text drawn into an image of dotsPerInch vertical resolution: with
// pointSizeTenths not 0 the height is -(|dpi * tenths / 72| / 10 + 0.5), else the given
// height.
BKFontSpec BKCreateFont(int dotsPerInch, const BKString& faceName, int pointSizeTenths, int height,
                        uint32_t flags);
