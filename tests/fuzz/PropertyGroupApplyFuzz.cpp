// Fuzz target of the appliers of a case's property groups: the input is the block part of a
// binary JRF file (after its header). Every properties block read becomes a child group of a
// tree that is applied to a new frame set and a new view, without GL; their exports are then
// applied to another frame set and view and exported again.
#include "BKOError.h"
#include "BKOFrameSet.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOPropertyGroup.h"
#include "BKOView.h"
#include "JRFFuzzSupport.h"

#include <memory>

namespace
{
// The header of a little-endian binary JRF file of version 1.
constexpr int32_t kHeader[4] = {231272, -160871, 251271, 1};

// One reference held for the scope.
template <class T> struct Held
{
    explicit Held(T* object) : p(object) { BKRefCountClass::AddRef(p); }
    ~Held() { BKRefCountClass::Release(p); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* p;
};

// The tree applied to a new frame set and view, whose groups are appended to out.
void ApplyAndExport(const BKPropertyGroup& tree, BKPropertyGroup& out)
{
    Held<BKFrameSet> frameSet(new BKFrameSet);
    frameSet.p->SetID(1);
    frameSet.p->ApplyAllPropertyGroups(tree);
    BKView view(1);
    view.AddFrameSet(frameSet.p);
    view.ApplyAllPropertyGroups(tree);
    frameSet.p->GetAllPropertyGroups(out);
    view.GetAllPropertyGroups(out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("propertygroup-fuzz");
    std::string bytes(reinterpret_cast<const char*>(kHeader), sizeof(kHeader));
    bytes.append(reinterpret_cast<const char*>(data), size);
    if (!JRFFuzzWriteFile(input, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return 0;
    const BKString name(input.c_str());
    JRFParser parser(nullptr, name);
    parser.IsJRFFile(name);
    // A failed parse keeps the blocks added so far; they are applied as well.
    parser.ParseFile(nullptr);
    Held<BKPropertyGroupAPI> tree(new BKPropertyGroupAPI);
    for (int i = 0; i < parser.GetNumBlocks(JRF_PROPERTIES); ++i)
    {
        auto* block = dynamic_cast<JRFPropertiesBlock*>(parser.GetBlock(JRF_PROPERTIES, i));
        if (block && block->ReadBlock() && block->GetGroup())
            tree.p->AddChildGroup(block->GetGroup());
    }
    Held<BKPropertyGroupAPI> exported(new BKPropertyGroupAPI);
    ApplyAndExport(*tree.p, *exported.p);
    Held<BKPropertyGroupAPI> again(new BKPropertyGroupAPI);
    ApplyAndExport(*exported.p, *again.p);
    parser.Reset();
    return 0;
}
