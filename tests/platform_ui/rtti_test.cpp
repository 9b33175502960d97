// Run-time classes.
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Has run-time type data but, with DECLARE_DYNAMIC only, no way to create objects; the last check
// of this file relies on that.
class CViewBase : public CWnd
{
    DECLARE_DYNAMIC(CViewBase)
};
IMPLEMENT_DYNAMIC(CViewBase, CWnd)

class CSomeView : public CViewBase
{
    DECLARE_DYNCREATE(CSomeView)
};
IMPLEMENT_DYNCREATE(CSomeView, CViewBase)

TEST(RuntimeClass, IsKindOfFollowsTheDeclaredBases)
{
    CSomeView view;
    CButton button;
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CSomeView)));
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CViewBase)));
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(view.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_FALSE(button.IsKindOf(RUNTIME_CLASS(CViewBase)));
    EXPECT_STREQ(view.GetRuntimeClass()->m_lpszClassName, "CSomeView");
    // The static type is CWnd, so the casts below must decide by the object's run-time class: a
    // base of it gives the same address, an unrelated class null.
    CWnd* asWnd = &view;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CViewBase, asWnd), &view);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CButton, asWnd), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CMDIChildWnd)->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_TRUE(RUNTIME_CLASS(CWinApp)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
}

TEST(RuntimeClass, ADynCreateClassMakesObjectsOfItself)
{
    // CreateObject allocates the object with new, and the caller owns it.
    CObject* o = RUNTIME_CLASS(CSomeView)->CreateObject();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CSomeView)));
    delete o;
    // A class that cannot be created dynamically gives null instead of an object.
    EXPECT_EQ(RUNTIME_CLASS(CViewBase)->CreateObject(), nullptr);
}

}  // namespace
