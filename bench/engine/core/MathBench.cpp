// Throughput of the matrix product and of point transforms, the work of the scene layer per node and
// per particle.
#include "math/float3x4.h"
#include "math/float4x4.h"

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
BENCHMARK_CAPTURE(Float3Transform, affine,
                  math::float3x4(math::float3x3(math::float3(0.3f, 1.f, 0.2f), 0.7f),
                                 math::float3(1, -2, 30)));
BENCHMARK_CAPTURE(Float3Transform, projective, makeProjectionView());

} // namespace
