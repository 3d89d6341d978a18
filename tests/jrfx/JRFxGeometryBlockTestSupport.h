// Helpers of the geometry, state info and set block tests: a database on a folder of
// hand-written entries, a database written through the block writers and read back, and
// the fixture database with a table of contents.
#pragma once

#include "BKOJRFxAccess.h"
#include "BKOJRFxDatabase.h"
#include "BKOString.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kavtest
{
// A database on folder "DB" of an archive of the entries, named relative to the folder.
class BlockFolder
{
public:
    BlockFolder(std::initializer_list<JRFxEntry> entries)
        : BlockFolder(std::vector<JRFxEntry>(entries))
    {
    }
    explicit BlockFolder(const std::vector<JRFxEntry>& entries)
        : m_archive(InFolder(entries)), m_database(&m_archive.Access())
    {
        m_database.SetFolder(u"DB");
    }

    JRFxDatabase& Database() { return m_database; }

private:
    static std::vector<JRFxEntry> InFolder(std::vector<JRFxEntry> entries)
    {
        for (JRFxEntry& e : entries)
            e.name = "DB\\" + e.name;
        return entries;
    }

    JRFxTestArchive m_archive;
    JRFxDatabase m_database;
};

// Blocks written through a database on folder "DB" of a new archive in the given data mode;
// Reader() closes it and opens it again for reading.
class WrittenFolder
{
public:
    explicit WrittenFolder(bool text)
    {
        static int s_iCount = 0;
        m_sPath = SandboxDir() + "/work/blocks-" + std::to_string(++s_iCount) + ".zip";
        EXPECT_TRUE(m_writing.Open(BKString(m_sPath.c_str()), JRFxAccess::kCreate))
            << ErrorText(m_writing);
        m_pWriter = std::make_unique<JRFxDatabase>(&m_writing);
        m_pWriter->SetFolder(u"DB");
        m_pWriter->SetTextDataMode(text);
    }

    JRFxDatabase& Writer() { return *m_pWriter; }

    JRFxDatabase& Reader()
    {
        if (!m_pReader)
        {
            EXPECT_TRUE(m_writing.Close()) << ErrorText(m_writing);
            EXPECT_TRUE(m_reading.Open(BKString(m_sPath.c_str()), JRFxAccess::kReadOnly))
                << ErrorText(m_reading);
            m_pReader = std::make_unique<JRFxDatabase>(&m_reading);
            m_pReader->SetFolder(u"DB");
        }
        return *m_pReader;
    }

    // The text of a written entry named relative to the folder; "<missing>" when absent.
    std::string Text(const std::string& name)
    {
        Reader();
        const BKString entry(("DB\\" + name).c_str());
        if (m_reading.FindFile(entry) < 0)
            return "<missing>";
        BKString text;
        EXPECT_TRUE(m_reading.ReadDataString(entry, &text)) << name;
        return U8(text);
    }

private:
    std::string m_sPath;
    JRFxAccess m_writing;
    JRFxAccess m_reading;
    std::unique_ptr<JRFxDatabase> m_pWriter;
    std::unique_ptr<JRFxDatabase> m_pReader;
};

// The fixture database "DB1" of jrfxblk-geometry.zip, parsed through its table of contents
// with the real block factory.
class FixtureDatabase
{
public:
    FixtureDatabase() : m_database(&m_access)
    {
        EXPECT_TRUE(m_access.Open(BKString(ArchivePath("jrfxblk-geometry.zip").c_str()),
                                  JRFxAccess::kReadOnly))
            << ErrorText(m_access);
        EXPECT_TRUE(m_database.Parse(u"DB1\\Database.xml", nullptr)) << ErrorText(m_database);
    }

    JRFxDatabase& Database() { return m_database; }

private:
    JRFxAccess m_access;
    JRFxDatabase m_database;
};

// The list's values as "1 2 3".
inline std::string Values(const BKIntArray& values)
{
    std::string out;
    for (int i = 0; i < values.GetCount(); ++i)
        out += (i ? " " : "") + std::to_string(values[i]);
    return out;
}

// The golden file of a block writer, below tests/data/jrfxblk-geometry-golden.
inline std::string Golden(const std::string& name)
{
    return ReadFileBytes(DataPath("jrfxblk-geometry-golden/" + name));
}
} // namespace kavtest
