// What the JRFx writers of the examples and of the test fixtures share: an archive of one
// database folder with the main document, the cases with their descriptions and property
// documents, and the database's blocks, signed when it is closed.
#pragma once

#include "BKOString.h"

#include <functional>
#include <string>
#include <vector>

class JRFxBlock;
class JRFxDatabase;
class TiXmlElement;

namespace kavexamples
{
struct JRFxArchiveContent
{
    std::string databaseName;
    std::vector<std::string> caseNames;
    // Description.txt of the case (IDs from 1).
    std::function<std::string(int caseID)> description;
    // The property groups of the case under the root of its Properties.xml; false on failure.
    std::function<bool(int caseID, TiXmlElement& root)> properties;
    // Writes the database's blocks; false with the reason in error.
    std::function<bool(JRFxDatabase& database, std::string& error)> blocks;
};

// Writes the archive (encrypted with a non-empty password), replacing the file; false with
// the reason in error.
bool WriteJRFxArchive(const std::string& path, const std::string& password,
                      const JRFxArchiveContent& content, std::string& error);

// Writes the block; false with the holder's error as the reason.
bool WriteJRFxBlock(JRFxBlock& block, const char* what, std::string& error);

// The state-info block of states 1 to numStates named "Step <n>", reference value n.
bool WriteJRFxStateInfo(JRFxDatabase& database, int numStates, std::string& error);

BKString JRFxText(const std::string& text);

// A property group of the class type (its registry name) and ID under root, with the
// contexts when any are given; null when it cannot be made.
TiXmlElement* AddJRFxPropertyGroup(TiXmlElement& root, const char16_t* classType, int id,
                                   const std::vector<int>& contexts = {});
// A property of the group by its registry name, with the value as its text.
bool AddJRFxProperty(TiXmlElement& group, const char16_t* name, const std::string& value);
// The part attributes group that draws the example's part on its displaced nodes; null when
// it cannot be written.
TiXmlElement* AddJRFxDisplacedPartGroup(TiXmlElement& root, int caseID);
// The frame generator's group: states 1 to numStates of FEM model 1.
TiXmlElement* AddJRFxFrameGeneratorGroup(TiXmlElement& root, int numStates);
} // namespace kavexamples
