// Glyph lists made by the primary window's context serve a later window whose context was
// created with the primary one as its share context, on another thread and X connection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "host/resources/font_builder.h"
#include "tests/resources/gl_feedback.h"
#include "tests/support/gl_test_context.h"

namespace {

using ResourceTests::FeedbackPrimitive;

// Sets a 200 by 100 pixel projection, then records in feedback mode what list base + byte draws
// for each character. The translation puts the pen at pixel (10, 20) and the scale makes one glyph
// unit 40 pixels, so captures from both contexts use the same transform.
std::vector<FeedbackPrimitive> DrawText(uint32_t base, const std::string& text) {
    ResourceTests::SetPixelProjection(200, 100);
    return ResourceTests::CaptureFeedback([&] {
        glTranslatef(10.0f, 20.0f, 0.0f);
        glScalef(40.0f, 40.0f, 1.0f);
        // Iterating as unsigned char keeps bytes above 127 as offsets 128 to 255 instead of
        // negative ones.
        for (unsigned char c : text) glCallList(base + c);
    });
}

TEST(FontSharing, ListsOfThePrimaryContextDrawTheSameInASharingWindow) {
    TestSupport::GlTestContext primary(200, 100);
    ASSERT_TRUE(primary.Ok());
    auto font = std::make_shared<Font>();
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    // Reference captures, taken in the primary context before the second window exists.
    auto outlineHere = DrawText(font->outlineListBase, "Ab8");
    auto filledHere = DrawText(font->filledListBase, "Ab8");
    ASSERT_FALSE(outlineHere.empty());
    ASSERT_FALSE(filledHere.empty());

    // Both values are read here, while the primary context is current on this thread, and handed
    // to the render thread so the second window joins the same display and shares with this
    // context.
    const std::string display = TestSupport::GlTestContext::CurrentDisplayName();
    void* share = TestSupport::GlTestContext::CurrentContext();
    bool windowOk = false, listsKnown = false;
    std::vector<FeedbackPrimitive> outlineThere, filledThere;
    // A GL context is current per thread, so the second one lives entirely inside this thread; its
    // results leave through the captured variables, which are read only after join.
    std::thread renderThread([&] {
        TestSupport::GlTestContext second(200, 100, display, share);
        windowOk = second.Ok();
        if (!windowOk) return;
        // glIsList asks the context current on this thread, so it finds the primary's list names
        // only if they are shared.
        listsKnown = glIsList(font->outlineListBase + 'A') && glIsList(font->filledListBase + '8');
        outlineThere = DrawText(font->outlineListBase, "Ab8");
        filledThere = DrawText(font->filledListBase, "Ab8");
        second.MakeCurrent(false);
    });
    renderThread.join();
    ASSERT_TRUE(windowOk);
    EXPECT_TRUE(listsKnown);
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter capture.
    ASSERT_EQ(outlineThere.size(), outlineHere.size());
    ASSERT_EQ(filledThere.size(), filledHere.size());
    for (size_t i = 0; i < outlineHere.size(); ++i) {
        ASSERT_EQ(outlineThere[i].points.size(), outlineHere[i].points.size());
        for (size_t v = 0; v < outlineHere[i].points.size(); ++v) {
            EXPECT_FLOAT_EQ(outlineThere[i].points[v].x, outlineHere[i].points[v].x);
            EXPECT_FLOAT_EQ(outlineThere[i].points[v].y, outlineHere[i].points[v].y);
        }
    }
    // Filled glyphs are compared only by their summed absolute polygon area, not vertex by vertex.
    EXPECT_DOUBLE_EQ(ResourceTests::PolygonArea(filledThere), ResourceTests::PolygonArea(filledHere));
}

TEST(FontSharing, AContextCreatedWithoutSharingDoesNotSeeTheLists) {
    TestSupport::GlTestContext primary(200, 100);
    ASSERT_TRUE(primary.Ok());
    auto font = std::make_shared<Font>();
    ASSERT_TRUE(Resources::BuildFont("DejaVu Sans", false, font.get()));
    const std::string display = TestSupport::GlTestContext::CurrentDisplayName();
    // listKnown starts true, so the EXPECT_FALSE below passes only after glIsList really returned
    // false.
    bool windowOk = false, listKnown = true;
    std::thread renderThread([&] {
        TestSupport::GlTestContext alone(200, 100, display);
        windowOk = alone.Ok();
        // This context was created without a share context, so its list names are its own.
        if (windowOk) listKnown = glIsList(font->filledListBase + 'A');
        alone.MakeCurrent(false);
    });
    renderThread.join();
    ASSERT_TRUE(windowOk);
    EXPECT_FALSE(listKnown);
}

}  // namespace
