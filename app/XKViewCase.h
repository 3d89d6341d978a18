// The frame set of one case of the open file. Its id is the case id; the frame-set manager
// holds it once and every view that shows the case shares it. Over the library's frame set
// it gives new result legends their default look, draws a logo, a caption and labels at
// selected points of feature surfaces after each frame, moves the 2D plots' time marker, and
// builds the HTML information pages of picked items.
#pragma once

#include "BKOFrameSet.h"
#include "BKOString.h"

class BKColorLegend;
class BKDataFEMPart;
class BKDataPartScalarResult;
class BKDataResultInfo;
class BKDisplayManager;
class BKDisplaySurfaceFeature;
class BKDrawContext;
class BKFrame;
class BKFrameSetManager;
class BKPart;
class BKPropertyGroup;
class BKSelectItem;
class BKView;
class BKViewManager;
class BKViewSettings;

// Property class and ids of the case's logo and caption.
enum : int
{
    XK_CT_VIEW_CASE_EXTRAS = 501,
    XK_PS_VC_LOGO_IMAGE_NAME = 50001,
    XK_PI_VC_LOGO_CORNER = 50002,
    XK_PF_VC_LOGO_WIDTH_SCALE = 50003,
    XK_PF_VC_LOGO_HEIGHT_SCALE = 50004,
    XK_PS_VC_CAPTION = 50005,
    XK_PF_VC_CAPTION_X = 50006,
    XK_PF_VC_CAPTION_Y = 50007,
};

class XKViewCase : public BKFrameSet
{
public:
    XKViewCase();
    ~XKViewCase() override;

    // A scalar-result legend (type 0) gets ten discrete levels and, while it has no title
    // and takes its title automatically, the name of its result; other legends are left.
    void InitColorLegend(BKColorLegend& legend);
    // Labels at selected feature points, the logo and the caption, then the frame's time
    // as the marker of every embedded 2D plot; nothing for a negative frame index. True.
    bool PostDrawFrame(BKDrawContext& drawContext, BKView* view, int frameIndex, bool strict);
    // Class 107 through the base; class 501 sets the logo and the caption; any other class
    // above 499 is accepted and ignored.
    bool ApplyFrameSetAttributesGroup(const BKPropertyGroup& group) override;

    // The hooks of the library's frame set, in its own names.
    void OnColorLegendCreated(BKColorLegend* legend) override;
    bool DrawAfterFrame(BKDrawContext& drawContext, BKView* view, int frameIndex,
                        bool strict) override;

    // Numbers in the view manager's number format ("%g" without one); " (interpolated)"
    // follows when asked.
    BKString formatValue(float value) const;
    BKString formatResultValue(float value, bool interpolated) const;
    // "x, y, z".
    BKString formatVector(const BKVector& vector, bool interpolated) const;
    // The value as the scalar-result legend of the pair scales it (the undefined pair: the
    // fringe result's); undefined values and results without legend stay as they are.
    float applyLegendScaling(float value, const BKIntPair& ids) const;
    // The scalar and vector results of the item's iso surface (part type 1) or cut plane
    // (part type 2) interpolated at its point; FLT_MAX and the undefined vector where the
    // part has no such values. False, the outputs untouched, for other part types and
    // missing parts.
    bool valuesAtFeaturePoint(const BKSelectItem& item, float& scalar, BKVector& vector) const;
    // Queues a label with the coordinates and values at every selected feature point of the
    // frame; the frame set's draw shows the queued labels after this hook.
    void drawSelectionLabels(BKDrawContext& drawContext, int frameIndex,
                             const BKViewSettings& viewSettings);
    // The logo image in its corner, 5 pixels from the edges. True.
    bool drawLogo(BKDrawContext& drawContext);
    // The caption in the view's text colour at its position. True.
    bool drawCaption(BKDrawContext& drawContext, const BKView& view);

    // ---- Information pages (XKViewCasePages.cpp, XKViewCaseFeaturePages.cpp): Qt rich
    // text about a picked item for the selection panel, read from the current frames,
    // results and metadata. Every text from the file appears HTML-escaped, as it is spelt.

    // Kind 1 node, 4 element, 9 part; an item on an iso surface, cut plane or cut surface
    // gets that feature's point, polygon or part page. A blank page becomes the "No
    // information available." title.
    BKString infoPage(int kind, const BKSelectItem& item, bool details) const;
    // Frame index -1 is frame 0.
    BKString partPage(int partID, int femModelID, int frameIndex) const;
    BKString nodePage(const BKSelectItem& item, bool details) const;
    BKString elementPage(const BKSelectItem& item, bool details) const;
    // The element's nodes with their coordinates and, with both fringe arguments, their
    // fringe values; rows past the element's node list or outside the part read
    // "Undefined". Empty without elements or for a negative element index.
    BKString elementNodesTable(const BKSelectItem& item, const BKPart& part,
                               const BKDataFEMPart& femPart, const BKDataPartScalarResult* fringe,
                               const BKDataResultInfo* fringeInfo) const;
    // Kind 0 scalar, 1 vector, 2 displacement: the result's name (with " - " and its second
    // text when that is not blank), "N/A" for the undefined id or a blank name; escaped.
    BKString resultName(int kind, const BKIntPair& ids) const;
    BKString featurePartPage(const BKSelectItem& item) const;
    BKString pointPage(const BKSelectItem& item, bool withTitle) const;
    BKString polygonPage(const BKSelectItem& item, bool withTitle) const;

    // Building blocks of the pages. A target is a link target without its leading "#".
    static BKString pageHeader(const BKString& title, bool showDetails);
    static BKString titleTable(const BKString& title);
    static BKString sectionTitle(const BKString& title);
    // The caller closes the table.
    static BKString valueTableStart();
    // The two cells of a row; the caller adds the row tags.
    static BKString valueRow(const BKString& caption, const BKString& value,
                             const BKString& target = BKString(), int span = 0);
    static BKString intValueRow(const BKString& caption, int value,
                                const BKString& target = BKString());
    static BKString indexOfRow(const BKString& caption, int number, int total);
    BKString coordinateRow(const BKString& caption, const BKVector& point) const;
    // kind "NODE" or "ELEMENT"; the target is the label with "$" and the part ID.
    static BKString itemLink(const BKString& kind, const BKString& label, int partID);
    static BKString elementImage(int elementType);
    // The text with "&", "<", ">" and '"' as entities and line feeds as line breaks.
    static BKString escapedText(const BKString& text);

    const BKString& logoImageName() const { return m_strLogoImageName; }
    int logoCorner() const { return m_iLogoCorner; }
    float logoWidthScale() const { return m_fLogoWidthScale; }
    float logoHeightScale() const { return m_fLogoHeightScale; }
    const BKString& caption() const { return m_strCaption; }
    float captionX() const { return m_fCaptionX; }
    float captionY() const { return m_fCaptionY; }

    // A new view case of the case's database in the manager, selection labels in mode 4,
    // the file's settings applied; null when it cannot be made or the manager refuses its
    // id.
    static XKViewCase* create(BKFrameSetManager& frameSets, int caseID, int databaseID,
                              const BKPropertyGroup& properties);

private:
    // The text translated in the pages' context.
    static BKString translated(const char* text);
    // The frame's iso surface, cut plane or cut surface of the item's part type and feature
    // index, or null.
    static const BKDisplaySurfaceFeature* displayFeature(const BKFrame& frame,
                                                         const BKSelectItem& item);
    // The frame at the index, null outside the frames.
    const BKFrame* frameAt(int index) const;
    // The feature's name, "Unknown feature part." for another part type (escaped).
    BKString featureName(const BKSelectItem& item, const BKDisplaySurfaceFeature* feature) const;
    // The Source Part row of a feature page.
    BKString sourcePartRow(const BKSelectItem& item) const;
    // The Source Element and Source Part rows, closing their table; the element is linked
    // only when the source part is known.
    BKString sourceRows(const BKSelectItem& item) const;
    // The Referenced Results section of the values at a feature point; empty when neither
    // value is defined. coloured: the vector row with the table's cell colours.
    BKString featurePointResults(const BKSelectItem& item, bool coloured) const;

    // The display of the frame set's owner and its view manager, or null.
    BKDisplayManager* displayManager() const;
    BKViewManager* viewManager() const;

    BKString m_strLogoImageName;
    int m_iLogoCorner = 0;
    float m_fLogoWidthScale = 1.0f;
    float m_fLogoHeightScale = 1.0f;
    BKString m_strCaption;
    float m_fCaptionX = 0.0f;
    float m_fCaptionY = 0.0f;
};
