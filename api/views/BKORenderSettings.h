// A view's switches for how OpenGL is driven, and their adaptation to known drivers.
#pragma once

#include "BKOString.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKDrawContext;
class BKRenderContext;

class BKRenderSettings : public BKViewSettingsItem
{
public:
    BKRenderSettings();

    void SetDithering(bool on) { Store(m_bDithering, on); }
    void SetUseZBuffer(bool on) { Store(m_bUseZBuffer, on); }
    // false: sorted transparency; true: blending in drawing order.
    void SetFastTransparency(bool on) { Store(m_bFastTransparency, on); }
    void SetPolygonOffset(bool on) { Store(m_bPolygonOffset, on); }
    // true: normals as bytes; false: as floats.
    void SetByteNormals(bool on) { Store(m_bByteNormals, on); }
    void SetDrawLinesOneAtATime(bool on) { Store(m_bLinesOneAtATime, on); }
    void SetFastSingleFrame(bool on) { Store(m_bFastSingleFrame, on); }
    void SetAutoDetectRenderer(bool on) { Store(m_bAutoDetectRenderer, on); }

    bool GetDithering() const { return m_bDithering; }
    bool GetUseZBuffer() const { return m_bUseZBuffer; }
    bool GetFastTransparency() const { return m_bFastTransparency; }
    bool GetPolygonOffset() const { return m_bPolygonOffset; }
    bool GetByteNormals() const { return m_bByteNormals; }
    bool GetDrawLinesOneAtATime() const { return m_bLinesOneAtATime; }
    // glFinish at the end of every draw; set only by the driver detection.
    bool GetFinishAfterDrawing() const { return m_bFinishAfterDrawing; }
    bool GetFastSingleFrame() const { return m_bFastSingleFrame; }
    bool GetAutoDetectRenderer() const { return m_bAutoDetectRenderer; }
    bool GetReservedFlag() const { return m_bReserved; }
    int GetReservedCount() const { return m_iReservedCount; }

    // Dithering and depth test through the draw context.
    void Apply(BKDrawContext& dc) const;
    // Adapts the switches to the driver of the current context by its GL vendor and renderer
    // strings; nothing while auto-detection is off.
    void AutoDetect(const BKRenderContext& rc);
    // The driver rules on the two strings: each rule only switches its flag, never back, and
    // gives the view no new stamp.
    void ApplyDriverRules(const BKString& vendor, const BKString& renderer);

private:
    bool m_bDithering;
    bool m_bUseZBuffer;
    bool m_bFastTransparency;
    bool m_bPolygonOffset;
    bool m_bByteNormals;
    bool m_bReserved;
    bool m_bLinesOneAtATime;
    bool m_bFinishAfterDrawing;
    bool m_bFastSingleFrame;
    int32_t m_iReservedCount;
    bool m_bAutoDetectRenderer;
};
