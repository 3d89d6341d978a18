// Helpers of the cross-sections, 2D plot and precomputed item block tests: a parsed database
// folder of hand-written entries, a folder written through the block writers and opened
// again, and floats as short text.
#pragma once

#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOMath.h"
#include "BKOXmlDocument.h"

#include "JRFxAccessTestSupport.h"
#include "JRFxDatabaseTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavtest
{
// "U" for the undefined value, else the shortest text that reads back as the value (the
// same in every locale).
inline std::string FloatText(float value)
{
    if (value == BK_UNDEFINED_FLOAT)
        return "U";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Database "DB1" with ID 1: its identity, a table of contents with the block elements and
// the entries named relative to the folder, parsed with the library's block factory.
class PlotsFolder
{
public:
    PlotsFolder(const std::string& tocBlocks, const std::vector<JRFxEntry>& entries)
        : m_archive(Entries(tocBlocks, entries)), m_database(&m_archive.Access())
    {
        m_bParsed = m_database.Parse(u"DB1\\Database.xml", nullptr);
        EXPECT_TRUE(m_bParsed) << ErrorText(m_database);
    }

    // A folder of one block of the type and ID whose root has the attributes and children.
    static PlotsFolder One(int type, int id, const std::string& root, const std::string& body,
                           std::vector<JRFxEntry> data = {});

    JRFxDatabase& Database() { return m_database; }
    template <class T> T* Block(int type, int id)
    {
        return dynamic_cast<T*>(m_database.FindBlock(type, id));
    }

private:
    static std::vector<JRFxEntry> Entries(const std::string& tocBlocks,
                                          const std::vector<JRFxEntry>& entries)
    {
        std::vector<JRFxEntry> all = {
            {"DB1\\Database.xml", DatabaseXml("ID=\"1\" Name=\"Plots\" Folder=\"DB1\"")},
            {"DB1\\Database-TOC.xml", TocXml(1, tocBlocks)},
        };
        for (const JRFxEntry& e : entries)
            all.push_back({"DB1\\" + e.name, e.bytes, e.level});
        return all;
    }

    JRFxTestArchive m_archive;
    JRFxDatabase m_database;
    bool m_bParsed = false;
};

inline PlotsFolder PlotsFolder::One(int type, int id, const std::string& root,
                                    const std::string& body, std::vector<JRFxEntry> data)
{
    const std::string name = U8(BKString(JRFxBlockTypeToName(type)));
    char stem[64];
    std::snprintf(stem, sizeof(stem), "%s\\%s%.4d.xml", name.c_str(), name.c_str(), id);
    const std::string idText = std::to_string(id);
    data.push_back(
        {stem, "<" + name + " ID=\"" + idText + "\" " + root + ">" + body + "</" + name + ">"});
    return PlotsFolder("<" + name + " ID=\"" + idText + "\" File=\"" + stem + "\"/>", data);
}

// Writes blocks into database "DB1" (ID 1) of a new archive, with the table of contents
// stored, in the text or the binary data mode; then opens the archive and parses the
// folder again.
class WrittenFolder
{
public:
    WrittenFolder(const std::string& name, bool textMode,
                  const std::function<void(JRFxDatabase&)>& write)
        : m_sPath(SandboxDir() + "/work/" + name + (textMode ? "-text.zip" : "-binary.zip"))
    {
        {
            JRFxAccess access;
            EXPECT_TRUE(access.Open(BKString(m_sPath.c_str()), JRFxAccess::kCreate)) << m_sPath;
            JRFxDatabase database(&access);
            database.SetID(1);
            database.SetFolder(u"DB1");
            database.SetTextDataMode(textMode);
            database.SetStoreTOC(true);
            JRFxXmlDocument identity(true);
            TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", 1);
            BKXmlElement::SetAttributeString(root, "Folder", u"DB1");
            EXPECT_TRUE(database.WriteXml(u"Database.xml", identity, false));
            EXPECT_TRUE(database.CreateTOC());
            write(database);
            EXPECT_TRUE(access.Close()) << ErrorText(access);
        }
        EXPECT_TRUE(m_access.Open(BKString(m_sPath.c_str()), JRFxAccess::kReadOnly));
        m_database = std::make_unique<JRFxDatabase>(&m_access);
        EXPECT_TRUE(m_database->Parse(u"DB1\\Database.xml", nullptr)) << ErrorText(*m_database);
    }

    JRFxDatabase& Database() { return *m_database; }
    JRFxAccess& Access() { return m_access; }
    template <class T> T* Block(int type, int id)
    {
        return dynamic_cast<T*>(m_database->FindBlock(type, id));
    }
    // The entry's text (name relative to the folder); "" when it is missing.
    std::string Entry(const std::string& name)
    {
        BKString text;
        if (!m_access.ReadDataString(BKString(("DB1\\" + name).c_str()), &text))
            return "";
        return U8(text);
    }

private:
    std::string m_sPath;
    JRFxAccess m_access;
    std::unique_ptr<JRFxDatabase> m_database;
};

} // namespace kavtest
