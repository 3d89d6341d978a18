#include "XKSnaphotInfo.h"

XKSnapshotInfo::XKSnapshotInfo() = default;

XKSnapshotInfo::~XKSnapshotInfo() = default;
