/*
 * Enters each hint in the manager's application map while it is constructed and answers false to
 * every feature query, so a derived class overrides only the features it has.
 */
#include "XKUIApplicationHint.h"

#include "XKUIHintManager.h"

XKUIApplicationHint::XKUIApplicationHint(int id) : m_iID(id)
{
    XKUIHintManager::instance()->registerApplicationHint(id, this);
}

XKUIApplicationHint::~XKUIApplicationHint() = default;

bool XKUIApplicationHint::hasResultsPanel() const
{
    return false;
}

bool XKUIApplicationHint::hasCustomColorScale() const
{
    return false;
}

bool XKUIApplicationHint::hasOutOfRangeOption() const
{
    return false;
}

bool XKUIApplicationHint::hasMultiCaseAnimation() const
{
    return false;
}

bool XKUIApplicationHint::hasReportFeatures() const
{
    return false;
}

void XKUIApplicationHint::registerAlsoUnder(int id)
{
    // The same object is now found under this id too, while id() still returns the constructor's.
    XKUIHintManager::instance()->registerApplicationHint(id, this);
}
