#pragma once

namespace Containers
{

// The number-to-text conversions of the property-list writer, into a buffer the caller provides. Each
// returns the number of characters written, as snprintf does, and never writes past the buffer.
class TypeConverter
{
public:
    // What the writer provides; enough for every text these conversions produce.
    static constexpr int BUFFER_SIZE = 32;

    // "%18.17f": at least one digit, a point and exactly 17 decimals. A magnitude whose text would not fit
    // the buffer, and a small one whose 17 decimals would read back as another value (1e-30 as 0), is
    // written as "%.17g", which reads back as the same double.
    static int DoubleToString(double value, char* buffer, int size);
    // The float widened to double, as DoubleToString.
    static int FloatToString(float value, char* buffer, int size);
    // "%d".
    static int IntegerToString(int value, char* buffer, int size);
};

} // namespace Containers
