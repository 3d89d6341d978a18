// A library instance that reads JRF files, with a frame-set manager and error reporting off,
// for the tests that show generated files in frame sets.
#pragma once

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOError.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavtest
{
class JRFFrameSetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
        BKInstallJRFInterface();
        m_instance = std::make_unique<BKKavrioAPIInstance>(1);
        ASSERT_TRUE(m_instance->Init());
        m_frameSets = std::make_unique<BKFrameSetManager>(nullptr, m_instance.get());
    }
    void TearDown() override
    {
        m_frameSets.reset();
        m_instance.reset();
        BKSetErrorReporting(m_bReporting);
    }

    // A new frame set of the id, held by the manager; null when the manager refuses it.
    BKFrameSet* AddFrameSet(int id)
    {
        auto* frameSet = new BKFrameSet;
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(id);
        const bool added = m_frameSets->AddFrameSet(frameSet);
        EXPECT_TRUE(added);
        BKRefCountClass::Release(frameSet);
        return added ? frameSet : nullptr;
    }

    std::unique_ptr<BKKavrioAPIInstance> m_instance;
    std::unique_ptr<BKFrameSetManager> m_frameSets;

private:
    bool m_bReporting = true;
};
} // namespace kavtest
