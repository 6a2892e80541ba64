// Throughput of the matrix product and of point transforms, the work of the scene layer per node and
// per particle; the transforms beside the same arithmetic written out in a plain loop.
#include "math/float3x4.h"
#include "math/float4x4.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const int POINTS = 4096;

std::vector<math::float3> makePoints()
{
    std::vector<math::float3> points;
    points.reserve(POINTS);
    for (int i = 0; i < POINTS; ++i)
    {
        points.emplace_back(static_cast<float>(i % 61), static_cast<float>(i % 17) * 0.5f,
                            static_cast<float>(i));
    }
    return points;
}

math::float4x4 makeProjectionView()
{
    math::float4x4 projection;
    projection.setPerspectiveProjection(1.f, 0.5f, 200.f, 1.5f);
    const math::float3x4 view(math::float3x3(math::float3(0.3f, 1.f, 0.2f), 0.7f), math::float3(1, -2, 30));
    return projection * view;
}

void Float4x4Multiply(benchmark::State& state)
{
    math::float4x4 a = makeProjectionView();
    const math::float4x4 b(math::float3x3(math::float3(1, 0, 1), 0.01f), math::float3(0.1f, 0, 0));
    for (auto _ : state)
    {
        a = a * b;
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Float4x4Multiply);

// Points through an affine transform or through the first three rows of a projection and view.
template <class Matrix> void Float3Transform(benchmark::State& state, const Matrix& m)
{
    const std::vector<math::float3> points = makePoints();
    std::vector<math::float3> out(POINTS);
    for (auto _ : state)
    {
        for (int i = 0; i < POINTS; ++i)
        {
            m.transform(points[i], &out[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * POINTS);
}

// The same points through the same first three rows, written out over a plain array of floats.
template <class Matrix> void PlainTransform(benchmark::State& state, const Matrix& matrix)
{
    float m[3][4];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[r][c] = matrix.m[r][c];
        }
    }
    const std::vector<math::float3> points = makePoints();
    std::vector<math::float3> out(POINTS);
    for (auto _ : state)
    {
        for (int i = 0; i < POINTS; ++i)
        {
            const float x = points[i].x;
            const float y = points[i].y;
            const float z = points[i].z;
            out[i].x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
            out[i].y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
            out[i].z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * POINTS);
}

math::float3x4 makeAffine()
{
    return math::float3x4(math::float3x3(math::float3(0.3f, 1.f, 0.2f), 0.7f), math::float3(1, -2, 30));
}

BENCHMARK_CAPTURE(Float3Transform, affine, makeAffine())->Name("Float3Transform/affine");
BENCHMARK_CAPTURE(PlainTransform, affine, makeAffine())->Name("Float3Transform/affine_plain");
BENCHMARK_CAPTURE(Float3Transform, projective, makeProjectionView())->Name("Float3Transform/projective");
BENCHMARK_CAPTURE(PlainTransform, projective, makeProjectionView())->Name("Float3Transform/projective_plain");

const bench::Ratio ratios[] = {
    {"Float3Transform/affine", "Float3Transform/affine_plain", 1.2},
    {"Float3Transform/projective", "Float3Transform/projective_plain", 1.2},
};

} // namespace
