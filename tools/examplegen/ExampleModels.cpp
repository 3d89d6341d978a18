#include "ExampleModels.h"

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "BKOString.h"
#include "JRFVsParser.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

namespace kavexamples
{
namespace
{
// Text lines through the library's writer.
class TextWriter
{
public:
    explicit TextWriter(const std::string& path) : m_path(path)
    {
        m_writer.SetOutputFileName(BKString(path.c_str()));
        m_ok = m_writer.CreateOutputFile(false, false);
    }
    void Line(const std::string& text)
    {
        if (m_ok)
            m_writer.WriteLine(BKString(text.c_str()));
    }
    bool Close(std::string& error)
    {
        m_ok = m_ok && m_writer.CloseOutputFile() && !m_writer.HasError();
        if (!m_ok)
            error = "cannot write " + m_path;
        return m_ok;
    }

private:
    std::string m_path;
    JRFParser m_writer;
    bool m_ok = false;
};

// "%STEP n" with its result block ids, for steps 1..states, the result block of step s
// being first + s - 1.
void StepList(TextWriter& out, int states, int first)
{
    for (int s = 1; s <= states; ++s)
    {
        out.Line("%STEP " + std::to_string(s));
        out.Line(std::to_string(first + s - 1));
    }
}

void WriteHexBlock(TextWriter& out)
{
    out.Line("*NODES 1");
    out.Line("%WITH_ID");
    for (int i = 0; i < HexNumNodes(); ++i)
        out.Line(std::to_string(i + 1) + " " + TextVector(HexNode(i)));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Block\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_IDS");
    out.Line("%HEXAHEDRONS");
    for (int e = 0; e < kHexCells * kHexCells * kHexCells; ++e)
    {
        std::string line;
        for (int c : HexCorners(e))
            line += std::to_string(c) + " ";
        out.Line(line);
    }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Hexahedron block\"");
    out.Line("%ELEMENTS");
    out.Line("10");
    const auto results =
        [&](int first, bool vector, const std::function<std::string(int, int)>& value)
    {
        for (int s = 1; s <= kHexStates; ++s)
        {
            out.Line("*RESULTS " + std::to_string(first + s - 1));
            out.Line("%PER_NODE #1");
            out.Line(vector ? "%DIMENSION 3" : "%DIMENSION 1");
            for (int i = 0; i < HexNumNodes(); ++i)
                out.Line(value(s, i));
        }
    };
    results(100, false, [](int s, int i) { return TextNumber(HexTemperature(s, i)); });
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Temperature\"");
    StepList(out, kHexStates, 100);
    results(200, true, [](int s, int i) { return TextVector(HexVelocity(s, i)); });
    out.Line("*KAVRIOVECTOR 2");
    out.Line("%NAME \"Velocity\"");
    StepList(out, kHexStates, 200);
    results(300, true, [](int s, int i) { return TextVector(HexDisplacement(s, i)); });
    out.Line("*KAVRIODISPLACEMENT 3");
    out.Line("%NAME \"Displacement\"");
    out.Line("%RELATIVE");
    StepList(out, kHexStates, 300);
}

void WriteShell(TextWriter& out)
{
    const int n = kShellCells + 1;
    out.Line("*NODES 1");
    for (int i = 0; i < ShellNumNodes(); ++i)
        out.Line(TextVector(ShellNode(i)));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Plate\"");
    out.Line("%PART_ID 1");
    out.Line("%WITH_ID");
    out.Line("%MAP_NODE_INDICES");
    out.Line("%QUADS");
    for (int e = 0; e < ShellNumElements(); ++e)
    {
        const int a = 1 + e % kShellCells + n * (e / kShellCells);
        out.Line(std::to_string(101 + e) + " " + std::to_string(a) + " " + std::to_string(a + 1) +
                 " " + std::to_string(a + 1 + n) + " " + std::to_string(a + n));
    }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Shell\"");
    out.Line("%ELEMENTS");
    out.Line("10");
    for (int s = 1; s <= kShellStates; ++s)
    {
        out.Line("*RESULTS " + std::to_string(100 + s - 1));
        out.Line("%PER_ELEMENT #10");
        for (int e = 0; e < ShellNumElements(); ++e)
            out.Line(TextNumber(ShellStress(s, e)));
    }
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Stress\"");
    StepList(out, kShellStates, 100);
    for (int s = 1; s <= kShellStates; ++s)
    {
        out.Line("*POSITIONRESULTS " + std::to_string(200 + s - 1));
        out.Line("%DIMENSION 1");
        out.Line("%MAPTO_ELEMENTS #10");
        out.Line("%MAP_ID");
        for (int e = 0; e < ShellNumElements(); e += kShellPeakStride)
            out.Line(std::to_string(101 + e) + " " + TextVector(ShellElementCentre(e)) + " " +
                     TextNumber(ShellPeak(s, e)));
    }
    out.Line("*KAVRIOPOSITIONRESULT 2");
    out.Line("%NAME \"Peak\"");
    StepList(out, kShellStates, 200);
}

void WriteBeam(TextWriter& out)
{
    out.Line("*NODES 1");
    for (int i = 0; i <= kBeamElements; ++i)
        out.Line(TextVector(BeamNode(i)));
    out.Line("*CROSSECTIONS 3");
    out.Line("%TYPE PIPE");
    out.Line(TextNumber(kPipeOuterDiameter) + " " + TextNumber(kPipeThickness));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Beam\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_INDICES");
    out.Line("%BEAMS");
    out.Line("%CROSSECTIONS #3");
    for (int e = 0; e < kBeamElements; ++e)
        out.Line(std::to_string(e + 1) + " " + std::to_string(e + 2));
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Beam\"");
    out.Line("%ELEMENTS");
    out.Line("10");
    for (int s = 1; s <= kBeamStates; ++s)
    {
        out.Line("*RESULTS " + std::to_string(100 + s - 1));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 3");
        for (int i = 0; i <= kBeamElements; ++i)
            out.Line(TextVector(BeamDisplacement(s, i)));
    }
    out.Line("*KAVRIODISPLACEMENT 1");
    out.Line("%NAME \"Bending\"");
    out.Line("%RELATIVE");
    StepList(out, kBeamStates, 100);
}
} // namespace

std::string TextNumber(float v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

std::string TextVector(const BKVector& v)
{
    return TextNumber(v.x) + " " + TextNumber(v.y) + " " + TextNumber(v.z);
}

const std::vector<ExampleFile>& ExampleFiles()
{
    static const std::vector<ExampleFile> files = {
        {"hexblock.jrf", FileForm::Text, ExampleFile::HexBlock},
        {"hexblock_binary.jrf", FileForm::Binary, ExampleFile::HexBlock},
        {"shell_compressed.jrf", FileForm::Compressed, ExampleFile::Shell},
        {"beam.jrf", FileForm::Text, ExampleFile::Beam},
        {"cutplane.jrf", FileForm::Binary, ExampleFile::HexFeatures},
    };
    return files;
}

int HexNumNodes()
{
    return (kHexCells + 1) * (kHexCells + 1) * (kHexCells + 1);
}

BKVector HexNode(int node)
{
    const int n = kHexCells + 1;
    return BKVector(static_cast<float>(node % n), static_cast<float>((node / n) % n),
                    static_cast<float>(node / (n * n)));
}

std::vector<int> HexCorners(int element)
{
    const int n = kHexCells + 1;
    const int i = element % kHexCells;
    const int j = (element / kHexCells) % kHexCells;
    const int k = element / (kHexCells * kHexCells);
    const int a = 1 + i + n * j + n * n * k;
    return {a, a + 1, a + 1 + n, a + n, a + n * n, a + 1 + n * n, a + 1 + n + n * n, a + n + n * n};
}

float HexTemperature(int state, int node)
{
    const BKVector p = HexNode(node);
    return 20.0f + 1.5f * static_cast<float>(state) + 2.0f * p.x + p.y + 0.25f * p.z;
}

BKVector HexVelocity(int state, int node)
{
    const BKVector p = HexNode(node);
    return BKVector(0.5f * static_cast<float>(state), p.z - 2.0f, -p.y * 0.25f);
}

BKVector HexDisplacement(int state, int node)
{
    const BKVector p = HexNode(node);
    return BKVector(0.0f, 0.0f, 0.03125f * static_cast<float>(state - 1) * p.x * p.x);
}

int ShellNumNodes()
{
    return (kShellCells + 1) * (kShellCells + 1);
}

int ShellNumElements()
{
    return kShellCells * kShellCells;
}

BKVector ShellNode(int node)
{
    const int n = kShellCells + 1;
    return BKVector(static_cast<float>(node % n), static_cast<float>(node / n), 0.0f);
}

float ShellStress(int state, int element)
{
    const float x = static_cast<float>(element % kShellCells);
    const float y = static_cast<float>(element / kShellCells);
    return 100.0f * static_cast<float>(state) + 4.0f * x - 2.5f * y;
}

float ShellPeak(int state, int element)
{
    return ShellStress(state, element) + 50.0f;
}

BKVector ShellElementCentre(int element)
{
    return BKVector(static_cast<float>(element % kShellCells) + 0.5f,
                    static_cast<float>(element / kShellCells) + 0.5f, 0.0f);
}

BKVector BeamNode(int node)
{
    return BKVector(static_cast<float>(node), 0.0f, 0.0f);
}

BKVector BeamDisplacement(int state, int node)
{
    const float x = static_cast<float>(node);
    return BKVector(0.0f, -0.015625f * static_cast<float>(state - 1) * x * x, 0.0f);
}

bool RewriteAsBinary(const std::string& textPath, const std::string& binaryPath, bool compressed,
                     std::string& error, int vessaVendor,
                     const std::function<bool(JRFParser&)>& moreBlocks)
{
    std::unique_ptr<JRFParser> parser;
    if (vessaVendor >= 0)
    {
        auto vessa = std::make_unique<JRFVsParserJRF>(nullptr, BKString(textPath.c_str()));
        vessa->SetVendorCode(vessaVendor);
        parser = std::move(vessa);
    }
    else
        parser = std::make_unique<JRFParser>(nullptr, BKString(textPath.c_str()));
    if (!parser->ParseFile(nullptr))
    {
        error = "cannot parse " + textPath;
        return false;
    }
    // Every block is read before the output file takes the parser's writing side.
    for (int n = 0; parser->GetBlockByIndex(n); ++n)
    {
        if (!parser->GetBlockByIndex(n)->ReadBlock())
        {
            error = "cannot read a block of " + textPath;
            return false;
        }
    }
    parser->SetOutputFileName(BKString(binaryPath.c_str()));
    bool ok = parser->CreateOutputFile(true, compressed);
    for (int n = 0; ok && parser->GetBlockByIndex(n); ++n)
        ok = parser->GetBlockByIndex(n)->WriteBlock();
    ok = ok && (!moreBlocks || moreBlocks(*parser));
    ok = parser->CloseOutputFile() && ok;
    if (!ok)
        error = "cannot write " + binaryPath;
    return ok;
}

bool WriteExamples(const std::string& folder, std::string& error)
{
    for (const ExampleFile& file : ExampleFiles())
    {
        const std::string path = folder + "/" + file.name;
        const std::string textPath = file.form == FileForm::Text ? path : path + ".txt";
        TextWriter out(textPath);
        switch (file.model)
        {
        case ExampleFile::HexBlock:
            WriteHexBlock(out);
            break;
        case ExampleFile::Shell:
            WriteShell(out);
            break;
        case ExampleFile::Beam:
            WriteBeam(out);
            break;
        case ExampleFile::HexFeatures:
            WriteHexBlock(out);
            WriteHexFeatureBlocks([&](const std::string& line) { out.Line(line); });
            break;
        }
        if (!out.Close(error))
            return false;
        if (file.form == FileForm::Text)
            continue;
        const bool features = file.model == ExampleFile::HexFeatures;
        const bool ok =
            RewriteAsBinary(textPath, path, file.form == FileForm::Compressed, error, -1,
                            features ? WriteHexFeatureGroups : std::function<bool(JRFParser&)>());
        std::remove(textPath.c_str());
        if (!ok)
            return false;
    }
    return true;
}
std::string WritePlateJRF(const std::string& path, int nx, int ny, const std::string& scalarName,
                          const std::function<float(int i, int j)>& value)
{
    std::ofstream out(path);
    out << "*JRF-1.00\n\n*NODES 1\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            out << i << " " << j << " 0\n";
    out << "*ELEMENTS 10\n%NODES #1\n%NAME \"Plate\"\n%PART_ID 1\n%MAP_NODE_INDICES\n%QUADS\n";
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            const int a = 1 + i + (nx + 1) * j;
            out << a << " " << a + 1 << " " << a + 2 + nx << " " << a + 1 + nx << "\n";
        }
    out << "*KAVRIOGEOMETRY 1\n%NAME \"Plate\"\n%ELEMENTS\n10\n*RESULTS 100\n%PER_NODE #1\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            out << value(i, j) << "\n";
    out << "*KAVRIOSCALAR 1\n%NAME \"" << scalarName << "\"\n%STEP 1\n100\n";
    return out.good() ? path : std::string();
}
} // namespace kavexamples
