// How the beam elements of a part are expanded to 3D cross-sections. The element set only
// owns it here; the expansion itself belongs to the scene features.
#pragma once

class BKElementExpansionManager
{
public:
    BKElementExpansionManager() = default;
    BKElementExpansionManager(const BKElementExpansionManager&) = delete;
    BKElementExpansionManager& operator=(const BKElementExpansionManager&) = delete;
    virtual ~BKElementExpansionManager() = default;
};
