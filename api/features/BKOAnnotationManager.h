// BKAnnotationManager, the annotations of a frame set in the order they were added: it gives
// them ids, draws the visible ones after the frame set's current frame, builds and updates
// them from class 123 property groups and writes them back as such groups. Every change
// redraws the frame set.
#pragma once

#include "BKOAnnotation.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"

class BKDrawContext;
class BKFeatureFrame;
class BKFeatureFrameSet;
class BKIntArray;
class BKPropertyGroup;

using BKAnnotationINPArray = BKTemplateINPArray_NRP<BKAnnotation>;

class BKAnnotationManager : public BKObject
{
public:
    BKAnnotationManager();

    void SetFrameSet(BKFeatureFrameSet* frameSet) { m_pFrameSet = frameSet; }
    BKFeatureFrameSet* GetFrameSet() const { return m_pFrameSet; }
    // The frame set is redrawn.
    void Notify();

    // Takes ownership. An annotation without an id, or with one another annotation has,
    // gets the lowest free one. The index it was appended at, or -1 (the caller keeps it)
    // when the list cannot grow.
    int Add(BKAnnotation* annotation);
    // Deletes the annotation with the id; false (nothing redrawn) when none has it.
    bool RemoveByID(int id);
    // Deletes the annotations of the type (any for 0 or less) and category (any below 0).
    void RemoveAll(int type, int category);
    int GetCount(int type, int category) const;
    int GetNumAnnotations() const { return m_apAnnotations.GetCount(); }
    // Null outside 0..count-1.
    BKAnnotation* GetAnnotation(int index) const;
    // Only the listed positions are searched when a list is given.
    int FindIndexByID(int id, const BKIntArray* indices = nullptr) const
    {
        return m_apAnnotations.FindIndexByID(id, indices);
    }
    BKAnnotation* FindByID(int id) const { return m_apAnnotations.GetByID(id); }
    // The first of 0, 1, ... that no annotation has; the count when all are taken.
    int GetLowestFreeID() const { return m_apAnnotations.GetLowestFreeID(); }

    // A class 123 group: the annotation with its id (context 1) updated in place, or a new
    // one of its type (context 2: 1 note, 2 distance, 3 line, 5 angle). False for another
    // type of a new annotation or no memory, with nothing changed.
    bool CreateFromPropertyGroup(const BKPropertyGroup& group);
    // One class 123 child group per annotation, in list order.
    bool GetPropertyGroups(BKPropertyGroup& parent, int frameSetID) const;

    // The visible annotations in list order, against the frame drawn.
    void Draw(BKDrawContext& drawContext, const BKFeatureFrame& frame) const;

private:
    BKFeatureFrameSet* m_pFrameSet;
    BKAnnotationINPArray m_apAnnotations;
};
