// The application's view-case tests over the in-memory reader's database (its model in
// tests/support/InMemoryReader.h): the initialised application object, the database opened,
// and a root of case properties the cases are made from.
#pragma once

#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrameGenerator.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPropertyGroup.h"
#include "InMemoryReader.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKViewCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class InMemoryCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = XKApplication::instance();
        ASSERT_TRUE(app->initialize());
        instance = app->GetKavrioAPIInstance();
        display = static_cast<BKDisplayManager*>(instance->GetDisplayManager());
        ASSERT_TRUE(kavtest::RegisterInMemoryReader(*instance->GetDataManager()));
        const std::string path = kavtest::SandboxDir() + "/case.mem";
        ASSERT_TRUE(kavtest::WriteInMemoryDatabase(path, {}));
        database =
            instance->GetDataManager()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(database->Open(nullptr));
        root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
    }
    void TearDown() override
    {
        BKRefCountClass::Release(root);
        app->ExitKavrioAPI();
    }

    // A view case of the database made from the root's groups.
    XKViewCase* NewCase(int caseID = 3)
    {
        XKViewCase* viewCase =
            XKViewCase::create(*display->GetFrameSetManager(), caseID, database->GetID(), *root);
        EXPECT_NE(viewCase, nullptr);
        return viewCase;
    }
    BKPropertyGroupAPI& Group(int classType, const std::vector<int>& contexts)
    {
        return kavtest::AddChildGroup(*root, classType, contexts);
    }
    // The display model of states 1 and 2 with the fringe result.
    void Generate(XKViewCase& viewCase, const BKIntPair& fringe)
    {
        BKFrameGenerator& generator = *viewCase.GetFrameGenerator();
        BKIntArray states;
        states.Add(1);
        states.Add(2);
        ASSERT_TRUE(generator.SetStateIDs(states));
        generator.SetFringeResultID(fringe);
        ASSERT_TRUE(generator.GenerateDisplayModel(nullptr, -1, false, false));
    }

    XKApplication* app = nullptr;
    BKKavrioAPIInstance* instance = nullptr;
    BKDisplayManager* display = nullptr;
    BKDatabase* database = nullptr;
    BKPropertyGroupAPI* root = nullptr;
};
