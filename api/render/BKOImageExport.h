// The off-screen image exporter: lends a view an off-screen render context of the image
// size, lets the view draw itself into it, reads the pixels back and saves them. Two paths:
// a p-buffer context, or a bitmap context drawing into a 24-bit DIB section selected into
// a memory DC (the default).
#pragma once

#include "BKOError.h"
#include "BKOImageDIB.h"
#include "BKOObject.h"
#include "BKORenderContextWin.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>
#include <functional>
#include <memory>

class BKExportableView;
class BKRGBImage;

class BKImageExporter : public BKObject, public BKErrorBase
{
public:
    BKImageExporter();
    ~BKImageExporter() override;
    BKImageExporter(const BKImageExporter&) = delete;
    BKImageExporter& operator=(const BKImageExporter&) = delete;

    void SetUsePBuffer(bool usePBuffer) { m_DIB.m_bUsePBuffer = usePBuffer; }
    bool GetUsePBuffer() const { return m_DIB.m_bUsePBuffer; }

    // Error 1005 for a width or height of 0 or less. A new size of an attached view
    // re-attaches it with a new off-screen context (the result is that of attaching).
    bool SetImageSize(int width, int height);
    BKIntPair GetImageSize() const { return m_ImageSize; }

    // Detaches any view, then gives this one a new off-screen context of the image size
    // (until the first valid SetImageSize: of the view's viewport size) and that size as
    // its viewport. Error 1905 when the context cannot be made.
    bool AttachView(BKExportableView* view);
    // Gives the view back its own context, viewport and flipbook state; false without one.
    bool DetachView();
    BKExportableView* GetView() const { return m_pView; }

    // Sizes above the largest off-screen image are refused before anything is allocated.
    bool CreateOffscreenRC();
    // Detaches an attached view first: it must not keep drawing into a deleted context.
    bool ReleaseOffscreenRC();
    BKRenderContextWin* GetOffscreenRC() const { return m_pOffscreenRC.get(); }

    // Draws the view off-screen; with an image, reads the pixels into it.
    bool Render(BKRGBImage* image);
    // Receives a rendered picture: rows top-down, pixels of 3 bytes red, green, blue, each
    // row padded to 4 bytes (the stride). The rows may be changed in place.
    using PixelSink = std::function<bool(uint8_t* rows, int width, int height, int64_t stride)>;
    // Draws the view and reads the picture into one buffer of the image size (the DIB
    // section on that path), then releases the off-screen context before the sink gets the
    // buffer, so that no full-size copy lives beside the context's buffers. The buffer is
    // freed afterwards. False with the error when drawing or reading failed, or the sink's
    // answer.
    bool RenderAndRelease(const PixelSink& sink);
    bool ReadImage(BKRGBImage* image);
    // Formats of BKRGBImage::Save (1 PPM, 2 SGI RGB, 3 TIFF, 4 BMP, 5 GIF, 6 EPS); the pixels
    // go through image when one is given, else through a temporary image.
    bool SaveImage(int format, const BKString& fileName, bool renderFirst, BKRGBImage* image);
    int GetLastFormat() const { return m_iLastFormat; }
    BKString GetLastFileName() const { return m_sLastFileName; }

    // One line each, written over the top and the bottom of the image in the view's text
    // colour on its background colour; only the DIB-section path draws them. Alignment 0
    // centres the line, 2 aligns it right, any other value left.
    void SetHeaderText(const BKString& text, int alignment)
    {
        m_sHeaderText = text;
        m_iHeaderAlignment = alignment;
    }
    void SetFooterText(const BKString& text, int alignment)
    {
        m_sFooterText = text;
        m_iFooterAlignment = alignment;
    }
    // In points for an image 656 pixels wide; wider images get larger text in proportion.
    void SetTextSize(float points) { m_fTextSize = points; }
    float GetTextSize() const { return m_fTextSize; }

private:
    // The bitmap of the DIB-section path with the memory DC it is selected into, and the
    // path choice.
    struct DIBHolder
    {
        BKDIBSection m_Section;
        BKMemoryDC m_MemoryDC;
        bool m_bHasMemoryDC = false;
        BKDIBSection* m_pOldBitmap = nullptr;
        bool m_bUsePBuffer = false;
    };

    bool CreateDIBSectionRC();
    bool CreatePBufferRC();
    // Detaches the view and deletes the off-screen context, keeping the DIB section.
    void ReleaseContext();
    void DrawTextLine(const BKString& text, int alignment, bool bottom);

    BKExportableView* m_pView;
    BKIntPair m_ImageSize;
    bool m_bSizeFollowsView;
    std::unique_ptr<BKRenderContextWin> m_pOffscreenRC;
    BKRenderContext* m_pViewRC;
    BKIntPair m_ViewViewportSize;
    bool m_bViewFlipbook;
    BKString m_sHeaderText;
    BKString m_sFooterText;
    int m_iHeaderAlignment;
    int m_iFooterAlignment;
    float m_fTextSize;
    DIBHolder m_DIB;
    int m_iLastFormat;
    BKString m_sLastFileName;
};
