/*
 * Renders a view into an off-screen surface and delivers the picture as an image, a file or raw
 * rows passed to a callback. Attaching a view builds the surface, a p-buffer or a 24-bit bitmap
 * selected into a memory DC, and lends the view its context; detaching puts the view's own context
 * and viewport back. On the bitmap path a render also flushes the picture into the bitmap and
 * paints header and footer over it. The memory DC flag tells later steps which path is in use, and
 * an attached view implies a live off-screen context.
 */
#include "BKOImageExport.h"

#include "BKODrawContext.h"
#include "BKOExportableView.h"
#include "BKOImage.h"
#include "BKOImageGL.h"
#include "BKOSystem.h"
#include "KavEGL.h"
#include "KavFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{
// Error codes: this one is for image sizes that are not positive, the next for failures to draw or
// read a picture, the third for an off-screen surface that cannot be made.
constexpr int kParameterRange = 1005;
constexpr int kImageExportError = 1802;
constexpr int kOffscreenError = 1905;
constexpr int kColorBits = 24;
constexpr int kDepthBits = 32;
// Header and footer text sizes are given for an image of this width.
constexpr double kTextReferenceWidth = 656.0;
// In points at the reference width; the size drawn grows in proportion to the image width.
constexpr float kDefaultTextSize = 10.0f;

// Mixes one colour channel by glyph coverage, 0 giving the background and 255 the text colour
// exactly. Adding 127 rounds to nearest: background 200, text 100, coverage 100 gives 41127 / 255
// = 161, where plain division of 41000 would give 160.
uint8_t Blend(uint8_t background, uint8_t text, int coverage)
{
    return static_cast<uint8_t>((background * (255 - coverage) + text * coverage + 127) / 255);
}
} // namespace

// The size starts empty but follows the view, so the first attachment fills it in from the view's
// viewport.
BKImageExporter::BKImageExporter()
    : BKErrorBase(false), m_pView(nullptr), m_ImageSize(0, 0), m_bSizeFollowsView(true),
      m_pViewRC(nullptr), m_ViewViewportSize(0, 0), m_bViewFlipbook(false), m_iHeaderAlignment(0),
      m_iFooterAlignment(0), m_fTextSize(kDefaultTextSize), m_iLastFormat(0)
{
    SetClassName("BKImageExporter");
}

// A view that is still attached is written to here, so it must outlive the exporter or be detached
// before it is destroyed.
BKImageExporter::~BKImageExporter()
{
    DetachView();
    ReleaseOffscreenRC();
}

// Fixes the image size, so later attachments no longer take it from the view. Zero is refused as
// well as negative values, and a refused size leaves the old one in force.
bool BKImageExporter::SetImageSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return SetError(BK_LOCATION("BKImageExporter::SetImageSize()"), kParameterRange,
                        "Image dimensions cannot be negative");
    m_bSizeFollowsView = false;
    if (width == m_ImageSize.first && height == m_ImageSize.second)
        return true;
    m_ImageSize = BKIntPair(width, height);
    // The surface has the old size, so an attached view goes through a full detach and attach. The
    // pointer is copied first because detaching clears the member. If the new surface cannot be
    // made, the view stays detached with its own context back in place.
    if (BKExportableView* view = m_pView)
    {
        DetachView();
        return AttachView(view);
    }
    return true;
}

// Lends the view an off-screen context of the image size. The view being attached is not changed
// until the surface exists, so a failure leaves it as it was, while a previously attached view has
// already been detached.
bool BKImageExporter::AttachView(BKExportableView* view)
{
    DetachView();
    if (!view)
        return false;
    BKDrawContext* dc = view->GetDrawContext();
    BKRenderContext* own = dc ? dc->GetRenderContext() : nullptr;
    // The choice is stored, so later attachments take the bitmap path too until the flag is set
    // again.
    if (m_DIB.m_bUsePBuffer && own && !own->IsPBufferSupported())
        m_DIB.m_bUsePBuffer = false;
    if (m_bSizeFollowsView)
        m_ImageSize = view->GetViewportSize();
    if (!CreateOffscreenRC())
        return SetError(BK_LOCATION("BKImageExporter::AttachView()"), kOffscreenError, "");

    // The flipbook is released with the view's context, so its state is taken first.
    m_bViewFlipbook = dc && dc->GetFlipbookAnimation().IsEnabled();
    m_ViewViewportSize = view->GetViewportSize();
    // The view's former context comes back from this call and may be null; it is kept so that
    // detaching can return it.
    m_pViewRC = view->SetRenderContext(m_pOffscreenRC.get());
    view->SetViewport(0, 0, m_ImageSize.first, m_ImageSize.second);
    // Set last, after everything that can fail. Rendering and reading rely on this: they use the
    // off-screen context without a null check once a view is attached.
    m_pView = view;
    return true;
}

// Undoes an attachment, returning false when there is none. It must run before the off-screen
// context is deleted, since the view still uses that context until its own is set again.
bool BKImageExporter::DetachView()
{
    BKExportableView* view = m_pView;
    if (!view)
        return false;
    BKRenderContext* own = m_pViewRC;
    view->SetRenderContext(own);
    // The viewport is restored with or without a context of the view's own, so that the
    // view is left exactly as it was attached.
    view->SetViewport(0, 0, m_ViewViewportSize.first, m_ViewViewportSize.second);
    // Flipbook state belongs to a context, so it is restored only when the view had one of its
    // own.
    if (own)
    {
        if (BKDrawContext* dc = view->GetDrawContext())
            dc->GetFlipbookAnimation().SetEnabled(own, m_bViewFlipbook);
        if (m_bViewFlipbook)
        {
            view->UpdateStamp();
            view->ResetFlipbookAnimation();
        }
    }
    m_pView = nullptr;
    m_pViewRC = nullptr;
    m_bViewFlipbook = false;
    return true;
}

// Replaces any earlier surface with one of the current image size. Releasing the old one also
// detaches an attached view, which is why attaching records its view only afterwards.
bool BKImageExporter::CreateOffscreenRC()
{
    static const char* const kFunction = "BKImageExporter::CreateOffscreenRC()";
    ReleaseOffscreenRC();
    const int width = m_ImageSize.first;
    const int height = m_ImageSize.second;
    if (width <= 0 || height <= 0)
        return SetError(BK_LOCATION(kFunction), kParameterRange,
                        "Image dimensions cannot be negative");
    // Checked before anything of the image size is allocated: a bitmap or p-buffer of more
    // than the context can draw is never made.
    BKIntPair maxSize;
    if (!BKRenderContextWin::GetMaxOffscreenSize(maxSize))
        return SetError(BK_LOCATION(kFunction), kOffscreenError,
                        "Failed to choose a pixel format for offscreen rendering.");
    // A size equal to the limit is still accepted; exceeding it in one direction is enough to
    // refuse.
    if (width > maxSize.first || height > maxSize.second)
        return SetError(BK_LOCATION(kFunction), kOffscreenError,
                        "Image size %d x %d exceeds the largest offscreen image size %d x %d.",
                        width, height, maxSize.first, maxSize.second);
    return m_DIB.m_bUsePBuffer ? CreatePBufferRC() : CreateDIBSectionRC();
}

bool BKImageExporter::CreatePBufferRC()
{
    static const char* const kFunction = "BKImageExporter::CreateOffscreenRC()";
    std::unique_ptr<BKRenderContextWin> rc(new (std::nothrow) BKRenderContextWin());
    if (!rc)
        return SetAllocError(BK_LOCATION(kFunction));
    if (!rc->CreatePBuffer(m_ImageSize))
        return SetErrorFrom(BK_LOCATION(kFunction), rc.get(), kOffscreenError,
                            "Creation of p-buffer failed. (error code: %u)", KavEGLGetError());
    // The exporter deletes its context; the view's draw context must not.
    rc->SetAutoDelete(false);
    rc->SetDrawnOnce(true);
    m_pOffscreenRC = std::move(rc);
    return true;
}

bool BKImageExporter::CreateDIBSectionRC()
{
    static const char* const kFunction = "BKImageExporter::CreateOffscreenRC()";
    if (!m_DIB.m_Section.CreateRGB24(m_ImageSize))
        return SetAllocError(BK_LOCATION(kFunction));
    m_DIB.m_MemoryDC = BKMemoryDC();
    // The bitmap selected before is remembered, because it has to be selected back before the
    // section's pixels are freed.
    m_DIB.m_pOldBitmap = BKSelectBitmap(m_DIB.m_MemoryDC, &m_DIB.m_Section);
    // Set before the context is created: on the failure paths below no context is stored yet, and
    // this flag alone makes the release function undo the selection and free the section.
    m_DIB.m_bHasMemoryDC = true;

    std::unique_ptr<BKRenderContextWin> rc(new (std::nothrow) BKRenderContextWin());
    if (!rc)
    {
        ReleaseOffscreenRC();
        return SetAllocError(BK_LOCATION(kFunction));
    }
    if (!rc->Create(&m_DIB.m_MemoryDC, kDepthBits, kColorBits))
    {
        ReleaseOffscreenRC();
        // The context goes, so its detailed error is kept here.
        BKError cause;
        rc->GetError(cause);
        return SetErrorFrom(BK_LOCATION(kFunction), rc.get(), kOffscreenError, cause.GetMessage());
    }
    rc->SetAutoDelete(false);
    rc->SetDrawnOnce(true);
    m_pOffscreenRC = std::move(rc);
    return true;
}

// Drops the context but keeps the section's pixels, which lets RenderAndRelease go on working on
// them. The view is detached first so that it does not hold a deleted context.
void BKImageExporter::ReleaseContext()
{
    DetachView();
    m_pOffscreenRC.reset();
}

// Tears the surface down in reverse order of its creation: view and context, then the bitmap
// selection, then the pixels. Returns false when there is neither a context nor a memory DC.
bool BKImageExporter::ReleaseOffscreenRC()
{
    if (!m_pOffscreenRC && !m_DIB.m_bHasMemoryDC)
        return false;
    ReleaseContext();
    if (m_DIB.m_bHasMemoryDC)
    {
        BKSelectBitmap(m_DIB.m_MemoryDC, m_DIB.m_pOldBitmap);
        m_DIB.m_MemoryDC = BKMemoryDC();
        m_DIB.m_pOldBitmap = nullptr;
        m_DIB.m_bHasMemoryDC = false;
    }
    m_DIB.m_Section.Clear();
    return true;
}

// Draws the attached view and, when image is given, copies the result into it. With null the
// picture stays in the surface for a later read or save.
bool BKImageExporter::Render(BKRGBImage* image)
{
    static const char* const kFunction = "BKImageExporter::Render()";
    if (!m_pView)
        return false;
    // A draw that was refused or abandoned leaves an incomplete picture.
    if (!m_pView->Draw(false, false))
        return SetError(BK_LOCATION(kFunction), kImageExportError, "The view was not drawn.");
    if (m_DIB.m_bHasMemoryDC)
    {
        // The flush has to come before the text, which is written straight into the section's
        // pixels. Header and footer therefore belong to the bitmap path only.
        if (!m_pOffscreenRC->FlushBitmap())
            return SetError(BK_LOCATION(kFunction), kImageExportError,
                            "The rendered image could not be read.");
        if (!m_sHeaderText.IsEmpty())
            DrawTextLine(m_sHeaderText, m_iHeaderAlignment, false);
        if (!m_sFooterText.IsEmpty())
            DrawTextLine(m_sFooterText, m_iFooterAlignment, true);
    }
    if (image)
        return ReadImage(image);
    return true;
}

// Copies the picture already in the surface without drawing again, so a render must have come
// before it.
bool BKImageExporter::ReadImage(BKRGBImage* image)
{
    static const char* const kFunction = "BKImageExporter::ReadImage()";
    if (!m_pView || !image)
        return false;
    if (m_DIB.m_bHasMemoryDC)
    {
        if (!image->Set(&m_DIB.m_Section))
            return PropagateError(BK_LOCATION(kFunction), image,
                                  "The rendered image could not be read.");
        return true;
    }
    // Reading the framebuffer needs the off-screen context to be current; the scope object covers
    // the capture below.
    BKScopedRenderContext current(*m_pOffscreenRC);
    if (!current.IsCurrent())
        return PropagateError(BK_LOCATION(kFunction), m_pOffscreenRC.get(),
                              "The rendered image could not be read.");
    // A single-buffered p-buffer shows its picture in the front buffer; a double-buffered
    // one keeps it in the back buffer, since swapping a p-buffer does nothing.
    if (!image->CaptureFramebuffer(BKIntPair(0, 0), m_ImageSize,
                                   !m_pOffscreenRC->IsDoubleBuffered()))
        return PropagateError(BK_LOCATION(kFunction), image,
                              "The rendered image could not be read.");
    return true;
}

// Renders once, frees the context, then passes the pixels to sink as top-down R, G, B rows and
// returns its answer. The surface and the attachment are gone afterwards, on failure too, so
// another export has to attach the view again.
bool BKImageExporter::RenderAndRelease(const PixelSink& sink)
{
    static const char* const kFunction = "BKImageExporter::RenderAndRelease()";
    if (!Render(nullptr))
    {
        ReleaseOffscreenRC();
        return false;
    }
    BKDIBSection& pixels = m_DIB.m_Section;
    if (!m_DIB.m_bHasMemoryDC)
    {
        // The p-buffer path reads into a section of the same layout.
        if (!pixels.CreateRGB24(m_ImageSize))
        {
            ReleaseOffscreenRC();
            return SetAllocError(BK_LOCATION(kFunction));
        }
        BKScopedRenderContext current(*m_pOffscreenRC);
        // GL_BGR with a row alignment of 4 matches the section's byte order and padding, and
        // OpenGL returns the bottom row first, so both paths enter the loop below with the same
        // layout.
        if (!current.IsCurrent() ||
            !BKReadPixels(0, 0, m_ImageSize.first, m_ImageSize.second,
                          !m_pOffscreenRC->IsDoubleBuffered(), GL_BGR, 4, pixels.GetBits()))
        {
            ReleaseOffscreenRC();
            return SetError(BK_LOCATION(kFunction), kImageExportError,
                            "The rendered image could not be read.");
        }
    }
    ReleaseContext();
    const int width = pixels.GetHeader().biWidth;
    const int height = pixels.GetHeader().biHeight;
    const int64_t stride = pixels.GetStride();
    uint8_t* bits = pixels.GetBits();
    // The bottom-up B, G, R rows become top-down R, G, B rows in place; the section is not
    // used as a bitmap again.
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom)
    {
        uint8_t* a = bits + top * stride;
        uint8_t* b = bits + bottom * stride;
        for (int x = 0; x < 3 * width; x += 3)
        {
            // Each pass swaps two mirrored rows and reverses their channels. With height 5 the
            // pairs are 0/4, 1/3 and 2/2. In the middle row a and b are the same memory, so the
            // saved bytes must be written to b last: B, G, R of 10, 20, 30 briefly becomes 30, 20,
            // 30 and ends as 30, 20, 10.
            const uint8_t aBlue = a[x], aGreen = a[x + 1], aRed = a[x + 2];
            a[x] = b[x + 2];
            a[x + 1] = b[x + 1];
            a[x + 2] = b[x];
            b[x] = aRed;
            b[x + 1] = aGreen;
            b[x + 2] = aBlue;
        }
    }
    // The rows still carry their 4-byte padding, so sink must step by stride and not by 3 * width.
    // On the bitmap path the pixels are freed right after the call, so it has to copy what it
    // keeps.
    const bool taken = sink(bits, width, height, stride);
    ReleaseOffscreenRC();
    return taken;
}

// Saves the current picture, drawing it first when renderFirst is set; otherwise the surface must
// already hold one. Format and name are remembered even when the save fails or no view is
// attached.
bool BKImageExporter::SaveImage(int format, const BKString& fileName, bool renderFirst,
                                BKRGBImage* image)
{
    static const char* const kFunction = "BKImageExporter::SaveImage()";
    m_iLastFormat = format;
    m_sLastFileName = fileName;
    if (!m_pView)
        return false;
    if (renderFirst && !Render(nullptr))
        return false;
    // The section can write a BMP file itself, so this case needs no intermediate image.
    if (m_DIB.m_bHasMemoryDC && format == BK_IMAGE_FORMAT_BMP)
    {
        if (!m_DIB.m_Section.Save(fileName))
            return PropagateError(BK_LOCATION(kFunction), &m_DIB.m_Section.GetErrorBase(),
                                  "Error saving image to file %s.", fileName.GetText());
        return true;
    }
    // A caller's image receives the pixels and keeps them after the save; without one a local copy
    // serves.
    BKRGBImage temporary;
    BKRGBImage* target = image ? image : &temporary;
    if (!ReadImage(target))
        return false;
    if (!target->Save(format, fileName))
        return PropagateError(BK_LOCATION(kFunction), target, "Error saving image to file %s.",
                              fileName.GetText());
    return true;
}

// One line of text over the top or the bottom of the DIB section: the line's cell (its
// advance by the font's height) filled with the view's background colour, the glyphs
// blended in with the view's text colour.
void BKImageExporter::DrawTextLine(const BKString& text, int alignment, bool bottom)
{
    BKDIBSection& dib = m_DIB.m_Section;
    const int width = dib.GetHeader().biWidth;
    const int height = dib.GetHeader().biHeight;
    uint8_t* bits = dib.GetBits();
    if (!bits || !m_pView || width < 1 || height < 1)
        return;
    // The font size in tenths of a point: at size 10 an image 656 pixels wide gives 100, one 1312
    // wide gives 200, that is 20 points. NaN is turned away because clamping would let it through
    // to the integer conversion.
    const double tenths = std::trunc(width / kTextReferenceWidth * m_fTextSize * 10.0);
    if (std::isnan(tenths))
        return;
    // Far beyond any font that can be made; keeps the conversion defined.
    const int pointSizeTenths = static_cast<int>(std::clamp(tenths, -1e7, 1e7));
    BKString faceName(u"Arial");
    BKFontSpec spec = BKCreateFont(KavGetLogPixelsY(), faceName, pointSizeTenths, 0, 0);
    KavLogFont logFont;
    logFont.height = spec.iHeight;
    logFont.weight = spec.iWeight;
    logFont.italic = spec.bItalic;
    logFont.underline = spec.bUnderline;
    const char* face = spec.strFaceName.GetAscii();
    logFont.faceName = face ? face : "";
    std::unique_ptr<KavFont> font(KavFont::Create(logFont));
    if (!font)
        return;

    int textWidth = 0;
    int cellHeight = 0;
    font->GetTextExtent(text.GetText(), text.GetLength(), textWidth, cellHeight);
    // The cell in image coordinates, y down, and its visible part.
    const int64_t left = alignment == 0   ? (int64_t(width) - textWidth) / 2
                         : alignment == 2 ? int64_t(width) - textWidth
                                          : 0;
    const int64_t top = bottom ? int64_t(height) - cellHeight : 0;
    const int64_t x0 = std::max<int64_t>(0, left);
    const int64_t x1 = std::min<int64_t>(width, left + textWidth);
    const int64_t y0 = std::max<int64_t>(0, top);
    const int64_t y1 = std::min<int64_t>(height, top + cellHeight);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int boxWidth = static_cast<int>(x1 - x0);
    const int boxHeight = static_cast<int>(y1 - y0);
    std::vector<uint8_t> coverage;
    try
    {
        coverage.assign(size_t(boxWidth) * size_t(boxHeight), 0);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    // The buffer covers only the visible part, so the text origin is passed relative to it, -20 in
    // the example above, and the clipped glyphs keep their place. The vertical position is the
    // baseline, the cell's top plus the ascent.
    font->RenderText(text.GetText(), text.GetLength(), coverage.data(), boxWidth, boxHeight,
                     boxWidth, static_cast<int>(left - x0),
                     static_cast<int>(top - y0) + font->GetTextMetrics().ascent, true);

    const BKRGBColor fg = m_pView->GetTextColor();
    const BKRGBColor bg = m_pView->GetBackgroundColor();
    const int64_t stride = dib.GetStride();
    for (int64_t y = y0; y < y1; ++y)
    {
        // The rows of the bitmap are bottom-up.
        uint8_t* p = bits + (height - 1 - y) * stride + 3 * x0;
        const uint8_t* c = coverage.data() + (y - y0) * boxWidth;
        for (int x = 0; x < boxWidth; ++x, p += 3)
        {
            p[0] = Blend(bg.b, fg.b, c[x]);
            p[1] = Blend(bg.g, fg.g, c[x]);
            p[2] = Blend(bg.r, fg.r, c[x]);
        }
    }
}
