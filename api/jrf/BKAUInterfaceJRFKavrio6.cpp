/*
 * Registers the JRF reader as the built-in one and, when the base finds no properties, converts
 * the file's legacy blocks into property groups. Those blocks sit among the parser's unknown
 * blocks; they are found by keyword type and ID, reopened as their legacy class and handed to the
 * Convert methods, which add groups to the root. The settings block is opened first because the
 * other conversions take values from it. An unusable block becomes a parser warning, while a
 * failed allocation sets an interface error and ends the import.
 */
#include "BKAUInterfaceJRFKavrio6.h"

#include "BKOBoundingBox.h"
#include "BKOClassType.h"
#include "BKOJRFLegacyBlocks.h"
#include "BKOJRFLegacyValues.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOPropertyGroup.h"
#include "JRFVsParser.h"

#include <cfloat>
#include <new>

namespace
{
// The internal string block that names the model's bounding box.
constexpr int kBoundingBoxBlockID = 20004;

// A reader whose parser could not be allocated is deleted here, so callers get null or a reader
// with a parser; the other methods use GetParser without a test.
BKDataInterface* CreateJRFInterface(BKKavrioAPIInstance* instance)
{
    auto* reader = new (std::nothrow) BKAUInterfaceJRFKavrio6(instance);
    if (reader && !reader->GetParser())
    {
        delete reader;
        return nullptr;
    }
    return reader;
}

// The comma expression runs the install during static initialisation; the constant itself carries
// no information.
const bool g_bInstalled = (BKInstallJRFInterface(), true);

// The text's parts between ";" in order; the last part asked for is the rest of the text.
class SemicolonParts
{
public:
    explicit SemicolonParts(const BKString& text) : m_text(text) {}
    BKString Next()
    {
        // A part without a closing semicolon runs to the end of the text. For "a;b" the first call
        // returns "a" and moves to 2, the second returns "b" and moves to 4, past the length 3;
        // after that Next and Rest return empty strings.
        const int end = m_text.Find(u';', m_iPos);
        const int stop = end < 0 ? m_text.GetLength() : end;
        BKString part =
            m_iPos < m_text.GetLength() ? m_text.Mid(m_iPos, stop - m_iPos) : BKString();
        m_iPos = stop + 1;
        return part;
    }
    BKString Rest() const { return m_iPos < m_text.GetLength() ? m_text.Mid(m_iPos) : BKString(); }

private:
    const BKString& m_text;
    int m_iPos = 0;
};
} // namespace

void BKInstallJRFInterface()
{
    BKSetBuiltInInterfaceCreator(&CreateJRFInterface);
}

BKAUInterfaceJRFKavrio6::BKAUInterfaceJRFKavrio6(BKKavrioAPIInstance* instance)
    : BKDataJRFInterface(instance)
{
    SetClassName("BKAUInterfaceJRFKavrio6");
    SetParser(new (std::nothrow)
                  JRFVsParserJRF(instance ? instance->GetInfoHandler() : nullptr, BKString()));
}

BKAUInterfaceJRFKavrio6::~BKAUInterfaceJRFKavrio6() = default;

BKDataInterface* BKAUInterfaceJRFKavrio6::CreateInstance(BKKavrioAPIInstance* instance)
{
    BKDataInterface* reader = CreateJRFInterface(instance);
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}

bool BKAUInterfaceJRFKavrio6::GetProperties(BKPropertyGroupAPI* root)
{
    // The legacy conversion empties the root, so it may run only when the base has failed; after a
    // success it would wipe the groups just read.
    if (BKDataJRFInterface::GetProperties(root))
        return true;
    return GetKavrio6xProperties(root);
}

JRFUnknownBlock* BKAUInterfaceJRFKavrio6::LegacyBlockAt(int i, int keywordType, int blockID) const
{
    // The cast gives null for a null block or another class. Keyword type and ID must both match,
    // because the legacy blocks of different kinds share the unknown list.
    auto* block = dynamic_cast<JRFUnknownBlock*>(GetParser()->GetBlock(JRF_UNKNOWN, i));
    return block && block->GetKeywordType() == keywordType && block->GetID() == blockID ? block
                                                                                        : nullptr;
}

JRFUnknownBlock* BKAUInterfaceJRFKavrio6::FindLegacyBlock(int keywordType, int blockID) const
{
    for (int i = 0; i < GetParser()->GetNumBlocks(JRF_UNKNOWN); ++i)
        if (JRFUnknownBlock* block = LegacyBlockAt(i, keywordType, blockID))
            return block;
    return nullptr;
}

// The message is cut at its block line because WarnLeftOut adds one with the source's ID, whereas
// the legacy block carries kLegacyBlockID. "Too short\nBlock Type: X. ID: 1" becomes "Too short".
// Without an error the result is empty and WarnLeftOut uses a general sentence.
BKString BKAUInterfaceJRFKavrio6::FailureOf(JRFBlock& block)
{
    BKError error;
    if (!block.GetError(error, false))
        return BKString();
    BKString message = error.GetMessage();
    const int blockLine = message.Find(BKString(u"\nBlock Type: "));
    if (blockLine >= 0)
        message.Truncate(blockLine);
    return message;
}

void BKAUInterfaceJRFKavrio6::WarnLeftOut(const JRFUnknownBlock& source, const BKString& reason)
{
    const BKString text = reason.IsBlank() ? BKString(u"The block cannot be read.") : reason;
    GetParser()->Warning(BKString::Formatted(
        u"%s\nBlock Type: %s. ID: %d\nThe legacy settings of the block are left out.",
        text.GetText(), JRFBlockTypeToKeyword(source.GetKeywordType()), source.GetID()));
}

// Null has two meanings, so callers test allocationFailed first: when set, the import ends; when
// clear, just this block is left out.
template <class BLOCK>
std::unique_ptr<BLOCK> BKAUInterfaceJRFKavrio6::OpenLegacyBlock(JRFUnknownBlock& source, bool read,
                                                                bool warn, const char* location,
                                                                bool& allocationFailed)
{
    allocationFailed = false;
    std::unique_ptr<BLOCK> block(new (std::nothrow) BLOCK(GetParser(), kLegacyBlockID));
    if (!block)
    {
        allocationFailed = true;
        SetAllocError(BK_LOCATION(location));
        return nullptr;
    }
    if (block->ParseAt(&source) && (!read || block->ReadBlock()))
        return block;
    if (warn)
        WarnLeftOut(source, FailureOf(*block));
    return nullptr;
}

bool BKAUInterfaceJRFKavrio6::GetKavrio6xProperties(BKPropertyGroupAPI* root)
{
    const char* location = "BKAUInterfaceJRFKavrio6::GetKavrio6xProperties";
    if (!root)
        return false;
    // Drops whatever the base may have left in the root. When the parser has no unknown blocks,
    // the method returns false with the root already emptied.
    root->RemoveAllChildGroups();
    root->RemoveAllProperties();
    JRFParser* parser = GetParser();
    if (parser->GetNumBlocks(JRF_UNKNOWN) < 1)
        return false;
    root->SetClassType(BK_CT_VIEW_CASE);
    root->SetID(1);

    // A conversion that fails without a new error of the interface found its block
    // unusable, and that block is left out; a new error means that a group could not be
    // made, which ends the import.
    const bool hadError = HasError();
    // Tells whether the import may continue. Only a new error ends it, so with an error already
    // set on entry a failed conversion counts as an unusable block and gives a warning.
    auto goOn = [&](bool ok, const JRFUnknownBlock& source, const BKString& reason)
    {
        if (ok)
            return true;
        if (HasError() && !hadError)
            return false;
        WarnLeftOut(source, reason);
        return true;
    };

    bool allocationFailed = false;
    // Must outlive the conversions below, which refer to its records. It stays null when the block
    // is absent or damaged; items are then left out, while part attributes still convert without
    // the values that come from the settings.
    std::unique_ptr<JRFSettingsBlock> settings;
    JRFUnknownBlock* settingsSource = FindLegacyBlock(JRF_SETTINGS, kSettingsBlockID);
    if (settingsSource)
    {
        settings = OpenLegacyBlock<JRFSettingsBlock>(*settingsSource, true, true, location,
                                                     allocationFailed);
        if (allocationFailed)
            return false;
    }

    if (JRFUnknownBlock* source = FindLegacyBlock(JRF_ITEMS, kItemsBlockID))
    {
        auto items =
            OpenLegacyBlock<JRFItemsBlock>(*source, true, true, location, allocationFailed);
        if (allocationFailed)
            return false;
        if (items)
        {
            const bool ok = ConvertItems(*items, *root, settings.get());
            if (!goOn(
                    ok, *source,
                    BKString(u"The items need the settings record of the file's settings block.")))
                return false;
        }
    }

    for (int i = 0; i < parser->GetNumBlocks(JRF_UNKNOWN); ++i)
    {
        JRFUnknownBlock* source = LegacyBlockAt(i, JRF_PARTATTRIBUTES, kPartAttributesBlockID);
        if (!source)
            continue;
        // Opened unread, because ConvertAttributes accepts a block without part records, whereas
        // reading such a block here would fail and raise a warning.
        auto attributes = OpenLegacyBlock<JRFPartAttributesBlock>(*source, false, true, location,
                                                                  allocationFailed);
        if (allocationFailed)
            return false;
        if (!attributes)
            continue;
        const bool ok = ConvertAttributes(*attributes, settings.get(), *root);
        if (!goOn(ok, *source, FailureOf(*attributes)))
            return false;
    }

    if (settings)
    {
        // Stops at the first conversion that fails; groups added by an earlier one stay in the
        // root.
        const bool ok = ConvertScalarSettings(*settings, *root) &&
                        ConvertVectorSettings(*settings, *root) &&
                        ConvertKavrio6Settings(*settings, *root);
        if (!goOn(ok, *settingsSource, FailureOf(*settings)))
            return false;
    }
    return true;
}

bool BKAUInterfaceJRFKavrio6::GetDisplacementInfo(BKDatabaseMetaData& metaData)
{
    const char* location = "BKAUInterfaceJRFKavrio6::GetDisplacementInfo";
    if (!BKDataJRFInterface::GetDisplacementInfo(metaData))
        return false;
    // The loop does not stop at a match: with several blocks the last readable part record decides
    // the flag, and the last defined value the scale.
    bool flag = false;
    float scale = 1.0f;
    bool fromPartRecord = false;
    JRFParser* parser = GetParser();
    for (int i = 0; i < parser->GetNumBlocks(JRF_UNKNOWN); ++i)
    {
        bool allocationFailed = false;
        // Damaged blocks keep the defaults; the property import warns of them.
        if (JRFUnknownBlock* source = LegacyBlockAt(i, JRF_PARTATTRIBUTES, kPartAttributesBlockID))
        {
            auto block = OpenLegacyBlock<JRFPartAttributesBlock>(*source, false, false, location,
                                                                 allocationFailed);
            // The count is tested before reading because a block without part records cannot be
            // read. Word 4 is the flag that ConvertAttributes stores as BK_PB_PA_DISPLACEMENTS.
            if (block && block->GetNumPartRecords() > 0 && block->ReadBlock())
            {
                flag = block->GetPartRecords()[0].GetFlag(4);
                fromPartRecord = true;
            }
        }
        else if (JRFUnknownBlock* source = LegacyBlockAt(i, JRF_SETTINGS, kSettingsBlockID))
        {
            auto block =
                OpenLegacyBlock<JRFSettingsBlock>(*source, true, false, location, allocationFailed);
            const float value = block && block->GetNumVectorRecords() > 0
                                    ? block->GetVectorRecords()[0].GetFloat(1)
                                    : scale;
            if (JRFLegacyIsDefined(value))
                scale = value;
        }
        if (allocationFailed)
            return false;
    }
    // Without a legacy part record the infos keep what the displacement blocks say.
    if (!fromPartRecord)
        return true;
    for (int i = 0; i < metaData.m_apDisplacementInfo.GetCount(); ++i)
    {
        BKDataResultInfo* info = metaData.m_apDisplacementInfo.Get(i);
        if (!info)
            continue;
        // A clear flag removes the scale factor mark but leaves the number alone. With the flag
        // set and a scale of 2.5 each info gets 2.5; without a defined scale in the file it gets
        // 1.
        info->m_bHasScaleFactor = flag;
        if (flag)
            info->m_fScaleFactor = scale;
    }
    return true;
}

float BKAUInterfaceJRFKavrio6::GetModelExtent()
{
    // Only a found box is kept, so a failed search is repeated on the next call.
    if (m_pModelBox)
        return m_pModelBox->GetMaxExtent();
    std::unique_ptr<BKBoundingBox> box(new (std::nothrow) BKBoundingBox(0, 0, 0, 0, 0, 0));
    if (!box)
        return FLT_MAX;
    if (auto* block = dynamic_cast<JRFInternalStringBlock*>(
            GetParser()->FindBlock(JRF_INTERNALSTRING, kBoundingBoxBlockID)))
    {
        block->ReadBlock();
        SemicolonParts parts(block->GetText());
        // Any other first part ends the search; the geometry is tried only when the string block
        // is missing.
        if (parts.Next() != u"boundingbox")
            return FLT_MAX;
        // For "boundingbox;0;0;0;4;2;1" the five Next calls read 0, 0, 0, 4 and 2, and Rest reads
        // 1.
        float corners[6];
        for (int i = 0; i < 5; ++i)
            corners[i] = parts.Next().ToFloat();
        corners[5] = parts.Rest().ToFloat();
        box->Set(
            BKBoundingBox(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5]));
    }
    else
    {
        // An unknown extent is no failure of the caller's request.
        const bool hadError = HasError();
        // An error raised by this search is cleared again, but one that was set before the call is
        // kept.
        if (!GetGeometryBoundingBox(-1, *box) || !box->IsValid())
        {
            if (!hadError)
                ClearError();
            return FLT_MAX;
        }
    }
    m_pModelBox = std::move(box);
    return m_pModelBox->GetMaxExtent();
}

// The class type is set first because it decides how many contexts the group has; the list is
// enlarged only when that is too few for the contexts passed. On success the group belongs to the
// root and callers just fill it in.
BKPropertyGroupAPI* BKAUInterfaceJRFKavrio6::AddGroup(BKPropertyGroupAPI& root, int classType,
                                                      std::initializer_list<int> contexts,
                                                      const char* location)
{
    auto* group = new (std::nothrow) BKPropertyGroupAPI;
    const int numContexts = static_cast<int>(contexts.size());
    // Types outside the registry's get the list the contexts need.
    if (group && group->SetClassType(classType) &&
        (group->GetNumContexts() >= numContexts || group->SetNumContexts(numContexts)))
    {
        int index = 0;
        for (int context : contexts)
            group->SetContext(index++, context);
        group->SetID(m_iNextGroupID++);
        if (root.AddChildGroup(group))
            return group;
    }
    delete group;
    SetAllocError(BK_LOCATION(location));
    return nullptr;
}
