#include "BKOLight.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

namespace
{
bool SetColor(float* target, float r, float g, float b, float a)
{
    if (target[0] == r && target[1] == g && target[2] == b && target[3] == a)
        return false;
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
    return true;
}
} // namespace

BKOpenGLLightSource::BKOpenGLLightSource()
    : m_iType(TYPE_DIRECTIONAL), m_afAmbient{0.0f, 0.0f, 0.0f, 1.0f},
      m_afDiffuse{0.0f, 0.0f, 0.0f, 1.0f}, m_afSpecular{0.0f, 0.0f, 0.0f, 1.0f},
      m_vPosition(0.0f, 0.0f, 0.0f), m_vDirection(0.0f, 0.0f, -1.0f), m_fSpotExponent(64.0f),
      m_fSpotCutoff(45.0f), m_fConstantAttenuation(1.0f), m_fLinearAttenuation(0.0f),
      m_fQuadraticAttenuation(0.0f), m_bWorldFixed(false), m_bEnabled(false), m_bDirty(true)
{
    SetClassName("BKOpenGLLightSource");
}

void BKOpenGLLightSource::SetWorldFixed(bool worldFixed)
{
    if (m_bWorldFixed == worldFixed)
        return;
    m_bWorldFixed = worldFixed;
    m_bDirty = true;
}

void BKOpenGLLightSource::SetType(int type)
{
    if (m_iType == type)
        return;
    m_iType = type;
    m_bDirty = true;
}

void BKOpenGLLightSource::SetAmbient(float r, float g, float b, float a)
{
    if (SetColor(m_afAmbient, r, g, b, a))
        m_bDirty = true;
}

void BKOpenGLLightSource::SetDiffuse(float r, float g, float b, float a)
{
    if (SetColor(m_afDiffuse, r, g, b, a))
        m_bDirty = true;
}

void BKOpenGLLightSource::SetSpecular(float r, float g, float b, float a)
{
    if (SetColor(m_afSpecular, r, g, b, a))
        m_bDirty = true;
}

void BKOpenGLLightSource::SetPosition(const BKVector& position)
{
    if (m_vPosition == position)
        return;
    m_vPosition = position;
    m_bDirty = true;
}

void BKOpenGLLightSource::SetDirection(const BKVector& direction)
{
    if (m_vDirection == direction)
        return;
    m_vDirection = direction;
    m_bDirty = true;
}

void BKOpenGLLightSource::Apply(int index, bool position, bool colours) const
{
    GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    if (position)
    {
        // GL takes the direction toward a directional light, w = 0.
        const float p[4] = {m_iType == TYPE_DIRECTIONAL ? -m_vDirection.x : m_vPosition.x,
                            m_iType == TYPE_DIRECTIONAL ? -m_vDirection.y : m_vPosition.y,
                            m_iType == TYPE_DIRECTIONAL ? -m_vDirection.z : m_vPosition.z,
                            m_iType == TYPE_DIRECTIONAL ? 0.0f : 1.0f};
        const float d[3] = {m_vDirection.x, m_vDirection.y, m_vDirection.z};
        glLightfv(light, GL_POSITION, p);
        glLightfv(light, GL_SPOT_DIRECTION, d);
    }
    if (colours)
    {
        glLightfv(light, GL_AMBIENT, m_afAmbient);
        glLightfv(light, GL_DIFFUSE, m_afDiffuse);
        glLightfv(light, GL_SPECULAR, m_afSpecular);
        glLightf(light, GL_SPOT_EXPONENT, m_fSpotExponent);
        glLightf(light, GL_SPOT_CUTOFF, m_iType == TYPE_SPOT ? m_fSpotCutoff : 180.0f);
        glLightf(light, GL_CONSTANT_ATTENUATION, m_fConstantAttenuation);
        glLightf(light, GL_LINEAR_ATTENUATION, m_fLinearAttenuation);
        glLightf(light, GL_QUADRATIC_ATTENUATION, m_fQuadraticAttenuation);
    }
}

BKOpenGLLighting::BKOpenGLLighting()
    : m_iNumLights(NUM_LIGHTS), m_bTwoSided(true),
      m_bLocalEye(false), m_afGlobalAmbient{0.3f, 0.3f, 0.3f, 1.0f}, m_bDirty(true)
{
    SetClassName("BKOpenGLLighting");
    SetDefaultLights();
}

void BKOpenGLLighting::SetGlobalAmbient(float r, float g, float b, float a)
{
    SetColor(m_afGlobalAmbient, r, g, b, a);
    m_bDirty = true;
}

void BKOpenGLLighting::SetLightEnabled(int n, bool enabled)
{
    if (n == -1)
    {
        for (BKOpenGLLightSource& light : m_aLights)
            light.SetEnabled(enabled);
    }
    else
    {
        m_aLights[n].SetEnabled(enabled);
    }
    m_bDirty = true;
}

void BKOpenGLLighting::SetDefaultLights()
{
    struct Default
    {
        float diffuse;
        float specular;
        BKVector position;
        BKVector direction;
        bool enabled;
    };
    static constexpr Default defaults[NUM_LIGHTS] = {
        {0.6f, 1.0f, {0, 0, 1}, {0, 0, -1}, false},   {0.6f, 1.0f, {0, 0, 1}, {0, 0, -1}, true},
        {1.0f, 0.0f, {0, 0, 0}, {0, 0, 1}, false},    {0.5f, 1.0f, {0, 0, 0}, {1, 1, -1}, false},
        {0.5f, 1.0f, {0, 0, 0}, {-1, 1, -1}, false},  {0.5f, 1.0f, {0, 0, 0}, {1, -1, -1}, false},
        {0.6f, 1.0f, {0, 0, 0}, {-1, -1, -1}, false},
    };
    for (int i = 0; i < NUM_LIGHTS; ++i)
    {
        BKOpenGLLightSource& light = m_aLights[i];
        light.SetType(BKOpenGLLightSource::TYPE_DIRECTIONAL);
        light.SetWorldFixed(false);
        light.SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
        light.SetDiffuseIntensity(defaults[i].diffuse);
        light.SetSpecularIntensity(defaults[i].specular);
        light.SetPosition(defaults[i].position);
        light.SetDirection(defaults[i].direction);
        light.SetEnabled(defaults[i].enabled);
    }
}

void BKOpenGLLighting::ApplyLightModel(BKDrawContext* dc)
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_afGlobalAmbient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, m_bLocalEye ? 1 : 0);
    if (dc)
        dc->SetTwoSidedLighting(m_bTwoSided);
    for (int i = 0; i < NUM_LIGHTS; ++i)
    {
        if (m_aLights[i].IsEnabled())
            glEnable(GL_LIGHT0 + static_cast<GLenum>(i));
        else
            glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
    }
    m_bDirty = false;
}

void BKOpenGLLighting::ApplyLights(BKDrawContext*, bool worldFixed)
{
    for (int i = 0; i < NUM_LIGHTS; ++i)
    {
        BKOpenGLLightSource& light = m_aLights[i];
        if (light.IsEnabled() && light.IsWorldFixed() == worldFixed)
        {
            light.Apply(i, true, true);
            light.SetDirty(false);
        }
    }
}

BKLightConfigBase::BKLightConfigBase(int type)
    : m_iType(type), m_pLighting(nullptr), m_fAmbientIntensity(0.3f)
{
    SetClassName("BKLightConfigBase");
}

bool BKLightConfigBase::Attach(BKOpenGLLighting* lighting)
{
    m_pLighting = lighting;
    return Apply();
}

bool BKLightConfigBase::SetAmbientIntensity(float value)
{
    return Store(m_fAmbientIntensity, value);
}

void BKLightConfigBase::SetDefaults()
{
    m_fAmbientIntensity = 0.3f;
}

bool BKLightConfigBase::Apply()
{
    if (!m_pLighting)
        return false;
    m_pLighting->SetLightEnabled(-1, false);
    float a = m_fAmbientIntensity;
    m_pLighting->SetGlobalAmbient(a, a, a, 1.0f);
    return true;
}

bool BKLightConfigBase::Store(float& field, float value)
{
    field = value;
    return Apply();
}

bool BKLightConfigBase::AddBaseProperties(BKPropertyGroupAPI& group, int context) const
{
    group.SetClassType(BK_CT_LIGHTING);
    if (group.GetNumContexts() > 0)
        group.SetContext(0, context);
    return group.AddPropertyInt(BK_PI_LT_LIGHT_CONFIG_TYPE, m_iType, false) &&
           group.AddPropertyFloat(BK_PF_LT_AMBIENT_INT, m_fAmbientIntensity, false);
}

namespace
{
// Light 1 as the eye-fixed headlight of the given intensities, enabled.
void SetHeadlight(BKOpenGLLightSource& light, float diffuse, float specular,
                  const BKVector& direction)
{
    light.SetType(BKOpenGLLightSource::TYPE_DIRECTIONAL);
    light.SetWorldFixed(false);
    light.SetDiffuseIntensity(diffuse);
    light.SetSpecularIntensity(specular);
    light.SetPosition(BKVector(0.0f, 0.0f, 1.0f));
    light.SetDirection(direction);
    light.SetEnabled(true);
}
} // namespace

BKLightConfigBasicHeadlight::BKLightConfigBasicHeadlight() : BKLightConfigBase(TYPE_BASIC_HEADLIGHT)
{
    SetDefaults();
}

void BKLightConfigBasicHeadlight::SetDefaults()
{
    BKLightConfigBase::SetDefaults();
    m_fSpecularIntensity = 1.0f;
    m_fDiffuseIntensity = 0.6f;
}

bool BKLightConfigBasicHeadlight::Apply()
{
    if (!BKLightConfigBase::Apply())
        return false;
    SetHeadlight(GetLighting()->GetLight(1), m_fDiffuseIntensity, m_fSpecularIntensity,
                 BKVector(0.0f, 0.0f, -1.0f));
    return true;
}

bool BKLightConfigBasicHeadlight::SetProperties(const BKPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* value = group.GetProperty(i);
        switch (value->GetID())
        {
        case BK_PF_LT_AMBIENT_INT:
            SetAmbientIntensity(value->GetFloat());
            break;
        case BK_PF_LT_BH_DIFFUSE_INT:
            SetDiffuseIntensity(value->GetFloat());
            break;
        case BK_PF_LT_BH_SPECULAR_INT:
            SetSpecularIntensity(value->GetFloat());
            break;
        default:
            break;
        }
    }
    return true;
}

bool BKLightConfigBasicHeadlight::GetProperties(BKPropertyGroupAPI& group, int context)
{
    return AddBaseProperties(group, context) &&
           group.AddPropertyFloat(BK_PF_LT_BH_DIFFUSE_INT, m_fDiffuseIntensity, false) &&
           group.AddPropertyFloat(BK_PF_LT_BH_SPECULAR_INT, m_fSpecularIntensity, false);
}

BKLightConfigSunAndHeadlight::BKLightConfigSunAndHeadlight()
    : BKLightConfigBase(TYPE_SUN_AND_HEADLIGHT)
{
    SetDefaults();
}

void BKLightConfigSunAndHeadlight::SetDefaults()
{
    BKLightConfigBase::SetDefaults();
    SetAmbientDefault(0.1f);
    m_vSunDirection.Set(0.0f, 0.0f, -1.0f);
    m_fSunSpecularIntensity = 0.3f;
    m_fSunDiffuseIntensity = 0.3f;
    m_fHeadSpecularIntensity = 1.0f;
    m_fHeadDiffuseIntensity = 0.5f;
}

bool BKLightConfigSunAndHeadlight::SetSunDirection(const BKVector& direction)
{
    m_vSunDirection = direction;
    return Apply();
}

bool BKLightConfigSunAndHeadlight::Apply()
{
    if (!BKLightConfigBase::Apply())
        return false;
    SetHeadlight(GetLighting()->GetLight(1), m_fHeadDiffuseIntensity, m_fHeadSpecularIntensity,
                 BKVector(0.0f, 0.0f, -1.0f));
    BKOpenGLLightSource& sun = GetLighting()->GetLight(2);
    sun.SetType(BKOpenGLLightSource::TYPE_DIRECTIONAL);
    sun.SetWorldFixed(true);
    sun.SetDirection(m_vSunDirection);
    sun.SetAmbientIntensity(0.0f);
    sun.SetDiffuseIntensity(m_fSunDiffuseIntensity);
    sun.SetSpecularIntensity(m_fSunSpecularIntensity);
    sun.SetEnabled(true);
    return true;
}

bool BKLightConfigSunAndHeadlight::SetProperties(const BKPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* value = group.GetProperty(i);
        switch (value->GetID())
        {
        case BK_PF_LT_AMBIENT_INT:
            SetAmbientIntensity(value->GetFloat());
            break;
        case BK_PF_LT_SH_HEAD_DIFFUSE_INT:
            SetHeadDiffuseIntensity(value->GetFloat());
            break;
        case BK_PF_LT_SH_HEAD_SPECULAR_INT:
            SetHeadSpecularIntensity(value->GetFloat());
            break;
        case BK_PV_LT_SH_SUN_DIRECTION:
        {
            BKVector v;
            SetSunDirection(value->GetVector(v));
            break;
        }
        case BK_PF_LT_SH_SUN_DIFFUSE_INT:
            SetSunDiffuseIntensity(value->GetFloat());
            break;
        case BK_PF_LT_SH_SUN_SPECULAR_INT:
            SetSunSpecularIntensity(value->GetFloat());
            break;
        default:
            break;
        }
    }
    return true;
}

bool BKLightConfigSunAndHeadlight::GetProperties(BKPropertyGroupAPI& group, int context)
{
    return AddBaseProperties(group, context) &&
           group.AddPropertyFloat(BK_PF_LT_SH_HEAD_DIFFUSE_INT, m_fHeadDiffuseIntensity, false) &&
           group.AddPropertyFloat(BK_PF_LT_SH_HEAD_SPECULAR_INT, m_fHeadSpecularIntensity, false) &&
           group.AddPropertyVector(BK_PV_LT_SH_SUN_DIRECTION, m_vSunDirection, false) &&
           group.AddPropertyFloat(BK_PF_LT_SH_SUN_DIFFUSE_INT, m_fSunDiffuseIntensity, false) &&
           group.AddPropertyFloat(BK_PF_LT_SH_SUN_SPECULAR_INT, m_fSunSpecularIntensity, false);
}

BKLightConfigMultiHeadlight::BKLightConfigMultiHeadlight() : BKLightConfigBase(TYPE_MULTI_HEADLIGHT)
{
    SetDefaults();
}

void BKLightConfigMultiHeadlight::SetDefaults()
{
    BKLightConfigBase::SetDefaults();
    SetAmbientDefault(0.1f);
    m_fPrimaryIntensity = 0.75f;
    m_fFillFactor = 0.33f;
    m_fHeadFactor = 0.33f;
    m_fPrimaryElevation = 50.0f;
    m_fPrimaryAzimuth = 10.0f;
    m_fFillElevation = -75.0f;
    m_fFillAzimuth = -10.0f;
}

BKVector BKLightConfigMultiHeadlight::DirectionFromAngles(float elevation, float azimuth)
{
    const float toRadians = 3.1415927f / 180.0f;
    float e = elevation * toRadians;
    float a = azimuth * toRadians;
    BKVector v(std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e));
    v.Normalize();
    return -v;
}

bool BKLightConfigMultiHeadlight::Apply()
{
    if (!BKLightConfigBase::Apply())
        return false;
    BKOpenGLLighting* lighting = GetLighting();
    float p = m_fPrimaryIntensity;
    SetHeadlight(lighting->GetLight(1), p, p,
                 DirectionFromAngles(m_fPrimaryElevation, m_fPrimaryAzimuth));
    float fill = m_fFillFactor * p;
    SetHeadlight(lighting->GetLight(2), fill, fill,
                 DirectionFromAngles(m_fFillElevation, m_fFillAzimuth));
    float head = m_fHeadFactor * p;
    SetHeadlight(lighting->GetLight(3), head, head, BKVector(0.0f, 0.0f, -1.0f));
    return true;
}

bool BKLightConfigMultiHeadlight::SetProperties(const BKPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* value = group.GetProperty(i);
        switch (value->GetID())
        {
        case BK_PF_LT_AMBIENT_INT:
            SetAmbientIntensity(value->GetFloat());
            break;
        case BK_PF_LT_MH_PRIMARY_INT:
            SetPrimaryIntensity(value->GetFloat());
            break;
        case BK_PF_LT_MH_FILL_FACTOR:
            SetFillFactor(value->GetFloat());
            break;
        case BK_PF_LT_MH_HEAD_FACTOR:
            SetHeadFactor(value->GetFloat());
            break;
        case BK_PF_LT_MH_PRIMARY_ELEVATION:
            SetPrimaryElevation(value->GetFloat());
            break;
        case BK_PF_LT_MH_PRIMARY_AZIMUTH:
            SetPrimaryAzimuth(value->GetFloat());
            break;
        case BK_PF_LT_MH_FILL_ELEVATION:
            SetFillElevation(value->GetFloat());
            break;
        case BK_PF_LT_MH_FILL_AZIMUTH:
            SetFillAzimuth(value->GetFloat());
            break;
        default:
            break;
        }
    }
    return true;
}

bool BKLightConfigMultiHeadlight::GetProperties(BKPropertyGroupAPI& group, int context)
{
    return AddBaseProperties(group, context) &&
           group.AddPropertyFloat(BK_PF_LT_MH_PRIMARY_INT, m_fPrimaryIntensity, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_FILL_FACTOR, m_fFillFactor, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_HEAD_FACTOR, m_fHeadFactor, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_PRIMARY_ELEVATION, m_fPrimaryElevation, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_PRIMARY_AZIMUTH, m_fPrimaryAzimuth, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_FILL_ELEVATION, m_fFillElevation, false) &&
           group.AddPropertyFloat(BK_PF_LT_MH_FILL_AZIMUTH, m_fFillAzimuth, false);
}

BKLightConfigBase* BKCreateLightConfig(int type)
{
    BKLightConfigBase* config = nullptr;
    switch (type)
    {
    case BKLightConfigBase::TYPE_BASIC_HEADLIGHT:
        config = new (std::nothrow) BKLightConfigBasicHeadlight;
        break;
    case BKLightConfigBase::TYPE_SUN_AND_HEADLIGHT:
        config = new (std::nothrow) BKLightConfigSunAndHeadlight;
        break;
    case BKLightConfigBase::TYPE_MULTI_HEADLIGHT:
        config = new (std::nothrow) BKLightConfigMultiHeadlight;
        break;
    default:
        return nullptr;
    }
    if (!config)
        BKReportAllocError("BKCreateLightConfig()", "BKOLight", __LINE__);
    return config;
}
