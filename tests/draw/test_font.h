// A tiny font for text tests and benchmarks: every glyph is one rectangle of known size (a quad in
// the filled lists, a line loop in the outline lists), each list ending with a move by its advance,
// with hand-made metrics. Independent of the host's font builder.
#pragma once

#include <memory>

#include "varnel/font.h"

namespace DrawTest {

/// Glyph units of the test font.
constexpr float kTestNominalHeight = 0.8f;
constexpr float kTestOriginX = 0.05f;

struct TestGlyph {
    float width;    ///< black-box width
    float height;   ///< black-box height
    float advance;  ///< cell advance x
};

/// 'A' 0.5 x 0.7 advance 0.6, 'B' 0.6 x 0.8 advance 0.8, 'C' 0.4 x 0.5 advance 0.5, every
/// other code 0.3 x 0.6 advance 0.4.
TestGlyph TestGlyphOf(unsigned char code);

/// The glyph rectangle is drawn from (kTestOriginX, 0) to (kTestOriginX + width, height).
/// Lists: outline codes 0-254, then filled codes 0-254, then one more list drawing a large
/// quad far off to the left, so a call past either block shows up. Needs a current context;
/// the lists die with it.
std::shared_ptr<Font> MakeTestFont(bool outlinePass = false);

/// Same rectangles with `segments` line vertices per outline and a fan of as many vertices per
/// filled glyph, to weigh like real glyphs in benchmarks.
std::shared_ptr<Font> MakeHeavyTestFont(int segments);

}  // namespace DrawTest
