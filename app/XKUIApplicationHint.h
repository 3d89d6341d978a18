// Feature flags of an edition: which optional panels and commands exist. All off here.
#pragma once

class XKUIApplicationHint
{
public:
    // Registers the hint under its own id.
    explicit XKUIApplicationHint(int id);
    virtual ~XKUIApplicationHint();
    XKUIApplicationHint(const XKUIApplicationHint&) = delete;
    XKUIApplicationHint& operator=(const XKUIApplicationHint&) = delete;

    int id() const { return m_iID; }

    virtual bool hasResultsPanel() const;
    virtual bool hasCustomColorScale() const;
    virtual bool hasOutOfRangeOption() const;
    virtual bool hasMultiCaseAnimation() const;
    virtual bool hasReportFeatures() const;

protected:
    void registerAlsoUnder(int id);

private:
    int m_iID;
};
