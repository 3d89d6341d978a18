// The example result files of examples/: small models a new user can open at once, written
// through the library's JRF writer. The value functions are what the files hold, so that a
// test can check a loaded file against them.
#pragma once

#include "BKOMath.h"
#include "BKOValues.h"

#include <functional>
#include <string>
#include <vector>

class BKPropertyGroupAPI;

namespace kavexamples
{
enum class FileForm
{
    Text,
    Binary,
    Compressed
};

struct ExampleFile
{
    std::string name;
    FileForm form;
    // Which model the file holds.
    enum Model
    {
        HexBlock,
        Shell,
        Beam,
        // The hexahedron block with the scene features of its property groups.
        HexFeatures
    } model;
};

// Every example file, in the order they are written.
const std::vector<ExampleFile>& ExampleFiles();

// The hexahedron block: kHexCells^3 hexahedra over (kHexCells + 1)^3 nodes with ids from 1,
// node i at (i % n, (i / n) % n, i / n^2) for n = kHexCells + 1.
constexpr int kHexCells = 4;
constexpr int kHexStates = 5;
int HexNumNodes();
BKVector HexNode(int node);
// Per state (counted from 1) and node index: the nodal scalar "Temperature", the vector
// "Velocity" and the relative displacement.
float HexTemperature(int state, int node);
BKVector HexVelocity(int state, int node);
BKVector HexDisplacement(int state, int node);

// The scene-feature example (HexFeatures): the hexahedron block, drawn in outline, with the
// scalar "Distance" (result kFeatureDistanceResult, HexDistance: the distance from the block's
// centre, the same in every state), and the groups of cut plane kFeatureSlantedPlane (through
// the centre, Temperature fringes, Velocity vectors, a grid with lines, vectors and labels),
// cut plane kFeatureStoredPlane (horizontal at kStoredPlaneHeight, with a grid; stored
// precomputed for state 1 in the directory of "*INTERNALSTRING" 1: a part from the face-set
// and node blocks 800 with the state's temperature, and a 4 x 4 grid), iso surface 0 (Distance
// kIsoDistance, Temperature fringes) and cut surface 0 (a curved sheet under the top from the
// face-set and node blocks kFeatureSheetBlock, Temperature fringes); the frame generator's
// group reads Temperature as fringes, Distance as contour result and Velocity as vectors.
constexpr int kFeatureDistanceResult = 4;
constexpr int kFeatureSlantedPlane = 0;
constexpr int kFeatureStoredPlane = 1;
constexpr int kFeatureSheetBlock = 900;
constexpr float kStoredPlaneHeight = 0.5f;
constexpr float kIsoDistance = 1.5f;
float HexDistance(int node);

// The shell: kShellCells^2 quadrilaterals with element ids from 101 over a plane of
// (kShellCells + 1)^2 nodes, node i at (i % n, i / n, 0).
constexpr int kShellCells = 24;
constexpr int kShellStates = 3;
int ShellNumNodes();
int ShellNumElements();
BKVector ShellNode(int node);
// The element scalar "Stress" per state and element index; the element result "Peak" of
// element index e (every kShellPeakStride-th element) at its centre.
constexpr int kShellPeakStride = 9;
float ShellStress(int state, int element);
float ShellPeak(int state, int element);
BKVector ShellElementCentre(int element);

// The beam: kBeamElements beams along x over kBeamElements + 1 nodes, a pipe section
// (outer diameter, thickness) and a bending displacement per state.
constexpr int kBeamElements = 10;
constexpr int kBeamStates = 4;
constexpr float kPipeOuterDiameter = 0.5f;
constexpr float kPipeThickness = 0.0625f;
BKVector BeamNode(int node);
BKVector BeamDisplacement(int state, int node);

// A text JRF file of a plate of nx x ny quadrilaterals (part 1 "Plate") over the grid nodes
// (i, j, 0), with the nodal scalar result 1 of the given name valued value(i, j) in one state;
// the path, or empty when the file could not be written. For tests and benchmarks that need
// a plate of a chosen size. With triangles each quadrilateral is split into two triangles.
std::string WritePlateJRF(const std::string& path, int nx, int ny, const std::string& scalarName,
                          const std::function<float(int i, int j)>& value, bool triangles = false);

// Writes every example file into the folder; false with the reason in error.
bool WriteExamples(const std::string& folder, std::string& error);
// A new part attributes group (one reference, the caller's) that draws part 1 of model 1 on
// its displaced nodes, as the binary examples with a displacement carry it.
BKPropertyGroupAPI* DisplacedPartAttributes();

// The JRFx examples: the hexahedron block as a signed archive and as an AES-256 encrypted
// one (password kJRFxExamplePassword; a sample's password, not a secret). Each holds one
// database (ID 1, folder "Database1") and two cases on it, shown side by side (viewport
// layout kJRFxExampleVPCID, case 1 in viewport 0, case 2 in viewport 1). The database holds
// Nodes 1 (node IDs 1..), Elements 10 (one hexahedron group by node IDs), Geometry 1 (part 1
// "Block" of Elements 10, one definition for every state), StateInfo 1 (states 1..kHexStates)
// and the results Temperature, Velocity and Displacement: Results block and result ID 1, 2, 3,
// the node values of state s in ResultValues block 100 s, 200 s, 300 s (first + s - 1).
struct JRFxExampleFile
{
    std::string name;
    // Empty: not encrypted.
    std::string password;
};
constexpr const char* kJRFxExamplePassword = "hexblock-example";
constexpr int kJRFxExampleVPCID = 3;
constexpr int kJRFxExampleDatabaseID = 1;
constexpr int kJRFxNodeBlockID = 1;
constexpr int kJRFxElementBlockID = 10;
constexpr int kJRFxTemperatureBlock = 100;
constexpr int kJRFxVelocityBlock = 200;
constexpr int kJRFxDisplacementBlock = 300;
const std::vector<JRFxExampleFile>& JRFxExampleFiles();
// The corner nodes (node IDs) of hexahedron e of the block, in element node order.
std::vector<int> HexCorners(int element);
// Writes the JRFx examples into the folder; false with the reason in error.
bool WriteJRFxExamples(const std::string& folder, std::string& error);
// The unencrypted example with one case per name instead (case IDs 1, 2, ... in the order
// given, the first two in the side-by-side layout); for tests that need more cases or other
// names. False with the reason in error.
bool WriteJRFxWithCases(const std::string& path, const std::vector<std::string>& caseNames,
                        std::string& error);

// The panels fixture, a JRFx archive for the tests of the panels and information pages (not
// an example file): one database (ID 1) over one node block of node IDs from 1. Part 1
// "Left" and part 2 "Right" are the hexahedra of a block of kPanelsCellsX x kPanelsCellsY x 1
// cells split at x = kPanelsSplitX, node i of the block at (i % nx, (i / nx) % ny, i / (nx ny))
// for nx = kPanelsCellsX + 1, ny = kPanelsCellsY + 1; part 3 "Lid" is a plate of quadrilaterals
// over the right part at z = kPanelsLidZ on nodes of its own that follow the block's. Element
// IDs run from 100 p + 1 in part p. kPanelsStates states of the scalar results 1
// "Temperature" (per node) and 2 "Pressure" (per element); element sets 1 "Left corner"
// (elements 101 and 102) and 2 "Lid" (all of part 3). Case 1 shows Temperature as fringe and
// cut plane 1 "Middle cut" (the plane z = kPanelsCutZ, mapping Pressure); case 2 shows
// Pressure. The names are the defaults of PanelsNames; any may be replaced.
constexpr int kPanelsCellsX = 4;
constexpr int kPanelsCellsY = 2;
constexpr int kPanelsSplitX = 2;
constexpr float kPanelsLidZ = 1.5f;
constexpr float kPanelsCutZ = 0.5f;
constexpr int kPanelsStates = 2;
constexpr int kPanelsNumParts = 3;
constexpr int kPanelsTemperatureID = 1;
constexpr int kPanelsPressureID = 2;
constexpr int kPanelsCutPlaneID = 1;
struct PanelsNames
{
    std::vector<std::string> cases = {"Temperature case", "Pressure case"};
    std::vector<std::string> parts = {"Left", "Right", "Lid"};
    std::vector<std::string> results = {"Temperature", "Pressure"};
    std::vector<std::string> sets = {"Left corner", "Lid"};
    std::string cutPlane = "Middle cut";
};
int PanelsNumNodes();
BKVector PanelsNode(int node);
// The node indices of part p (1 to 3) in element order, element after element, and its
// element count.
std::vector<int> PanelsElementNodes(int part);
int PanelsNumElements(int part);
// Per state (from 1): Temperature at a node index, Pressure of element index e of part p.
float PanelsTemperature(int state, int node);
float PanelsPressure(int state, int part, int element);
// The element IDs of set 1 and 2.
std::vector<int> PanelsSetElements(int set);
bool WritePanelsJRFx(const std::string& path, std::string& error,
                     const PanelsNames& names = PanelsNames());

// The beams example, beams.jrf (binary): one beam of each of the nine cross-section shapes
// (type codes 0 to 8 in order), each 12 long along x over kBeamsElements elements, in three
// rows of three, in part 1 "Beams"; below them, in part 2 "Blocks", kBeamsBlockCells
// hexahedra in a row that its part attributes draw shrunken. Node i of the file (numbered
// from 0, beams first) is BeamsNode(i), turned by BeamsTurn so that the view along -z sees
// the sections from an angle; the nodal scalar "Stress" of its one state is BeamsStress(i).
// Every beam element's direction is the turned z axis.
constexpr int kBeamsShapes = 9;
constexpr int kBeamsElements = 4;
constexpr int kBeamsBlockCells = 4;
constexpr const char* kBeamsExample = "beams.jrf";
int BeamsNumNodes();
BKVector BeamsNode(int node);
BKVector BeamsTurn(const BKVector& v);
float BeamsStress(int node);
// The parameters of shape k's section of beam element j (the cone narrows along its beam).
std::vector<float> BeamsSectionParameters(int shape, int element);
// The corner nodes (file node indices) of hexahedron e of the row.
std::vector<int> BeamsBlockCorners(int element);
// The case properties: part 2's attributes (class 119) drawing it shrunken; the caller holds
// one reference to each.
std::vector<BKPropertyGroupAPI*> BeamsExampleProperties();
bool WriteBeamsExample(const std::string& folder, std::string& error);

// Writes the blocks of a text JRF file again as a binary file (compressed data sections
// when asked; a JRFVs file with the vendor code when it is 0 or more), followed by a
// properties block for each group (block IDs from 1); false with the reason in error.
bool RewriteAsBinary(const std::string& textPath, const std::string& binaryPath, bool compressed,
                     std::string& error, int vessaVendor = -1,
                     const std::vector<const BKPropertyGroupAPI*>& properties = {});

class TextWriter;
// The binary JRF file at path of the text blocks that write gives, followed by a properties
// block for each group; the groups' references (one each) are released. False with the
// reason in error.
bool WriteBinaryWithProperties(const std::string& path,
                               const std::function<void(TextWriter&)>& write,
                               const std::vector<BKPropertyGroupAPI*>& groups, std::string& error);

// Node block 1 of the grid nodes (i, j, k) of nx x ny x nz hexahedra, IDs from 1 with x
// running fastest; element block 10, part 1 of the name; geometry block 1 of the name.
void WriteHexahedronGrid(TextWriter& out, int nx, int ny, int nz, const std::string& partName,
                         const std::string& geometryName);

// The text blocks the scene-feature example adds to the hexahedron block, line by line, and
// its property groups; the caller holds one reference to each group.
void WriteHexFeatureBlocks(const std::function<void(const std::string&)>& line);
std::vector<BKPropertyGroupAPI*> HexFeatureProperties();

// The animation examples: binary JRF files whose case properties ask for a running animation.
// Both hold a strip of kStripCells x kStripRows quadrilaterals (part 1 "Strip") over the grid
// nodes, node i at (i % n, i / n, 0) for n = kStripCells + 1, with the nodal scalar result 1
// and the relative displacement result 2.
// - interstate.jrf: kInterstateStates states of the scalar "Stress" and the displacement
//   "Bending", kInterstateFrames interstate frames between states, cycling back and forth.
// - modeshape.jrf: one state holding the eigenmode "Mode 1" and its scalar "Amplitude",
//   animated as kModeShapeFrames mode-shape phases with bounce.
constexpr int kStripCells = 16;
constexpr int kStripRows = 2;
constexpr int kInterstateStates = 3;
constexpr int kInterstateFrames = 2;
constexpr int kModeShapeFrames = 8;
int StripNumNodes();
BKVector StripNode(int node);
// The scalar and the displacement of state (counted from 1) at a node of interstate.jrf.
float StripStress(int state, int node);
BKVector StripBending(int state, int node);
// The mode's displacement and amplitude at a node of modeshape.jrf.
BKVector StripMode(int node);
float StripModeAmplitude(int node);
struct AnimationExampleFile
{
    std::string name;
    bool modeShape;
};
const std::vector<AnimationExampleFile>& AnimationExampleFiles();
// The case properties of a file: the frame generator's (class 114), the strip's part
// attributes (class 119, drawn displaced) and the animation control's (class 103) groups;
// the caller holds one reference to each.
std::vector<BKPropertyGroupAPI*> AnimationExampleProperties(const AnimationExampleFile& file);
// Writes the animation examples into the folder; false with the reason in error.
bool WriteAnimationExamples(const std::string& folder, std::string& error);

// The features example, features.jrf (binary): a block of kFeaturesCellsX x kFeaturesCellsY x
// kFeaturesCellsZ hexahedra (part 1 "Block" of geometry 1) over the grid nodes (i, j, k),
// node IDs from 1 with x running fastest, and the nodal scalar result 1 "Temperature" in one
// state. Its case properties show the display features on it: a clip plane that keeps
// x <= kFeaturesClipX, a mirror copy through the plane x = kFeaturesMirrorX, the node IDs as
// labels, a view text naming the planes at the top right beside the navigation cube, offset
// kFeaturesTextOffsetX pixels, and a drop shadow of grey kFeaturesShadowGrey below the model
// on a background of grey kFeaturesBackgroundGrey.
constexpr const char* kFeaturesName = "features.jrf";
constexpr int kFeaturesCellsX = 5;
constexpr int kFeaturesCellsY = 3;
constexpr int kFeaturesCellsZ = 2;
constexpr float kFeaturesClipX = 3.5f;
constexpr float kFeaturesMirrorX = -1.0f;
// Left of the navigation cube, 125 pixels wide 2 pixels from the corner.
constexpr int kFeaturesTextOffsetX = -130;
constexpr unsigned char kFeaturesShadowGrey = 0;
constexpr unsigned char kFeaturesBackgroundGrey = 110;
int FeaturesNumNodes();
BKVector FeaturesNode(int node);
float FeaturesTemperature(int node);
// The case properties: the clip plane (class 112), the mirror settings (120), the block's
// part attributes with node labels (119), the view text (122), the view settings with the
// drop shadow (101) and the background (102); the caller holds one reference to each.
std::vector<BKPropertyGroupAPI*> FeaturesExampleProperties();
// Writes features.jrf into the folder; false with the reason in error.
bool WriteFeaturesExample(const std::string& folder, std::string& error);

// The annotated example (kAnnotatedFile): a plate of kAnnotatedCellsX x kAnnotatedCellsY
// quadrilaterals (part 1 "Plate") over the grid nodes (i, j, 0), clamped at x = 0 and bending
// in z over kAnnotatedStates states at the times 0, 0.5, 1 and 1.5 (the scalar "Stress" and
// the relative displacement "Deflection", drawn displaced). Its case holds a note on the
// free corner, a distance along the edge y = 0, an angle at node 0, a line beside the clamped
// edge, and the plot kAnnotatedPlotID in the relative rectangle kAnnotatedPlotRect (left,
// bottom, right, top) with two curves: the tip's deflection from the plot data block
// kAnnotatedDataBlock and the load from the plot series block kAnnotatedSeriesBlock, marker
// line on.
constexpr const char* kAnnotatedFile = "annotated.jrf";
constexpr int kAnnotatedCellsX = 12;
constexpr int kAnnotatedCellsY = 4;
constexpr int kAnnotatedStates = 4;
constexpr int kAnnotatedPlotID = 1;
constexpr int kAnnotatedDataBlock = 50;
constexpr int kAnnotatedSeriesBlock = 60;
constexpr float kAnnotatedPlotRect[4] = {-0.55f, -0.92f, 0.55f, -0.3f};
constexpr BKRGBColor kAnnotatedDataCurveColour{255, 255, 0};
constexpr BKRGBColor kAnnotatedSeriesCurveColour{0, 255, 0};
int AnnotatedNumNodes();
BKVector AnnotatedNode(int node);
// The node the note is fixed to.
int AnnotatedNoteNode();
float AnnotatedStress(int state, int node);
BKVector AnnotatedDisplacement(int state, int node);
bool WriteAnnotatedExample(const std::string& path, std::string& error);

// The flow example, flow.jrf (binary): a block of kFlowCellsXY x kFlowCellsXY x kFlowCellsZ
// hexahedra (part 1 "Block", drawn in outline) over the grid nodes (i, j, k), node IDs from 1
// with x running fastest, over kFlowStates states. The nodal vector "Velocity"
// (FlowVelocity) swirls about the vertical axis through the block's middle, faster in each
// state, and rises by kFlowRise; the scalar "Speed" is its length; "Fluid density" and
// "Viscosity" are constant. Its case properties define the particle traces kFlowLineTrace
// (lines coloured by the speed), kFlowTubeTrace (tubes), kFlowRibbonTrace (ribbons),
// kFlowMassTrace (a massed particle drawn as spheres), kFlowTransientTrace (carried on from
// state to state) and kFlowStoredTrace, stored precomputed for every state in the directory of
// "*INTERNALSTRING" 1 as points along FlowStoredPoint with times from 0 to 1.
constexpr const char* kFlowName = "flow.jrf";
constexpr int kFlowCellsXY = 8;
constexpr int kFlowCellsZ = 4;
constexpr int kFlowStates = 3;
constexpr float kFlowRise = 0.15f;
constexpr int kFlowVelocityResult = 1;
constexpr int kFlowSpeedResult = 2;
constexpr int kFlowDensityResult = 3;
constexpr int kFlowViscosityResult = 4;
constexpr float kFlowFluidDensity = 1.0f;
constexpr float kFlowViscosity = 0.05f;
constexpr int kFlowLineTrace = 0;
constexpr int kFlowTubeTrace = 1;
constexpr int kFlowRibbonTrace = 2;
constexpr int kFlowMassTrace = 3;
constexpr int kFlowTransientTrace = 4;
constexpr int kFlowStoredTrace = 5;
int FlowNumNodes();
BKVector FlowNode(int node);
BKVector FlowVelocity(int state, const BKVector& point);
// The stored trace of the state at u from 0 to 1: a line across the top of the block.
BKVector FlowStoredPoint(int state, float u);
// The case properties: the traces' groups (classes 117, 118, 124), the block's part
// attributes (119) and the frame generator's (114); the caller holds one reference to each.
std::vector<BKPropertyGroupAPI*> FlowExampleProperties();
// Writes flow.jrf into the folder; false with the reason in error.
bool WriteFlowExample(const std::string& folder, std::string& error);
} // namespace kavexamples
