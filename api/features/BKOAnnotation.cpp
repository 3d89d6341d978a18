#include "BKOAnnotation.h"

#include "BKOFeatureManagers.h"

BKAnnotationAnchor::BKAnnotationAnchor() : m_iType(0), m_vPosition(BK_UNDEFINED_VECTOR) {}

BKAnnotation::BKAnnotation() : m_iID(-1), m_iCategoryID(0), m_bVisible(true), m_pManager(nullptr)
{
    SetClassName("BKAnnotation");
}

BKAnnotation::~BKAnnotation() = default;

int BKAnnotation::GetType() const
{
    return 0;
}

void BKAnnotation::SetID(int id)
{
    m_iID = id;
    Notify();
}

void BKAnnotation::SetName(const BKString& name)
{
    m_sName = name;
    Notify();
}

void BKAnnotation::SetCategoryID(int id)
{
    m_iCategoryID = id;
    Notify();
}

void BKAnnotation::SetVisible(bool visible)
{
    m_bVisible = visible;
    Notify();
}

void BKAnnotation::Notify()
{
    if (m_pManager)
        m_pManager->Notify();
}

BKAnnotationDistance::BKAnnotationDistance()
    : m_bShowDistance(true), m_bShowComponents(true), m_bDrawLine(true), m_bDrawStartAndEnd(true),
      m_bForceDisplay(false)
{
    SetClassName("BKAnnotationDistance");
}

void BKAnnotationDistance::SetStartAnchor(const BKAnnotationAnchor& anchor)
{
    m_StartAnchor = anchor;
    Notify();
}

void BKAnnotationDistance::SetEndAnchor(const BKAnnotationAnchor& anchor)
{
    m_EndAnchor = anchor;
    Notify();
}

void BKAnnotationDistance::SetOption(bool& option, bool on)
{
    option = on;
    Notify();
}

void BKAnnotationDistance::SetShowDistance(bool on)
{
    SetOption(m_bShowDistance, on);
}

void BKAnnotationDistance::SetShowComponents(bool on)
{
    SetOption(m_bShowComponents, on);
}

void BKAnnotationDistance::SetDrawLine(bool on)
{
    SetOption(m_bDrawLine, on);
}

void BKAnnotationDistance::SetDrawStartAndEnd(bool on)
{
    SetOption(m_bDrawStartAndEnd, on);
}

void BKAnnotationDistance::SetForceDisplay(bool on)
{
    SetOption(m_bForceDisplay, on);
}
