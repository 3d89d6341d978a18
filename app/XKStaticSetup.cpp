#include "XKStaticSetup.h"

#include "XKUIApplicationHintBrondex.h"
#include "XKUIApplicationHintNorlind.h"
#include "XKUIApplicationHintTorMel.h"
#include "XKUIInputHintBrondex.h"
#include "XKUIInputHintCorvane.h"
#include "XKUIInputHintFaldmark.h"
#include "XKUIInputHintGlowmere.h"
#include "XKUIInputHintHVQ.h"
#include "XKUIInputHintNorlind.h"
#include "XKUIInputHintTorMel.h"
#include "XKUIMediaHintBelvar.h"
#include "XKUIMediaHintBrondex.h"
#include "XKUIMediaHintHVQ.h"
#include "XKUIMediaHintKivu.h"
#include "XKUIMediaHintNorlind.h"
#include "XKUIMediaHintOlvan.h"
#include "XKUIMediaHintTalvo.h"
#include "XKUIMediaHintTorMel.h"
#include "XKUIMediaHintUlmar.h"

#include "cursors/xk_cursor_strip.xpm"

namespace
{
// Built and registered in this order; the first of each kind is current until the default
// hint is applied: branding 1006, navigation profile 1002, feature flags 1002.
XKUIMediaHintBelvar s_MediaHintBelvar;
XKUIInputHintNorlind s_InputHintNorlind;
XKUIMediaHintNorlind s_MediaHintNorlind;
XKUIApplicationHintNorlind s_ApplicationHintNorlind;
XKUIInputHintTorMel s_InputHintTorMel;
XKUIMediaHintTorMel s_MediaHintTorMel;
XKUIApplicationHintTorMel s_ApplicationHintTorMel;
XKUIInputHintHVQ s_InputHintHVQ;
XKUIMediaHintHVQ s_MediaHintHVQ;
XKUIMediaHintOlvan s_MediaHintOlvan;
XKUIInputHintBrondex s_InputHintBrondex;
XKUIMediaHintBrondex s_MediaHintBrondex;
XKUIApplicationHintBrondex s_ApplicationHintBrondex;
XKUIInputHintCorvane s_InputHintCorvane;
XKUIMediaHintKivu s_MediaHintKivu;
XKUIMediaHintTalvo s_MediaHintTalvo;
XKUIInputHintFaldmark s_InputHintFaldmark;
XKUIMediaHintUlmar s_MediaHintUlmar;
XKUIInputHintGlowmere s_InputHintGlowmere;

constexpr XKCursorCell s_Select = {7, 10, 10};
constexpr XKCursorCell s_Arrow = {0, 9, 9};
} // namespace

const char* const* const XKCursorStripXPM = xk_cursor_strip_xpm;

const XKCursorCell XKActionCursorCells[16] = {
    {5, -1, -1},  // zoom
    {3, -1, -1},  // rotate
    {6, -1, -1},  // pan
    s_Select,     // select
    {1, 9, 9},    // rubber-band zoom
    {12, 10, 10}, // look at the picked point
    {13, -1, -1}, // roll
    {8, 10, 10},  // set the rotation point
    s_Select,     // select part
    s_Select,     // select node
    s_Select,     // select element
    {9, 10, 10},  // first measuring point
    {10, 10, 10}, // second measuring point
    s_Arrow,      // hide part
    s_Arrow,      // context menu
    s_Arrow,      // none
};
const XKCursorCell XKWalkCursorCell = {4, -1, -1};

const QString XKCaseItemMimeType = QStringLiteral("text/XKTWCaseItem");
