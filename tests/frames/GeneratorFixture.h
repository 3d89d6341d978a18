// A frame set with id 4 in a frame-set manager over the in-memory reader, and the helpers
// the frame generator tests share.
#pragma once

#include "../datamodel/DataManagerFixture.h"

#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace framestest
{
using datamodeltest::DataManagerFixture;

// Each test starts with an empty frame set that has not yet been given a database; Use supplies
// that and the states.
class FrameGeneratorTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        frameSets = std::make_unique<BKFrameSetManager>(&Display(), instance.get());
        frameSet = new BKFrameSet;
        // This reference holds the frame set while it is handed over. After the Release below the
        // manager's reference keeps it alive, so the raw member is valid just as long as
        // frameSets.
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(4);
        ASSERT_TRUE(frameSets->AddFrameSet(frameSet));
        BKRefCountClass::Release(frameSet);
    }
    void TearDown() override
    {
        // The manager was built on the display and the instance of the base fixture and has to go
        // before they do.
        frameSets.reset();
        DataManagerFixture::TearDown();
    }

    BKFrameGenerator& Generator() { return *frameSet->GetFrameGenerator(); }

    void Use(BKDatabase* database, const std::vector<int>& states)
    {
        ASSERT_NE(database, nullptr);
        Generator().SetDatabaseID(database->GetID());
        BKIntArray ids;
        for (int s : states)
            ids.Add(s);
        ASSERT_TRUE(Generator().SetStateIDs(ids));
    }

    // Surfaces frame by frame and, within a frame, part by part. A missing part gives a null
    // entry, a missing frame none. The pointers are not owned; comparing two such lists shows
    // which surfaces were rebuilt.
    std::vector<BKPartIFS*> Surfaces() const
    {
        std::vector<BKPartIFS*> out;
        for (int f = 0; f < frameSet->GetNumFrames(); ++f)
        {
            const BKFrame* frame = frameSet->GetFrame(f);
            for (int i = 0; frame && i < frame->GetNumParts(); ++i)
                out.push_back(frame->GetPart(i) ? frame->GetPart(i)->GetPartIFS() : nullptr);
        }
        return out;
    }

    std::unique_ptr<BKFrameSetManager> frameSets;
    BKFrameSet* frameSet = nullptr;
};
} // namespace framestest
