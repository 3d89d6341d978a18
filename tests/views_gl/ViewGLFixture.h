// A view drawn into its own p-buffer: a library instance reading JRF files, a generated plate
// (nx x ny unit quadrilaterals in the z = 0 plane from the origin) whose nodal scalar equals
// x, shown by the frame generator as a frame set with unlit fringes, and the view's image
// read back.
#pragma once

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "ExampleModels.h"
#include "GLPixels.h"
#include "JRFFrameSetFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace viewtest
{
using kavtest::RGB;

inline RGB ToRGB(const BKRGBColor& c)
{
    return RGB{c.r, c.g, c.b};
}

// The sum of the channel differences.
inline int ColorDistance(const RGB& a, const RGB& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixel bounds, y from the bottom; empty when x1 < 0.
struct Box
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
    void Add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// Where two images of the width differ.
inline Box Difference(const std::vector<RGB>& a, const std::vector<RGB>& b, int width)
{
    Box box;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            box.Add(static_cast<int>(i) % width, static_cast<int>(i) / width);
    return box;
}

// Where an image differs from the colour.
inline Box Extent(const std::vector<RGB>& image, const RGB& background, int width)
{
    Box box;
    for (size_t i = 0; i < image.size(); ++i)
        if (!(image[i] == background))
            box.Add(static_cast<int>(i) % width, static_cast<int>(i) / width);
    return box;
}

// The vector of the plate's node (i, j).
using PlateVectors = std::function<BKVector(int i, int j)>;

// The text JRF file of the plate; scalar result 1 "X" in one state, and with vectors the
// nodal vector result 2 "V".
inline std::string WritePlate(int nx, int ny, const std::string& name,
                              const PlateVectors& vectors = nullptr)
{
    const std::string path = kavexamples::WritePlateJRF(kavtest::SandboxDir() + "/" + name, nx, ny,
                                                        "X", [](int i, int) { return float(i); });
    if (path.empty() || !vectors)
        return path;
    std::ofstream out(path, std::ios::app);
    out.imbue(std::locale::classic());
    out << "*RESULTS 200\n%PER_NODE #1\n%DIMENSION 3\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
        {
            const BKVector v = vectors(i, j);
            out << v.x << " " << v.y << " " << v.z << "\n";
        }
    out << "*KAVRIOVECTOR 2\n%NAME \"V\"\n%STEP 1\n200\n";
    return out.good() ? path : std::string();
}

class ViewGL : public kavtest::JRFFrameSetFixture
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        JRFFrameSetFixture::SetUp();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        CloseView();
        JRFFrameSetFixture::TearDown();
    }

    void CloseView()
    {
        if (m_view)
            m_view->DetachRenderContext();
        m_view.reset();
        BKReleaseCurrentRenderContext();
        m_context.reset();
    }
    // A view of the size on its own p-buffer.
    void OpenView(int width, int height)
    {
        CloseView();
        m_width = width;
        m_height = height;
        m_context = std::make_unique<BKRenderContextWin>();
        ASSERT_TRUE(m_context->CreatePBuffer(BKIntPair(width, height)));
        m_context->SetAutoDelete(false);
        m_view = std::make_unique<BKView>(1);
        m_view->SetRenderContext(m_context.get());
        m_view->SetViewport(0, 0, width, height);
    }

    // The plate's frame set (held by the frame-set manager), fringes unlit; with vectors the
    // frame generator also takes the vector result.
    BKFrameSet* MakePlate(int nx, int ny, const PlateVectors& vectors = nullptr)
    {
        const int id = ++m_iLastFrameSetID;
        const std::string path = WritePlate(nx, ny, "plate" + std::to_string(id) + ".jrf", vectors);
        EXPECT_FALSE(path.empty());
        BKDatabase* db =
            m_instance->GetDataManager()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        EXPECT_NE(db, nullptr);
        if (!db || !db->Open(nullptr))
            return nullptr;
        BKFrameSet* frameSet = AddFrameSet(id);
        if (!frameSet)
            return nullptr;
        BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
        generator.SetDatabaseID(db->GetID());
        BKIntArray states;
        states.Add(1);
        generator.SetStateIDs(states);
        generator.SetFringeResultID(BKIntPair(1, -1));
        if (vectors)
        {
            BKIntPairArray ids;
            ids.Add(BKIntPair(2, -1));
            generator.SetVectorResultIDs(ids);
        }
        EXPECT_TRUE(generator.GenerateDisplayModel(nullptr, -1, false, false));
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
        {
            frameSet->GetPartAttributes(i)->GetDrawAttributes().SetLighting(false);
            frameSet->GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(true);
        }
        // Colours by vertex; a test that wants the legend texture switches it on.
        if (BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(-1, -1)))
            legend->SetTexturedFringes(false);
        return frameSet;
    }

    // Keeps the frame set's legends out of the picture.
    static void HideLegends(BKFrameSet& frameSet)
    {
        const BKColorLegendHandler* handler = frameSet.GetColorLegendHandler();
        for (int i = 0; handler && i < handler->GetNumLegends(); ++i)
            if (handler->GetLegend(i))
                handler->GetLegend(i)->SetDisplayMode(2);
    }

    // Leaves the scene alone in the picture: no state line, frame number, info box or fixed
    // axis cross.
    void HideOverlays()
    {
        BKViewSettings& settings = *m_view->GetViewSettings();
        settings.SetShowStateInfo(false);
        settings.SetShowFrameNumber(false);
        settings.GetInfoBox()->SetShow(false);
        settings.GetAxisCross()->SetShowFixed(false);
    }

    // Draws without swapping and reads the image back (rows bottom-up).
    std::vector<RGB> DrawAndRead()
    {
        EXPECT_TRUE(m_view->Draw(true, true));
        return kavtest::ReadRGBPixels(m_width, m_height);
    }
    RGB At(const std::vector<RGB>& image, int x, int yFromBottom) const
    {
        return image[static_cast<size_t>(yFromBottom) * m_width + x];
    }

    std::unique_ptr<BKRenderContextWin> m_context;
    std::unique_ptr<BKView> m_view;
    int m_width = 0;
    int m_height = 0;
    int m_iLastFrameSetID = 0;
};
} // namespace viewtest
