// A reader over generated data, registered like the real readers, so that databases and
// state loading are tested through the same road. Its "files" are small text files:
//
//   MEMDB
//   state <id> <name> <model ids a,b|-> <geometry ids a,b|->   (repeatable)
//   group <id> <name>                                           (a group state info)
//   fail <operation> <code>    the operation fails recording the code (-1: records nothing)
//   undefined-displacement     displaced nodes carry an undefined coordinate
//   no-geometry-infos          the metadata lists no geometry
//   stacked-hexahedra          part 2 is two hexahedra sharing a face (12 nodes)
//
// Without state lines the database has states 1, 2, 3 named Step_1 .. Step_3, each with
// model 1 on geometry 7 and model 2 on geometry 8. Models: 1 and 2 are read, 3 is not.
// Geometry 7: part 1 (two quadrilaterals, 6 nodes) and part 2 (one hexahedron, 8 nodes);
// geometry 8: part 5 (one quadrilateral, 4 nodes). Results (ids): scalar 0 "Temperature"
// (node values), 1 "Stress" (element values, sections 1 "Top" and 3 "Bottom"; section 4
// "Middle" exists but not for it), 2 "PlateOnly" (model 2 only); vector 0 "Velocity"; displacement
// 0 and 1 (default scale 10); visibility 0; element result 0; transformation 0; element set 0.
#pragma once

#include "BKODataInterface.h"
#include "BKOProgress.h"

#include <string>
#include <vector>

class BKDataManager;

namespace kavtest
{

// What one reading call asked for and the absolute progress range it ran in.
struct ReaderCall
{
    std::string operation;
    int stateID;
    int modelID;
    int id;
    int section;
    int rangeFrom;
    int rangeTo;
};

class InMemoryReader : public BKDataInterface
{
public:
    static constexpr int kDefaultType = 2;

    explicit InMemoryReader(int type = kDefaultType, BKKavrioAPIInstance* instance = nullptr);

    BKDataFileTypeInfo GetFileTypeInfo() override;
    bool CanOpen(const BKStringArray& files) override;
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
    bool Open(const BKStringArray& files, BKProgress* progress) override;
    bool Close() override;
    bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) override;
    bool GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                     BKProgress* progress) override;
    bool GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress) override;
    bool GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                   BKProgress* progress) override;
    bool GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                   BKProgress* progress) override;
    bool GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                         BKProgress* progress) override;
    bool GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                       BKProgress* progress) override;
    bool GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                          BKProgress* progress) override;
    bool GetTransformations(const BKFEMResultSpec& spec, BKDataTransformations& result,
                            BKProgress* progress) override;

    void SetNodeAverage(bool on) { m_bNodeAverage = on; }
    const std::vector<ReaderCall>& GetCalls() const { return m_calls; }
    int CountCalls(const std::string& operation) const;
    void ClearCalls() { m_calls.clear(); }

    // The generated values, for the tests' expectations.
    static float ScalarValue(int state, int part, int section, int item);
    static BKVector VectorValue(int state, int part, int node);
    static float DisplacementOffset(int state);
    static uint8_t VisibilityFlag(int state, int element);

private:
    struct StateLine
    {
        int id;
        std::string name;
        std::vector<int> models;
        std::vector<int> geometries;
        bool group;
    };

    // Records the call; false (with the configured failure recorded) when it must fail.
    bool Enter(const char* operation, BKProgress* progress, int state, int model, int id,
               int section);

    std::vector<StateLine> m_states;
    std::vector<std::pair<std::string, int>> m_failures;
    bool m_bUndefinedDisplacement = false;
    bool m_bNoGeometryInfos = false;
    bool m_bStackedHexahedra = false;
    std::vector<ReaderCall> m_calls;
};

// Replaces the data manager's factories by one in-memory reader factory of the type.
bool RegisterInMemoryReader(BKDataManager& manager, int type = InMemoryReader::kDefaultType);

// Writes "MEMDB" and the lines to the path; false on failure.
bool WriteInMemoryDatabase(const std::string& path, const std::vector<std::string>& lines);

// A progress reporter that records every absolute percentage it is told.
class RecordingProgress : public BKProgress
{
public:
    void OnPercent(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

} // namespace kavtest
