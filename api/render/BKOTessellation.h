// Meshes of rings, filled circles, tubes and cones as an indexed face set over a node set,
// the pieces of the vector drawer's 3D arrow glyph. No GL calls and no state.
//
// A circle of n segments about a centre c with radius r has point i at
// (c.x - sin(i a) r, c.y + cos(i a) r, c.z), a = 2 pi / n: it starts at +y and runs counter-
// clockwise seen from +z. A polygon faces the side from which its corners run counter-
// clockwise; "outward" asks for polygons facing out of the solid.
//
// The ring and circle functions replace the node set's coordinates; the tube and cone
// functions append to them and number their nodes from 0, so they are given an empty node
// set. Every function returns false for fewer than one segment (or section) and when memory
// cannot be had; what was written before stays.
#pragma once

#include "BKOMath.h"

class BKIFS;
class BKNodes;

// n points about the centre; with a face set also n lines (i, i + 1), the last (n - 1, 0).
bool BKTessellateRing(const BKVector& centre, float radius, int n, BKIFS* ifs, BKNodes& nodes);

// The centre (0, 0, 0) as node 0 and the n circle points as nodes 1 to n, in z = 0; with a
// face set a fan of n triangles facing +z, or -z with faceDown.
bool BKTessellateCircle(float radius, int n, bool faceDown, BKIFS* ifs, BKNodes& nodes);

// A tube of sections + 1 rings from the origin (radius r0) to the end point (radius r1):
// n x sections quadrilaterals, and disks of n triangles at the capped ends.
bool BKTessellateFrustumTo(float r0, float r1, const BKVector& end, int n, bool outward,
                           bool capStart, bool capEnd, BKIFS& ifs, BKNodes& nodes, int sections);
bool BKTessellateCylinderZ(float r0, float r1, float length, int n, bool outward, bool capStart,
                           bool capEnd, BKIFS& ifs, BKNodes& nodes, int sections);

// A cone with its base of the radius in z = 0 and its apex at (0, 0, height): n side
// triangles sharing one apex node, or each with its own; with a cap the base disk too.
bool BKTessellateCone(float radius, float height, int n, bool outward, bool cap, bool sharedApex,
                      BKIFS& ifs, BKNodes& nodes);

// The rotation that carries +z onto the direction; the identity for a zero direction or
// one along +z, the half turn about +x for one along -z.
void BKRotationFromZ(const BKVector& direction, BKMatrix4& out);

// The same pieces from start to end (from the base centre to the apex).
bool BKTessellateCylinderBetween(const BKVector& start, const BKVector& end, float r0, float r1,
                                 int n, bool outward, bool capStart, bool capEnd, BKIFS& ifs,
                                 BKNodes& nodes, int sections);
bool BKTessellateConeBetween(const BKVector& baseCentre, const BKVector& apex, float radius, int n,
                             bool outward, bool cap, bool sharedApex, BKIFS& ifs, BKNodes& nodes);
