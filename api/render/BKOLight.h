// The lights of a view: seven OpenGL light sources and the light model, and the reference-
// counted light configurations (basic headlight, sun and headlight, multiple headlights)
// that write their settings into a lighting.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"

#include <cstdint>

class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// Property ids of the lighting class.
enum : int
{
    BK_PI_LT_LIGHT_CONFIG_TYPE = 5001,
    BK_PF_LT_AMBIENT_INT = 5002,
    BK_PF_LT_BH_DIFFUSE_INT = 5101,
    BK_PF_LT_BH_SPECULAR_INT = 5102,
    BK_PF_LT_SH_HEAD_DIFFUSE_INT = 5201,
    BK_PF_LT_SH_HEAD_SPECULAR_INT = 5202,
    BK_PV_LT_SH_SUN_DIRECTION = 5203,
    BK_PF_LT_SH_SUN_DIFFUSE_INT = 5204,
    BK_PF_LT_SH_SUN_SPECULAR_INT = 5205,
    BK_PF_LT_MH_PRIMARY_INT = 5301,
    BK_PF_LT_MH_FILL_FACTOR = 5302,
    BK_PF_LT_MH_HEAD_FACTOR = 5303,
    BK_PF_LT_MH_PRIMARY_ELEVATION = 5304,
    BK_PF_LT_MH_PRIMARY_AZIMUTH = 5305,
    BK_PF_LT_MH_FILL_ELEVATION = 5306,
    BK_PF_LT_MH_FILL_AZIMUTH = 5307,
};

class BKOpenGLLightSource : public BKObject
{
public:
    enum : int
    {
        TYPE_DIRECTIONAL = 0,
        TYPE_POINT = 1,
        TYPE_SPOT = 2,
    };

    BKOpenGLLightSource();

    // The setters below these two store only a changed value and then mark the light dirty.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsDirty() const { return m_bDirty; }

    void SetWorldFixed(bool worldFixed);
    bool IsWorldFixed() const { return m_bWorldFixed; }
    void SetType(int type);
    int GetType() const { return m_iType; }
    void SetAmbient(float r, float g, float b, float a);
    void SetDiffuse(float r, float g, float b, float a);
    void SetSpecular(float r, float g, float b, float a);
    // The colour (x, x, x, 1).
    void SetAmbientIntensity(float x) { SetAmbient(x, x, x, 1.0f); }
    void SetDiffuseIntensity(float x) { SetDiffuse(x, x, x, 1.0f); }
    void SetSpecularIntensity(float x) { SetSpecular(x, x, x, 1.0f); }
    void SetPosition(const BKVector& position);
    void SetDirection(const BKVector& direction);

    const float* GetAmbient() const { return m_afAmbient; }
    const float* GetDiffuse() const { return m_afDiffuse; }
    const float* GetSpecular() const { return m_afSpecular; }
    const BKVector& GetPosition() const { return m_vPosition; }
    const BKVector& GetDirection() const { return m_vDirection; }

    // glLight on GL_LIGHT0 + index: the position (and spot direction) and/or the colours,
    // spot and attenuation values.
    void Apply(int index, bool position, bool colours) const;

private:
    int32_t m_iType;
    float m_afAmbient[4];
    float m_afDiffuse[4];
    float m_afSpecular[4];
    BKVector m_vPosition;
    BKVector m_vDirection; // the direction the light shines in
    float m_fSpotExponent;
    float m_fSpotCutoff; // degrees, spot lights only
    float m_fConstantAttenuation;
    float m_fLinearAttenuation;
    float m_fQuadraticAttenuation;
    bool m_bWorldFixed; // placed after the view transformation, else fixed to the eye
    bool m_bEnabled;
    bool m_bDirty;
};

class BKOpenGLLighting : public BKObject
{
public:
    static constexpr int NUM_LIGHTS = 7;

    BKOpenGLLighting();

    // n from 0 to 6, unchecked.
    BKOpenGLLightSource& GetLight(int n) { return m_aLights[n]; }
    const BKOpenGLLightSource& GetLight(int n) const { return m_aLights[n]; }
    int GetNumLights() const { return m_iNumLights; }

    void SetGlobalAmbient(float r, float g, float b, float a);
    const float* GetGlobalAmbient() const { return m_afGlobalAmbient; }
    bool IsTwoSided() const { return m_bTwoSided; }
    bool IsLocalEye() const { return m_bLocalEye; }
    // Light n, or every light for n = -1; marks the lighting dirty.
    void SetLightEnabled(int n, bool enabled);
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    bool IsDirty() const { return m_bDirty; }

    void SetDefaultLights();

    // The light model, two-sided lighting through the draw context's cache (skipped for a
    // null context) and the enable state of the seven lights.
    void ApplyLightModel(BKDrawContext* dc);
    // Applies the enabled lights whose world-fixed flag equals worldFixed.
    void ApplyLights(BKDrawContext* dc, bool worldFixed);

private:
    int32_t m_iNumLights;
    BKOpenGLLightSource m_aLights[NUM_LIGHTS];
    bool m_bTwoSided;
    bool m_bLocalEye;
    float m_afGlobalAmbient[4];
    bool m_bDirty;
};

class BKLightConfigBase : public BKRefCountClass
{
public:
    enum : int
    {
        TYPE_BASIC_HEADLIGHT = 0,
        TYPE_SUN_AND_HEADLIGHT = 1,
        TYPE_MULTI_HEADLIGHT = 2,
    };

    explicit BKLightConfigBase(int type);

    int GetType() const { return m_iType; }
    BKOpenGLLighting* GetLighting() const { return m_pLighting; }
    float GetAmbientIntensity() const { return m_fAmbientIntensity; }

    // Stores the lighting (not owned) and applies.
    bool Attach(BKOpenGLLighting* lighting);
    bool SetAmbientIntensity(float value);

    virtual void SetDefaults();
    virtual bool SetProperties(const BKPropertyGroup& group) = 0;
    virtual bool GetProperties(BKPropertyGroupAPI& group, int context) = 0;
    // False while no lighting is attached; else switches every light off and sets the
    // global ambient from the ambient intensity.
    virtual bool Apply();

protected:
    // The class type, the context, 5001 and 5002: the start of every GetProperties.
    bool AddBaseProperties(BKPropertyGroupAPI& group, int context) const;
    // Stores value into field and applies.
    bool Store(float& field, float value);
    // For the defaults of derived classes: stores without applying.
    void SetAmbientDefault(float value) { m_fAmbientIntensity = value; }

private:
    int32_t m_iType;
    BKOpenGLLighting* m_pLighting;
    float m_fAmbientIntensity;
};

class BKLightConfigBasicHeadlight : public BKLightConfigBase
{
public:
    BKLightConfigBasicHeadlight();

    float GetSpecularIntensity() const { return m_fSpecularIntensity; }
    float GetDiffuseIntensity() const { return m_fDiffuseIntensity; }
    bool SetSpecularIntensity(float value) { return Store(m_fSpecularIntensity, value); }
    bool SetDiffuseIntensity(float value) { return Store(m_fDiffuseIntensity, value); }

    void SetDefaults() override;
    bool SetProperties(const BKPropertyGroup& group) override;
    bool GetProperties(BKPropertyGroupAPI& group, int context) override;
    bool Apply() override;

private:
    float m_fSpecularIntensity;
    float m_fDiffuseIntensity;
};

class BKLightConfigSunAndHeadlight : public BKLightConfigBase
{
public:
    BKLightConfigSunAndHeadlight();

    const BKVector& GetSunDirection() const { return m_vSunDirection; }
    float GetSunSpecularIntensity() const { return m_fSunSpecularIntensity; }
    float GetSunDiffuseIntensity() const { return m_fSunDiffuseIntensity; }
    float GetHeadSpecularIntensity() const { return m_fHeadSpecularIntensity; }
    float GetHeadDiffuseIntensity() const { return m_fHeadDiffuseIntensity; }
    bool SetSunDirection(const BKVector& direction);
    bool SetSunSpecularIntensity(float value) { return Store(m_fSunSpecularIntensity, value); }
    bool SetSunDiffuseIntensity(float value) { return Store(m_fSunDiffuseIntensity, value); }
    bool SetHeadSpecularIntensity(float value) { return Store(m_fHeadSpecularIntensity, value); }
    bool SetHeadDiffuseIntensity(float value) { return Store(m_fHeadDiffuseIntensity, value); }

    void SetDefaults() override;
    bool SetProperties(const BKPropertyGroup& group) override;
    bool GetProperties(BKPropertyGroupAPI& group, int context) override;
    bool Apply() override;

private:
    BKVector m_vSunDirection;
    float m_fSunSpecularIntensity;
    float m_fSunDiffuseIntensity;
    float m_fHeadSpecularIntensity;
    float m_fHeadDiffuseIntensity;
};

class BKLightConfigMultiHeadlight : public BKLightConfigBase
{
public:
    BKLightConfigMultiHeadlight();

    float GetPrimaryIntensity() const { return m_fPrimaryIntensity; }
    float GetFillFactor() const { return m_fFillFactor; }
    float GetHeadFactor() const { return m_fHeadFactor; }
    float GetPrimaryElevation() const { return m_fPrimaryElevation; }
    float GetPrimaryAzimuth() const { return m_fPrimaryAzimuth; }
    float GetFillElevation() const { return m_fFillElevation; }
    float GetFillAzimuth() const { return m_fFillAzimuth; }
    bool SetPrimaryIntensity(float value) { return Store(m_fPrimaryIntensity, value); }
    bool SetFillFactor(float value) { return Store(m_fFillFactor, value); }
    bool SetHeadFactor(float value) { return Store(m_fHeadFactor, value); }
    bool SetPrimaryElevation(float value) { return Store(m_fPrimaryElevation, value); }
    bool SetPrimaryAzimuth(float value) { return Store(m_fPrimaryAzimuth, value); }
    bool SetFillElevation(float value) { return Store(m_fFillElevation, value); }
    bool SetFillAzimuth(float value) { return Store(m_fFillAzimuth, value); }

    // The unit direction toward the scene of a light coming from the given elevation (upward
    // from the view plane) and azimuth (to the right), in degrees, in eye coordinates.
    static BKVector DirectionFromAngles(float elevation, float azimuth);

    void SetDefaults() override;
    bool SetProperties(const BKPropertyGroup& group) override;
    bool GetProperties(BKPropertyGroupAPI& group, int context) override;
    bool Apply() override;

private:
    float m_fPrimaryIntensity;
    float m_fFillFactor;
    float m_fHeadFactor;
    float m_fPrimaryElevation;
    float m_fPrimaryAzimuth;
    float m_fFillElevation;
    float m_fFillAzimuth;
};

// A new configuration of type 0, 1 or 2 with its defaults and no holders; null for any other
// type or a failed allocation.
BKLightConfigBase* BKCreateLightConfig(int type);
