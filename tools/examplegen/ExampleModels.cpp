#include "ExampleModels.h"
#include "ExampleText.h"

#include "BKOClassType.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"
#include "JRFVsParser.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

namespace kavexamples
{
namespace
{
void WriteHexBlock(TextWriter& out)
{
    out.Line("*NODES 1");
    out.Line("%WITH_ID");
    for (int i = 0; i < HexNumNodes(); ++i)
        out.Line(std::to_string(i + 1) + " " + Vec(HexNode(i)));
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
    { NodalResultBlocks(out, first, kHexStates, HexNumNodes(), vector, value); };
    results(100, false, [](int s, int i) { return Num(HexTemperature(s, i)); });
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Temperature\"");
    StepList(out, kHexStates, 100);
    results(200, true, [](int s, int i) { return Vec(HexVelocity(s, i)); });
    out.Line("*KAVRIOVECTOR 2");
    out.Line("%NAME \"Velocity\"");
    StepList(out, kHexStates, 200);
    results(300, true, [](int s, int i) { return Vec(HexDisplacement(s, i)); });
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
        out.Line(Vec(ShellNode(i)));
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
            out.Line(Num(ShellStress(s, e)));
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
            out.Line(std::to_string(101 + e) + " " + Vec(ShellElementCentre(e)) + " " +
                     Num(ShellPeak(s, e)));
    }
    out.Line("*KAVRIOPOSITIONRESULT 2");
    out.Line("%NAME \"Peak\"");
    StepList(out, kShellStates, 200);
}

void WriteBeam(TextWriter& out)
{
    out.Line("*NODES 1");
    for (int i = 0; i <= kBeamElements; ++i)
        out.Line(Vec(BeamNode(i)));
    out.Line("*CROSSECTIONS 3");
    out.Line("%TYPE PIPE");
    out.Line(Num(kPipeOuterDiameter) + " " + Num(kPipeThickness));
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
            out.Line(Vec(BeamDisplacement(s, i)));
    }
    out.Line("*KAVRIODISPLACEMENT 1");
    out.Line("%NAME \"Bending\"");
    out.Line("%RELATIVE");
    StepList(out, kBeamStates, 100);
}
} // namespace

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
                     const std::vector<const BKPropertyGroupAPI*>& properties)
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
    for (size_t i = 0; ok && i < properties.size(); ++i)
    {
        JRFPropertiesBlock block(parser.get(), static_cast<int>(i) + 1);
        ok = block.WritePropertiesBlock(properties[i]);
    }
    ok = parser->CloseOutputFile() && ok;
    if (!ok)
        error = "cannot write " + binaryPath;
    return ok;
}

bool WriteBinaryWithProperties(const std::string& path,
                               const std::function<void(TextWriter&)>& write,
                               const std::vector<BKPropertyGroupAPI*>& groups, std::string& error)
{
    const std::string textPath = path + ".txt";
    bool ok = false;
    {
        TextWriter out(textPath);
        write(out);
        ok = out.Close(error) &&
             RewriteAsBinary(textPath, path, false, error, -1, {groups.begin(), groups.end()});
    }
    for (BKPropertyGroupAPI* group : groups)
        BKRefCountClass::Release(group);
    std::remove(textPath.c_str());
    return ok;
}

BKPropertyGroupAPI* DisplacedPartAttributes()
{
    // Part 1 of geometry 1, a model part, drawn on its displaced nodes.
    BKPropertyGroupAPI* part = NewGroup(BK_CT_PART_ATTRIBUTES, {0, BK_PART_TYPE_FEM, 1, 1});
    part->AddPropertyBool(BK_PB_PA_DISPLACEMENTS, true, false);
    return part;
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
        std::vector<BKPropertyGroupAPI*> groups = file.model == ExampleFile::HexFeatures
                                                      ? HexFeatureProperties()
                                                      : std::vector<BKPropertyGroupAPI*>();
        // A binary file says how its displaced parts are drawn; a text file cannot carry
        // display settings, so its displacement stays a result that is listed, not drawn.
        if (file.model == ExampleFile::HexBlock || file.model == ExampleFile::HexFeatures)
            groups.push_back(DisplacedPartAttributes());
        const bool ok = RewriteAsBinary(textPath, path, file.form == FileForm::Compressed, error,
                                        -1, {groups.begin(), groups.end()});
        for (BKPropertyGroupAPI* group : groups)
            BKRefCountClass::Release(group);
        std::remove(textPath.c_str());
        if (!ok)
            return false;
    }
    return true;
}

void WriteHexahedronGrid(TextWriter& out, int nx, int ny, int nz, const std::string& partName,
                         const std::string& geometryName)
{
    const int row = nx + 1;
    const int layer = row * (ny + 1);
    out.Line("*NODES 1");
    out.Line("%WITH_ID");
    for (int i = 0; i < layer * (nz + 1); ++i)
        out.Line(std::to_string(i + 1) + " " +
                 Vec(BKVector(static_cast<float>(i % row), static_cast<float>((i / row) % (ny + 1)),
                              static_cast<float>(i / layer))));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"" + partName + "\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_IDS");
    out.Line("%HEXAHEDRONS");
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
            {
                const int a = 1 + i + row * j + layer * k;
                std::string line;
                for (int c : {a, a + 1, a + 1 + row, a + row, a + layer, a + 1 + layer,
                              a + 1 + row + layer, a + row + layer})
                    line += std::to_string(c) + " ";
                out.Line(line);
            }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"" + geometryName + "\"");
    out.Line("%ELEMENTS");
    out.Line("10");
}

std::string WritePlateJRF(const std::string& path, int nx, int ny, const std::string& scalarName,
                          const std::function<float(int i, int j)>& value, bool triangles)
{
    std::ofstream out(path);
    out << "*JRF-1.00\n\n*NODES 1\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            out << i << " " << j << " 0\n";
    out << "*ELEMENTS 10\n%NODES #1\n%NAME \"Plate\"\n%PART_ID 1\n%MAP_NODE_INDICES\n"
        << (triangles ? "%TRIANGLES\n" : "%QUADS\n");
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            const int a = 1 + i + (nx + 1) * j;
            if (triangles)
                out << a << " " << a + 1 << " " << a + 2 + nx << "\n"
                    << a << " " << a + 2 + nx << " " << a + 1 + nx << "\n";
            else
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
