// Every model of every non-building family builds, has vertices, stays
// finite and inside its box, repeats vertex for vertex, and leaves the
// builder's transform stack and sway byte as the next model needs them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/render/models/figure_catalogue.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;

// std::isfinite rejects both NaN and the infinities, so one bad component is enough to fail the
// vector.
bool finite(render::V3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class EveryFigure : public ::testing::TestWithParam<std::string> {};

// The parameter is a family name. One test walks the whole family, so a failed ASSERT also skips
// the figures after it; the trace names the figure at fault.
TEST_P(EveryFigure, IsSoundInsideItsBoxAndRepeats) {
  for (const testmodels::Figure& figure : testmodels::family(GetParam())) {
    SCOPED_TRACE(figure.name);
    MeshBuilder builder;
    figure.build(builder);
    ASSERT_FALSE(builder.verts.empty());
    EXPECT_EQ(builder.verts.size() % 3, 0u);
    EXPECT_TRUE(builder.stack.empty());
    EXPECT_EQ(builder.sway, 0);
    const float slack = 1e-4f;
    bool sound = true;
    for (const render::Vertex& v : builder.verts) {
      // This check must stand beside the length test: a NaN length makes the comparison below
      // false, so NaN would pass it.
      if (!finite(v.pos) || !finite(v.nor)) sound = false;
      float n = render::length(v.nor);
      if (std::fabs(n - 1) > 1e-3f) sound = false;
    }
    EXPECT_TRUE(sound) << "a position or normal is not finite or not of unit length";
    testmodels::Bounds bounds = testmodels::boundsOf(builder.verts);
    EXPECT_GE(bounds.min.x, figure.lo.x - slack);
    EXPECT_GE(bounds.min.y, figure.lo.y - slack);
    EXPECT_GE(bounds.min.z, figure.lo.z - slack);
    EXPECT_LE(bounds.max.x, figure.hi.x + slack);
    EXPECT_LE(bounds.max.y, figure.hi.y + slack);
    EXPECT_LE(bounds.max.z, figure.hi.z + slack);
    MeshBuilder again;
    figure.build(again);
    // The sizes must match before memcmp, which reads the first model's byte count from both
    // buffers. Comparing bytes is stricter than comparing floats: 0 and -0 differ.
    ASSERT_EQ(again.verts.size(), builder.verts.size());
    EXPECT_EQ(std::memcmp(again.verts.data(), builder.verts.data(), builder.verts.size() * sizeof(render::Vertex)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, EveryFigure, ::testing::ValuesIn(testmodels::families()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
