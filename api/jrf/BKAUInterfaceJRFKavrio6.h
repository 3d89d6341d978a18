// The JRF reader registered as interface type 1: the JRF data interface over the parser
// that also reads the binary JRFVs variant. A file without properties blocks gets its
// property groups from the legacy settings blocks of the older exporter, and its default
// displacement scale from them.
//
// A legacy block that cannot be parsed, read or converted is left out with a warning
// through the parser; the other blocks still convert.
#pragma once

#include "BKODataInterfaceJRF.h"
#include "BKOJRFLegacyBlocks.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <initializer_list>
#include <memory>

class BKBoundingBox;
class BKPropertyGroupAPI;

class BKAUInterfaceJRFKavrio6 : public BKDataJRFInterface
{
public:
    // Seed points of the particle traces of one items block, over all its records.
    static constexpr int kMaxParticleSeeds = 100000;
    // The IDs the parser files the legacy blocks under: the part attributes block keeps the
    // file's ID (only 0 is converted), every settings and items block gets a fixed one.
    static constexpr int kPartAttributesBlockID = 0;
    static constexpr int kSettingsBlockID = 1002;
    static constexpr int kItemsBlockID = 1001;
    // The ID of the legacy blocks the import makes.
    static constexpr int kLegacyBlockID = 1;

    explicit BKAUInterfaceJRFKavrio6(BKKavrioAPIInstance* instance);
    ~BKAUInterfaceJRFKavrio6() override;

    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
    // The properties blocks' groups, else the converted legacy settings.
    bool GetProperties(BKPropertyGroupAPI* root) override;
    // The base's infos; when the file has a legacy part record, its displacement flag and
    // the first vector settings record's scale become the default scale factors.
    bool GetDisplacementInfo(BKDatabaseMetaData& metaData) override;

    // Empties the root, then converts the legacy blocks into its children; false when the
    // file has none.
    bool GetKavrio6xProperties(BKPropertyGroupAPI* root);
    // Each reads its blocks and adds its groups. False without an error of the interface
    // when a block cannot be read or lacks what the conversion needs; with 1002 when a
    // group cannot be made.
    bool ConvertAttributes(JRFPartAttributesBlock& block, JRFSettingsBlock* settings,
                           BKPropertyGroupAPI& root);
    bool ConvertScalarSettings(JRFSettingsBlock& settings, BKPropertyGroupAPI& root);
    bool ConvertVectorSettings(JRFSettingsBlock& settings, BKPropertyGroupAPI& root);
    bool ConvertItems(JRFItemsBlock& items, BKPropertyGroupAPI& root, JRFSettingsBlock* settings);
    bool ConvertKavrio6Settings(JRFSettingsBlock& settings, BKPropertyGroupAPI& root);
    // The settings record's 16 legend colours, repeats in a row left out; false, out empty,
    // when a colour is undefined or the colours are the default legend's.
    bool GetLegendColors(const JRFSettingsBlock& settings, BKOArray<BKRGBColor>& out);
    // The largest side of the model's box, from the internal string block 20004 or the
    // first state's geometry; FLT_MAX when it cannot be found. The box is kept once found.
    float GetModelExtent();

    // The ID the next converted group gets; it only grows.
    int GetNextGroupID() const { return m_iNextGroupID; }

private:
    // A new group of the class type with the contexts (a type outside the registry's gets
    // a list of their number), the next group ID, added to the root; null with error 1002
    // when it cannot be made or added.
    BKPropertyGroupAPI* AddGroup(BKPropertyGroupAPI& root, int classType,
                                 std::initializer_list<int> contexts, const char* location);
    // The parser's unknown block i when it is the legacy block of the keyword type and ID;
    // the first such block; null when none.
    JRFUnknownBlock* LegacyBlockAt(int i, int keywordType, int blockID) const;
    JRFUnknownBlock* FindLegacyBlock(int keywordType, int blockID) const;
    // A block of the legacy class parsed over the unknown block's position, and read when
    // read is set. Null when it cannot be made (error 1002 at location, allocationFailed
    // set) or parsed or read (then with the warning that it is left out, when warn is set).
    template <class BLOCK>
    std::unique_ptr<BLOCK> OpenLegacyBlock(JRFUnknownBlock& source, bool read, bool warn,
                                           const char* location, bool& allocationFailed);
    // The warning that the unknown block is left out, for the reason.
    void WarnLeftOut(const JRFUnknownBlock& source, const BKString& reason);
    // The reason a legacy block gives for its failure: its own message, without the block
    // line that its error appends.
    static BKString FailureOf(JRFBlock& block);
    // The particle trace groups of the items' seed grids, within the seed cap.
    bool ConvertParticleTraces(JRFItemsBlock& items, BKPropertyGroupAPI& root,
                               const JRFSettingsRecord& settings);

    int m_iNextGroupID = 0;
    std::unique_ptr<BKBoundingBox> m_pModelBox;
};

// Makes this reader the built-in reader of interface type 1 of data managers created from
// now on. Linking this reader installs it as well.
void BKInstallJRFInterface();
