// Shared set-up of the JRF reader tests: a data manager with the JRF reader as its type 1,
// text fixtures written into the sandbox, their binary, compressed and JRFVs forms made by
// rewriting the parsed blocks, and the loading of every state through the database.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "ExampleModels.h"
#include "JRFFixtureBuilder.h"
#include "JRFVsParser.h"
#include "TestSupport.h"

namespace jrfreader
{
enum class Form
{
    Text,
    Binary,
    Compressed,
    Vessa
};

inline const char* FormName(Form form)
{
    switch (form)
    {
    case Form::Text:
        return "text";
    case Form::Binary:
        return "binary";
    case Form::Compressed:
        return "compressed";
    default:
        return "jrfvs";
    }
}

// Writes "*JRF-1.00" and the body as name in the sandbox; the path.
inline std::string WriteText(const std::string& body, const std::string& name)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n" + body));
    return path;
}

// The text file's blocks written again in another form; the new path.
inline std::string Rewrite(const std::string& textPath, Form form, const std::string& name)
{
    if (form == Form::Text)
        return textPath;
    const std::string path = kavtest::SandboxDir() + "/" + name;
    std::string error;
    EXPECT_TRUE(kavexamples::RewriteAsBinary(textPath, path, form == Form::Compressed, error,
                                             form == Form::Vessa ? 17 : -1))
        << error;
    return path;
}

class ReaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
        BKInstallJRFInterface();
        manager = std::make_unique<BKDataManager>(nullptr);
    }
    void TearDown() override
    {
        manager.reset();
        BKSetErrorReporting(m_bReporting);
    }

    // A new database over the file; opened when open is set (asserting success).
    BKDatabase* Create(const std::string& path)
    {
        BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        EXPECT_NE(db, nullptr) << kavtest::JRFErrorChain(*manager);
        return db;
    }
    BKDatabase* Open(const std::string& path)
    {
        BKDatabase* db = Create(path);
        if (db)
        {
            EXPECT_TRUE(db->Open(nullptr)) << kavtest::JRFErrorChain(*db);
        }
        return db;
    }

    static BKIntArray StateIDs(const BKDatabase& db)
    {
        BKIntArray ids;
        db.GetMetaData()->GetStateIDs(ids);
        return ids;
    }

    static BKDataFEMModel* Model(const BKDatabase& db, int stateID)
    {
        BKDataState* state = db.GetStateByID(stateID);
        return state ? state->GetFEMModel(1) : nullptr;
    }

    std::unique_ptr<BKDataManager> manager;

private:
    bool m_bReporting = false;
};

// A load request of the listed results, owning its lists.
struct LoadSpec
{
    LoadSpec(std::vector<int> scalarIDs, std::vector<int> vectorIDs,
             std::vector<int> displacementIDs = {}, std::vector<int> visibilityIDs = {},
             std::vector<int> elementResultIDs = {}, std::vector<int> transformationIDs = {})
    {
        for (int id : scalarIDs)
            scalars.Add(BKIntPair(id, -1));
        for (int id : vectorIDs)
            vectors.Add(BKIntPair(id, -1));
        for (int id : elementResultIDs)
            elementResults.Add(BKIntPair(id, -1));
        for (int id : displacementIDs)
            displacements.Add(id);
        for (int id : visibilityIDs)
            visibility.Add(id);
        for (int id : transformationIDs)
            transformations.Add(id);
        spec.m_paScalarResults = &scalars;
        spec.m_paVectorResults = &vectors;
        spec.m_paElementResults = &elementResults;
        spec.m_paiDisplacements = &displacements;
        spec.m_paiVisibilityResults = &visibility;
        spec.m_paiTransformations = &transformations;
    }
    BKIntPairArray scalars;
    BKIntPairArray vectors;
    BKIntPairArray elementResults;
    BKIntArray displacements;
    BKIntArray visibility;
    BKIntArray transformations;
    BKDataStateSpec spec;
};

inline std::vector<float> Values(const BKFloatArray* values)
{
    return values ? std::vector<float>(values->GetData(), values->GetData() + values->GetCount())
                  : std::vector<float>();
}

inline std::vector<int> Ints(const BKIntArray& values)
{
    return std::vector<int>(values.GetData(), values.GetData() + values.GetCount());
}

inline std::vector<int> Ints(const BKIntArray* values)
{
    return values ? std::vector<int>(values->GetData(), values->GetData() + values->GetCount())
                  : std::vector<int>();
}

constexpr float U = FLT_MAX;

// A face-set part (block 20, part id 1, nodes 1..3) and an element part (block 10, part id 2,
// element ids 10, 20, 30 over all four nodes) over node block 1, in the geometry from step 1.
inline const std::string kTwoParts = R"(*NODES 1
0 0 0
1 0 0
1 1 0
0 1 0
*INDEXEDFACESET 20
%NODES #1
%PART_ID 1
1 2 -3
*ELEMENTS 10
%NODES #1
%WITH_ID
%PART_ID 2
%TRIANGLES
10 1 2 3
20 1 3 4
30 2 3 4
*KAVRIOGEOMETRY 1
%INDEXEDFACESET
20
%ELEMENTS
10
)";
} // namespace jrfreader
